#include "ChartPainter.h"

#include "model/ComonProcedures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr TRgba White{255, 255, 255};
constexpr TRgba GridColor{228, 228, 228};
constexpr TRgba FrameColor{128, 128, 128};
constexpr TRgba ZeroColor{96, 96, 96};
constexpr TRgba TextColor{32, 32, 32};
constexpr TRgba LabelColor{0, 0, 0, 166}; // see-through, so the marks do not hide the line

constexpr double Pad = 8;      // round the picture
constexpr double TickLen = 4;  // the marks outside the plot
constexpr double TickGap = 3;  // between a mark and its text
constexpr double LabelGap = 3; // between point labels, and a label and its point
// A line with points closer than this on average is too dense to label
// each: its greatest and least values are.
constexpr double DensePointsApart = 8;

// m * 10^e exactly where it can be: a division by a power of ten keeps 0.3
// the double nearest 0.3, where a product would not.
double Scaled(double AM, int AE)
{
    if (AE >= 0)
        return AM * std::pow(10.0, AE);
    return AM / std::pow(10.0, -AE);
}

struct TStep {
    int Mantissa = 1; // 1, 2 or 5
    int Exp = 0;
    double Value() const { return Scaled(Mantissa, Exp); }
    TStep Next() const
    {
        switch (Mantissa) {
        case 1:
            return {2, Exp};
        case 2:
            return {5, Exp};
        default:
            return {1, Exp + 1};
        }
    }
};

// The value of tick K of the step, exact as Scaled makes it.
double TickValue(double AK, const TStep &S)
{
    return Scaled(AK * S.Mantissa, S.Exp);
}

QString WithSeparator(QString S)
{
    const QChar Sep = DecimalSeparator();
    if (Sep != QLatin1Char('.'))
        S.replace(QLatin1Char('.'), Sep);
    return S;
}

// "2.5e+07" as "2.5e7", "1e-05" as "1e-5".
QString ShortExponent(QString S)
{
    const qsizetype E = S.indexOf(QLatin1Char('e'));
    if (E < 0)
        return S;
    QString Exp = S.mid(E + 1);
    const bool Negative = Exp.startsWith(QLatin1Char('-'));
    if (Exp.startsWith(QLatin1Char('+')) || Negative)
        Exp.remove(0, 1);
    while (Exp.size() > 1 && Exp.startsWith(QLatin1Char('0')))
        Exp.remove(0, 1);
    return S.left(E + 1) + (Negative ? QStringLiteral("-") : QString()) + Exp;
}

// Which points of a line stand for it at that resolution (see DecimateLine).
std::vector<size_t> DecimatedIndices(const std::vector<QPointF> &APoints, double APixelRatio)
{
    std::vector<size_t> Out;
    const size_t N = APoints.size();
    const double Ratio = APixelRatio > 0 ? APixelRatio : 1;
    size_t Start = 0;
    while (Start < N) {
        const double Column = std::floor(APoints[Start].x() * Ratio);
        size_t End = Start + 1, Lo = Start, Hi = Start;
        while (End < N && std::floor(APoints[End].x() * Ratio) == Column) {
            if (APoints[End].y() < APoints[Lo].y())
                Lo = End;
            if (APoints[End].y() > APoints[Hi].y())
                Hi = End;
            ++End;
        }
        if (End - Start <= 2) {
            for (size_t I = Start; I < End; ++I)
                Out.push_back(I);
        } else if (Lo == Hi) {
            // A level run: its ends.
            Out.push_back(Start);
            Out.push_back(End - 1);
        } else {
            Out.push_back(std::min(Lo, Hi));
            Out.push_back(std::max(Lo, Hi));
        }
        Start = End;
    }
    return Out;
}

