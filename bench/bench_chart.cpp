// Drawing a chart of 600,000 points, as the report window, a PNG export and
// the HTML page's SVG do: the layout, the line through each pixel column's
// extremes and the labels. Target: under 200 ms a paint (the window
// repaints it on every resize).
#include "flowchart/QtChartSurface.h"
#include "tasks/ChartSvg.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

TChartViewData Huge(int ACount)
{
    TChartViewData D;
    D.XTitle = QStringLiteral("t (с)");
    D.YTitle = QStringLiteral("u (мм)");
    QList<QPointF> S;
    S.reserve(ACount);
    for (int I = 0; I < ACount; ++I) {
        const double X = 60.0 * I / ACount;
        S.append({X, std::sin(X) * 3 + std::sin(X * 50) * 0.5 + (I % 9973 == 0 ? 4 : 0)});
    }
    D.Series = {S};
    return D;
}

void BM_PaintChartOnImage(benchmark::State &State)
{
    const TChartViewData D = Huge(int(State.range(0)));
    QImage Image(QSize(960, 600), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : State) {
        QPainter P(&Image);
        P.setRenderHint(QPainter::Antialiasing);
        TQtChartSurface S(&P, 1);
        benchmark::DoNotOptimize(PaintChart(D, S, QSizeF(960, 600)));
    }
}
BENCHMARK(BM_PaintChartOnImage)->Arg(600000)->Unit(benchmark::kMillisecond);

void BM_ChartSvg(benchmark::State &State)
{
    const TChartViewData D = Huge(int(State.range(0)));
    qsizetype Size = 0;
    for (auto _ : State)
        Size = ChartSvg(D, QSizeF(560, 320)).size();
    State.counters["svg_chars"] = double(Size);
}
BENCHMARK(BM_ChartSvg)->Arg(600000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
