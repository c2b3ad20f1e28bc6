/*
 * Runs the current task's calculation, then adds its report page. It commits the inspector's edit
 * and saves the inputs, then runs the task while the progress form's stop button is wired to it.
 * Errors are gathered and shown once, at the end.
 */
#include "CalcCommand.h"

#include "CalcProgressForm.h"
#include "CurrentTask.h"
#include "DataInspectorForm.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "report/ReportForm.h"
#include "tasks/TaskTypes.h"

#include <QCoreApplication>

TCalcCommand::TCalcCommand(TCurrentTask &ATask, TDataInspectorForm &AInspector,
                           TCalcProgressForm &AProgress,
                           std::function<TReportForm &()> AReportWindow)
    : FTask(ATask), FInspector(AInspector), FProgress(AProgress),
      FReportWindow(std::move(AReportWindow))
{}

TCalcCommand::TResult TCalcCommand::Run()
{
    TAlgorithmTask *Task = FTask.Task();
    // With no task, a busy current task or a run already going, nothing is touched and crNotRun is
    // returned.
    if (!Task || FTask.Busy() || Task->Running())
        return crNotRun;
    // Committed first so that the run and the saved inputs include what is still being typed.
    FInspector.CommitEdit();
    // The run does not need the file; the user is told once it was not written.
    FTask.SaveInputs();
    if (const QStringList Warnings = Task->LoadWarnings(); !Warnings.isEmpty())
        SoftError(QStringLiteral("Файл алгоритму пошкоджено: під час читання частину алгоритму "
                                 "відкинуто, тож звіт може бути неповним.\n\n%1")
                      .arg(Warnings.join(QLatin1Char('\n'))));

    TResult Result = crFinished;
    QString Error;
    // Stop requests reach the task only while it resets and calculates; the connection is dropped
    // right after.
    const QMetaObject::Connection Stop =
        QObject::connect(&FProgress, &TCalcProgressForm::StopRequested,
                         [Task] { Task->RunControl().RequestStop(); });
    FProgress.StartTimer();
    try {
        Task->ResetTask();
        Task->Calc();
    } catch (const EInputCheckError &E) {
        // Nothing ran: the inputs are to be put right; there is no report.
        Result = crNotRun;
        Error = E.Message();
    } catch (const EExecutionStopped &E) {
        Result = crStopped;
        Task->ReportInterruption(E);
    } catch (const EKalcetError &E) {
        Result = crFailed;
        Error = Task->ReportInterruption(E);
    } catch (const std::exception &E) {
        Result = crFailed;
        // Other standard exceptions are wrapped as an EKalcetError, so the task records the
        // interruption the same way.
        Error = Task->ReportInterruption(EKalcetError(QString::fromLocal8Bit(E.what())));
    }
    QObject::disconnect(Stop);

    // Stopped and failed runs get a report page too; only a failed input check skips it.
    if (Result != crNotRun) {
        FProgress.LoadReportBegin();
        // Lets the progress form show its report-loading state before the page is built.
        QCoreApplication::processEvents();
        try {
            TReportForm &Report = FReportWindow();
            Report.AddPage(*Task);
            FProgress.StopTimer();
            Report.ShowWindow();
        } catch (const EKalcetError &E) {
            Result = crFailed;
            Error = E.Message();
        }
    }
    FProgress.StopTimer();
    if (!Error.isEmpty())
        ErrorBox(Error);
    return Result;
}
