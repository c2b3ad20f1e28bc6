#pragma once

// The workbench's main window: menu bar and tool bar over its commands, the
// data inspector and the task palette docked beside the current task's
// picture, and the task's name in the status bar. It owns the current task
// and keeps the settings between start-up and close.

#include "tasks/KalcetIni.h"

#include <QMainWindow>
#include <memory>

class QDockWidget;
class QLabel;
class TAlgorithmTask;
class TCalcProgressForm;
class TCurrentTask;
class TDataInspectorForm;
class TMainActions;
class TMainMenus;
class TReportForm;
class TTaskPicture;
class TTasksForm;

class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    // Reads the settings (StartValueGenerate; an unreadable "Kalcet.ini"
    // raises EStreamError) and makes the windows; the palette is filled by
    // CreatePalette.
    explicit TMainForm(QWidget *AParent = nullptr);
    ~TMainForm() override;

    // The palette's start: extra icons, "Alg.act", the first task.
    void CreatePalette();

    TCurrentTask &CurrentTask() const { return *FTask; }
    TAlgorithmTask *Task() const;
    TTasksForm &TasksForm() const { return *FTasksForm; }
    TDataInspectorForm &DataInspector() const { return *FInspector; }
    TMainActions &Actions() const { return *FActions; }
    TMainMenus &Menus() const { return *FMenus; }
    TTaskPicture &Picture() const { return *Image1; }
    QString StatusText() const;
    TCalcProgressForm &Progress() const { return *FProgress; }
    // Null before the first run.
    TReportForm *ReportForm() const { return FReportForm.get(); }
    TWorkbenchSettings &Settings() { return FSettings; }

    // The commands, without their dialogs. Calculate is true when the run
    // finished (see TCalcCommand::Run for the rest).
    bool Calculate();
    int CalculateResult();
    bool OpenTaskFile(const QString &AFileName);
    bool SaveTaskFileAs(const QString &AFileName);
    // Starts the algorithm editor from the program folder without waiting; a
    // beep when it cannot start. False then.
    bool StartEditor();
    void ShowAbout();
    // The options dialog, modal; what it applies is written to "Kalcet.ini"
    // at once.
    void ShowOptions();
    // "Kalcet.ini" from what is in memory; a failure is shown. False then.
    bool SaveSettings();
    // The current task opened again from its algorithm (after the units
    // changed); its inputs pass through "Vars.ini".
    void ReloadTask();
    void AddAlgorithm();
    void SetLanguage(const QString &ALanguage);

    // Where the file dialogs start: the program folder's "Sav".
    static QString SavFolder();
    static QString FileFilter();

protected:
    void closeEvent(QCloseEvent *AEvent) override;
    void changeEvent(QEvent *AEvent) override;
    void showEvent(QShowEvent *AEvent) override;
    void dragEnterEvent(QDragEnterEvent *AEvent) override;
    void dropEvent(QDropEvent *AEvent) override;

private:
    void Retranslate();
    void ConnectActions();
    void TaskChanged(TAlgorithmTask *ATask);
    void FileOpenExecute();
    void FileSaveAsExecute();
    void Remember(const QString &AFileName);
    void ReportClosed();

    TWorkbenchSettings FSettings;
    TCurrentTask *FTask;
    TMainActions *FActions;
    TMainMenus *FMenus;
    TTaskPicture *Image1;
    QLabel *FStatus;
    TDataInspectorForm *FInspector;
    QDockWidget *FInspectorDock;
    TTasksForm *FTasksForm;
    QDockWidget *FPaletteDock;
    TCalcProgressForm *FProgress;
    std::unique_ptr<TReportForm> FReportForm;
    bool FDocksSized = false;
};
