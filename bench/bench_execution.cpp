// The executor's own cost per step: a loop of ten action blocks run many
// times over with a callback that does next to nothing.
#include "model/AlgorithmUnit.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ExecuteStep(benchmark::State &State)
{
    const int Passes = 10000;
    TAlgorithm Alg;
    TBlockList &L = Alg.Objects();
    auto Add = [&](qint32 T, const char *Text) {
        L.push_back(CreateBlockByIndex(T));
        L.back()->SetText(Text);
        return L.back().get();
    };
    TLiveBlock *Begin = Add(btBeginEnd, "begin");
    TLiveBlock *End = Add(btBeginEnd, "end");
    TLiveBlock *In = Add(btInput, "");
    auto *Loop = static_cast<TLiveLoopBlock *>(Add(btLoop, "i>n"));
    TLiveBlock *Prev = nullptr;
    for (int I = 0; I < 10; ++I) {
        TLiveBlock *B = Add(btAction, "x=x+1");
        if (Prev)
            Prev->SetNext(B);
        else
            Loop->SetNextFalse(B);
        Prev = B;
    }
    TLiveBlock *EndLoop = Add(btEndLoop, "");
    Prev->SetNext(EndLoop);
    EndLoop->SetNext(Loop);
    Begin->SetNext(In);
    In->SetNext(Loop);
    Loop->SetNext(End);

    long Counter = 0;
    const TExecuteEvent Event = [&](qint32 T, const QString &, const QString &, const QString &,
                                    const QString &, const QString &, long double, qint32, bool &R,
                                    TLiveBlock *) {
        if (T == btLoop)
            R = ++Counter > Passes;
    };
    for (auto &B : L)
        B->SetOnExecuteEvent(Event);

    qint64 Steps = 0;
    for (auto _ : State) {
        Counter = 0;
        Alg.RunControl().Reset();
        Alg.Execute();
        Steps += Alg.RunControl().Steps();
    }
    State.SetItemsProcessed(Steps);
    // Seconds per step (shown with an SI prefix: "8n" is 8 ns).
    State.counters["time_per_step"] = benchmark::Counter(
        double(Steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ExecuteStep)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
