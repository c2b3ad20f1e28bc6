/*
 * Tests how a finished run is turned into views: grid and chart data read from result tables, the
 * checks drawn from the report's conditions with their order and percent text, and the closing
 * line ReportInterruption adds when a run ends by error or by a stop request. The last two tests
 * use the task fixture: they build algorithms with TAlgBuilder, save and open them, then run Calc
 * until it throws.
 */
#include "TaskTestSupport.h"

#include "tasks/ResTabel.h"
#include "tasks/RunReport.h"

#include <array>
#include <cmath>

namespace {

// A variable as a run leaves it in a result table.
TVar Var(const char *AName, double AValue, TValType AType, const char *ARoz)
{
    return TVar(AValue, AType, ARoz, AName, 3, "");
}

} // namespace

// Headers are taken from the variables in row 1, so a table with a single row has empty headers.
// Cells never written show "-", and coefficients and untyped values show no unit.
TEST(RunReport, GridsShowCellsAndNameColumnsByTheirSecondRow)
{
    struct TCell {
        int I, J;
        TVar V;
    };
    const struct {
        const char *Case;
        std::vector<TCell> Cells;
        QStringList Headers;
        std::vector<QStringList> Rows;
    } Cases[] = {
        {"only column 2, row 1",
         {{2, 1, Var("x", 60, vtCrossSection, "см")}},
         {"", "", "x, см"},
         {{"-", "-", "-"}, {"-", "-", "60"}}},
        {"a single row leaves the headers empty",
         {{0, 0, Var("M", 5, vtMoment, "кН*м")}, {1, 0, Var("n", 2, vtCof, "")}},
         {"", ""},
         {{"5", "2"}}},
        // Greek letters replaced; a coefficient and an untyped number show no unit.
        {"coefficient and untyped columns",
         {{0, 1, Var("gamma_f", 1.2, vtCof, "")},
          {1, 1, Var("sigma_b", 2, vtPresser, "МПа")},
          {2, 1, Var("k", 3, vtUnType, "")}},
         {"γ_f", "σ_b, МПа", "k"},
         {{"-", "-", "-"}, {"1.2", "2", "3"}}},
    };
    for (const auto &C : Cases) {
        TResTabel T("T");
        for (const TCell &Cell : C.Cells) {
            // Growing to (I, J) first makes the cell exist before AddVar writes it.
            T.SetTabelLength(Cell.I, Cell.J);
            T.AddVar(Cell.I, Cell.J, Cell.V);
        }
        const TResGridData D = ResTabelGridData(T);
        EXPECT_EQ(D.Name, QString("T")) << C.Case;
        EXPECT_EQ(D.Headers, C.Headers) << C.Case;
        ASSERT_EQ(D.RowCount(), int(C.Rows.size())) << C.Case;
        for (size_t R = 0; R < C.Rows.size(); ++R)
            EXPECT_EQ(D.Rows[R], C.Rows[R]) << C.Case << ", row " << R;
    }

    // A table without columns is an empty grid, without the complaint that
    // asking it for its rows would give.
    TMessageRecorder Rec;
    // ResTabelGridData does not ask a table without columns for its rows. Asking would give -1 and
    // a soft error.
    const TResGridData Empty = ResTabelGridData(TResTabel("E"));
    EXPECT_EQ(Empty.ColCount(), 0);
    EXPECT_EQ(Empty.RowCount(), 0);
    EXPECT_TRUE(Rec.SoftErrors.isEmpty());
}