// Ends a hair short of a tick (a fiftieth of the span) reach it: a span of
// 0..59.9999 ends at 60.
void SnapEnds(TAxisScale &A, double ALow, double AHigh)
{
    if (A.Step <= 0 || A.Ticks.empty())
        return;
    const double Near = (AHigh - ALow) / 50;
    const double Below = A.Ticks.front() - A.Step, Above = A.Ticks.back() + A.Step;
    if (ALow - Below <= Near && Below < ALow) {
        A.Ticks.insert(A.Ticks.begin(), std::abs(Below) < A.Step * 1e-9 ? 0.0 : Below);
        A.Min = A.Ticks.front();
    }
    if (Above - AHigh <= Near && Above > AHigh) {
        A.Ticks.push_back(std::abs(Above) < A.Step * 1e-9 ? 0.0 : Above);
        A.Max = A.Ticks.back();
    }
}

QString Elided(IChartSurface &S, const QString &AText, double ASize, double AWidth)
{
    if (S.TextWidth(AText, ASize) <= AWidth)
        return AText;
    const QString Dots = QStringLiteral("…");
    QString T = AText;
    while (!T.isEmpty() && S.TextWidth(T + Dots, ASize) > AWidth)
        T.chop(1);
    return T.isEmpty() ? QString() : T + Dots;
}

bool Finite(QPointF P)
{
    return std::isfinite(P.x()) && std::isfinite(P.y());
}

} // namespace

TAxisScale AxisScale(double ALow, double AHigh, int AMaxTicks, bool AExtend)
{
    TAxisScale A;
    if (!std::isfinite(ALow) || !std::isfinite(AHigh)) {
        A.Step = 0.2;
        A.Ticks = {0, 0.2, 0.4, 0.6, 0.8, 1};
        return A;
    }
    if (ALow > AHigh)
        std::swap(ALow, AHigh);
    if (ALow == AHigh) {
        const double D = ALow == 0 ? 1 : std::abs(ALow) / 10;
        ALow -= D;
        AHigh += D;
    }
    const int MaxTicks = std::max(2, AMaxTicks);
    const double Span = AHigh - ALow;
    A.Min = ALow;
    A.Max = AHigh;
    if (!std::isfinite(Span) || Span <= 0) {
        // Beyond what a double measures (or below its resolution): the ends only.
        A.Ticks = {ALow, AHigh};
        return A;
    }
    // The first step to try: the span over the intervals allowed, rounded
    // down to 1, 2 or 5 times a power of ten; then wider until the ticks fit.
    TStep S{1, int(std::floor(std::log10(Span / (MaxTicks - 1))))};
    const double Raw = Span / (MaxTicks - 1);
    while (S.Next().Value() <= Raw)
        S = S.Next();
    // An extended axis across 0 keeps three however wide the step.
    const int Allowed = AExtend && ALow < 0 && AHigh > 0 ? std::max(MaxTicks, 3) : MaxTicks;
    double KLo = 0, KHi = 0;
    for (int Tries = 0; Tries < 64; ++Tries, S = S.Next()) {
        const double Step = S.Value();
        if (AExtend) {
            KLo = std::floor(ALow / Step);
            KHi = std::ceil(AHigh / Step);
            // A value a rounding above a tick is on it.
            if (TickValue(KLo + 1, S) <= ALow)
                ++KLo;
            if (TickValue(KHi - 1, S) >= AHigh)
                --KHi;
        } else {
            // A value a rounding off a tick still has it.
            KLo = std::ceil(ALow / Step);
            KHi = std::floor(AHigh / Step);
            if (TickValue(KLo, S) < ALow)
                ++KLo;
            else if (TickValue(KLo - 1, S) >= ALow)
                --KLo;
            if (TickValue(KHi, S) > AHigh)
                --KHi;
            else if (TickValue(KHi + 1, S) <= AHigh)
                ++KHi;
        }
        if (KHi - KLo + 1 <= Allowed)
            break;
    }
    A.Step = S.Value();
    for (double K = KLo; K <= KHi; ++K)
        A.Ticks.push_back(K == 0 ? 0.0 : TickValue(K, S));
    if (AExtend && !A.Ticks.empty()) {
        A.Min = A.Ticks.front();
        A.Max = A.Ticks.back();
    }
    return A;
}

