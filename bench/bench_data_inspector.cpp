// The data inspector over a task with many inputs (argument: their number),
// shown in a 300 x 700 window: filling it when the task is chosen (every row,
// its default and its category), and one typed value with the refresh of
// every row that follows.
// The task is read once, outside the timing. Both must grow linearly with
// the number of inputs.

#include "model/AlgorithmFile.h"
#include "model/ComonProcedures.h"
#include "tasks/ProgramFolder.h"
#include "tasks/TaskTypes.h"
#include "widgets/PropertyGrid.h"
#include "workbench/DataInspectorForm.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const char *const Types[] = {"Довжина", "Сила", "Момент", "Коефіцієнт"};
const char *const Units[] = {"м", "кН", "кН*м", ""};

// begin -> input (ACount inputs of four kinds) -> checks -> end
void WriteInputsAlgorithm(const QString &AFileName, int ACount)
{
    TBlockList L;
    for (qint32 Type : {btBeginEnd, btBeginEnd, btInput, btInCondition})
        L.push_back(CreateBlockByIndex(Type));
    L[0]->SetText(QStringLiteral("begin"));
    L[1]->SetText(QStringLiteral("end"));
    auto *In = static_cast<TLiveInBlock *>(L[2].get());
    for (int I = 0; I < ACount; ++I)
        In->AddVar(QStringLiteral("v%1").arg(I), QString::number(I % 97 + 1),
                   QString::fromUtf8(Units[I % 4]), QString::fromUtf8(Types[I % 4]),
                   QStringLiteral("Вхід %1").arg(I), QString(), 0);
    L[3]->SetText(QStringLiteral("v0>0"));
    L[0]->SetNext(L[2].get());
    L[2]->SetNext(L[3].get());
    L[3]->SetNext(L[1].get());
    SaveAllBlocks(AFileName, L, QStringLiteral("Входи"));
}

struct TInputsTask {
    QTemporaryDir Dir;
    std::unique_ptr<TAlgorithmTask> Task;
    explicit TInputsTask(int ACount)
    {
        SetProgramFolder(Dir.path());
        QDir(Dir.path()).mkpath(QStringLiteral("Alg"));
        WriteInputsAlgorithm(Dir.path() + QStringLiteral("/Alg/inputs.vac"), ACount);
        Task = TAlgorithmTask::Open(QStringLiteral("Alg\\inputs.vac"));
    }
    ~TInputsTask() { SetProgramFolder(QString()); }
};

void BM_FillInspector(benchmark::State &State)
{
    TInputsTask T(int(State.range(0)));
    TDataInspectorForm Form;
    Form.resize(300, 700);
    Form.show();
    QApplication::processEvents();
    for (auto _ : State) {
        Form.SetTask(T.Task.get());
        State.PauseTiming();
        Form.SetTask(nullptr);
        State.ResumeTiming();
    }
    State.counters["inputs"] = double(T.Task->InputVarCount());
}
BENCHMARK(BM_FillInspector)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The last input typed anew: the edit finds the input, checks it and every
// row reads its value again.
void BM_TypeAValue(benchmark::State &State)
{
    TInputsTask T(int(State.range(0)));
    TDataInspectorForm Form;
    Form.resize(300, 700);
    Form.show();
    Form.SetTask(T.Task.get());
    QApplication::processEvents();
    TVar *Last = T.Task->Vars().GetVar(T.Task->InputVarCount() - 1);
    TGridRow *Row = Form.RowOfVar(Last);
    int Value = 1;
    for (auto _ : State)
        Form.Change(Row, QString::number(Value++ % 50 + 1));
}
BENCHMARK(BM_TypeAValue)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
