// Coordinate conversion, the logical canvas, block shapes, link points,
// fitting to formulas and hit testing, through a recording canvas.

#include "model/AlgorithmFile.h"
#include "model/LogicalCanvas.h"
#include "model/VisualObjects.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace {

// Appends a new block of type AType to L, which owns it, with its two base points at the corners
// (X0,Y0) and (X1,Y1). The cast relies on T matching AType.
template <typename T = TLiveBlock>
T *Add(TBlockList &L, qint32 AType, long double X0, long double Y0, long double X1, long double Y1)
{
    L.push_back(CreateBlockByIndex(AType));
    TLiveBlock *B = L.back().get();
    B->SetBasePoint(0, {X0, Y0});
    B->SetBasePoint(1, {X1, Y1});
    return static_cast<T *>(B);
}

// Turns a braced list into a vector so it compares directly with recorded call points.
std::vector<TPixelPoint> Pts(std::initializer_list<TPixelPoint> AList)
{
    return AList;
}

// A loop (40,20)-(60,30) whose body is one action block and the end-loop
// block, followed by a block N.
struct TLoopFixture {
    TBlockList L;
    // Members are initialised in declaration order, so L holds loop, body, end loop, after. The
    // boxes sit at y 20..30, 40..50, 55..65 and 80..90, all spanning x 40..60.
    TLiveLoopBlock *Loop = Add<TLiveLoopBlock>(L, btLoop, 40, 20, 60, 30);
    TLiveBlock *Body = Add(L, btAction, 40, 40, 60, 50);
    TLiveBlock *EndLoop = Add(L, btEndLoop, 40, 55, 60, 65);
    TLiveBlock *After = Add(L, btAction, 40, 80, 60, 90);
    TLoopFixture()
    {
        // The body is the false branch, the end-loop block leads back to the head, and Next is the
        // block after the loop.
        Loop->SetNextFalse(Body);
        Body->SetNext(EndLoop);
        EndLoop->SetNext(Loop);
        Loop->SetNext(After);
    }
};

} // namespace

// ---------------------------------------------------------------- conversion

TEST(CoordConverter, MillimetresAndPixelsRoundTiesToEven)
{
    // At 96 dpi and zoom 100 a millimetre is 96/25.4 px. So 25.4 mm is exactly 96 px, 10 mm is
    // 37.8 px rounded to 38, and 100 px is 26.46 mm, which comes back as 26.
    TCoordConverter C; // 96 dpi, zoom 100
    EXPECT_EQ(C.LogToScreen(25.4L), 96);
    EXPECT_EQ(C.LogToScreen(10.0L), 38);
    EXPECT_EQ(C.ScreenToLog(100), 26);

    // One pixel per two millimetres: 5 mm is 2.5 px, 7 mm 3.5 px.
    TCoordConverter Half;
    // Dpi 25.4 with Scale 50 gives half a pixel per millimetre, so both values are ties: 2.5 goes
    // to 2, 3.5 to 4 and -2.5 to -2.
    Half.Dpi = 25.4L;
    Half.Scale = 50;
    EXPECT_EQ(Half.LogToScreen(5.0L), 2);
    EXPECT_EQ(Half.LogToScreen(7.0L), 4);
    EXPECT_EQ(Half.LogToScreen(-5.0L), -2);
    TCoordConverter Double;
    // At Scale 200 a millimetre is two pixels, so 5 px is 2.5 mm (2) and 7 px is 3.5 mm (4).
    Double.Dpi = 25.4L;
    Double.Scale = 200;
    EXPECT_EQ(Double.ScreenToLog(5), 2);
    EXPECT_EQ(Double.ScreenToLog(7), 4);
}

TEST(CoordConverter, PointsCarryTheOriginAndComeBackOnTheMillimetreGrid)
{
    TCoordConverter C;
    // The origin is added after scaling: 25.4 mm gives 96 + 7 = 103, and 10 mm gives 38 - 3 = 35.
    // Going back, 96 px is 25.4 mm and 38 px is 10.05 mm, rounded to whole millimetres as 25 and
    // 10.
    C.OriginX = 7;
    C.OriginY = -3;
    EXPECT_EQ(C.LogToScreen(25.4L, 10.0L), (TPixelPoint{103, 35}));
    EXPECT_EQ(C.ScreenToLog(103, 35), (TFloatPoint{25, 10}));
}

// ---------------------------------------------------------------- canvas

TEST(LogicalCanvas, PenWidthAndRoundedCornersFollowTheZoom)
{
    TCoordConverter C; // 96 dpi
    TRecordingCanvas R;
    TLogicalCanvas Canvas(&R, &C);
    // The 0.5 mm pen is converted at the same scale to 1.89 px and rounded to 2; the 25.4 by 12.7
    // mm box becomes 96 by 48 px.
    Canvas.DrawRoundRect(0, 0, 25.4L, 12.7L, 0.5L);
    ASSERT_EQ(R.Calls.size(), 1u);
    EXPECT_EQ(R.Calls[0].PenWidth, 2); // 0.5 mm is 1.89 px
    EXPECT_EQ(R.Calls[0].Points, Pts({{0, 0}, {96, 48}, {16, 24}}));

    R.Calls.clear();
    // The vertex marker spans three pixels each side of the point, 93..99 around 96, drawn with a
    // 1 px pen.
    Canvas.DrawVertex(25.4L, 25.4L);
    EXPECT_EQ(R.Calls[0].Points, Pts({{93, 93}, {99, 99}}));
    EXPECT_EQ(R.Calls[0].PenWidth, 1);
}

