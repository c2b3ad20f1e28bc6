// Loading a 10,000-line report into the report window's text view: reading
// the rich text, building the document and laying it out at the view's
// width, as a new report page does. Target: under 1 s.
#include "calc/Vars.h"
#include "tasks/CalcReport.h"
#include "workbench/report/RtfTextDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

QByteArray LongReport(int ALines)
{
    TVars Vars;
    Vars.Add(std::make_unique<TVar>(2, vtDestrebutedForse, "т/м", "q", 3, ""));
    Vars.Add(std::make_unique<TVar>(6, _vtLinear, "м", "l", 3, ""));
    Vars.Add(std::make_unique<TVar>(9, vtMoment, "т*м", "M", 3, ""));
    Vars.Add(std::make_unique<TVar>(15, vtMoment, "т*м", "Mu", 3, ""));
    TCalcReport R;
    R.SetVars(&Vars);
    const TVar &M = *Vars.GetVar("M");
    TVar L(12.5, vtMoment, "т*м", "Res", 3, ""), Rv(15, vtMoment, "т*м", "Res", 3, "");
    for (int I = 0; I < ALines; I += 4) {
        R.AddComment(QStringLiteral("Момент у перерізі [СНиП 2.03.01-84 п.3.15]"));
        R.AddFormula(QStringLiteral("q*l^2/8"), M);
        R.AddCondition(QStringLiteral("M<=Mu"), true, &L, &Rv, true);
        R.AddText(QStringLiteral("Рядок тексту"));
    }
    return R.GetRTFText();
}

// Loads ARtf into a shown view of the report window's size, once per
// iteration; returns the number of lines of the last load.
int LoadIntoView(benchmark::State &State, const QByteArray &ARtf)
{
    QTextEdit View;
    View.setReadOnly(true);
    View.resize(550, 500);
    View.show();
    QApplication::processEvents();
    for (auto _ : State) {
        LoadRtfIntoDocument(*View.document(), ARtf);
        // The whole document laid out, as scrolling to its end needs.
        benchmark::DoNotOptimize(View.document()->documentLayout()->documentSize());
        QApplication::processEvents();
    }
    return View.document()->blockCount();
}

void BM_LoadReportIntoView(benchmark::State &State)
{
    State.counters["lines"] = LoadIntoView(State, LongReport(int(State.range(0))));
}
BENCHMARK(BM_LoadReportIntoView)->Arg(10000)->Unit(benchmark::kMillisecond);

// A comment of one unbreakable word of ARange characters, as a report line.
void BM_LoadALongWordIntoView(benchmark::State &State)
{
    TVars Vars;
    TCalcReport R;
    R.SetVars(&Vars);
    R.AddComment(QString(State.range(0), QLatin1Char('x')));
    LoadIntoView(State, R.GetRTFText());
}
BENCHMARK(BM_LoadALongWordIntoView)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
