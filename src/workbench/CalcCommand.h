#pragma once

// The command "Розрахувати": commits the inspector's edit, stores the
// inputs, shows the progress window, resets and runs the task, and adds the
// run's page to the report window.

#include <functional>

class TCurrentTask;
class TDataInspectorForm;
class TCalcProgressForm;
class TReportPages;

class TCalcCommand {
public:
    // AReportWindow gives the report window, made at the first call.
    TCalcCommand(TCurrentTask &ATask, TDataInspectorForm &AInspector, TCalcProgressForm &AProgress,
                 std::function<TReportPages &()> AReportWindow);

    // True when the run finished and its page was added. An error of the run
    // is shown (ErrorBox); the progress window then stays for the user to
    // close, and no page is added.
    bool Run();

private:
    TCurrentTask &FTask;
    TDataInspectorForm &FInspector;
    TCalcProgressForm &FProgress;
    std::function<TReportPages &()> FReportWindow;
};