TEST(LogicalCanvas, TextIsCentredVerticallyInTheBoxFromEitherCorner)
{
    // MillimetrePixels maps one millimetre to one pixel, so the numbers below read the same in
    // both units.
    const TCoordConverter C = MillimetrePixels();
    TRecordingCanvas R;
    TLogicalCanvas Canvas(&R, &C);
    Canvas.DrawText(10, 10, 50, 30, 5, "abc"); // one line 5 high in a box 20 high
    Canvas.DrawText(50, 30, 10, 10, 5, "abc"); // the same box from the other corner
    R.CharWidth = 10;                          // four characters a line: three lines
    Canvas.DrawText(10, 10, 50, 20, 5, "abcdefghij");
    const auto Texts = R.Of("Text");
    // In the first box, (20 - 5) / 2 = 7.5 below the top 10 gives 17, and the line ends at 22; the
    // reversed corners give the same box. The third call wraps ten characters at four a line into
    // three lines, 15 high in a box 10 high. The excess 5 halves to 2, so the text runs from 8 to
    // 23.
    ASSERT_EQ(Texts.size(), 3u);
    EXPECT_EQ(Texts[0].Points, Pts({{10, 17}, {50, 22}}));
    EXPECT_EQ(Texts[1].Points, Texts[0].Points);
    EXPECT_EQ(Texts[0].FontHeight, 5);
    // Taller than the box: shifted up by half the excess (div rounds toward 0).
    EXPECT_EQ(Texts[2].Points, Pts({{10, 8}, {50, 23}}));
}

TEST(LogicalCanvas, FormulaSizeComesBackInWholeMillimetresWithItsMargin)
{
    TCoordConverter C; // 96 dpi: 92 + 4 px is 25.4 mm, 38 px is 10.05 mm
    TRecordingCanvas R;
    // The recording canvas reports this formula as 92 by 38 px, and the canvas adds 4 px to the
    // width. W is 96 px = 25.4 mm, rounded to 25, and H is 10.05 mm, rounded to 10. The requested
    // height of 6 mm is 22.7 px, recorded as 23.
    R.FormulaSizes["x=1"] = {92, 38};
    TLogicalCanvas Canvas(&R, &C);
    long double W = 0, H = 0;
    Canvas.DrawFormula(25.4L, 0, W, H, 6, "x=1");
    EXPECT_EQ(W, 25);
    EXPECT_EQ(H, 10);
    EXPECT_EQ(R.Calls[0].Points[0], (TPixelPoint{96, 0}));
    EXPECT_EQ(R.Calls[0].FontHeight, 23);

    // A formula listed as bad is rejected by the recording canvas, and DrawFormula passes the
    // failure on as EIncorrectExpr.
    R.BadFormulas << "x=#";
    EXPECT_THROW(Canvas.DrawFormula(0, 0, W, H, 6, "x=#"), EIncorrectExpr);
}

// ---------------------------------------------------------------- link points and extent

TEST(LinkPoints, ConditionHangsItsSuccessorBelowTheLongerBranch)
{
    TBlockList L;
    auto *C = Add<TLiveConditionBlock>(L, btCondition, 40, 20, 60, 30);
    TLiveBlock *Join = Add(L, btAction, 40, 100, 60, 110);
    C->SetNext(Join);
    EXPECT_EQ(C->GetLinkOutPoint(), (TFloatPoint{50, 30})); // no branches: the bottom
    // Before any branch is linked, the stubs end 15 beyond each side of the box 40..60, at its mid
    // height 25.
    EXPECT_EQ(C->GetLinkTrueOutPoint(), (TFloatPoint{75, 25}));
    EXPECT_EQ(C->GetLinkFalseOutPoint(), (TFloatPoint{25, 25}));

    TLiveBlock *T = Add(L, btAction, 70, 40, 90, 50);
    TLiveBlock *F = Add(L, btAction, 10, 40, 30, 70);
    T->SetNext(Join);
    F->SetNext(Join);
    C->SetNextTrue(T);
    C->SetNextFalse(F);
    // With both branches linked, the successor hangs below the lower branch end: the false branch
    // reaches 70, the true one only 50.
    EXPECT_EQ(C->GetLinkOutPoint(), (TFloatPoint{50, 70}));

    // A nested condition as the last block of a branch reaches further down.
    auto *Inner = Add<TLiveConditionBlock>(L, btCondition, 70, 40, 90, 50);
    // C's true branch is now Inner, whose own true branch Deep ends at 95, below the false
    // branch's 70, so Deep sets the out point.
    TLiveBlock *Deep = Add(L, btAction, 90, 60, 110, 95);
    Inner->SetNext(Join);
    C->SetNextTrue(Inner);
    Inner->SetNextTrue(Deep);
    Deep->SetNext(Join);
    EXPECT_EQ(C->GetLinkOutPoint(), (TFloatPoint{50, 95}));
}

