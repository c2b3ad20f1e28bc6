// What a flowchart view shows of a drawing without a window: how far the
// drawing reaches, the span the scroll bars cover, one axis's range and
// origin, the wheel's zoom steps and the zoom that fits a window.

#include "model/FlowchartPaint.h"
#include "model/ViewGeometry.h"
#include "support/RecordingCanvas.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TObjectRefs Refs(const TBlockList &L)
{
    TObjectRefs R;
    for (const auto &B : L)
        R.push_back(B.get());
    return R;
}

TCoordConverter At96(long double AScale)
{
    TCoordConverter C;
    C.Dpi = 96;
    C.Scale = AScale;
    return C;
}

} // namespace

TEST(DrawingExtent, HoldsEverythingEveryShippedAlgorithmPaints)
{
    // Painted through a canvas that notes what it covers, at a zoom where a
    // millimetre is several pixels: the extent must hold all of it (the
    // half-millimetre lines and their ends aside).
    const TCoordConverter Conv = At96(400);
    const int Slack = Conv.LogToScreen(1.0L);
    const std::vector<TShippedAlgorithm> Algorithms = ShippedAlgorithms();
    ASSERT_GE(Algorithms.size(), 6u);
    for (const TShippedAlgorithm &A : Algorithms) {
        SCOPED_TRACE(A.Vac.toStdString());
        const TObjectRefs Objects = Refs(A.Blocks);
        TRecordingCanvas Recording;
        FitObjects(&Recording, &Conv, Objects);
        TBoundsCanvas Bounds(&Recording);
        TLogicalCanvas Canvas(&Bounds, &Conv);
        PaintObjects(Canvas, Objects, TPaintOptions());
        const std::optional<TFloatRect> E = DrawingExtent(Objects);
        ASSERT_TRUE(E);
        const TPixelRect P = Bounds.Bounds();
        EXPECT_LE(Conv.LogToScreen(E->Left), P.Left + Slack);
        EXPECT_LE(Conv.LogToScreen(E->Top), P.Top + Slack);
        EXPECT_GE(Conv.LogToScreen(E->Right), P.Right - Slack);
        EXPECT_GE(Conv.LogToScreen(E->Bottom), P.Bottom - Slack);
    }
}

TEST(DrawingExtent, TakesInBranchStubsAndTheLoopsReturnAndExitLines)
{
    TBlockList L;
    L.push_back(CreateBlockByIndex(btLoop));
    auto *Loop = static_cast<TLiveLoopBlock *>(L.back().get());
    Loop->SetBasePoint(0, {40, 10});
    Loop->SetBasePoint(1, {60, 20});
    Loop->SetLinkFalseOffset(25);
    Loop->SetLinkTrueOffset(30);
    L.push_back(CreateBlockByIndex(btEndLoop));
    TLiveBlock *End = L.back().get();
    End->SetBasePoint(0, {45, 40});
    End->SetBasePoint(1, {55, 46});
    Loop->SetNextFalse(End);
    End->SetNext(Loop);
    const std::optional<TFloatRect> E = DrawingExtent(Refs(L));
    ASSERT_TRUE(E);
    EXPECT_EQ(E->Left, 40 - 25) << "the return line left of the diamond";
    EXPECT_EQ(E->Right, 60 + 30) << "the exit line right of it";
    EXPECT_EQ(E->Top, 10);
    EXPECT_EQ(E->Bottom, End->GetLinkOutPoint().Y + 4) << "the exit line under the body";
    EXPECT_FALSE(DrawingExtent({}));
}

TEST(ReachableSpan, IsThePageUnlessTheDrawingReachesPastIt)
{
    const struct {
        const char *Name;
        std::optional<TFloatRect> Extent;
        TScrollSpan Span;
    } Cases[] = {
        {"no drawing", std::nullopt, {0, 0, 297, 1000}},
        {"inside", TFloatRect{10, 5, 200, 600}, {0, 0, 297, 1000}},
        {"touching the edges", TFloatRect{0, 0, 297, 1000}, {0, 0, 297, 1000}},
        {"left of it", TFloatRect{-12.3L, 5, 200, 600}, {-16, 0, 297, 1000}},
        {"above and right", TFloatRect{10, -0.5L, 305.2L, 600}, {0, -4, 309, 1000}},
        {"below", TFloatRect{10, 5, 200, 1000.25L}, {0, 0, 297, 1004}},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(ReachableSpan(297, 1000, C.Extent), C.Span) << C.Name;
}

TEST(FitScrollAxis, ScrollsOverTheSpanOrCentresIt)
{
    // At 96 dpi and 100 % a millimetre is 3.78 pixels: 600 pixels show
    // 159 mm, 100 mm take 378 pixels.
    const TCoordConverter C = At96(100);
    const struct {
        const char *Name;
        int Client, Low, High, Position;
        TScrollAxis Axis;
    } Cases[] = {
        // The page alone, as the view always laid it out.
        {"page, scrolled", 600, 0, 1000, 100, {true, 0, 841, 159, 100, -378}},
        {"page, before its start", 600, 0, 1000, -5, {true, 0, 841, 159, 0, 0}},
        {"page, past its end", 600, 0, 1000, 5000, {true, 0, 841, 159, 841, -3179}},
        {"page, centred", 800, 0, 100, 40, {false, 0, 0, 0, 0, (800 - 378) / 2}},
        // A drawing reaching 20 mm left of the page.
        {"wider, at its start", 600, -20, 300, -50, {true, -20, 141, 159, -20, 76}},
        {"wider, at the page", 600, -20, 300, 0, {true, -20, 141, 159, 0, 0}},
        {"wider, centred", 800, -20, 60, 0, {false, -20, -20, 0, -20, (800 - 302) / 2 + 76}},
    };
    for (const auto &X : Cases) {
        const TScrollAxis A = FitScrollAxis(C, X.Client, X.Low, X.High, X.Position);
        EXPECT_EQ(A.Scrolls, X.Axis.Scrolls) << X.Name;
        EXPECT_EQ(A.Minimum, X.Axis.Minimum) << X.Name;
        EXPECT_EQ(A.Maximum, X.Axis.Maximum) << X.Name;
        EXPECT_EQ(A.PageStep, X.Axis.PageStep) << X.Name;
        EXPECT_EQ(A.Position, X.Axis.Position) << X.Name;
        EXPECT_EQ(A.Origin, X.Axis.Origin) << X.Name;
    }
}

TEST(Zoom, WheelStepsAndFittingAWindow)
{
    EXPECT_EQ(NextZoomStep(100, true), 125);
    EXPECT_EQ(NextZoomStep(100, false), 75);
    EXPECT_EQ(NextZoomStep(110, true), 125) << "between steps, the next one up";
    EXPECT_EQ(NextZoomStep(110, false), 100);
    EXPECT_EQ(NextZoomStep(400, true), 400);
    EXPECT_EQ(NextZoomStep(10, false), 10);
    // 100 x 200 mm into 378 x 378 pixels: the height decides, 50 %.
    EXPECT_EQ(FitZoom(100, 200, 378, 378, 96), 50);
    EXPECT_EQ(FitZoom(100, 50, 378, 378, 96), 100) << "the width decides";
    EXPECT_EQ(FitZoom(1, 1, 3000, 3000, 96), 400) << "no more than 400 %";
    EXPECT_EQ(FitZoom(10000, 10000, 300, 300, 96), 10) << "no less than 10 %";
}
