// The chart painter: round ticks for any range, texts that never overlap,
// a line of 600,000 points drawn through its columns' extremes, the SVG it
// writes; the table of checks described once; the HTML page every program
// writes.

#include "TaskTestSupport.h"

#include "support/RecordingChartSurface.h"
#include "tasks/ChartPainter.h"
#include "tasks/ChartSvg.h"
#include "tasks/ReportHtml.h"

#include <QRandomGenerator>
#include <QXmlStreamReader>
#include <cmath>

namespace {

// Edges are compared strictly, so rectangles that only touch do not count as overlapping: with A's
// right at 10 and B's left at 10, 10 < 10 is false.
bool Overlap(const QRectF &A, const QRectF &B)
{
    return A.left() < B.right() && B.left() < A.right() && A.top() < B.bottom() &&
           B.top() < A.bottom();
}

// Every two texts the painter wrote, as the surface measured them, apart.
::testing::AssertionResult TextsApart(const TRecordingChartSurface &S)
{
    // Compares every pair of recorded texts by the rectangle the surface measured, and names the
    // first pair that overlaps so a failure shows which labels collided.
    const auto Texts = S.Of(TChartOp::Text);
    for (size_t I = 0; I < Texts.size(); ++I)
        for (size_t J = I + 1; J < Texts.size(); ++J)
            if (Overlap(Texts[I]->Rect, Texts[J]->Rect))
                return ::testing::AssertionFailure()
                       << '"' << Texts[I]->Text.toStdString() << "\" and \""
                       << Texts[J]->Text.toStdString() << "\" overlap";
    return ::testing::AssertionSuccess();
}

// Load 2.06 over a 6 m span: M peaks at x = 3 with 2.06*3*3/2 = 9.27, and Q runs from 2.06*3 =
// 6.18 down to -6.18; later checks look for these numbers.
TChartViewData Beam()
{
    // M = q x (l - x) / 2 and Q = q (l/2 - x) of a 6 m beam, 21 sections.
    TChartViewData D;
    D.TabelName = QStringLiteral("Епюри");
    D.XTitle = QStringLiteral("x (м)");
    D.YTitle = QStringLiteral("M (т*м)");
    QList<QPointF> M, Q;
    for (int I = 0; I <= 20; ++I) {
        const double X = 6.0 * I / 20;
        M.append({X, 2.06 * X * (6 - X) / 2});
        Q.append({X, 2.06 * (3 - X)});
    }
    // Q comes first and M last, so M is the last line, the one whose values get labels.
    D.Series = {Q, M};
    return D;
}

// 600,000 points over 0..60 of a slow wave with one spike up and one down.
constexpr int HugeCount = 600000;
// Spike indices fall inside the series; their values, 11.5 and -9.25, lie well outside the wave's
// reach of 3 + 0.5 = 3.5 either way.
constexpr int SpikeUp = 123457, SpikeDown = 456789;
TChartViewData Huge()
{
    TChartViewData D;
    D.XTitle = QStringLiteral("t (с)");
    D.YTitle = QStringLiteral("u (мм)");
    QList<QPointF> S;
    S.reserve(HugeCount);
    for (int I = 0; I < HugeCount; ++I) {
        const double X = 60.0 * I / HugeCount;
        double Y = std::sin(X) * 3 + std::sin(X * 50) * 0.5;
        if (I == SpikeUp)
            Y = 11.5;
        if (I == SpikeDown)
            Y = -9.25;
        S.append({X, Y});
    }
    D.Series = {S};
    return D;
}

bool IsRoundStep(double AStep)
{
    const double E = std::floor(std::log10(AStep) + 1e-9);
    const double M = AStep / std::pow(10.0, E);
    return std::abs(M - 1) < 1e-9 || std::abs(M - 2) < 1e-9 || std::abs(M - 5) < 1e-9;
}

} // namespace