QStringList TickTexts(const TAxisScale &AScale)
{
    QStringList L;
    if (AScale.Step <= 0) {
        for (double V : AScale.Ticks)
            L << ChartValueText(V);
        return L;
    }
    const int StepExp = int(std::floor(std::log10(AScale.Step) + 1e-9));
    const double Magnitude = std::max(std::abs(AScale.Min), std::abs(AScale.Max));
    const bool Powers = Magnitude >= 1e7 || StepExp < -5;
    for (double V : AScale.Ticks) {
        if (std::abs(V) < AScale.Step * 1e-6) {
            L << QStringLiteral("0");
        } else if (Powers) {
            const int ValueExp = int(std::floor(std::log10(std::abs(V)) + 1e-9));
            L << WithSeparator(
                ShortExponent(QString::number(V, 'e', std::max(0, ValueExp - StepExp))));
        } else {
            L << WithSeparator(QString::number(V, 'f', std::max(0, -StepExp)));
        }
    }
    return L;
}

QString ChartValueText(double AValue)
{
    if (AValue == 0) // no "-0"
        return QStringLiteral("0");
    return WithSeparator(ShortExponent(QString::number(AValue, 'g', 6)));
}

std::vector<int> ThinLabels(const std::vector<QRectF> &ABoxes, double AGap)
{
    std::vector<int> Kept;
    std::vector<QRectF> KeptBoxes;
    for (int I = 0; I < int(ABoxes.size()); ++I) {
        const QRectF Wide = ABoxes[size_t(I)].adjusted(-AGap, -AGap, AGap, AGap);
        bool Free = true;
        for (const QRectF &K : KeptBoxes)
            // Touching edges are no overlap; intersects() would say so for
            // boxes that share an edge only when they overlap.
            if (Wide.left() < K.right() && K.left() < Wide.right() && Wide.top() < K.bottom() &&
                K.top() < Wide.bottom()) {
                Free = false;
                break;
            }
        if (Free) {
            Kept.push_back(I);
            KeptBoxes.push_back(ABoxes[size_t(I)]);
        }
    }
    return Kept;
}

std::vector<QPointF> DecimateLine(const std::vector<QPointF> &APoints, double APixelRatio)
{
    std::vector<QPointF> Out;
    const std::vector<size_t> Kept = DecimatedIndices(APoints, APixelRatio);
    Out.reserve(Kept.size());
    for (size_t I : Kept)
        Out.push_back(APoints[I]);
    return Out;
}

QPointF TChartLayout::ToPicture(QPointF AData) const
{
    const double FX = X.Max > X.Min ? (AData.x() - X.Min) / (X.Max - X.Min) : 0.5;
    const double FY = Y.Max > Y.Min ? (AData.y() - Y.Min) / (Y.Max - Y.Min) : 0.5;
    return {Plot.left() + FX * Plot.width(), Plot.bottom() - FY * Plot.height()};
}

QPointF TChartLayout::ToData(QPointF APicture) const
{
    const double FX = Plot.width() > 0 ? (APicture.x() - Plot.left()) / Plot.width() : 0;
    const double FY = Plot.height() > 0 ? (Plot.bottom() - APicture.y()) / Plot.height() : 0;
    return {X.Min + FX * (X.Max - X.Min), Y.Min + FY * (Y.Max - Y.Min)};
}

TRgba ChartSeriesColor(int AIndex)
{
    static constexpr TRgba Colors[] = {{31, 78, 156}, {192, 57, 43},  {46, 139, 87},
                                       {211, 122, 0}, {125, 60, 152}, {23, 138, 154}};
    constexpr int N = int(std::size(Colors));
    return Colors[((AIndex % N) + N) % N];
}