TEST(RunReport, ChartsPlotEveryRowWithEmptyCellsAtZero)
{
    TResTabel T("Епюри");
    T.SetTabelLength(2, 2);
    T.AddVar(0, 0, Var("x", 0, _vtLinear, "м"));
    T.AddVar(0, 1, Var("x", 3, _vtLinear, "м"));
    T.AddVar(0, 2, Var("x", 6, _vtLinear, "м"));
    T.AddVar(1, 0, Var("M", 0, vtMoment, "кН*м"));
    T.AddVar(1, 1, Var("M", 45, vtMoment, "кН*м"));
    T.AddVar(2, 2, Var("Q", -30, vtForse, "кН")); // column 2 has only its last row
    // Column 0 gives the x values, and columns 1 and 2 give one series each. Unwritten cells plot
    // as 0, so Q reads 0 at x = 0 and x = 3.
    TChartData Chart(&T, 0, {1, 2});
    const TChartViewData D = ChartViewData(Chart);
    EXPECT_EQ(D.TabelName, QString("Епюри"));
    EXPECT_EQ(D.XTitle, QString("x (м)"));
    EXPECT_EQ(D.YTitle, QString("Q (кН)")) << "the last variable read names the axis";
    ASSERT_EQ(D.Series.size(), 2u);
    EXPECT_EQ(D.Series[0], (QList<QPointF>{{0, 0}, {3, 45}, {6, 0}}));
    EXPECT_EQ(D.Series[1], (QList<QPointF>{{0, 0}, {3, 0}, {6, -30}}));

    // A chart whose table the run never filled has nothing to plot.
    const TChartViewData None = ChartViewData(TChartData(nullptr, 0, {1}));
    EXPECT_TRUE(None.TabelName.isEmpty());
    EXPECT_TRUE(None.Series.empty());
}

TEST(RunReport, ChecksAreTheLinesWithAShareOrderedLargestFirst)
{
    TVars Vars;
    TCalcReport Report;
    Report.SetVars(&Vars);
    Vars.Add(std::make_unique<TVar>(12.5, vtMoment, "т*м", "M", 3, ""));
    Vars.Add(std::make_unique<TVar>(15, vtMoment, "т*м", "Mu", 3, ""));
    Vars.Add(std::make_unique<TVar>(16, vtMoment, "т*м", "N", 3, ""));
    TVar M(12.5, vtMoment, "т*м", "Res", 3, ""), Mu(15, vtMoment, "т*м", "Res", 3, ""),
        N(16, vtMoment, "т*м", "Res", 3, "");
    // The last argument decides whether a condition line gets a share. Only lines with a share
    // count as checks, so two of the three come back, in report order.
    Report.AddCondition("M<=Mu", true, &M, &Mu, true);
    Report.AddCondition("M<=Mu", true, &M, &Mu, false); // no share: not a check
    Report.AddCondition("N<=Mu", false, &N, &Mu, true);
    Report.AddComment("Кінець");

    std::vector<TCheckInfo> C = Report.Checks();
    ASSERT_EQ(C.size(), 2u);
    EXPECT_EQ(C[0].Expr, QString("M<=Mu"));
    // SortChecks puts the largest share first: 16/15 = 106.67 % comes before 12.5/15 = 83.33 %,
    // both rounded to two decimals.
    SortChecks(C);
    EXPECT_EQ(C[0].Expr, QString("N<=Mu"));
    EXPECT_FALSE(C[0].Verdict);
    EXPECT_DOUBLE_EQ(C[0].Percent, 106.67);
    EXPECT_EQ(C[0].Left, QString("16 т*м"));
    EXPECT_EQ(C[0].Right, QString("15 т*м"));
    EXPECT_TRUE(C[1].Verdict);
    EXPECT_DOUBLE_EQ(C[1].Percent, 83.33);
    {
        TDecimalSeparatorScope Comma(',');
        // PercentText writes the decimal separator currently set, here a comma.
        EXPECT_EQ(PercentText(C[1].Percent), QString("83,33 %"));
    }

    // A share with no value (0/0, a limit of nought) goes last when the check
    // holds and first when it fails, and does not upset the order of the others.
    std::vector<TCheckInfo> Odd(4);
    Odd[0].Percent = std::nan("");
    Odd[0].Verdict = true;
    Odd[1].Percent = 50;
    Odd[2].Percent = INFINITY;
    Odd[3].Percent = std::nan("");
    Odd[3].Expr = "N<=N_u";
    // Expected order: the infinite share, then Odd[3], whose verdict is left at its default and is
    // placed as a failing check, then 50, then the NaN that holds.
    SortChecks(Odd);
    EXPECT_EQ(Odd[0].Percent, INFINITY);
    EXPECT_EQ(Odd[1].Expr, "N<=N_u"); // as large as any share
    EXPECT_EQ(Odd[2].Percent, 50);
    EXPECT_TRUE(std::isnan(Odd[3].Percent) && Odd[3].Verdict);
    // A share with no value is written as a dash.
    EXPECT_EQ(PercentText(std::nan("")), "—");
}

struct TRunBreak : TTaskFixture {};

