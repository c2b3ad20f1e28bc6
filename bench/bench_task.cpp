// A whole task run: a loop over a body of five formula and condition blocks,
// with units and the report, from ResetTask to the last block. Arguments:
// the number of passes and whether the loop keeps only its last pass in the
// report (the shortened report) or all of them.

#include "model/AlgorithmFile.h"
#include "model/ComonProcedures.h"
#include "tasks/ProgramFolder.h"
#include "tasks/TaskTypes.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#ifdef KALCET_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

template <typename T>
T *Add(TBlockList &L, qint32 AType, const QString &AText, const QString &AVarType = QString())
{
    L.push_back(CreateBlockByIndex(AType));
    auto *B = static_cast<T *>(L.back().get());
    B->SetText(AText);
    B->SetVarType(AVarType);
    return B;
}

// begin -> input -> checks -> i=0 -> s=0 -> loop "i>=n" { i=i+1; x=a*i;
// y=b*x; y<=b*a*n ?; s=s+y/(kH*m) } -> end
void WriteLoopAlgorithm(const QString &AFileName, bool AShortened)
{
    TBlockList L;
    auto *Begin = Add<TLiveBeginEndBlock>(L, btBeginEnd, "begin");
    auto *End = Add<TLiveBeginEndBlock>(L, btBeginEnd, "end");
    auto *In = Add<TLiveInBlock>(L, btInput, "");
    In->AddVar("a", "2", "м", "Довжина", "Крок", "", 0);
    In->AddVar("b", "3", "кН", "Сила", "Сила", "", 0);
    In->AddVar("n", "100", "", "Коефіцієнт", "Кількість проходів", "", 0);
    auto *Checks = Add<TLiveInConditionBlock>(L, btInCondition, "a>0;n>0");
    auto *I0 = Add<TLiveActionBlock>(L, btAction, "i=0", "Коефіцієнт");
    auto *S0 = Add<TLiveActionBlock>(L, btAction, "s=0", "Коефіцієнт");
    auto *Loop = Add<TLiveLoopBlock>(L, btLoop, "i>=n");
    Loop->SetMakeRedusedReport(AShortened);
    auto *Inc = Add<TLiveActionBlock>(L, btAction, "i=i+1", "Коефіцієнт");
    auto *X = Add<TLiveActionBlock>(L, btAction, "x=a*i", "Довжина");
    X->SetDescript("Відстань");
    auto *Y = Add<TLiveActionBlock>(L, btAction, "y=b*x", "Момент");
    Y->SetDescript("Момент [табл. 1]");
    auto *Cond = Add<TLiveConditionBlock>(L, btCondition, "y<=b*a*n");
    Cond->SetShowOverloadCof(true);
    auto *Sum = Add<TLiveActionBlock>(L, btAction, "s=s+y/(kH*m)", "Коефіцієнт");
    auto *EndLoop = Add<TLiveEndLoopBlock>(L, btEndLoop, "");
    Begin->SetNext(In);
    In->SetNext(Checks);
    Checks->SetNext(I0);
    I0->SetNext(S0);
    S0->SetNext(Loop);
    Loop->SetNextFalse(Inc);
    Inc->SetNext(X);
    X->SetNext(Y);
    Y->SetNext(Cond);
    Cond->SetNext(Sum);
    Sum->SetNext(EndLoop);
    EndLoop->SetNext(Loop);
    Loop->SetNext(End);
    SaveAllBlocks(AFileName, L, "Цикл");
}

