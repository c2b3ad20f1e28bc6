#pragma once

// The task palette: five tabs by field of construction, each a panel of
// categories with one button per algorithm. A button makes its algorithm the
// current task. The content is kept in "Alg.act"; buttons are added by the
// add-task dialog and removed from their context menu. The palette also
// writes and reads task files, since it knows the current algorithm's path.

#include "PaletteIcons.h"
#include "tasks/PaletteFile.h"

#include <QWidget>
#include <array>

class QAction;
class QTabWidget;
class TCategoryButtons;
class TCurrentTask;

class TTasksForm : public QWidget {
    Q_OBJECT

public:
    static constexpr int TabCount = PaletteTabCount;
    static constexpr int ZBetonTab = 1;

    explicit TTasksForm(TCurrentTask &ATask, QWidget *AParent = nullptr);

    // What creating the palette does at start-up: the extra icons, "Alg.act",
    // and the first algorithm of the first category of "Залізобетон" as the
    // current task.
    void Init(const QStringList &AIconPaths);

    // Makes the algorithm at ATaskPath (relative to the program folder) the
    // current task; a failure is shown and leaves no task.
    bool TaskCreate(const QString &ATaskPath);
    bool ChangeTask(const QString &NewPath);
    // Saves the current task's inputs and frees it; false while it runs.
    bool CloseTask();
    QString CurrentTaskPath() const;

    // Puts a button on tab TabSheet in the category Cat (found exactly, then
    // ignoring case, else made); its caption and hint are the algorithm's
    // name, or "<File not Found>" with no effect when the file is missing.
    void AddTask(int TabSheet, const QString &Cat, const TPaletteButton &AButton);
    // Writes "Alg.act" as the palette is displayed; a failure is shown.
    bool SaveCarentTaskState();
    // Reads "Alg.act"; a missing file gives a warning and an empty palette.
    void LoadTaskState();
    // The palette as displayed, in display order.
    TPalette Palette() const;
    // Removes a button and writes "Alg.act"; the algorithm file stays.
    bool DeleteButton(int ATab, int ACategory, int AButton);

    static QString GetAlgName(const QString &AFileName);

    // Task files (".ksv"). Failures are shown; false then.
    bool SaveTask(const QString &AFileName);
    bool LoadTask(const QString &AFileName);

    QTabWidget *pcMain;
    TCategoryButtons *Buttons(int ATab) const { return FButtons[size_t(ATab)]; }
    TPaletteIcons &Icons() { return ilButtons32x32; }
    static QString TabCaption(int ATab);
    // The action of the context menu, "Стерти Агоритм".
    QAction *aDeleteButton;
    QSize sizeHint() const override { return {315, 398}; }

protected:
    void changeEvent(QEvent *AEvent) override;

private:
    void Retranslate();
    void ButtonClicked(int ATab, int ACategory, int AButton);
    void ShowContextMenu(int ATab, const QPoint &APos);
    void SelectCurrent();

    TCurrentTask &FTask;
    std::array<TCategoryButtons *, TabCount> FButtons{};
    TPaletteIcons ilButtons32x32;
    // Where the context menu was opened.
    int FMenuTab = -1, FMenuCategory = -1, FMenuButton = -1;
};
