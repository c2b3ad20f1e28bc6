// Painting a flowchart of 1,000 blocks at zoom 100: the window's paint as the
// user scrolls (culled to the visible band), every block drawn with no
// culling, and the same with the typeset-formula cache emptied before each
// paint (what painting would cost if every paint typeset every formula).

#include "flowchart/FlowchartImage.h"
#include "flowchart/FormulaTypesetter.h"
#include "flowchart/QtCanvas.h"
#include "flowchart/VisualContainer.h"
#include "model/AlgorithmUnit.h"
#include "model/FlowchartPaint.h"
#include "support/SampleFlowcharts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int BlockCount = 1000;

TBlockList &Large()
{
    static TBlockList L =
        MakeLargeFlowchart(BlockCount, [](TBlockList &ABlocks) { FitBlocks(ABlocks); });
    return L;
}

long double DrawingHeight(const TBlockList &L)
{
    long double Bottom = 0;
    for (const auto &B : L)
        Bottom = std::max(Bottom, B->GetBottomYLogCord());
    return Bottom;
}

// The editor's window, 1280 x 1024, scrolled to the middle of the algorithm.
void BM_PaintWindow(benchmark::State &State)
{
    TAlgorithm Alg;
    for (const auto &B : Large()) {
        auto Copy = CreateBlockByIndex(B->GetTypeIndex());
        Copy->Assign(*B);
        Alg.Objects().push_back(std::move(Copy));
    }
    TLiveVisualContainer View;
    View.SetDpi(96);
    View.SetLogicalWidth(400);
    View.SetLogicalHeight(int(DrawingHeight(Large())) + 20);
    View.resize(1280, 1024);
    View.SetAlgorithm(Alg);
    View.SetTopRow(View.LogicalHeight() / 2);
    QImage Img(View.viewport()->size(), QImage::Format_RGB32);
    View.viewport()->render(&Img); // typesets what is in view once
    for (auto _ : State) {
        View.viewport()->render(&Img);
        benchmark::ClobberMemory();
    }
    State.counters["blocks"] = BlockCount;
}

// Every block drawn (no culling) on a window-sized image.
void PaintAll(benchmark::State &State, bool AColdCache)
{
    TObjectRefs Refs;
    for (auto &B : Large())
        Refs.push_back(B.get());
    QImage Img(1280, 1024, QImage::Format_RGB32);
    TCoordConverter Conv;
    TPaintOptions Options;
    Options.ColorRules = true;
    for (auto _ : State) {
        if (AColdCache) {
            State.PauseTiming();
            TFormulaCache::Instance().Clear();
            State.ResumeTiming();
        }
        QPainter P(&Img);
        P.setRenderHint(QPainter::Antialiasing);
        P.fillRect(Img.rect(), Qt::white);
        TQtPlatformCanvas Platform(&P);
        TLogicalCanvas Canvas(&Platform, &Conv);
        PaintObjects(Canvas, Refs, Options);
    }
    State.counters["blocks"] = double(Refs.size());
}

void BM_PaintAllBlocks(benchmark::State &State)
{
    PaintAll(State, false);
}

void BM_PaintAllBlocksTypesettingEveryPaint(benchmark::State &State)
{
    PaintAll(State, true);
}

} // namespace

BENCHMARK(BM_PaintWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAllBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintAllBlocksTypesettingEveryPaint)->Unit(benchmark::kMillisecond);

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