TEST_F(TRunBreak, AnErrorEndsTheReportWithTheFailingBlockAndKeepsWhatRan)
{
    TAlgBuilder Sub;
    // "nothing" is defined by no block, so the sub-algorithm fails as bad.vac does, at its action.
    Sub.Action("z=y+nothing", "Коефіцієнт");
    Sub.Save("sub.vac", "Допоміжний");
    TAlgBuilder A;
    A.Input("h", "0.5", "м", "Довжина");
    A.Action("x=2*h", "Довжина", "Подвоєна висота");
    A.Action("y=x+nothing", "Довжина");
    A.Save("bad.vac");
    auto T = Open("bad.vac");
    T->ResetTask();
    try {
        T->Calc();
        FAIL() << "the run must fail";
    } catch (const ECalcError &E) {
        // ReportInterruption builds the line from the failing block and the error message, adds it
        // as the report's last line and returns it.
        const QString Line = T->ReportInterruption(E);
        EXPECT_EQ(Line, QString("Розрахунок перервано помилкою. Блок 5 (дія) «y=x+nothing»: ") +
                            E.Message());
        const QStringList L = Lines(*T);
        EXPECT_EQ(L.last(), Line);
        // Lines written before the error stay in the report.
        EXPECT_TRUE(L.contains("\tx=2*h=2*0.5=1(м);")) << Plain(*T).toStdString();
        // The line is the alert: bold and red.
        const TRtfDocument D = ParseRtf(T->CalcReport().GetRTFText());
        const TRtfRun &R = D.Paragraphs.back().Runs.back();
        EXPECT_TRUE(R.Bold);
        EXPECT_EQ((std::array<int, 3>{R.R, R.G, R.B}), (std::array<int, 3>{255, 0, 0}));
    }

    // In a sub-algorithm the line names it.
    TAlgBuilder B;
    B.Action("y=1", "Коефіцієнт");
    // The chained btAlgorithm block calls sub.vac, so the error arises inside it and the line
    // names the sub-algorithm by its path.
    B.Chain<TLiveAlgorithmBlock>(btAlgorithm, "Alg\\sub.vac");
    B.Save("calls.vac");
    auto S = Open("calls.vac");
    S->ResetTask();
    try {
        S->Calc();
        FAIL() << "the run must fail";
    } catch (const ECalcError &E) {
        EXPECT_TRUE(S->ReportInterruption(E).startsWith(
            "Розрахунок перервано помилкою. Блок 4 підалгоритму \"Alg\\sub.vac\" (дія) "
            "«z=y+nothing»: "))
            << Lines(*S).last().toStdString();
    }
}

TEST_F(TRunBreak, AStopEndsTheReportWithTheBlockThatDidNotRun)
{
    TAlgBuilder A;
    A.Action("i=0", "Коефіцієнт");
    A.Loop("i>=1000000", [&] { A.Action("i=i+1", "Коефіцієнт"); })->SetMakeRedusedReport(true);
    A.Save("long.vac");
    auto T = Open("long.vac");
    int Calls = 0;
    TAlgorithmTask *Task = T.get();
    // The hook is called while the run goes on; on its 301st call it asks the task to stop, and
    // Calc then throws EExecutionStopped.
    const TProcessMessagesHook Old = SetProcessMessagesHook([&] {
        if (++Calls == 301) // after the body's 100th pass
            Task->RunControl().RequestStop();
    });
    T->ResetTask();
    try {
        T->Calc();
        ADD_FAILURE() << "the run must stop";
    } catch (const EExecutionStopped &E) {
        // The previous hook is restored inside the handler, before ReportInterruption runs, and
        // again below, so it comes back whichever way the test goes.
        SetProcessMessagesHook(Old);
        EXPECT_EQ(T->ReportInterruption(E),
                  QString("Розрахунок зупинено. Блок 7 (кінець циклу) і наступні за ним не "
                          "виконано."));
    }
    SetProcessMessagesHook(Old);
    // i is 100: the increment of the hundredth pass ran and no later one did.
    EXPECT_DOUBLE_EQ(T->Vars().GetVar("i")->ValueCi(), 100);
    const QStringList L = Lines(*T);
    EXPECT_TRUE(L.contains("\ti=i+1=99+1=100;")) << Plain(*T).toStdString();
}
