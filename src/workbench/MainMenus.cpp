/*
 * Builds the main window's menu bar and tool bar from the actions in TMainActions, so one QAction
 * serves both a menu item and a tool button and shares its enabled state. The menus start with
 * empty titles and Retranslate fills them in; it can be called again when the language changes.
 * Each SetRecentFiles call rebuilds the recent-files submenu, and choosing an entry emits
 * RecentFileChosen with that entry's full path.
 */
#include "MainMenus.h"

#include "MainActions.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>

// Parented to the window, so this object is destroyed with the window whose menus it points at.
TMainMenus::TMainMenus(QMainWindow &AWindow, TMainActions &AActions) : QObject(&AWindow)
{
    QMenuBar *Bar = AWindow.menuBar();
    FileMenu = Bar->addMenu(QString());
    FileMenu->addAction(AActions.FileOpen);
    FileMenu->addAction(AActions.FileSaveAs);
    RecentMenu = FileMenu->addMenu(QString());
    RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    FileMenu->addSeparator();
    FileMenu->addAction(AActions.aClose);

    ToolsMenu = Bar->addMenu(QString());
    ToolsMenu->addAction(AActions.aCalc);
    ToolsMenu->addSeparator();
    ToolsMenu->addAction(AActions.aAddAlgorithm);
    ToolsMenu->addAction(AActions.aCustomTasks);
    ToolsMenu->addSeparator();
    ToolsMenu->addAction(AActions.aOptions);

    LanguageMenu = Bar->addMenu(QString());
    LanguageMenu->addAction(AActions.aUkr);
    LanguageMenu->addAction(AActions.aEng);

    HelpMenu = Bar->addMenu(QString());
    HelpMenu->addAction(AActions.aAbout);

    ToolBar = AWindow.addToolBar(QString());
    // The object name lets QMainWindow::saveState and restoreState find this tool bar again.
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    ToolBar->setIconSize(QSize(24, 24));
    ToolBar->addAction(AActions.FileOpen);
    ToolBar->addAction(AActions.FileSaveAs);
    ToolBar->addSeparator();
    ToolBar->addAction(AActions.aCalc);
    ToolBar->addSeparator();
    ToolBar->addAction(AActions.aAddAlgorithm);
    ToolBar->addAction(AActions.aCustomTasks);
    ToolBar->addSeparator();
    ToolBar->addAction(AActions.aOptions);

    // The titles are set here, after every menu exists. The recent list starts empty, so that
    // submenu starts disabled.
    Retranslate();
    SetRecentFiles({});
}

void TMainMenus::Retranslate()
{
    FileMenu->setTitle(tr("&Файл"));
    RecentMenu->setTitle(tr("&Останні файли"));
    ToolsMenu->setTitle(tr("&Інструменти"));
    LanguageMenu->setTitle(tr("&Мова"));
    HelpMenu->setTitle(tr("&Допомога"));
    ToolBar->setWindowTitle(tr("Інструменти"));
}

void TMainMenus::SetRecentFiles(const QStringList &AFiles)
{
    FRecent = AFiles;
    // clear() drops the previous entries together with the menu-owned actions and their lambdas,
    // so entries do not pile up across calls.
    RecentMenu->clear();
    // Entries are numbered from 1 as mnemonics, and a '&' in the file name is doubled so it shows
    // as text rather than as a shortcut. For example, "a&b" at index 0 reads "&1 a&&b".
    for (int I = 0; I < AFiles.size(); ++I) {
        const QString &F = AFiles[I];
        QAction *A = RecentMenu->addAction(QStringLiteral("&%1 %2").arg(I + 1).arg(
            QFileInfo(F).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"))));
        A->setToolTip(QDir::toNativeSeparators(F));
        A->setStatusTip(QDir::toNativeSeparators(F));
        // F is captured by value, so the signal carries the path even after FRecent is replaced.
        connect(A, &QAction::triggered, this, [this, F] { Q_EMIT RecentFileChosen(F); });
    }
    RecentMenu->setEnabled(!AFiles.isEmpty());
}