TEST(LinkPoints, LoopBodyHangsBelowTheDiamondAndEndLoopLeavesFromItsCircle)
{
    TLoopFixture F;
    // Both out points are 5 below the diamond's bottom 30, at its centre x 50.
    EXPECT_EQ(F.Loop->GetLinkFalseOutPoint(), (TFloatPoint{50, 35}));
    EXPECT_EQ(F.Loop->GetLinkLoopOutPoint(), (TFloatPoint{50, 35}));

    TBlockList L;
    TLiveBlock *E = Add(L, btEndLoop, 100, 50, 120, 60);
    // The end-loop block is entered at its top centre. Its out point is the left edge of its
    // 6-wide circle at the circle's centre height, 3 below the top: (107,53).
    EXPECT_EQ(E->GetLinkInPoint(), (TFloatPoint{110, 50}));
    EXPECT_EQ(E->GetLinkOutPoint(), (TFloatPoint{107, 53}));
    // What follows a loop hangs at the level of its end-loop block.
    EXPECT_EQ(F.Loop->GetLinkOutPoint(), (TFloatPoint{50, 58}));
}

TEST(LinkPoints, ConditionsWhoseBranchesRunInACircleDoNotRecurseForever)
{
    TBlockList L;
    // Each condition is the other's true branch, so following branch ends would go round forever;
    // the call must still return, and X 10 is A's centre.
    auto *A = Add<TLiveConditionBlock>(L, btCondition, 0, 0, 20, 10);
    auto *B = Add<TLiveConditionBlock>(L, btCondition, 0, 20, 20, 30);
    TLiveBlock *J = Add(L, btAction, 0, 50, 20, 60);
    // Only a damaged file links like this: each is the other's branch end.
    A->SetNext(J);
    B->SetNext(J);
    A->SetNextTrue(B);
    B->SetNextTrue(A);
    EXPECT_EQ(A->GetLinkOutPoint().X, 10);
}

TEST(VerticalExtent, CoversTheOutgoingLink)
{
    TBlockList L;
    // Alone, the vertical extent is the block's own box.
    TLiveBlock *A = Add(L, btAction, 40, 100, 60, 110);
    EXPECT_EQ(A->GetTopYLogCord(), 100);
    EXPECT_EQ(A->GetBottomYLogCord(), 110);
    // Linking to a block below stretches the bottom down to that block's top, 150, where the
    // outgoing link ends.
    TLiveBlock *Below = Add(L, btAction, 40, 150, 60, 160);
    A->SetNext(Below);
    EXPECT_EQ(A->GetTopYLogCord(), 100);
    EXPECT_EQ(A->GetBottomYLogCord(), 150);
    TLiveBlock *Above = Add(L, btAction, 40, 10, 60, 20);
    A->SetNext(Above);
    EXPECT_EQ(A->GetTopYLogCord(), 20); // the link-out of the block above
    EXPECT_EQ(A->GetBottomYLogCord(), 110);
}

// ---------------------------------------------------------------- fitting

TEST(FitToFormula, BlocksTakeTheSizeOfTheirFormula)
{
    // Each case draws one block, box 10..30 by 10..20, through a canvas that returns FormulaPx for
    // any formula. The block is resized to its formula about its centre x 20, keeping its top at
    // 10, and a smaller width or height keeps the current size. Input and material add 30 to the
    // formula width, input condition adds 6, and conditions and loops double both sides. For
    // example, action {36,8} is 40 wide about 20, so 0..40, and 8 high from 10, so 10..18.
    const struct {
        const char *Name;
        qint32 Type;
        TPixelPoint FormulaPx; // W = px + 4, H = px at one pixel per mm
        TFloatPoint P0, P1;
    } Cases[] = {
        {"action 40x8 about its centre", btAction, {36, 8}, {0, 10}, {40, 18}},
        {"action: narrow formula keeps the width", btAction, {4, 8}, {10, 10}, {30, 18}},
        {"action: low formula keeps the height", btAction, {36, 5}, {0, 10}, {40, 20}},
        {"input: 12 wide becomes 42", btInput, {8, 6}, {-1, 10}, {41, 16}},
        {"material: 30 more than its formula", btMaterial, {16, 7}, {-5, 10}, {45, 17}},
        {"input condition: 6 more", btInCondition, {16, 7}, {7, 10}, {33, 17}},
        {"condition 30x6 becomes 60x12", btCondition, {26, 6}, {-10, 10}, {50, 22}},
        {"loop as a condition", btLoop, {26, 6}, {-10, 10}, {50, 22}},
    };
    for (const auto &Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TBlockList L;
        TLiveBlock *B = Add(L, Case.Type, 10, 10, 30, 20);
        // Input and material blocks are given a variable or a material rather than a text.
        if (Case.Type == btInput)
            static_cast<TLiveInBlock *>(B)->AddVar("a", "1", "", "", "", "", 0);
        else if (Case.Type == btMaterial)
            static_cast<TLiveMaterialBlock *>(B)->SetMaterial(mtArmature);
        else
            B->SetText("x=y");
        const TCoordConverter C = MillimetrePixels();
        TRecordingCanvas R;
        R.DefaultFormulaSize = Case.FormulaPx;
        TLogicalCanvas Canvas(&R, &C);
        B->Draw(&Canvas);
        EXPECT_EQ(B->GetBasePoint(0), Case.P0);
        EXPECT_EQ(B->GetBasePoint(1), Case.P1);
        ASSERT_EQ(R.Of("Formula").size(), 1u);
        // The formula is requested at height 6 in every case, whatever the block type.
        EXPECT_EQ(R.Of("Formula")[0].FontHeight, 6);
    }
}

