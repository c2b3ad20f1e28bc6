// Formulas as loops evaluate them: the same action block over and over,
// through the store (CalcAndAddVar into an existing variable), with typed
// variables whose units the formula switches, the block keeping its lexemes.
// Beside them the same formulas in muparser (parsed once, variables bound)
// and as compiled C++, for scale.
#include "calc/Expresion.h"
#include "calc/Lexer.h"
#include "calc/Roz.h"
#include "calc/UnitSet.h"
#include "calc/Vars.h"
#include "model/ComonProcedures.h"
#include "model/VisualObjects.h"

#include <benchmark/benchmark.h>
#include <cmath>

#ifdef KALCET_HAVE_MUPARSER
#include <muParser.h>
#endif

namespace {

struct TCase {
    const char *Name; // the result variable
    const char *Formula;
    TValType Type;
};

const TCase Cases[] = {
    {"M", "q*l^2/8", vtMoment},
    {"am", "M/(R_b*b*h0^2)", vtCof},
    {"xi", "1-(1-2*am)^0.5", vtCof},
    {"r", "(a+b)*(c-d)/e^2+sin(f)", vtUnType},
};

// The variables, in their input units: a beam's load, span and section, and
// lengths of every unit for the last formula.
void FillStore(TVars &AVars)
{
    auto Add = [&](const char *AName, double AValue, TValType AType, const char *ARoz) {
        AVars.Add(std::make_unique<TVar>(AValue, AType, QString::fromUtf8(ARoz),
                                         QString::fromUtf8(AName), 3, QString()));
    };
    Add("q", 12, vtDestrebutedForse, "кН/м");
    Add("l", 6, _vtLinear, "м");
    Add("R_b", 14.5, vtPresser, "МПа");
    Add("b", 30, vtCrossSection, "см");
    Add("h0", 46, vtCrossSection, "см");
    Add("a", 1.2, _vtLinear, "м");
    Add("c", 800, _vtLinear, "мм");
    Add("d", 15, _vtLinear, "см");
    Add("e", 2.5, _vtLinear, "м");
    Add("f", 0.3, vtCof, "");
    // The results exist from the first pass of the loop on.
    Add("M", 0, vtMoment, "т*м");
    Add("am", 0.2, vtCof, "");
    Add("xi", 0, vtCof, "");
    Add("r", 0, vtUnType, "");
}

void BM_Store(benchmark::State &AState, int ACase)
{
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    TVars Vars;
    FillStore(Vars);
    const TCase &C = Cases[ACase];
    const QString Line = QString::fromUtf8(C.Name) + "=" + QString::fromUtf8(C.Formula);
    TLiveActionBlock Block;
    TVar *Result = Vars.CalcAndAddVar(Line, QString(), C.Type, &Block);
    for (auto _ : AState) {
        Result = Vars.CalcAndAddVar(Line, QString(), C.Type, &Block);
        benchmark::DoNotOptimize(Result->ValueCi());
    }
    AState.SetLabel(C.Formula);
}

// A loop counter: the line reads the variable it assigns, so the store hands
// back a new variable that the caller copies and frees, as the task does.
void BM_StoreRecursive(benchmark::State &AState)
{
    TVars Vars;
    Vars.Add(std::make_unique<TVar>(0, vtCof, QString(), QStringLiteral("i"), 0, QString()));
    const QString Line = QStringLiteral("i=i+1");
    TLiveActionBlock Block;
    TVar *I = Vars.GetVar(QStringLiteral("i"));
    for (auto _ : AState) {
        std::unique_ptr<TVar> R = Vars.RecursiveCalcAndAddVar(Line, QString(), vtCof, &Block);
        I->SetValueCi(R->ValueCi());
    }
    AState.SetLabel("i=i+1");
}

#ifdef KALCET_HAVE_MUPARSER
void BM_Muparser(benchmark::State &AState, int ACase)
{
    // Base values, as the store holds them.
    double q = 12000, l = 6, M = 54000, R_b = 14.5e6, b = 0.3, h0 = 0.46, am = 0.2, a = 1.2,
           c = 0.8, d = 0.15, e = 2.5, f = 0.3;
    mu::Parser P;
    P.DefineVar("q", &q);
    P.DefineVar("l", &l);
    P.DefineVar("M", &M);
    P.DefineVar("R_b", &R_b);
    P.DefineVar("b", &b);
    P.DefineVar("h0", &h0);
    P.DefineVar("am", &am);
    P.DefineVar("a", &a);
    P.DefineVar("c", &c);
    P.DefineVar("d", &d);
    P.DefineVar("e", &e);
    P.DefineVar("f", &f);
    P.SetExpr(Cases[ACase].Formula);
    P.Eval();
    for (auto _ : AState)
        benchmark::DoNotOptimize(P.Eval());
    AState.SetLabel(Cases[ACase].Formula);
}
#endif

void BM_Compiled(benchmark::State &AState, int ACase)
{
    double q = 12000, l = 6, M = 54000, R_b = 14.5e6, b = 0.3, h0 = 0.46, am = 0.2, a = 1.2,
           c = 0.8, d = 0.15, e = 2.5, f = 0.3;
    for (auto _ : AState) {
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(am);
        benchmark::DoNotOptimize(f);
        double R;
        switch (ACase) {
        case 0:
            R = q * l * l / 8;
            break;
        case 1:
            R = M / (R_b * b * h0 * h0);
            break;
        case 2:
            R = 1 - std::pow(1 - 2 * am, 0.5);
            break;
        default:
            R = (a + b) * (c - d) / (e * e) + std::sin(f);
            break;
        }
        benchmark::DoNotOptimize(R);
    }
    AState.SetLabel(Cases[ACase].Formula);
}

} // namespace

