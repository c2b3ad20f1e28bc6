// Reading and writing a large algorithm: 10,000 blocks in one chain.
#include "model/AlgorithmFile.h"

#include <QBuffer>
#include <benchmark/benchmark.h>

namespace {

// Builds begin (index 0), end (index 1) and then ACount action blocks from index 2 on, linked
// begin, each action in order, then end; with ACount 2 the chain is L[0] -> L[2] -> L[3] -> L[1].
TBlockList MakeChain(int ACount)
{
    TBlockList L;
    L.push_back(CreateBlockByIndex(btBeginEnd));
    L.back()->SetText("begin");
    L.push_back(CreateBlockByIndex(btBeginEnd));
    L.back()->SetText("end");
    for (int I = 0; I < ACount; ++I) {
        L.push_back(CreateBlockByIndex(btAction));
        // Each formula reads the previous block's result, so for I = 0 the text is
        // x_1=x_0*1.05+q*l^2/8.
        L.back()->SetText(QStringLiteral("x_%1=x_%2*1.05+q*l^2/8").arg(I + 1).arg(I));
        L.back()->SetVarType(QStringLiteral("Момент"));
    }
    TLiveBlock *Prev = L[0].get();
    for (size_t I = 2; I < L.size(); ++I) {
        Prev->SetNext(L[I].get());
        Prev = L[I].get();
    }
    // Prev is the last action, or begin itself when ACount is 0, so the chain always closes at
    // end.
    Prev->SetNext(L[1].get());
    return L;
}

void BM_SaveAlgorithm(benchmark::State &State)
{
    // The chain is built once outside the loop, so only the writing is timed.
    const TBlockList L = MakeChain(int(State.range(0)));
    for (auto _ : State) {
        // A new buffer each pass, so every save starts from empty bytes.
        QByteArray Bytes;
        QBuffer Buf(&Bytes);
        Buf.open(QIODevice::WriteOnly);
        SaveAllBlocksToStream(Buf, L, "bench");
        benchmark::DoNotOptimize(Bytes.data());
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

void BM_LoadAlgorithm(benchmark::State &State)
{
    const TBlockList L = MakeChain(int(State.range(0)));
    QByteArray Bytes;
    {
        QBuffer Buf(&Bytes);
        Buf.open(QIODevice::WriteOnly);
        SaveAllBlocksToStream(Buf, L, "bench");
    }
    for (auto _ : State) {
        QBuffer Buf(&Bytes);
        Buf.open(QIODevice::ReadOnly);
        // Each pass loads into a fresh list, so blocks do not pile up across iterations.
        TBlockList Loaded;
        QString Name;
        LoadAllBlocksFromStream(Buf, Loaded, nullptr, Name, nullptr);
        benchmark::DoNotOptimize(Loaded.data());
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

} // namespace

BENCHMARK(BM_SaveAlgorithm)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAlgorithm)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