TEST(FitToFormula, TextTheTypesetterRejectsIsDrawnPlainAndKeepsTheSize)
{
    // For each of these types the rejected text is drawn as plain text at height 5 across the
    // block's width 10..30, and the box keeps its size.
    for (qint32 Type : {btAction, btCondition, btInCondition}) {
        TBlockList L;
        TLiveBlock *B = Add(L, Type, 10, 10, 30, 20);
        B->SetText("x=#");
        const TCoordConverter C = MillimetrePixels();
        TRecordingCanvas R;
        R.BadFormulas << "x=#";
        TLogicalCanvas Canvas(&R, &C);
        B->Draw(&Canvas);
        EXPECT_EQ(B->GetBasePoint(0), (TFloatPoint{10, 10})) << Type;
        EXPECT_EQ(B->GetBasePoint(1), (TFloatPoint{30, 20})) << Type;
        const auto Texts = R.Of("Text");
        ASSERT_FALSE(Texts.empty()) << Type;
        EXPECT_EQ(Texts[0].Text, "x=#");
        EXPECT_EQ(Texts[0].FontHeight, 5);
        EXPECT_EQ(Texts[0].Points[0].X, 10);
        EXPECT_EQ(Texts[0].Points[1].X, 30);
    }
}

TEST(FitToFormula, EmptyActionAndInputConditionTypesetNothing)
{
    // An action and an input condition with no text send nothing to the typesetter and keep their
    // box.
    TBlockList L;
    TLiveBlock *A = Add(L, btAction, 10, 10, 30, 20);
    TLiveBlock *IC = Add(L, btInCondition, 10, 30, 30, 40);
    const TCoordConverter C = MillimetrePixels();
    TRecordingCanvas R;
    TLogicalCanvas Canvas(&R, &C);
    A->Draw(&Canvas);
    IC->Draw(&Canvas);
    EXPECT_TRUE(R.Of("Formula").empty());
    EXPECT_EQ(A->GetBasePoint(1), (TFloatPoint{30, 20}));
}

// ---------------------------------------------------------------- shapes and links

TEST(BlockShapes, ConditionDrawsStubsLinksAndLabels)
{
    TBlockList L;
    auto *C = Add<TLiveConditionBlock>(L, btCondition, 40, 20, 60, 30);
    TLiveBlock *F = Add(L, btAction, 5, 40, 25, 50);
    TLiveBlock *Join = Add(L, btAction, 40, 60, 60, 70);
    C->SetNextFalse(F);
    F->SetNext(Join);
    C->SetNext(Join);
    C->SetMinWidth(1000); // keep the geometry still while it is drawn
    C->SetMinHeight(1000);
    const TCoordConverter Conv = MillimetrePixels();
    TRecordingCanvas R;
    TLogicalCanvas Canvas(&R, &Conv);
    C->Draw(&Canvas);

    // The diamond joins the midpoints of the box sides.
    ASSERT_EQ(R.Of("Polygon").size(), 1u);
    EXPECT_EQ(R.Of("Polygon")[0].Points, Pts({{50, 20}, {60, 25}, {50, 30}, {40, 25}}));
    // Lines come in order: true stub, false stub, true link, false link. The false link runs from
    // the stub end (25,25) to F's top centre (15,40).
    const auto Lines = R.Of("Line");
    ASSERT_EQ(Lines.size(), 4u);
    EXPECT_EQ(Lines[0].Points, Pts({{60, 25}, {75, 25}})); // true stub
    EXPECT_EQ(Lines[1].Points, Pts({{40, 25}, {25, 25}})); // false stub
    // The true branch is empty: its link goes to the join block.
    EXPECT_EQ(Lines[2].Points, Pts({{75, 25}, {50, 60}}));
    EXPECT_EQ(Lines[3].Points, Pts({{25, 25}, {15, 40}}));
    const auto Formulas = R.Of("Formula");
    ASSERT_EQ(Formulas.size(), 1u);
    EXPECT_EQ(Formulas[0].Points[0], (TPixelPoint{50, 23}));
    // The labels fill the gap between each stub end and the diamond side, 6 high from the top 20:
    // "Ні" on the false side at the left and "Так" on the true side at the right.
    const auto Texts = R.Of("Text");
    ASSERT_EQ(Texts.size(), 2u);
    EXPECT_EQ(Texts[0].Text, "Ні");
    EXPECT_EQ(Texts[0].Points, Pts({{25, 20}, {40, 26}}));
    EXPECT_EQ(Texts[1].Text, "Так");
    EXPECT_EQ(Texts[1].Points, Pts({{60, 20}, {75, 26}}));
}

