#pragma once

// The main window's commands with their captions, hints, shortcuts and
// icons. The window connects their effects; menus and tool bar only show them.

#include <QObject>

class QAction;
class QActionGroup;
class QWidget;

class TMainActions : public QObject {
    Q_OBJECT

public:
    explicit TMainActions(QWidget *AParent);

    // Captions and hints in the current language.
    void Retranslate();

    QAction *FileOpen;
    QAction *FileSaveAs;
    QAction *aClose;
    QAction *aCalc;
    QAction *aAddAlgorithm;
    QAction *aCustomTasks;
    QAction *aOptions;
    QAction *aUkr;
    QAction *aEng;
    QAction *aAbout;
    QActionGroup *LanguageGroup;
};