TEST(ChartPainter, TicksAreRoundForAnyRange)
{
    // Lo..Hi with MaxTicks and Extend go in. Texts, Min and Max are what must come out. With
    // Extend false, Min and Max stay the given ends and the ticks fall inside them, as 0.3..6.1
    // shows.
    struct TCase {
        double Lo, Hi;
        int MaxTicks;
        bool Extend;
        QStringList Texts;
        double Min, Max;
    };
    // Worked cases: 0..9.27 with 6 ticks takes step 2 and grows to 10. -37..112 with 8 takes step
    // 50 and becomes -50..150. Equal ends widen by a tenth of the value (5 gives 4.5..5.5, -2
    // gives -2.2..-1.8), and 0 widens to -1..1. Near 1e15 a step of 10 needs 15 significant digits
    // to keep the texts distinct. At step 0.5 every text carries one decimal ("1.0").
    const std::vector<TCase> Cases = {
        {0, 10, 6, true, {"0", "2", "4", "6", "8", "10"}, 0, 10},
        {0, 9.27, 6, true, {"0", "2", "4", "6", "8", "10"}, 0, 10},
        {-37, 112, 8, true, {"-50", "0", "50", "100", "150"}, -50, 150},
        {-6.18, 0, 5, true, {"-8", "-6", "-4", "-2", "0"}, -8, 0},
        {0,
         6,
         13,
         false,
         {"0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0", "5.5", "6.0"},
         0,
         6},
        {0.3, 6.1, 7, false, {"1", "2", "3", "4", "5", "6"}, 0.3, 6.1},
        // tiny
        {0, 0.00074, 6, true, {"0", "0.0002", "0.0004", "0.0006", "0.0008"}, 0, 0.0008},
        {0, 3e-9, 4, true, {"0", "1e-9", "2e-9", "3e-9"}, 0, 3e-9},
        // equal ends: widened around the value, or around 0 by 1
        {5, 5, 6, false, {"4.6", "4.8", "5.0", "5.2", "5.4"}, 4.5, 5.5},
        {0, 0, 6, true, {"-1.0", "-0.5", "0", "0.5", "1.0"}, -1, 1},
        {-2, -2, 3, true, {"-2.2", "-2.0", "-1.8"}, -2.2, -1.8},
        // huge
        {0, 3.2e9, 6, true, {"0", "1e9", "2e9", "3e9", "4e9"}, 0, 4e9},
        {-2.5e12, 1e11, 5, true, {"-3e12", "-2e12", "-1e12", "0", "1e12"}, -3e12, 1e12},
        {1e15,
         1e15 + 40,
         5,
         false,
         {"1.00000000000000e15", "1.00000000000001e15", "1.00000000000002e15",
          "1.00000000000003e15", "1.00000000000004e15"},
         1e15,
         1e15 + 40},
    };
    for (const TCase &C : Cases) {
        // Labels any failure inside the loop with the range under test.
        SCOPED_TRACE(QStringLiteral("%1..%2").arg(C.Lo).arg(C.Hi).toStdString());
        const TAxisScale A = AxisScale(C.Lo, C.Hi, C.MaxTicks, C.Extend);
        EXPECT_EQ(TickTexts(A), C.Texts);
        EXPECT_DOUBLE_EQ(A.Min, C.Min);
        EXPECT_DOUBLE_EQ(A.Max, C.Max);
    }

    // Ends that are no numbers, or a span beyond a double: an axis all the same.
    const TAxisScale Nan = AxisScale(std::nan(""), 1, 5, true);
    // A NaN end yields the same ticks as 0..1 at step 0.2.
    EXPECT_EQ(TickTexts(Nan), QStringList({"0", "0.2", "0.4", "0.6", "0.8", "1.0"}));
    // The span of 2e308 overflows a double, yet the scale still has two ticks and keeps the lower
    // end as given.
    const TAxisScale Widest = AxisScale(-1e308, 1e308, 5, true);
    EXPECT_EQ(Widest.Ticks.size(), 2u);
    EXPECT_EQ(Widest.Min, -1e308);

    // The report's decimal separator.
    const TDecimalSeparatorScope Comma(QLatin1Char(','));
    EXPECT_EQ(TickTexts(AxisScale(0, 1, 3, true)), QStringList({"0", "0,5", "1,0"}));
    // The value text rounds away float noise: -9.2700000001 prints as -9,27 with the report's
    // separator.
    EXPECT_EQ(ChartValueText(-9.2700000001), "-9,27");
}