TEST(BlockShapes, LoopDrawsBodyBackAndExitLinks)
{
    TLoopFixture F;
    F.Loop->SetMinWidth(1000);
    F.Loop->SetMinHeight(1000);
    const TCoordConverter Conv = MillimetrePixels();
    TRecordingCanvas R;
    TLogicalCanvas Canvas(&R, &Conv);
    F.Loop->Draw(&Canvas);

    // The straight lines are the body entry, from the diamond's bottom 30 to the body's top 40,
    // and the exit, from 62 down to After's top 80.
    const auto Lines = R.Of("Line");
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[0].Points, Pts({{50, 30}, {50, 40}})); // into the body
    EXPECT_EQ(Lines[1].Points, Pts({{50, 62}, {50, 80}})); // on to the next block
    // The back polyline leaves the left vertex, runs out to x 25, down to 58 (the end-loop
    // circle's centre height) and in to the circle's left edge 47. The exit polyline leaves the
    // right vertex, runs out to 75, down to 62 and back to x 50, where the exit line starts.
    const auto Polylines = R.Of("Polyline");
    ASSERT_EQ(Polylines.size(), 2u);
    EXPECT_EQ(Polylines[0].Points, Pts({{40, 25}, {25, 25}, {25, 58}, {47, 58}}));
    EXPECT_EQ(Polylines[1].Points, Pts({{60, 25}, {75, 25}, {75, 62}, {50, 62}}));
    const auto Texts = R.Of("Text");
    ASSERT_EQ(Texts.size(), 2u);
    EXPECT_EQ(Texts[0].Text, "Ні");
    EXPECT_EQ(Texts[0].Points[0].X, 50);
    EXPECT_EQ(Texts[0].Points[1].X, 56);
    EXPECT_EQ(Texts[1].Text, "Так");

    R.Calls.clear();
    // The end-loop block draws just one circle, 6 wide, centred on x 50 and starting at its top
    // 55.
    F.EndLoop->Draw(&Canvas);
    ASSERT_EQ(R.Calls.size(), 1u);
    EXPECT_EQ(R.Calls[0].Op, "Ellipse");
    EXPECT_EQ(R.Calls[0].Points, Pts({{47, 55}, {53, 61}}));
}

TEST(BlockShapes, EveryLinkedBlockDrawsItsConnectorAndItsShape)
{
    const struct {
        qint32 Type;
        const char *Shape;
        bool Connector;
    } Cases[] = {
        {btAction, "Rectangle", true},    {btInput, "Polygon", true},
        {btBeginEnd, "RoundRect", true},  {btMaterial, "Polygon", true},
        {btText, "Rectangle", true},      {btInCondition, "Rectangle", true},
        {btAlgorithm, "Rectangle", true}, {btChart, "Rectangle", false},
    };
    // Each block is drawn with a successor below it, and the connector runs from the block's
    // bottom centre (50,30) to the successor's top centre (40,50). The chart block gets no
    // successor and so draws no connector.
    for (const auto &Case : Cases) {
        TBlockList L;
        TLiveBlock *B = Add(L, Case.Type, 40, 20, 60, 30);
        TLiveBlock *Next = Add(L, btAction, 30, 50, 50, 60);
        B->SetText("t");
        B->SetMinWidth(1000);
        B->SetMinHeight(1000);
        if (Case.Type != btChart)
            B->SetNext(Next);
        const TCoordConverter Conv = MillimetrePixels();
        TRecordingCanvas R;
        TLogicalCanvas Canvas(&R, &Conv);
        B->Draw(&Canvas);
        EXPECT_EQ(R.Of(Case.Shape).size(), 1u) << Case.Type;
        const auto Lines = R.Of("Line");
        const bool HasConnector =
            std::any_of(Lines.begin(), Lines.end(), [](const TRecordedCall &C) {
                return C.Points == Pts({{50, 30}, {40, 50}});
            });
        EXPECT_EQ(HasConnector, Case.Connector) << Case.Type;
    }
    TBlockList L;
    // For the box 10..60 by 10..20, the parallelogram's top edge starts 15 right of the left side
    // and its bottom edge ends 15 left of the right side.
    TLiveBlock *In = Add(L, btInput, 10, 10, 60, 20);
    const TCoordConverter Conv = MillimetrePixels();
    TRecordingCanvas R;
    TLogicalCanvas Canvas(&R, &Conv);
    In->SetMinWidth(1000);
    In->SetMinHeight(1000);
    In->Draw(&Canvas);
    EXPECT_EQ(R.Of("Polygon")[0].Points, Pts({{25, 10}, {60, 10}, {45, 20}, {10, 20}}));
}

// ---------------------------------------------------------------- hit testing

namespace {

// Sends a hit test at pixel (X,Y) through a converter at one pixel per millimetre, built once,
// with 3 as the last THitTestParams field. The command's integer result is the hit code.
quint32 HitAt(TLiveBlock *B, int X, int Y)
{
    static const TCoordConverter Conv = MillimetrePixels();
    return quint32(B->SendCommand(VOC_HITTEST, static_cast<const ICoordConvert *>(&Conv),
                                  THitTestParams{X, Y, 3}));
}

} // namespace

