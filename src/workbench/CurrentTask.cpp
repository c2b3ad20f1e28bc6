/*
 * Owns the one current algorithm task and tells views when it changes. Create and Adopt install a
 * task and emit TaskChanged. Close saves the inputs and then frees the task. Busy blocks Close
 * while the task runs, and FUnsavedReported keeps failed saves to one message until a save
 * succeeds.
 */
#include "CurrentTask.h"

#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "tasks/TaskTypes.h"

TCurrentTask::TCurrentTask(QObject *AParent) : QObject(AParent)
{}

TCurrentTask::~TCurrentTask() = default;

bool TCurrentTask::Busy() const
{
    return FTask && FTask->Running();
}

bool TCurrentTask::Close()
{
    // The run reads the task, so it must not be freed under it.
    if (Busy())
        return false;
    if (!FTask)
        return true;
    // A failed save is reported but does not stop the close.
    SaveInputs();
    FTask.reset();
    FPath.clear();
    Q_EMIT TaskChanged(nullptr);
    return true;
}

bool TCurrentTask::SaveInputs()
{
    if (!FTask)
        return true;
    try {
        FTask->SaveInVars();
        FUnsavedReported = false;
        return true;
    } catch (const EKalcetError &E) {
        // Every run and every close writes the file; one message is enough.
        if (!FUnsavedReported)
            ErrorBox(tr("Введені значення не збережено у файлі \"%1\": коли задачу буде "
                        "відкрито знову, їх не буде.\n\n%2")
                         .arg(VarsIniFileName(), E.Message()));
        FUnsavedReported = true;
        return false;
    }
}

void TCurrentTask::Create(const QString &APath)
{
    Adopt(TAlgorithmTask::Open(APath), APath);
}

void TCurrentTask::Adopt(std::unique_ptr<TAlgorithmTask> ATask, const QString &APath)
{
    FTask = std::move(ATask);
    // A null task gets no path, so CurrentTaskPath is empty whenever Task is null.
    FPath = FTask ? APath : QString();
    Q_EMIT TaskChanged(FTask.get());
}