TEST(ChartPainter, TicksOfRandomRangesAreFewRoundEvenAndDistinct)
{
    // A fixed seed makes every random range, and so every failure, repeat from run to run.
    QRandomGenerator R(29);
    for (int N = 0; N < 20000; ++N) {
        // bounded's upper limit is exclusive, so scales run from 1e-12 to 1e12.
        const double Scale = std::pow(10.0, R.bounded(-12, 13));
        double Lo = (R.generateDouble() * 2 - 1) * Scale;
        // In half the cases the span is a thousandth of the scale, which gives narrow ranges far
        // from 0.
        double Hi = Lo + R.generateDouble() * Scale * (R.bounded(2) ? 1 : 1e-3);
        const int MaxTicks = R.bounded(2, 13);
        const bool Extend = R.bounded(2);
        const TAxisScale A = AxisScale(Lo, Hi, MaxTicks, Extend);
        SCOPED_TRACE(QStringLiteral("%1..%2 %3 %4")
                         .arg(Lo, 0, 'g', 17)
                         .arg(Hi, 0, 'g', 17)
                         .arg(MaxTicks)
                         .arg(Extend)
                         .toStdString());
        // Equal ends are widened by their own rule and are covered by the fixed cases above.
        if (Lo == Hi)
            continue;
        // Allows at most MaxTicks ticks, but never fewer than 2. An extended axis across 0 may
        // need 3 (an end, 0, an end) even when MaxTicks is 2.
        ASSERT_LE(int(A.Ticks.size()), std::max(MaxTicks, Extend && Lo < 0 && Hi > 0 ? 3 : 2));
        // An extended axis needs a tick at each end. One kept inside the range needs only one
        // tick.
        ASSERT_GE(A.Ticks.size(), Extend ? 2u : 1u);
        ASSERT_TRUE(IsRoundStep(A.Step)) << A.Step;
        if (Extend) {
            ASSERT_LE(A.Min, Lo);
            ASSERT_GE(A.Max, Hi);
            ASSERT_EQ(A.Min, A.Ticks.front());
            ASSERT_EQ(A.Max, A.Ticks.back());
        } else {
            ASSERT_GE(A.Ticks.front(), Lo);
            ASSERT_LE(A.Ticks.back(), Hi);
        }
        // Ticks must be evenly spaced at Step, within a relative 1e-6.
        for (size_t I = 1; I < A.Ticks.size(); ++I)
            ASSERT_NEAR(A.Ticks[I] - A.Ticks[I - 1], A.Step, A.Step * 1e-6);
        const QStringList T = TickTexts(A);
        // Distinct ticks must print as distinct texts, so no label appears twice.
        ASSERT_EQ(QSet<QString>(T.begin(), T.end()).size(), T.size()) << T.join(' ').toStdString();
    }
}

TEST(ChartPainter, ThinnedLabelsNeverOverlapAndEveryLeftOutOneWouldHave)
{
    // 2000 boxes, each 14 high and 10 to 70 wide, scattered over 800 by 400, so many collide.
    QRandomGenerator R(7);
    std::vector<QRectF> Boxes;
    for (int I = 0; I < 2000; ++I)
        Boxes.emplace_back(R.bounded(800.0), R.bounded(400.0), 10 + R.bounded(60.0), 14);
    // Returns the indices of the kept boxes. The checks below read the 3 as a margin: a kept box
    // grown by 3 on every side must touch no other kept box.
    const std::vector<int> Kept = ThinLabels(Boxes, 3);
    ASSERT_FALSE(Kept.empty());
    EXPECT_EQ(Kept.front(), 0) << "the first in precedence is always written";
    std::vector<bool> IsKept(Boxes.size());
    for (int K : Kept)
        IsKept[size_t(K)] = true;
    // Each pair of kept boxes is apart by at least the margin.
    for (size_t I = 0; I < Kept.size(); ++I)
        for (size_t J = I + 1; J < Kept.size(); ++J)
            ASSERT_FALSE(
                Overlap(Boxes[size_t(Kept[I])].adjusted(-3, -3, 3, 3), Boxes[size_t(Kept[J])]));
    // Maximality: each dropped box, grown by the margin, hits some kept box; otherwise it could
    // have been written.
    for (size_t I = 0; I < Boxes.size(); ++I) {
        if (IsKept[I])
            continue;
        bool Hit = false;
        for (int K : Kept)
            Hit = Hit || Overlap(Boxes[I].adjusted(-3, -3, 3, 3), Boxes[size_t(K)]);
        ASSERT_TRUE(Hit) << "box " << I << " had room";
    }
}

