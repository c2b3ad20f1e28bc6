// The property grid with 500 rows, shown in a 300 x 700 window: filling it
// from empty (what the data inspector does when a task is chosen) and
// refreshing every row's value, unit list and unit (what it does after each
// edit and each run), each with the layout of the rows that follows. Target:
// both under 20 ms. Painting the visible rows is measured apart, into an
// image, so that the platform's window flush does not blur the figure.

#include "WidgetSamples.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace {

constexpr int RowCount = 500;

void Layout(TPropertyGrid &AGrid)
{
    AGrid.View()->doItemsLayout();
}

void BM_FillGrid(benchmark::State &State)
{
    TPropertyGrid Grid;
    Grid.resize(300, 700);
    Grid.show();
    QApplication::processEvents();
    for (auto _ : State) {
        State.PauseTiming();
        Grid.Clear();
        QApplication::processEvents();
        State.ResumeTiming();
        FillLargeGrid(Grid, RowCount);
        RefreshLargeGrid(Grid, 0);
        Layout(Grid);
    }
    State.counters["rows"] = Grid.RowCount();
}
BENCHMARK(BM_FillGrid)->Unit(benchmark::kMillisecond);

void BM_RefreshAllRows(benchmark::State &State)
{
    TPropertyGrid Grid;
    Grid.resize(300, 700);
    Grid.show();
    FillLargeGrid(Grid, RowCount);
    RefreshLargeGrid(Grid, 0);
    QApplication::processEvents();
    int Pass = 1;
    for (auto _ : State) {
        RefreshLargeGrid(Grid, Pass++);
        Layout(Grid);
    }
    State.counters["rows"] = Grid.RowCount();
}
BENCHMARK(BM_RefreshAllRows)->Unit(benchmark::kMillisecond);

// The rows a 700-pixel window shows, painted as after a refresh.
void BM_PaintVisibleRows(benchmark::State &State)
{
    TPropertyGrid Grid;
    Grid.resize(300, 700);
    Grid.show();
    FillLargeGrid(Grid, RowCount);
    RefreshLargeGrid(Grid, 0);
    QApplication::processEvents();
    QWidget *Viewport = Grid.View()->viewport();
    QImage Image(Viewport->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : State)
        Viewport->render(&Image);
    State.counters["rows"] =
        Viewport->height() / Grid.ValueRect(Grid.TopLevelRow(0)->Child(0)).height();
}
BENCHMARK(BM_PaintVisibleRows)->Unit(benchmark::kMillisecond);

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
