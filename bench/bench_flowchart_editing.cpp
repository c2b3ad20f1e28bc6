// Editing a flowchart of 1,000 blocks with its undo stack: undo and redo of
// one step (each restores the whole algorithm from its bytes), one insertion
// at the top of the chain (every block behind it shifts and two snapshots
// are taken), and building 1,000 blocks by inserting each at the top.

#include "flowchart/FlowchartUndo.h"
#include "model/AlgorithmUnit.h"
#include "model/LiveDocument.h"
#include "support/SampleFlowcharts.h"

#include <QCoreApplication>
#include <QUndoStack>
#include <benchmark/benchmark.h>

namespace {

constexpr int BlockCount = 1000;

// The benchmark's algorithm in an editor's document, with its undo stack.
struct TEditor {
    TLiveDocument Doc;
    QUndoStack Stack;

    TEditor()
    {
        ConnectUndoStack(Doc, Stack);
        TAlgorithm Alg;
        // Laid out with the blocks' own sizes: no typesetting is needed here.
        Alg.Objects() = MakeLargeFlowchart(BlockCount, [](TBlockList &) {});
        Doc.SetAlgorithm(Alg);
    }
    void InsertAtTop()
    {
        Doc.SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
        Doc.AddBlock(Doc.Block(3));
    }
};

void BM_UndoOneStep(benchmark::State &State)
{
    TEditor E;
    E.InsertAtTop();
    for (auto _ : State) {
        E.Stack.undo();
        State.PauseTiming();
        E.Stack.redo();
        State.ResumeTiming();
    }
    State.counters["blocks"] = E.Doc.Count();
}

void BM_RedoOneStep(benchmark::State &State)
{
    TEditor E;
    E.InsertAtTop();
    for (auto _ : State) {
        State.PauseTiming();
        E.Stack.undo();
        State.ResumeTiming();
        E.Stack.redo();
    }
    State.counters["blocks"] = E.Doc.Count();
}

void BM_InsertAtTheTop(benchmark::State &State)
{
    TEditor E;
    for (auto _ : State) {
        E.InsertAtTop();
        State.PauseTiming();
        E.Stack.undo();
        State.ResumeTiming();
    }
    State.counters["blocks"] = E.Doc.Count();
}

// A new algorithm grown to 1,000 blocks, each inserted right after the
// input conditions, every insertion a step of the history.
void BM_Insert1000BlocksAtTheTop(benchmark::State &State)
{
    for (auto _ : State) {
        State.PauseTiming();
        auto E = std::make_unique<TLiveDocument>();
        QUndoStack Stack;
        ConnectUndoStack(*E, Stack);
        E->AddBaseBlocks();
        State.ResumeTiming();
        for (int I = 0; I < BlockCount; ++I) {
            E->SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
            E->AddBlock(E->Block(3));
        }
        State.PauseTiming();
        Stack.clear();
        E.reset();
        State.ResumeTiming();
    }
    State.counters["blocks"] = BlockCount;
}

} // namespace

BENCHMARK(BM_UndoOneStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedoOneStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertAtTheTop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert1000BlocksAtTheTop)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

int main(int argc, char **argv)
{
    QCoreApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