// x runs over 0..900 and y over 100..300 around 200. The spikes at -50 and 450 sit far outside
// that band.
TEST(ChartPainter, AHugeLineKeepsItsExtremesWithAtMostTwoPointsAColumn)
{
    // 600,000 points across 900 pixels.
    std::vector<QPointF> Points;
    Points.reserve(HugeCount);
    for (int I = 0; I < HugeCount; ++I)
        Points.emplace_back(900.0 * I / HugeCount, I == SpikeUp ? -50.0
                                                   : I == SpikeDown
                                                       ? 450.0
                                                       : 200 + 100 * std::sin(I / 1000.0));
    // Ratio multiplies the columns: at 2, the 900 pixels become 1800 columns, by floor(x * Ratio).
    for (double Ratio : {1.0, 2.0}) {
        const std::vector<QPointF> D = DecimateLine(Points, Ratio);
        // At most two points per column plus two, and at least one per column.
        EXPECT_LE(D.size(), size_t(2 * 900 * Ratio + 2));
        EXPECT_GE(D.size(), size_t(900 * Ratio));
        std::map<double, int> PerColumn;
        for (size_t I = 0; I < D.size(); ++I) {
            // Counts points per column, the column being floor(x * Ratio).
            ASSERT_LE(++PerColumn[std::floor(D[I].x() * Ratio)], 2);
            if (I) {
                ASSERT_GE(D[I].x(), D[I - 1].x()) << "the line's order";
            }
        }
        // The spikes must survive as exact points, not as averages.
        EXPECT_NE(std::find(D.begin(), D.end(), Points[SpikeUp]), D.end());
        EXPECT_NE(std::find(D.begin(), D.end(), Points[SpikeDown]), D.end());
        EXPECT_EQ(D.front(), Points.front());
    }
    // A line with room for every point comes back whole.
    const std::vector<QPointF> Few{{0, 0}, {10, 5}, {10, 7}, {20, 1}};
    // The two points at x = 10 share a column, and with four points the line still fits, so it is
    // returned unchanged.
    EXPECT_EQ(DecimateLine(Few, 1), Few);
}

TEST(ChartPainter, AHugeSeriesIsDrawnAsALineThroughItsExtremes)
{
    TRecordingChartSurface S;
    // The returned layout maps data to picture coordinates, and the recording surface keeps every
    // drawing call.
    const TChartLayout L = PaintChart(Huge(), S, QSizeF(900, 400));
    const auto Lines = S.Of(TChartOp::Polyline);
    ASSERT_EQ(Lines.size(), 1u);
    const std::vector<QPointF> &P = Lines[0]->Points;
    // The same two-per-column bound, taken over the plot's width.
    EXPECT_LE(P.size(), size_t(2 * L.Plot.width() + 4));
    // Sentinels that any drawn y replaces.
    double Top = 1e9, Bottom = -1e9;
    for (const QPointF &Q : P) {
        Top = std::min(Top, Q.y());
        Bottom = std::max(Bottom, Q.y());
    }
    // Picture y grows downward, so the 11.5 spike is the smallest y and -9.25 the largest.
    // ToPicture is given x = 0 because only its y matters.
    EXPECT_NEAR(Top, L.ToPicture({0, 11.5}).y(), 1e-9);
    EXPECT_NEAR(Bottom, L.ToPicture({0, -9.25}).y(), 1e-9);
    // The value axis grows to hold both spikes.
    EXPECT_LE(L.Y.Min, -9.25);
    EXPECT_GE(L.Y.Max, 11.5);
    EXPECT_TRUE(TextsApart(S));
    EXPECT_TRUE(S.Texts().contains("11.5")) << "the greatest value is written first";
    EXPECT_TRUE(S.Texts().contains("-9.25"));
}