TEST(HitTest, RectangleCornersSidesInsideAndOut)
{
    TBlockList L;
    TLiveBlock *B = Add(L, btAction, 10, 10, 50, 30);
    // Vertices run clockwise from the top left, and sides 0 to 3 are left, top, right and bottom.
    // Corner hits land up to 2 px off the corner. The points (30,34), 4 px below the bottom, and
    // (14,14), 4 px in from a corner, fall outside the corner and side zones.
    const struct {
        int X, Y;
        quint32 Hit;
    } Cases[] = {
        {11, 12, HT_VERTEX + 0}, {49, 9, HT_VERTEX + 1}, {52, 32, HT_VERTEX + 2},
        {8, 31, HT_VERTEX + 3},  {9, 20, HT_SIDE + 0},   {30, 12, HT_SIDE + 1},
        {52, 20, HT_SIDE + 2},   {30, 28, HT_SIDE + 3},  {30, 20, HT_IN},
        {60, 20, HT_OUT},        {30, 34, HT_OUT},       {14, 14, HT_IN},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(HitAt(B, C.X, C.Y), C.Hit) << C.X << "," << C.Y;
}

TEST(HitTest, ConditionStubsAndLinksWinOverTheRectangle)
{
    TBlockList L;
    auto *C = Add<TLiveConditionBlock>(L, btCondition, 40, 20, 60, 30);
    TLiveBlock *Join = Add(L, btAction, 40, 60, 60, 70);
    C->SetNext(Join);
    // HT_TRUE and HT_FALSE are the stubs either side of the diamond, and they win where they
    // overlap a rectangle side. Sides 4 and 5 are the true and false links, both running down to
    // the join block's top (50,60) because no branch is set.
    const struct {
        int X, Y;
        quint32 Hit;
    } Cases[] = {
        {62, 25, HT_TRUE}, // also on the right side of the rectangle
        {70, 26, HT_TRUE},     {30, 24, HT_FALSE},
        {38, 25, HT_FALSE},    {62, 42, HT_SIDE + 4}, // on the true link down to the join block
        {37, 42, HT_SIDE + 5}, {50, 25, HT_IN},
        {45, 21, HT_SIDE + 1}, {80, 50, HT_OUT},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(HitAt(C, Case.X, Case.Y), Case.Hit) << Case.X << "," << Case.Y;
}

TEST(HitTest, LoopStubsAndRisers)
{
    TLoopFixture F;
    // The loop's risers stand at the stub ends, x 75 for the exit and x 25 for the way back, 15
    // out from the diamond's sides.
    const struct {
        int X, Y;
        quint32 Hit;
    } Cases[] = {
        {68, 24, HT_TRUE},     {45, 30, HT_FALSE}, // the lower left edge, over the bottom side
        {76, 40, HT_SIDE + 4},                     // the exit riser
        {24, 45, HT_SIDE + 5},                     // the back riser
        {74, 25, HT_SIDE + 4},                     // the riser's top end replaces the stub
        {50, 39, HT_OUT},                          // the body link is not tested
        {50, 24, HT_IN},
    };
    for (const auto &Case : Cases)
        EXPECT_EQ(HitAt(F.Loop, Case.X, Case.Y), Case.Hit) << Case.X << "," << Case.Y;
}

TEST(HitTest, ZoomAndOriginApply)
{
    TBlockList L;
    TLiveBlock *B = Add(L, btAction, 10, 10, 50, 30);
    // Scale 200 doubles the pixels per millimetre and OriginX shifts x by 100, so the 10..50 by
    // 10..30 mm box spans 120..200 by 20..60 px. The point (121,21) is by its top-left corner, and
    // (30,20) lies left of it.
    TCoordConverter Conv = MillimetrePixels();
    Conv.Scale = 200;
    Conv.OriginX = 100;
    const auto Hit = [&](int X, int Y) {
        return quint32(B->SendCommand(VOC_HITTEST, static_cast<const ICoordConvert *>(&Conv),
                                      THitTestParams{X, Y, 3}));
    };
    EXPECT_EQ(Hit(100 + 60, 40), HT_IN);
    EXPECT_EQ(Hit(100 + 21, 21), HT_VERTEX + 0);
    EXPECT_EQ(Hit(30, 20), HT_OUT);
}

// ---------------------------------------------------------------- commands

TEST(VisualCommands, CommandsWithoutAHandlerReturnZero)
{
    TBlockList L;
    TLiveBlock *B = Add(L, btAction, 10, 10, 50, 30);
    // Commands with no handler return 0 even with arguments and leave the block unchanged.
    EXPECT_EQ(B->SendCommand(VOC_VCONTROL, qint64(HT_IN), TFloatPoint{20, 20}), 0);
    EXPECT_EQ(B->SendCommand(999), 0);
    EXPECT_EQ(B->SendCommand(0), 0);
    EXPECT_EQ(B->GetBasePoint(1), (TFloatPoint{50, 30}));
}

TEST(VisualCommands, ConstructionByTwoPoints)
{
    TBlockList L;
    TLiveBlock *B = Add(L, btAction, 0, 0, 0, 0);
    // STOPCONSTRUCT returns 1 when nothing is under construction and 0 when it ends a running one.
    // The first CONSTRUCTPOINT sets base point 0 and returns 1 while construction continues.
    // PROCESSCONSTRUCT then moves base point 1 with the pointer, and the second CONSTRUCTPOINT
    // fixes base point 1 and returns 0.
    EXPECT_EQ(B->SendCommand(VOC_STOPCONSTRUCT), 1);               // none running
    B->SendCommand(VOC_PROCESSCONSTRUCT, {}, TFloatPoint{99, 99}); // ignored
    EXPECT_EQ(B->GetBasePoint(1), (TFloatPoint{0, 0}));

    EXPECT_EQ(B->SendCommand(VOC_CONSTRUCTPOINT, {}, TFloatPoint{10, 10}), 1);
    EXPECT_TRUE(B->Constructing());
    B->SendCommand(VOC_PROCESSCONSTRUCT, {}, TFloatPoint{25, 18});
    EXPECT_EQ(B->GetBasePoint(1), (TFloatPoint{25, 18}));
    EXPECT_EQ(B->SendCommand(VOC_CONSTRUCTPOINT, {}, TFloatPoint{30, 20}), 0);
    EXPECT_FALSE(B->Constructing());
    EXPECT_EQ(B->GetBasePoint(0), (TFloatPoint{10, 10}));
    EXPECT_EQ(B->GetBasePoint(1), (TFloatPoint{30, 20}));

    // Stopping a running construction ends it.
    EXPECT_EQ(B->SendCommand(VOC_CONSTRUCTPOINT, {}, TFloatPoint{1, 1}), 1);
    EXPECT_EQ(B->SendCommand(VOC_STOPCONSTRUCT), 0);
    EXPECT_FALSE(B->Constructing());
    EXPECT_EQ(B->SendCommand(VOC_STOPCONSTRUCT), 1);
}

TEST(VisualCommands, DragInsideMovesTheWholeBlockWithOneNotification)
{
    TBlockList L;
    TLiveBlock *B = Add(L, btAction, 10, 10, 30, 20);
    int Changes = 0;
    B->SetOnChange([&](TBaseVisualObject *) { ++Changes; });
    // HT_IN starts a move of the whole box. Each DRAG shifts both corners by the step from the
    // previous pointer position and fires OnChange once. So (0,0) to (5,3) moves by (5,3), and the
    // next (6,3) adds only 1 in x. After ENDDRAG, DRAG does nothing.
    B->SendCommand(VOC_BEGINDRAG, qint64(HT_IN), TFloatPoint{0, 0});
    EXPECT_TRUE(B->Dragging());
    B->SendCommand(VOC_DRAG, {}, TFloatPoint{5, 3});
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(B->GetBasePoint(0), (TFloatPoint{15, 13}));
    EXPECT_EQ(B->GetBasePoint(1), (TFloatPoint{35, 23}));
    B->SendCommand(VOC_DRAG, {}, TFloatPoint{6, 3}); // relative to the previous step
    EXPECT_EQ(B->GetBasePoint(0), (TFloatPoint{16, 13}));
    B->SendCommand(VOC_ENDDRAG);
    EXPECT_FALSE(B->Dragging());
    B->SendCommand(VOC_DRAG, {}, TFloatPoint{50, 50});
    EXPECT_EQ(B->GetBasePoint(0), (TFloatPoint{16, 13}));
}

TEST(VisualCommands, DragActsByTheHitCodeItStartedWith)
{
    const struct {
        quint32 Hit;
        TFloatPoint To, P0, P1;
    } Cases[] = {
        {HT_VERTEX + 2, {70, 70}, {10, 10}, {70, 70}},
        {HT_VERTEX + 0, {50, 50}, {30, 20}, {30, 20}}, // clamped, never inverted
        {HT_SIDE + 0, {5, 99}, {5, 10}, {30, 20}},
        {HT_SIDE + 1, {99, 2}, {10, 2}, {30, 20}},
        {HT_SIDE + 2, {40, 0}, {10, 10}, {40, 20}},
        {HT_SIDE + 3, {0, 28}, {10, 10}, {30, 28}},
        {HT_TRUE, {70, 70}, {10, 10}, {30, 20}}, // nothing to do
        {HT_OUT, {70, 70}, {10, 10}, {30, 20}},
    };
    // The hit code given to BEGINDRAG picks what DRAG moves: vertices 0 and 2 move their corners,
    // and sides 0 to 3 move the left, top, right and bottom edges. Dragging vertex 0 to (50,50),
    // past the opposite corner (30,20), stops at that corner. Stub and outside codes move nothing
    // on an action block.
    for (const auto &C : Cases) {
        TBlockList L;
        TLiveBlock *B = Add(L, btAction, 10, 10, 30, 20);
        B->SendCommand(VOC_BEGINDRAG, qint64(C.Hit), TFloatPoint{0, 0});
        B->SendCommand(VOC_DRAG, {}, C.To);
        EXPECT_EQ(B->GetBasePoint(0), C.P0) << std::hex << C.Hit;
        EXPECT_EQ(B->GetBasePoint(1), C.P1) << std::hex << C.Hit;
    }
}

TEST(VisualCommands, SideMoveOfLinkRisersSetsTheOffsets)
{
    TBlockList L;
    auto *C = Add<TLiveConditionBlock>(L, btCondition, 60, 10, 100, 30);
    // Side 4 and 5 moves set the riser offsets from the box sides: x 120 is 20 right of the right
    // side 100, and x 48 is 12 left of the left side 60. Side 2 still moves the right edge.
    C->SendCommand(VOC_SIDEMOVE, qint64(4), TFloatPoint{120, 0});
    EXPECT_EQ(C->LinkTrueOffset(), 20);
    C->SendCommand(VOC_SIDEMOVE, qint64(5), TFloatPoint{48, 0});
    EXPECT_EQ(C->LinkFalseOffset(), 12);
    C->SendCommand(VOC_SIDEMOVE, qint64(2), TFloatPoint{110, 0}); // a plain side still works
    EXPECT_EQ(C->GetBasePoint(1).X, 110);

    // Dragging a riser goes through the same command.
    auto *Loop = Add<TLiveLoopBlock>(L, btLoop, 60, 10, 100, 30);
    // Dragging side 4 of a loop sets the offset from the pointer's position, not the step: 131 -
    // 100 = 31.
    Loop->SendCommand(VOC_BEGINDRAG, qint64(HT_SIDE + 4), TFloatPoint{115, 20});
    Loop->SendCommand(VOC_DRAG, {}, TFloatPoint{131, 20});
    EXPECT_EQ(Loop->LinkTrueOffset(), 31);

    TLiveBlock *Plain = Add(L, btAction, 0, 0, 10, 10);
    // A plain block has no side 4 and a condition has no side 6, so both throw EListError.
    EXPECT_THROW(Plain->SendCommand(VOC_SIDEMOVE, qint64(4), TFloatPoint{}), EListError);
    EXPECT_THROW(C->SendCommand(VOC_SIDEMOVE, qint64(6), TFloatPoint{}), EListError);
}

TEST(VisualCommands, CursorForEveryHitCode)
{
    TBlockList L;
    TLiveBlock *Rect = Add(L, btAction, 0, 0, 10, 10);
    TLiveBlock *Cond = Add(L, btCondition, 0, 0, 10, 10);
    TLiveBlock *Loop = Add(L, btLoop, 0, 0, 10, 10);
    const struct {
        quint32 Hit;
        qint32 Rect, Cond;
    } Cases[] = {
        {HT_SIDE + 0, CR_HORIZONTAL, CR_HORIZONTAL},
        {HT_SIDE + 2, CR_HORIZONTAL, CR_HORIZONTAL},
        {HT_SIDE + 1, CR_VERTICAL, CR_VERTICAL},
        {HT_SIDE + 3, CR_VERTICAL, CR_VERTICAL},
        {HT_VERTEX + 0, CR_DIAG1, CR_DIAG1},
        {HT_VERTEX + 2, CR_DIAG1, CR_DIAG1},
        {HT_VERTEX + 1, CR_DIAG2, CR_DIAG2},
        {HT_VERTEX + 3, CR_DIAG2, CR_DIAG2},
        {HT_IN, CR_SIZEALL, CR_SIZEALL},
        {HT_SIDE + 4, CR_DEFAULT, CR_HORIZONTAL},
        {HT_SIDE + 5, CR_DEFAULT, CR_HORIZONTAL},
        {HT_TRUE, CR_DEFAULT, CR_DEFAULT},
        {HT_FALSE, CR_DEFAULT, CR_DEFAULT},
        {HT_OUT, CR_DEFAULT, CR_DEFAULT},
    };
    // Sides and vertices give the same cursors on all three shapes: left and right horizontal, top
    // and bottom vertical, vertices 0 and 2 one diagonal, 1 and 3 the other. Riser codes 4 and 5
    // give a horizontal cursor only on conditions and loops, and stubs and outside give the
    // default.
    for (const auto &C : Cases) {
        EXPECT_EQ(Rect->SendCommand(VOC_GETCURSOR, {}, qint64(C.Hit)), C.Rect) << std::hex << C.Hit;
        EXPECT_EQ(Cond->SendCommand(VOC_GETCURSOR, {}, qint64(C.Hit)), C.Cond) << std::hex << C.Hit;
        EXPECT_EQ(Loop->SendCommand(VOC_GETCURSOR, {}, qint64(C.Hit)), C.Cond) << std::hex << C.Hit;
    }
}

TEST(VisualCommands, CopyPlacesTheBlockRecordOnTheClipboard)
{
    TBlockList L;
    auto *C = Add<TLiveConditionBlock>(L, btCondition, 1, 2, 30, 40);
    C->SetText("a<b");
    C->SetLinkTrueOffset(22);

    QString Format;
    QByteArray Data;
    // SetClipboardWriter installs a new writer and returns the one it replaces, which is put back
    // at the end so later tests see the same clipboard.
    const TClipboardWriter Prev = SetClipboardWriter([&](const QString &F, const QByteArray &D) {
        Format = F;
        Data = D;
    });
    // COPY writes the block's serialised record under the given format name and returns 1; reading
    // the bytes back restores the text and the true-link offset.
    EXPECT_EQ(C->SendCommand(VOC_COPY, QStringLiteral("CF_VO")), 1);
    EXPECT_EQ(Format, "CF_VO");
    EXPECT_EQ(Data, BlockToBytes(*C));
    auto Back = BlockFromBytes(Data);
    ASSERT_NE(Back, nullptr);
    EXPECT_EQ(Back->Text(), "a<b");
    EXPECT_EQ(static_cast<TLiveConditionBlock *>(Back.get())->LinkTrueOffset(), 22);

    // A clipboard that refuses the data: the error reaches the caller.
    SetClipboardWriter(
        [](const QString &, const QByteArray &) { throw EClipboardError("зайнято"); });
    // A writer that throws passes its EClipboardError up through SendCommand, and with no writer
    // installed COPY throws the same error type.
    EXPECT_THROW(C->SendCommand(VOC_COPY, QStringLiteral("CF_VO")), EClipboardError);
    SetClipboardWriter(nullptr);
    EXPECT_THROW(C->SendCommand(VOC_COPY, QStringLiteral("CF_VO")), EClipboardError);
    SetClipboardWriter(Prev);
}