TChartLayout PaintChart(const TChartViewData &AChart, IChartSurface &ASurface, QSizeF ASize,
                        const TChartStyle &AStyle)
{
    TChartLayout L;
    const double W = ASize.width(), H = ASize.height();
    const double TickFont = AStyle.FontSize, TitleFont = AStyle.FontSize + 1,
                 LabelFont = AStyle.FontSize - 1;
    const double TickH = ASurface.LineHeight(TickFont), TitleH = ASurface.LineHeight(TitleFont),
                 LabelH = ASurface.LineHeight(LabelFont);
    ASurface.FillRect(QRectF(0, 0, W, H), White);

    // The values' extent: every finite point; the value axis holds 0.
    double X0 = std::numeric_limits<double>::infinity(), X1 = -X0, Y0 = 0, Y1 = 0;
    for (const QList<QPointF> &S : AChart.Series)
        for (const QPointF &P : S)
            if (Finite(P)) {
                X0 = std::min(X0, P.x());
                X1 = std::max(X1, P.x());
                Y0 = std::min(Y0, P.y());
                Y1 = std::max(Y1, P.y());
            }
    if (X0 > X1)
        X0 = 0, X1 = 1;

    // Heights first: the texts under the plot and the room above it for
    // the labels of the highest points.
    const bool HasXTitle = !AChart.XTitle.isEmpty(), HasYTitle = !AChart.YTitle.isEmpty();
    const double Top = Pad + (AStyle.PointLabels ? LabelH : 0);
    const double Bottom = TickLen + TickGap + TickH + (HasXTitle ? TickGap + TitleH : 0) + Pad;
    const double PlotH = std::max(H - Top - Bottom, 10.0);
    L.Y = AxisScale(Y0, Y1, int(PlotH / (TickH * 2.2)) + 1, true);
    const QStringList YTexts = TickTexts(L.Y);
    double YTextW = 0;
    for (const QString &T : YTexts)
        YTextW = std::max(YTextW, ASurface.TextWidth(T, TickFont));
    const double Left = Pad + (HasYTitle ? TitleH + TickGap : 0) + YTextW + TickGap + TickLen;

    // Then the width: as many ticks as have room for their texts, and room
    // on the right for the half of the last one that stands past the plot.
    double Right = Pad * 2;
    QStringList XTexts;
    for (int Pass = 0; Pass < 2; ++Pass) {
        const double PlotW = std::max(W - Left - Right, 10.0);
        L.Plot = QRectF(Left, Top, PlotW, PlotH);
        int MaxTicks = int(PlotW / (TickFont * 5)) + 1;
        for (;; --MaxTicks) {
            L.X = AxisScale(X0, X1, MaxTicks, false);
            SnapEnds(L.X, X0, X1);
            XTexts = TickTexts(L.X);
            bool Fits = true;
            for (int I = 0; I + 1 < int(L.X.Ticks.size()) && Fits; ++I) {
                const double A = L.ToPicture({L.X.Ticks[size_t(I)], 0}).x(),
                             B = L.ToPicture({L.X.Ticks[size_t(I) + 1], 0}).x();
                Fits = B - A >= (ASurface.TextWidth(XTexts[I], TickFont) +
                                 ASurface.TextWidth(XTexts[I + 1], TickFont)) /
                                        2 +
                                    TickFont;
            }
            if (Fits || MaxTicks <= 2)
                break;
        }
        if (L.X.Ticks.empty())
            break;
        const double LastX = L.ToPicture({L.X.Ticks.back(), 0}).x();
        const double Past = LastX + ASurface.TextWidth(XTexts.back(), TickFont) / 2 + Pad / 2 - W;
        if (Past <= 0)
            break;
        Right += Past;
    }
    const QRectF &P = L.Plot;

    // Grid, the zero lines, the frame.
    for (double V : L.Y.Ticks) {
        const double Y = L.ToPicture({0, V}).y();
        ASurface.Line({P.left(), Y}, {P.right(), Y}, GridColor, 1);
    }
    for (double V : L.X.Ticks) {
        const double X = L.ToPicture({V, 0}).x();
        ASurface.Line({X, P.top()}, {X, P.bottom()}, GridColor, 1);
    }
    if (L.Y.Min < 0 && L.Y.Max > 0) {
        const double Y = L.ToPicture({0, 0}).y();
        ASurface.Line({P.left(), Y}, {P.right(), Y}, ZeroColor, 1.2);
    }
    if (L.X.Min < 0 && L.X.Max > 0) {
        const double X = L.ToPicture({0, 0}).x();
        ASurface.Line({X, P.top()}, {X, P.bottom()}, ZeroColor, 1.2, true);
    }
    ASurface.StrokeRect(P, FrameColor, 1);

    // Ticks with their texts; the texts along the bottom that would still
    // run into each other (a picture too narrow for two) are left out.
    // Up the side 0 comes first, then the ends, then the rest.
    std::vector<int> YOrder;
    std::vector<QRectF> YBoxes;
    for (int I = 0; I < int(L.Y.Ticks.size()); ++I) {
        const double Y = L.ToPicture({0, L.Y.Ticks[size_t(I)]}).y();
        ASurface.Line({P.left() - TickLen, Y}, {P.left(), Y}, FrameColor, 1);
        YOrder.push_back(I);
    }
    const int YLast = int(YOrder.size()) - 1;
    const auto Rank = [&](int I) {
        return L.Y.Ticks[size_t(I)] == 0 ? 0 : I == 0 || I == YLast ? 1 : 2;
    };
    std::stable_sort(YOrder.begin(), YOrder.end(), [&](int A, int B) { return Rank(A) < Rank(B); });
    for (int I : YOrder) {
        const double Y = L.ToPicture({0, L.Y.Ticks[size_t(I)]}).y();
        const double TW = ASurface.TextWidth(YTexts[I], TickFont);
        YBoxes.emplace_back(P.left() - TickLen - TickGap - TW, Y - TickH / 2, TW, TickH);
    }
    const TTextStyle YStyle{TickFont, TextColor, THAlign::Right, TVAlign::Middle};
    for (int K : ThinLabels(YBoxes, 0)) {
        const QRectF &B = YBoxes[size_t(K)];
        ASurface.Text({B.right(), B.center().y()}, YTexts[YOrder[size_t(K)]], YStyle);
    }
    std::vector<QRectF> XBoxes;
    for (int I = 0; I < int(L.X.Ticks.size()); ++I) {
        const double X = L.ToPicture({L.X.Ticks[size_t(I)], 0}).x();
        const double TW = ASurface.TextWidth(XTexts[I], TickFont);
        XBoxes.emplace_back(X - TW / 2, P.bottom() + TickLen + TickGap, TW, TickH);
        ASurface.Line({X, P.bottom()}, {X, P.bottom() + TickLen}, FrameColor, 1);
    }
    const TTextStyle XStyle{TickFont, TextColor, THAlign::Center, TVAlign::Top};
    for (int I : ThinLabels(XBoxes, TickFont / 2))
        ASurface.Text({XBoxes[size_t(I)].center().x(), XBoxes[size_t(I)].top()}, XTexts[I], XStyle);

    // The axis titles, shortened to the plot's extent where they are longer.
    if (HasXTitle)
        ASurface.Text({P.center().x(), P.bottom() + TickLen + TickGap + TickH + TickGap},
                      Elided(ASurface, AChart.XTitle, TitleFont, P.width()),
                      {TitleFont, TextColor, THAlign::Center, TVAlign::Top});
    if (HasYTitle)
        ASurface.Text({Pad + TitleH / 2, P.center().y()},
                      Elided(ASurface, AChart.YTitle, TitleFont, P.height()),
                      {TitleFont, TextColor, THAlign::Center, TVAlign::Middle, false, true});

    // The lines, each broken where a value is missing.
    const double Ratio = ASurface.PixelRatio();
    for (int SI = 0; SI < int(AChart.Series.size()); ++SI) {
        const QList<QPointF> &Series = AChart.Series[size_t(SI)];
        const bool Last = SI + 1 == int(AChart.Series.size());
        std::vector<QPointF> Run;
        std::vector<int> RunData; // the data index of each point of Run
        Run.reserve(size_t(Series.size()));
        RunData.reserve(size_t(Series.size()));
        std::vector<QPointF> LabelAt;
        std::vector<int> LabelData;
        const auto Flush = [&] {
            const std::vector<size_t> Kept = DecimatedIndices(Run, Ratio);
            std::vector<QPointF> Line;
            Line.reserve(Kept.size());
            for (size_t K : Kept) {
                Line.push_back(Run[K]);
                if (Last) {
                    LabelAt.push_back(Run[K]);
                    LabelData.push_back(RunData[K]);
                }
            }
            if (Line.size() >= 2)
                ASurface.Polyline(Line, ChartSeriesColor(SI), AStyle.LineWidth);
            else if (Line.size() == 1) // a lone point: a dot
                ASurface.Line(Line[0], Line[0] + QPointF(0.01, 0), ChartSeriesColor(SI),
                              AStyle.LineWidth * 2);
            Run.clear();
            RunData.clear();
        };
        for (int I = 0; I < int(Series.size()); ++I) {
            if (!Finite(Series[I])) {
                Flush();
                continue;
            }
            Run.push_back(L.ToPicture(Series[I]));
            RunData.push_back(I);
        }
        Flush();
        if (!Last || !AStyle.PointLabels || LabelAt.empty())
            continue;

        // The values of the last line at its points: the greatest and the
        // least first, then from the left, each where it has room; a line
        // too dense to read its points by gets those two only.
        std::vector<int> Order(LabelAt.size());
        for (int I = 0; I < int(Order.size()); ++I)
            Order[size_t(I)] = I;
        const auto ValueOf = [&](int I) { return Series[LabelData[size_t(I)]].y(); };
        const auto [LoIt, HiIt] = std::minmax_element(
            Order.begin(), Order.end(), [&](int A, int B) { return ValueOf(A) < ValueOf(B); });
        const int Hi = *HiIt, Lo = *LoIt;
        std::stable_partition(Order.begin(), Order.end(), [&](int I) { return I == Hi; });
        if (Lo != Hi)
            std::stable_partition(Order.begin() + 1, Order.end(), [&](int I) { return I == Lo; });
        if (double(Series.size()) > P.width() / DensePointsApart)
            Order.resize(Lo != Hi ? 2 : 1);
        std::vector<QRectF> Boxes;
        QStringList Texts;
        for (int I : Order) {
            const QString T = ChartValueText(ValueOf(I));
            const double TW = ASurface.TextWidth(T, LabelFont);
            const QPointF At = LabelAt[size_t(I)];
            // Off the line: above a peak, below a trough, above and behind a
            // rise, above and ahead of a fall (up and down on the picture).
            const QPointF Before = I > 0 ? LabelAt[size_t(I) - 1] : At;
            const QPointF After = I + 1 < int(LabelAt.size()) ? LabelAt[size_t(I) + 1] : At;
            const bool Higher = Before.y() >= At.y() && After.y() >= At.y();
            const bool Lower = Before.y() <= At.y() && After.y() <= At.y();
            double BoxLeft = At.x() - TW / 2, BoxTop = At.y() - LabelGap - LabelH;
            if (Lower && !Higher) {
                BoxTop = At.y() + LabelGap;
            } else if (!Higher) {
                // A rise leaves the upper left and the lower right free, a
                // fall the upper right and the lower left: the upper one
                // unless it stands past the plot's side.
                const bool Rising = After.y() < Before.y();
                BoxLeft = Rising ? At.x() - LabelGap - TW : At.x() + LabelGap;
                BoxTop = At.y() - LabelH;
                if (BoxLeft < P.left() + 1 || BoxLeft + TW > P.right() - 1) {
                    BoxLeft = Rising ? At.x() + LabelGap : At.x() - LabelGap - TW;
                    BoxTop = At.y() + 1;
                }
            }
            if (BoxTop < 1)
                BoxTop = At.y() + LabelGap;
            BoxTop = std::min(BoxTop, P.bottom() - 1 - LabelH);
            BoxLeft = std::clamp(BoxLeft, P.left() + 1, P.right() - 1 - TW);
            Boxes.emplace_back(BoxLeft, BoxTop, TW, LabelH);
            Texts << T;
        }
        const TTextStyle LabelStyle{LabelFont, LabelColor, THAlign::Left, TVAlign::Top};
        for (int I : ThinLabels(Boxes, LabelGap))
            ASurface.Text(Boxes[size_t(I)].topLeft(), Texts[I], LabelStyle);
    }
    return L;
}