TEST(ChartPainter, LinesTitlesAndLabelsOfAChart)
{
    TRecordingChartSurface S;
    // 480 by 300 picture. Each of the two series has Beam's 21 points.
    const TChartLayout L = PaintChart(Beam(), S, QSizeF(480, 300));
    const auto Lines = S.Of(TChartOp::Polyline);
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[0]->Points.size(), 21u) << "a point a row";
    EXPECT_EQ(Lines[1]->Points.size(), 21u);
    EXPECT_NE(Lines[0]->Color, Lines[1]->Color) << "lines told apart by colour";
    EXPECT_EQ(Lines[0]->Width, Lines[1]->Width);
    EXPECT_EQ(Lines[0]->Width, 2);

    // The axes hold the values and 0, at round ticks, with their titles.
    EXPECT_EQ(L.X.Min, 0);
    EXPECT_EQ(L.X.Max, 6);
    // The axis must hold Q's -6.18 and M's 9.27.
    EXPECT_LE(L.Y.Min, -6.18);
    EXPECT_GE(L.Y.Max, 9.27);
    const QStringList T = S.Texts();
    EXPECT_TRUE(T.contains("x (м)"));
    EXPECT_TRUE(T.contains("M (т*м)"));
    EXPECT_TRUE(T.contains("0"));
    // The value axis's title is the only one drawn turned.
    for (const TRecordedChartCall *C : S.Of(TChartOp::Text))
        if (C->Text == "M (т*м)") {
            EXPECT_TRUE(C->Style.Vertical);
        }

    // The last line's values at its points where they have room: the
    // greatest always, never those of the other line.
    EXPECT_TRUE(T.contains("9.27"));
    // 6.18 is Q's extreme. Q is not the last line, so its values get no labels.
    EXPECT_FALSE(T.contains("6.18")) << T.join(' ').toStdString();
    EXPECT_TRUE(TextsApart(S));

    // However small the picture, nothing runs into anything else.
    for (QSizeF Size : {QSizeF(160, 100), QSizeF(240, 120), QSizeF(1600, 200)}) {
        TRecordingChartSurface Small;
        PaintChart(Beam(), Small, Size);
        EXPECT_TRUE(TextsApart(Small)) << Size.width() << "x" << Size.height();
    }
}

TEST(ChartPainter, MissingValuesBreakTheLineAndAnEmptyChartHasItsAxes)
{
    TChartViewData D = Beam();
    // The NaN at x = 2 splits the line into (0,1)-(1,2) and (3,4)-(4,5).
    D.Series = {{{0, 1}, {1, 2}, {2, std::nan("")}, {3, 4}, {4, 5}}};
    TRecordingChartSurface S;
    PaintChart(D, S, QSizeF(480, 300));
    EXPECT_EQ(S.Of(TChartOp::Polyline).size(), 2u);

    TRecordingChartSurface E;
    TChartViewData None;
    // Empty data draws no line but still strokes the plot's frame once.
    PaintChart(None, E, QSizeF(480, 300));
    EXPECT_TRUE(E.Of(TChartOp::Polyline).empty());
    EXPECT_EQ(E.Of(TChartOp::StrokeRect).size(), 1u);
}

TEST(ChartPainter, TheSvgIsWellFormedWithTheAxisTitlesAndUnits)
{
    // The SVG is parsed as XML. The loop counts polylines, gathers texts, and notes any text
    // turned by -90.
    const QString Svg = ChartSvg(Beam(), QSizeF(560, 320));
    QXmlStreamReader X(Svg);
    QStringList Texts;
    int Polylines = 0;
    bool Turned = false;
    while (!X.atEnd()) {
        if (X.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (X.name() == u"polyline")
            ++Polylines;
        if (X.name() == u"text") {
            Turned = Turned || X.attributes().value("transform").startsWith(u"rotate(-90");
            Texts << X.readElementText();
        }
    }
    // Checked after the loop because a parse error stops the reader early.
    ASSERT_FALSE(X.hasError()) << X.errorString().toStdString();
    EXPECT_TRUE(Svg.startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"560\" "));
    // The label reads "Y title від X title".
    EXPECT_TRUE(Svg.contains("aria-label=\"M (т*м) від x (м)\""));
    EXPECT_EQ(Polylines, 2);
    EXPECT_TRUE(Texts.contains("x (м)"));
    EXPECT_TRUE(Texts.contains("M (т*м)"));
    EXPECT_TRUE(Turned) << "the value axis's title along it";
    EXPECT_TRUE(Texts.contains("9.27"));

    // Texts that need escaping stay text.
    TChartViewData D = Beam();
    // <, & and " would break the XML unless escaped.
    D.YTitle = "a<b & \"c\"";
    QXmlStreamReader Y(ChartSvg(D, QSizeF(300, 200)));
    while (!Y.atEnd())
        Y.readNext();
    EXPECT_FALSE(Y.hasError());
}

