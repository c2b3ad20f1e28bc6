#include "CalcCommand.h"

#include "CalcProgressForm.h"
#include "CurrentTask.h"
#include "DataInspectorForm.h"
#include "ReportPages.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "tasks/TaskTypes.h"

#include <QCoreApplication>

TCalcCommand::TCalcCommand(TCurrentTask &ATask, TDataInspectorForm &AInspector,
                           TCalcProgressForm &AProgress,
                           std::function<TReportPages &()> AReportWindow)
    : FTask(ATask), FInspector(AInspector), FProgress(AProgress),
      FReportWindow(std::move(AReportWindow))
{
}

bool TCalcCommand::Run()
{
    TAlgorithmTask *Task = FTask.Task();
    if (!Task || FTask.Busy())
        return false;
    FInspector.CommitEdit();
    try {
        Task->SaveInVars();
    } catch (const EKalcetError &E) {
        // The run does not need the file; the user must know it was not written.
        ErrorBox(E.Message());
    }
    try {
        FProgress.StartTimer();
        Task->ResetTask();
        Task->Calc();
        FProgress.LoadReportBegin();
        QCoreApplication::processEvents();
        TReportPages &Report = FReportWindow();
        Report.AddPage(*Task);
        FProgress.StopTimer();
        Report.ShowWindow();
        return true;
    } catch (const EKalcetError &E) {
        ErrorBox(E.Message());
    } catch (const std::exception &E) {
        ErrorBox(QString::fromLocal8Bit(E.what()));
    }
    return false;
}