BENCHMARK_CAPTURE(BM_Store, moment, 0);
BENCHMARK_CAPTURE(BM_Store, relative_moment, 1);
BENCHMARK_CAPTURE(BM_Store, relative_height, 2);
BENCHMARK_CAPTURE(BM_Store, mixed, 3);
BENCHMARK(BM_StoreRecursive);
#ifdef KALCET_HAVE_MUPARSER
BENCHMARK_CAPTURE(BM_Muparser, moment, 0);
BENCHMARK_CAPTURE(BM_Muparser, relative_moment, 1);
BENCHMARK_CAPTURE(BM_Muparser, relative_height, 2);
BENCHMARK_CAPTURE(BM_Muparser, mixed, 3);
#endif
BENCHMARK_CAPTURE(BM_Compiled, moment, 0);
BENCHMARK_CAPTURE(BM_Compiled, relative_moment, 1);
BENCHMARK_CAPTURE(BM_Compiled, relative_height, 2);
BENCHMARK_CAPTURE(BM_Compiled, mixed, 3);

// A megabyte of formula text and of unit text: both readers must stay linear
// (a quadratic step would take minutes here).
void BM_LexMegabyte(benchmark::State &AState)
{
    const QString Text = QStringLiteral("a1+2.5e-3*(b)-").repeated((1 << 20) / 14) + "1";
    for (auto _ : AState) {
        TLexicalAnalyzer L(Text);
        benchmark::DoNotOptimize(L.Count());
    }
    AState.SetBytesProcessed(AState.iterations() * Text.size());
}
BENCHMARK(BM_LexMegabyte)->Unit(benchmark::kMillisecond);

void BM_UnitTextMegabyte(benchmark::State &AState)
{
    const QString Text = "кН*" + QStringLiteral("м/").repeated(1 << 19) + "м";
    for (auto _ : AState) {
        TRoz R(Text);
        benchmark::DoNotOptimize(R.ItemCount());
    }
    AState.SetBytesProcessed(AState.iterations() * Text.size());
}
BENCHMARK(BM_UnitTextMegabyte)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
