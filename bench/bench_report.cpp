// Building and rendering a long report: every item kind, 100,000 lines.
#include "calc/Vars.h"
#include "tasks/CalcReport.h"
#include "tasks/RtfReader.h"

#include <benchmark/benchmark.h>

namespace {

// Adds four items per pass, so ALines counts items rounded up to a multiple of 4: ALines 10 runs I
// = 0, 4, 8, giving 12 items. Vars must already hold "M", because its lookup is dereferenced
// unchecked, so Prepare runs first.
void Fill(TCalcReport &R, TVars &Vars, int ALines)
{
    const TVar &M = *Vars.GetVar("M");
    // L and Rv are the two compared values each condition shows, 12.5 and 15 in the same unit.
    TVar L(12.5, vtMoment, "т*м", "Res", 3, ""), Rv(15, vtMoment, "т*м", "Res", 3, "");
    for (int I = 0; I < ALines; I += 4) {
        R.AddComment(QStringLiteral("Момент у перерізі [СНиП 2.03.01-84 п.3.15]"));
        R.AddFormula(QStringLiteral("q*l^2/8"), M);
        R.AddCondition(QStringLiteral("M<=Mu"), true, &L, &Rv, true);
        R.AddText(QStringLiteral("Рядок тексту"));
    }
}

// Gives the four variables the report's formulas and conditions name.
void Prepare(TVars &Vars)
{
    Vars.Add(std::make_unique<TVar>(2, vtDestrebutedForse, "т/м", "q", 3, ""));
    Vars.Add(std::make_unique<TVar>(6, _vtLinear, "м", "l", 3, ""));
    Vars.Add(std::make_unique<TVar>(9, vtMoment, "т*м", "M", 3, ""));
    Vars.Add(std::make_unique<TVar>(15, vtMoment, "т*м", "Mu", 3, ""));
}

void BM_BuildAndRenderReport(benchmark::State &State)
{
    const int Lines = int(State.range(0));
    for (auto _ : State) {
        // The store and report are rebuilt inside the timing, so building the items counts along
        // with the rich-text output.
        TVars Vars;
        Prepare(Vars);
        TCalcReport R;
        R.SetVars(&Vars);
        R.SetSizeLimit(0); // the long report is what is measured
        Fill(R, Vars, Lines);
        const QByteArray Doc = R.GetRTFText();
        benchmark::DoNotOptimize(Doc.constData());
    }
    State.SetItemsProcessed(State.iterations() * Lines);
}

void BM_ReadReport(benchmark::State &State)
{
    TVars Vars;
    Prepare(Vars);
    TCalcReport R;
    R.SetVars(&Vars);
    R.SetSizeLimit(0);
    Fill(R, Vars, int(State.range(0)));
    // The report is built and rendered once, before timing, so only the parsing is measured.
    const QByteArray Doc = R.GetRTFText();
    for (auto _ : State) {
        const TRtfDocument D = ParseRtf(Doc);
        benchmark::DoNotOptimize(D.Paragraphs.data());
    }
    // The rate counts the requested lines, not the items Fill actually added.
    State.SetItemsProcessed(State.iterations() * State.range(0));
}

} // namespace

// Linear time shows as the same time per line for 10,000 and 100,000 lines.
BENCHMARK(BM_BuildAndRenderReport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadReport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
