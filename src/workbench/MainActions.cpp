/*
 * Creates the main window's commands as actions owned by and added to that window, then gives them
 * captions and hints in Retranslate. The constructor calls Retranslate once at the end; the window
 * calls it again on each language change. Icons come from the desktop theme, with a standard style
 * icon as fallback. The two language actions are checkable and kept exclusive by one group.
 */
#include "MainActions.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QStyle>
#include <QWidget>

namespace {

QIcon ThemeIcon(const char *AName, QStyle::StandardPixmap AFallback)
{
    // The style icon is used whenever the theme has none under that name.
    return QIcon::fromTheme(QString::fromLatin1(AName),
                            QApplication::style()->standardIcon(AFallback));
}

// "short|long": the tool tip shows the short hint, the status bar the long one.
void SetHint(QAction *AAction, const QString &AHint)
{
    // Only the first bar splits: "A|B" gives tool tip "A" and status tip "B"; with no bar both get
    // the whole text.
    const qsizetype Bar = AHint.indexOf(QLatin1Char('|'));
    AAction->setToolTip(Bar < 0 ? AHint : AHint.left(Bar));
    AAction->setStatusTip(Bar < 0 ? AHint : AHint.mid(Bar + 1));
}

} // namespace

TMainActions::TMainActions(QWidget *AParent) : QObject(AParent)
{
    auto Make = [AParent](const char *AName) {
        auto *A = new QAction(AParent);
        A->setObjectName(QString::fromLatin1(AName));
        AParent->addAction(A); // shortcuts work without the menu open
        return A;
    };
    FileOpen = Make("FileOpen");
    FileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    FileOpen->setIcon(ThemeIcon("document-open", QStyle::SP_DialogOpenButton));
    FileSaveAs = Make("FileSaveAs");
    FileSaveAs->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    FileSaveAs->setIcon(ThemeIcon("document-save-as", QStyle::SP_DialogSaveButton));
    aClose = Make("aClose");
    aCalc = Make("aCalc");
    aCalc->setShortcut(QKeySequence(Qt::Key_F9));
    aCalc->setIcon(ThemeIcon("system-run", QStyle::SP_MediaPlay));
    aAddAlgorithm = Make("aAddAlgorithm");
    aAddAlgorithm->setIcon(ThemeIcon("document-new", QStyle::SP_FileIcon));
    aCustomTasks = Make("aCustomTasks");
    aCustomTasks->setIcon(ThemeIcon("list-add", QStyle::SP_FileDialogNewFolder));
    aOptions = Make("aOptions");
    aOptions->setIcon(ThemeIcon("preferences-system", QStyle::SP_FileDialogDetailedView));
    aUkr = Make("aUkr");
    aEng = Make("aEng");
    // A QActionGroup is exclusive by default, so checking one language unchecks the other.
    LanguageGroup = new QActionGroup(this);
    for (QAction *A : {aUkr, aEng}) {
        A->setCheckable(true);
        LanguageGroup->addAction(A);
    }
    // Ukrainian starts checked; the main window then sets both checks from the language in effect.
    aUkr->setChecked(true);
    aAbout = Make("aAbout");
    aAbout->setIcon(ThemeIcon("help-about", QStyle::SP_MessageBoxInformation));
    // Needs every action made above, since it sets text on each of them.
    Retranslate();
}

void TMainActions::Retranslate()
{
    FileOpen->setText(tr("&Відкрити..."));
    SetHint(FileOpen, tr("Відкрити збережений файл"));
    FileSaveAs->setText(tr("Зберегти &Як..."));
    // The bar is joined outside tr, so each half is translated on its own and the split stays
    // intact.
    SetHint(FileSaveAs,
            tr("Зберегти Як") + QLatin1Char('|') + tr("Зберегти поточний файл з новим іменем"));
    aClose->setText(tr("За&крити"));
    aCalc->setText(tr("&Розрахувати"));
    SetHint(aCalc, tr("Розрахувати задачу"));
    aAddAlgorithm->setText(tr("Створити нову задачу..."));
    SetHint(aAddAlgorithm, tr("Стоврити нову задачу"));
    aCustomTasks->setText(tr("Додати задачу..."));
    SetHint(aCustomTasks, tr("Додати нову задачу"));
    aOptions->setText(tr("&Настройки"));
    SetHint(aOptions, tr("Настройки"));
    // Language names are always shown in their own language.
    aUkr->setText(QStringLiteral("Українська"));
    aEng->setText(QStringLiteral("&English"));
    aAbout->setText(tr("Про Програму"));
}