TEST(ChecksTable, OneDescriptionOfTheColumnsForTheWindowTheExportsAndTheBatch)
{
    // The check table's columns in order: expression, left side, right side, verdict, share of the
    // limit.
    EXPECT_EQ(CheckHeaders(), QStringList({"Перевірка", "Ліва частина", "Права частина", "Висновок",
                                           "Частка граничного значення"}));
    TCheckInfo C;
    C.Expr = "M<=M_u";
    C.Left = "12.5 т*м";
    C.Right = "15 т*м";
    C.Verdict = true;
    C.HasPercent = true;
    // 12.5 / 15 gives 83.33...%. The batch cell prints 15 significant digits.
    C.Percent = 100.0 * 12.5 / 15;
    EXPECT_EQ(CheckCells(C),
              QStringList({"M<=M_u", "12.5 т*м", "15 т*м", "Виконано", PercentText(C.Percent)}));
    const auto Batch = CheckBatchColumns();
    ASSERT_EQ(Batch.size(), 2u);
    EXPECT_EQ(Batch[0]->BatchName, "частка[%]");
    EXPECT_EQ(Batch[1]->BatchName, "висновок");
    EXPECT_EQ(Batch[0]->BatchCell(C), "83.3333333333333");
    EXPECT_EQ(Batch[1]->BatchCell(C), "виконано");
    C.HasPercent = false;
    C.Verdict = false;
    // Without a share the batch cell is a null string, not an empty one.
    EXPECT_TRUE(Batch[0]->BatchCell(C).isNull()) << "no share, no cell";
    EXPECT_EQ(Batch[1]->BatchCell(C), "не виконано");
    // The expression column is left-aligned and the rest right-aligned.
    EXPECT_FALSE(CheckColumns()[0].AlignRight);
    for (size_t I = 1; I < CheckColumns().size(); ++I)
        EXPECT_TRUE(CheckColumns()[I].AlignRight);
}

TEST(ReportHtml, TheTextTheTablesWithTheirChartsAndTheChecks)
{
    TRunReport R;
    // The angle brackets in the name must come out escaped in the title.
    R.TaskName = "Балка <1>";
    // An RTF body holding just "Text", in code page 1251.
    R.Rtf = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fnil\\fcharset204Arial;}}\\fs20 "
            "\\f0 Text\\par}";
    TResGridData T;
    T.Name = "Епюри";
    T.Headers = QStringList{"x, м", "M, т*м"};
    T.Rows = {{"0", "0"}, {"3", "9.27"}};
    R.Tables = {T};
    R.Charts = {Beam()};
    TCheckInfo Fail;
    Fail.Expr = "x<=h";
    Fail.Verdict = false;
    Fail.HasPercent = true;
    Fail.Percent = 200;
    R.Checks = {Fail};
    // Default options: checks included, and charts drawn as inline SVG.
    const QString H = QString::fromUtf8(RunReportHtml(R));
    EXPECT_TRUE(H.contains("<title>Балка &lt;1&gt;</title>"));
    // The fail-row style sits in the head, before the body.
    EXPECT_LT(H.indexOf("tr.fail td{color:#c80000}"), H.indexOf("<body>")) << "styles in the head";
    // The RTF text precedes the tables.
    EXPECT_LT(H.indexOf("Text"), H.indexOf("<h3>Таблиця Епюри</h3>"));
    EXPECT_TRUE(
        H.contains("<table>\n<caption>Епюри</caption>\n<tr><th>x, м</th><th>M, т*м</th></tr>"));
    EXPECT_EQ(H.count("<svg "), 1);
    // Caption format: "Графік", the chart's number, its Y title, a dash, and its table name.
    EXPECT_TRUE(H.contains("<figcaption>Графік 1: M (т*м) — Епюри</figcaption>"));
    // A failed check gets the fail class. Its empty sides stay as empty cells, and 200 prints as
    // "200 %".
    EXPECT_TRUE(
        H.contains("<tr class=\"fail\"><td>x&lt;=h</td><td></td><td></td><td>Не виконано</td>"
                   "<td>200 %</td></tr>"));
    // Checks follow the charts.
    EXPECT_GT(H.indexOf("<h3>Перевірки</h3>"), H.indexOf("<figure>"));

    TReportHtmlOptions O;
    O.WithChecks = false;
    // The ChartPicture callback supplies each chart's markup in place of the SVG.
    O.ChartPicture = [](const TChartViewData &) { return QStringLiteral("<img alt=\"\">\n"); };
    const QString Own = QString::fromUtf8(RunReportHtml(R, O));
    EXPECT_FALSE(Own.contains("Перевірки"));
    EXPECT_FALSE(Own.contains("<svg"));
    EXPECT_TRUE(Own.contains("<figure>\n<img alt=\"\">\n<figcaption>"));
}
