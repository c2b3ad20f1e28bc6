#pragma once

// The command "Розрахувати": commits the inspector's edit, stores the
// inputs, shows the progress window, resets and runs the task, and adds the
// run's page to the report window.

#include <functional>

class TCurrentTask;
class TDataInspectorForm;
class TCalcProgressForm;
class TReportForm;

class TCalcCommand {
public:
    enum TResult {
        crFinished, // the run ended normally; its page was added
        crStopped,  // stopped from the progress window; the page of what ran was added
        crFailed,   // an error ended the run; shown, and the page of what ran was added
        crNotRun,   // nothing ran (no task, a run going on, an input check that fails)
    };

    // AReportWindow gives the report window, made at the first call.
    TCalcCommand(TCurrentTask &ATask, TDataInspectorForm &AInspector, TCalcProgressForm &AProgress,
                 std::function<TReportForm &()> AReportWindow);

    // The progress window is closed whatever the outcome. A run that ends
    // early still gets its page: the report up to there, with a last line
    // saying where and why it ended.
    TResult Run();

private:
    TCurrentTask &FTask;
    TDataInspectorForm &FInspector;
    TCalcProgressForm &FProgress;
    std::function<TReportForm &()> FReportWindow;
};
