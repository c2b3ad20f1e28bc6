/*
 * Computes what a flowchart view covers of a drawing. TExtent grows a bounding box point by point,
 * DrawingExtent feeds it every object's vertexes plus the link geometry from AddLinks, and
 * ReachableSpan widens the page by that box. FitScrollAxis turns one axis of the span into scroll
 * bar values and a pixel origin through the coordinate converter. NextZoomStep and FitZoom pick
 * zoom percentages within the ZoomSteps table.
 */
#include "ViewGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// The zoom steps of the wheel, in percent.
constexpr int ZoomSteps[] = {10, 15, 20, 25, 33, 50, 67, 75, 100, 125, 150, 200, 250, 300, 400};
// The first and last entries of the table, 10 and 400, bound every zoom these functions return.
constexpr int MinZoom = ZoomSteps[0];
constexpr int MaxZoom = ZoomSteps[std::size(ZoomSteps) - 1];

// Whatever a loop draws beside its blocks: its return line left of it, its
// exit line right of and under its body and the label of its body's link.
constexpr long double LoopExitDrop = 4;
constexpr long double EndLoopRadius = 3;

class TExtent {
public:
    // The first point seeds a zero-size rectangle, so the box never includes a default origin such
    // as (0,0) that no object reaches.
    void Add(long double X, long double Y)
    {
        if (!FRect) {
            FRect = TFloatRect{X, Y, X, Y};
            return;
        }
        FRect->Left = std::min(FRect->Left, X);
        FRect->Top = std::min(FRect->Top, Y);
        FRect->Right = std::max(FRect->Right, X);
        FRect->Bottom = std::max(FRect->Bottom, Y);
    }
    void Add(const TFloatPoint &P) { Add(P.X, P.Y); }
    const std::optional<TFloatRect> &Rect() const { return FRect; }

private:
    std::optional<TFloatRect> FRect;
};

// Adds what a block draws beyond its outline: the next block's in-point, where its outgoing link
// ends, and for conditions the ends of both branch stubs; loops add more below.
void AddLinks(TExtent &AExtent, const TLiveBlock *B)
{
    if (B->Next())
        AExtent.Add(B->Next()->GetLinkInPoint());
    if (B->GetTypeIndex() == btEndLoop) {
        const TFloatPoint In = B->GetLinkInPoint();
        // An end-loop block adds a box 2·EndLoopRadius wide and tall under its in-point: with In =
        // (50, 20) it spans x 47..53 and y 20..26.
        AExtent.Add(In.X - EndLoopRadius, In.Y);
        AExtent.Add(In.X + EndLoopRadius, In.Y + 2 * EndLoopRadius);
        return;
    }
    const auto *C = dynamic_cast<const TLiveConditionBlock *>(B);
    if (!C)
        return;
    AExtent.Add(C->GetLinkTrueOutPoint());
    AExtent.Add(C->GetLinkFalseOutPoint());
    if (!dynamic_cast<const TLiveLoopBlock *>(C))
        return;
    const TFloatPoint P0 = C->GetBasePoint(0), P1 = C->GetBasePoint(1);
    const TFloatPoint Label = C->GetLinkFalseOutPoint();
    // Adds a point 6 mm right of and below the false out-point, beside the body link.
    AExtent.Add(Label.X + 6, Label.Y + 6);
    // The return line stands LinkFalseOffset left of the leftmost of base points 0 and 1.
    AExtent.Add(std::min(P0.X, P1.X) - C->LinkFalseOffset(), Label.Y);
    if (const TLiveBlock *End = C->GetLastFalseBlock())
        AExtent.Add(C->GetLinkTrueOutPoint().X, End->GetLinkOutPoint().Y + LoopExitDrop);
}

} // namespace

std::optional<TFloatRect> DrawingExtent(const std::vector<TBaseVisualObject *> &AObjects)
{
    TExtent E;
    for (const TBaseVisualObject *O : AObjects) {
        for (int V = 0; V < O->GetVertexesCount(); ++V)
            E.Add(O->GetVertex(V));
        if (const auto *B = dynamic_cast<const TLiveBlock *>(O))
            AddLinks(E, B);
    }
    return E.Rect();
}

TScrollSpan ReachableSpan(int APageWidth, int APageHeight, const std::optional<TFloatRect> &AExtent,
                          int AMargin)
{
    // The span starts as the page, and each side moves outward only where the extent crosses that
    // edge, rounded outward and then widened by the margin: Left −2.3 with margin 3 gives floor
    // −3, then −6.
    TScrollSpan S{0, 0, APageWidth, APageHeight};
    if (!AExtent)
        return S;
    const TFloatRect &R = *AExtent;
    if (R.Left < 0)
        S.Left = int(std::floor(R.Left)) - AMargin;
    if (R.Top < 0)
        S.Top = int(std::floor(R.Top)) - AMargin;
    if (R.Right > APageWidth)
        S.Right = int(std::ceil(R.Right)) + AMargin;
    if (R.Bottom > APageHeight)
        S.Bottom = int(std::ceil(R.Bottom)) + AMargin;
    return S;
}

TScrollAxis FitScrollAxis(const ICoordConvert &AConvert, int AClient, int ALow, int AHigh,
                          int APosition)
{
    TScrollAxis A;
    // The client width in pixels becomes millimetres, so it can be compared with the span.
    const int Visible = int(AConvert.ScreenToLog(AClient));
    const int Span = AHigh - ALow;
    // Example: Visible 100 over span −6..250 (256 mm) scrolls with Minimum −6, Maximum 150 and
    // PageStep 100, and a wanted position of 200 is clamped to 150.
    if (Visible < Span) {
        A.Scrolls = true;
        A.Minimum = ALow;
        A.Maximum = AHigh - Visible;
        A.PageStep = Visible;
        A.Position = std::clamp(APosition, A.Minimum, A.Maximum);
        // A negative origin shifts the drawing so that the millimetre at Position lands on the
        // window's edge.
        A.Origin = -AConvert.LogToScreen((long double)A.Position);
    } else {
        A.Minimum = A.Maximum = A.Position = ALow;
        // Half of the free pixels go before the span, less ALow in pixels, so ALow itself sits at
        // the start of the centred span.
        A.Origin = (AClient - AConvert.LogToScreen((long double)Span)) / 2 -
                   AConvert.LogToScreen((long double)ALow);
    }
    return A;
}

int NextZoomStep(long double ACurrent, bool AIn)
{
    if (AIn) {
        for (int S : ZoomSteps)
            if (S > ACurrent + 0.5L)
                return S;
        return MaxZoom;
    }
    for (auto It = std::rbegin(ZoomSteps); It != std::rend(ZoomSteps); ++It)
        if (*It < ACurrent - 0.5L)
            return *It;
    return MinZoom;
}

int FitZoom(long double AWidth, long double AHeight, int AClientWidth, int AClientHeight,
            long double ADpi)
{
    // Any non-positive size or resolution falls back to 100 %.
    if (AWidth <= 0 || AHeight <= 0 || AClientWidth <= 0 || AClientHeight <= 0 || ADpi <= 0)
        return 100;
    // Pixels of one millimetre at 100 %.
    const long double PerMm = ADpi / 25.4L;
    // The smaller ratio of window to drawing wins: 200 × 100 mm at 96 dpi into 800 × 600 pixels
    // gives 1.058 by width and 1.587 by height, so K is 1.058 and the zoom 105.
    const long double K =
        std::min(AClientWidth / (AWidth * PerMm), AClientHeight / (AHeight * PerMm));
    return std::clamp(int(std::floor(K * 100)), MinZoom, MaxZoom);
}