void BM_TaskLoop(benchmark::State &State)
{
    const int Passes = int(State.range(0));
    const bool Shortened = State.range(1) != 0;
    QTemporaryDir Dir;
    SetProgramFolder(Dir.path());
    QDir(Dir.path()).mkpath("Alg");
    WriteLoopAlgorithm(Dir.path() + "/Alg/loop.vac", Shortened);
    auto Task = TAlgorithmTask::Open("Alg\\loop.vac");
    Task->Vars().GetVar("n")->SetValueCi(Passes);
    Task->SaveInVars();
    Task->CalcReport().SetSizeLimit(0); // the full report of 100,000 passes is measured

    qint64 Items = 0;
    for (auto _ : State) {
        Task->ResetTask();
        Task->Calc();
        Items = Task->CalcReport().ItemCount();
    }
    if (Task->Vars().GetVar("i")->ValueCi() != Passes)
        State.SkipWithError("the loop did not run its passes");
    State.counters["report_items"] = double(Items);
    State.counters["ns_per_pass"] =
        benchmark::Counter(double(Passes) * double(State.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    SetProgramFolder(QString());
}

// The report of the full run rendered to rich text, whose size must grow
// with the passes, no faster.
void BM_TaskLoopDocument(benchmark::State &State)
{
    const int Passes = int(State.range(0));
    QTemporaryDir Dir;
    SetProgramFolder(Dir.path());
    QDir(Dir.path()).mkpath("Alg");
    WriteLoopAlgorithm(Dir.path() + "/Alg/loop.vac", false);
    auto Task = TAlgorithmTask::Open("Alg\\loop.vac");
    Task->Vars().GetVar("n")->SetValueCi(Passes);
    Task->SaveInVars();
    Task->CalcReport().SetSizeLimit(0);
    qint64 Bytes = 0;
    for (auto _ : State) {
        Task->ResetTask();
        Task->Calc();
        Bytes = Task->CalcReport().GetRTFText().size();
    }
    State.counters["rtf_bytes_per_pass"] = double(Bytes) / Passes;
    SetProgramFolder(QString());
}

#ifdef KALCET_HAVE_MUPARSER
// The same loop's arithmetic in muparser, each formula parsed once, for
// scale: no units, no store, no report.
void BM_MuparserLoop(benchmark::State &State)
{
    const int Passes = int(State.range(0));
    double i = 0, s = 0, x = 0, y = 0, a = 2, b = 3000, n = Passes, kH = 1000, m = 1;
    mu::Parser Loop, Inc, X, Y, Cond, Sum;
    for (mu::Parser *P : {&Loop, &Inc, &X, &Y, &Cond, &Sum}) {
        P->DefineVar("i", &i);
        P->DefineVar("s", &s);
        P->DefineVar("x", &x);
        P->DefineVar("y", &y);
        P->DefineVar("a", &a);
        P->DefineVar("b", &b);
        P->DefineVar("n", &n);
        P->DefineVar("kH", &kH);
        P->DefineVar("m", &m);
    }
    Loop.SetExpr("i>=n");
    Inc.SetExpr("i+1");
    X.SetExpr("a*i");
    Y.SetExpr("b*x");
    Cond.SetExpr("y<=b*a*n");
    Sum.SetExpr("s+y/(kH*m)");
    for (auto _ : State) {
        i = 0;
        s = 0;
        while (Loop.Eval() == 0) {
            i = Inc.Eval();
            x = X.Eval();
            y = Y.Eval();
            benchmark::DoNotOptimize(Cond.Eval());
            s = Sum.Eval();
        }
    }
    if (i != Passes)
        State.SkipWithError("the loop did not run its passes");
    State.counters["ns_per_pass"] =
        benchmark::Counter(double(Passes) * double(State.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
#endif

// Opening an algorithm with many inputs (the declarations run, the inputs
// counted, their stored values read): the time per input must not grow with
// their number.
void BM_OpenManyInputs(benchmark::State &State)
{
    const int Count = int(State.range(0));
    QTemporaryDir Dir;
    SetProgramFolder(Dir.path());
    QDir(Dir.path()).mkpath("Alg");
    {
        TBlockList L;
        auto *Begin = Add<TLiveBeginEndBlock>(L, btBeginEnd, "begin");
        auto *End = Add<TLiveBeginEndBlock>(L, btBeginEnd, "end");
        auto *In = Add<TLiveInBlock>(L, btInput, "");
        for (int I = 0; I < Count; ++I)
            In->AddVar(QStringLiteral("v%1").arg(I), "1", "м", "Довжина", "Вхід", "", 0);
        auto *Act = Add<TLiveActionBlock>(L, btAction, "x=v0*2", "Довжина");
        Begin->SetNext(In);
        In->SetNext(Act);
        Act->SetNext(End);
        SaveAllBlocks(Dir.path() + "/Alg/many.vac", L, "Багато входів");
    }
    TAlgorithmTask::Open("Alg\\many.vac")->SaveInVars(); // "Vars.ini" holds every input
    for (auto _ : State) {
        auto Task = TAlgorithmTask::Open("Alg\\many.vac");
        if (Task->InputVarCount() != Count)
            State.SkipWithError("inputs lost");
    }
    State.counters["us_per_input"] =
        benchmark::Counter(double(Count) * double(State.iterations()) / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    SetProgramFolder(QString());
}

} // namespace

#ifdef KALCET_HAVE_MUPARSER
BENCHMARK(BM_MuparserLoop)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_OpenManyInputs)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskLoop)
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Args({25000, 0})
    ->Args({50000, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(BM_TaskLoopDocument)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Messages of the run go nowhere.
    SetSoftErrorHandler([](const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
