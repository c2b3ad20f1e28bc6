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
    if (Busy())
        return false;
    if (!FTask)
        return true;
    try {
        FTask->SaveInVars();
    } catch (const EKalcetError &E) {
        ErrorBox(E.Message());
    }
    FTask.reset();
    FPath.clear();
    Q_EMIT TaskChanged(nullptr);
    return true;
}

void TCurrentTask::StoreInputs()
{
    if (!FTask)
        return;
    try {
        FTask->SaveInVars();
    } catch (const EKalcetError &E) {
        ErrorBox(E.Message());
    }
}

void TCurrentTask::Create(const QString &APath)
{
    Adopt(TAlgorithmTask::Open(APath), APath);
}

void TCurrentTask::Adopt(std::unique_ptr<TAlgorithmTask> ATask, const QString &APath)
{
    FTask = std::move(ATask);
    FPath = FTask ? APath : QString();
    Q_EMIT TaskChanged(FTask.get());
}
