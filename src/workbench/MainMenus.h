#pragma once

// The main window's menu bar and tool bar over its actions, and the list of
// recent task files in the "&Файл" menu.

#include <QObject>
#include <QStringList>

class QMainWindow;
class QMenu;
class QToolBar;
class TMainActions;

class TMainMenus : public QObject {
    Q_OBJECT

public:
    TMainMenus(QMainWindow &AWindow, TMainActions &AActions);

    void Retranslate();
    // The recent task files, newest first.
    void SetRecentFiles(const QStringList &AFiles);

    QMenu *FileMenu;
    QMenu *RecentMenu;
    QMenu *ToolsMenu;
    QMenu *LanguageMenu;
    QMenu *HelpMenu;
    QToolBar *ToolBar;

Q_SIGNALS:
    void RecentFileChosen(const QString &AFileName);

private:
    QStringList FRecent;
};
