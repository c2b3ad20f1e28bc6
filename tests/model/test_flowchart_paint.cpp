// The flowchart view's colour rules, culling, selection marks, fitting before
// a picture and the extent of a drawing, through a recording canvas.

#include "model/AlgorithmFile.h"
#include "model/FlowchartPaint.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace {

// Creates a block of the given kind, hands ownership to the list and sets its first and second
// base points as the two corners. The returned raw pointer stays usable as long as the list keeps
// the block, so tests can adjust or link it after more blocks are added.
TLiveBlock *Add(TBlockList &L, qint32 AType, long double X0, long double Y0, long double X1,
                long double Y1)
{
    L.push_back(CreateBlockByIndex(AType));
    TLiveBlock *B = L.back().get();
    B->SetBasePoint(0, {X0, Y0});
    B->SetBasePoint(1, {X1, Y1});
    return B;
}

// Builds a non-owning view of the list in the same order. The tests index recorded drawing calls
// by position, so this order is what makes `Rects[0]` the first block added.
TObjectRefs Refs(const TBlockList &L)
{
    TObjectRefs R;
    for (const auto &B : L)
        R.push_back(B.get());
    return R;
}

} // namespace

// Table-driven: each row sets up one fresh block and checks only the pen colour chosen for it. For
// actions, the rows show that a missing formula or missing type gives red. A complete one gives
// blue, or aqua when left out of the report. A calculated block gives lime even while incomplete.
TEST(ColourRules, EveryBlockKindAndState)
{
    const struct {
        const char *Name;
        qint32 Type;
        QString Text, VarType;
        bool Visible, Calculated;
        qint32 Material;
        TColor Pen;
    } Cases[] = {
        {"action not filled in", btAction, "x=1", "", true, false, 0, clRed},
        {"action without formula", btAction, "", "Довжина", true, false, 0, clRed},
        {"action in the report", btAction, "x=1", "Довжина", true, false, 0, clBlue},
        {"action left out of the report", btAction, "x=1", "Довжина", false, false, 0, clAqua},
        {"action that ran, not filled in", btAction, "x=1", "", true, true, 0, clLime},
        {"condition", btCondition, "a<b", "", true, false, 0, clNavy},
        {"empty condition", btCondition, "", "", true, false, 0, clRed},
        {"loop", btLoop, "i>n", "", true, false, 0, clNavy},
        {"empty loop", btLoop, "", "", true, false, 0, clRed},
        {"input", btInput, "", "", true, false, 0, clMaroon},
        {"comment", btText, "x", "", true, false, 0, clGray},
        {"concrete", btMaterial, "", "", true, false, mtConcrete, clOlive},
        {"reinforcement", btMaterial, "", "", true, false, mtArmature, clFuchsia},
        {"begin", btBeginEnd, "begin", "", true, false, 0, clBlack},
        {"input condition", btInCondition, "", "", true, false, 0, clGreen},
        {"end of loop", btEndLoop, "", "", true, false, 0, clBlack},
        {"chart", btChart, "", "", true, false, 0, clBlack},
        {"sub-algorithm", btAlgorithm, "a.vac", "", true, false, 0, clBlack},
        {"sub-algorithm that ran", btAlgorithm, "a.vac", "", true, true, 0, clLime},
    };
    for (const auto &C : Cases) {
        auto B = CreateBlockByIndex(C.Type);
        B->SetText(C.Text);
        B->SetVarType(C.VarType);
        B->SetVisibleInReport(C.Visible);
        B->SetCalculated(C.Calculated);
        // A zero material leaves the block as created. Only the rows built with `btMaterial` carry
        // a material, so the cast is applied only to blocks made as that kind.
        if (C.Material)
            static_cast<TLiveMaterialBlock *>(B.get())->SetMaterial(C.Material);
        // The row name is streamed so a failure points at the case rather than at the loop.
        EXPECT_EQ(BlockPenColor(B.get()), C.Pen) << C.Name;
    }
}

// Block 0 lacks a type and so gets the error colour; block 1 is the single selection; block 2 is
// in the multi-selection list by its index.
TEST(PaintObjects, SelectionIsLimeAndTheSelectedBlockShowsItsCorners)
{
    TBlockList L;
    Add(L, btAction, 10, 10, 30, 20); // no type: red
    Add(L, btAction, 10, 30, 30, 40); // selected
    Add(L, btText, 10, 50, 30, 60);   // multi-selected
    L[2]->SetText("comment");
    const TCoordConverter Conv = MillimetrePixels();
    TRecordingCanvas R;
    TLogicalCanvas Canvas(&R, &Conv);
    TPaintOptions O;
    O.ColorRules = true;
    O.Selected = 1;
    const std::vector<int> Multi = {2};
    O.MultiSelected = &Multi;
    PaintObjects(Canvas, Refs(L), O);

    // Rectangles come out in drawing order: each outline in list order, with the selected block's
    // four corner marks recorded right after its own outline. That puts the third outline at index
    // 6.
    const auto Rects = R.Of("Rectangle");
    // Three block outlines and four vertex marks of the selected block.
    ASSERT_EQ(Rects.size(), 7u);
    EXPECT_EQ(Rects[0].Pen, clRed);
    EXPECT_EQ(Rects[1].Pen, clLime);
    for (int I = 2; I < 6; ++I) {
        EXPECT_EQ(Rects[size_t(I)].PenWidth, 1);
        EXPECT_EQ(Rects[size_t(I)].Pen, clLime);
    }
    // With `MillimetrePixels` a millimetre maps to one pixel here. The selected block's top-left
    // corner (10, 30) therefore gets a mark from (7, 27) to (13, 33), three pixels each way.
    EXPECT_EQ(Rects[2].Points, (std::vector<TPixelPoint>{{7, 27}, {13, 33}}));
    EXPECT_EQ(Rects[6].Pen, clLime);
    // The comment's text is the last text drawn, and multi-selection colours its font as well as
    // its outline.
    EXPECT_EQ(R.Of("Text").back().Font, clLime);

    // Without the rules (export, print) everything is black and unmarked.
    R.Calls.clear();
    // Default options carry no colour rules and no selection. So only the three outlines are
    // drawn, all black, with no corner marks.
    PaintObjects(Canvas, Refs(L), TPaintOptions());
    ASSERT_EQ(R.Of("Rectangle").size(), 3u);
    for (const auto &C : R.Of("Rectangle"))
        EXPECT_EQ(C.Pen, clBlack);
}

// The band runs from 50 to 200. The first block lies wholly above it and has no link, so it is
// skipped. The second also lies above, but its link to the block at 100 crosses into the band, so
// it is kept. The last block starts at 300, below the band.
TEST(PaintObjects, OnlyBlocksThatReachTheVisibleBandAreDrawn)
{
    TBlockList L;
    TLiveBlock *Above = Add(L, btText, 10, 10, 30, 20);
    TLiveBlock *LinkedIn = Add(L, btText, 10, 30, 30, 40); // its link reaches the band
    Add(L, btText, 10, 100, 30, 110);                      // in the band
    Add(L, btText, 10, 300, 30, 310);                      // below
    LinkedIn->SetNext(L[2].get());
    (void)Above;
    const TCoordConverter Conv = MillimetrePixels();
    TRecordingCanvas R;
    TLogicalCanvas Canvas(&R, &Conv);
    TPaintOptions O;
    O.CullTop = 50;
    O.CullBottom = 200;
    PaintObjects(Canvas, Refs(L), O);
    const auto Rects = R.Of("Rectangle");
    ASSERT_EQ(Rects.size(), 2u);
    // The block at 30 is drawn, and drawn before the one at 100, which shows that culling keeps
    // list order.
    EXPECT_EQ(Rects[0].Points[0].Y, 30);
    EXPECT_EQ(Rects[1].Points[0].Y, 100);
}

// `FitObjects` measures text on the canvas and resizes blocks to fit. Here the recording canvas
// reports every formula as 36 by 8, so the results are fixed numbers.
TEST(FitObjects, SettlesSizesSoThatTheNextDrawingChangesNothing)
{
    TBlockList L;
    TLiveBlock *A = Add(L, btAction, 10, 10, 30, 20);
    TLiveBlock *C = Add(L, btCondition, 10, 40, 30, 50);
    A->SetText("x=1");
    C->SetText("a<b");
    A->SetNext(C);
    int Repaints = 0;
    A->SetOnChange([&](TBaseVisualObject *) { ++Repaints; });
    const TCoordConverter Conv = MillimetrePixels();
    TRecordingCanvas R;
    R.DefaultFormulaSize = {36, 8};
    FitObjects(&R, &Conv, Refs(L));
    // The action block's far corner moves from (30, 20) to (40, 18).
    EXPECT_EQ(A->GetBasePoint(1), (TFloatPoint{40, 18}));
    // The expected width is 40 + 40·8/6, about 93.33, compared exactly as a `long double`.
    EXPECT_EQ(C->GetWidth(), 40 + 40 * 8 / 6.0L);
    EXPECT_EQ(Repaints, 0); // the pass does not ask the window to repaint
    // New counters on both blocks check that sizes are settled: if the following paint resized
    // anything, a change callback would fire.
    int Changes = 0;
    A->SetOnChange([&](TBaseVisualObject *) { ++Changes; });
    C->SetOnChange([&](TBaseVisualObject *) { ++Changes; });
    // The fitting pass itself drew the connector from the old bottom (20).
    EXPECT_EQ(R.Of("Line")[0].Points, (std::vector<TPixelPoint>{{20, 20}, {20, 40}}));
    // Clearing the log drops the fitting pass's own drawing, so `Line[0]` below comes from the
    // paint alone.
    R.Calls.clear();
    TLogicalCanvas Canvas(&R, &Conv);
    PaintObjects(Canvas, Refs(L), TPaintOptions());
    EXPECT_EQ(Changes, 0);
    // The connector is drawn from the fitted bottom of the action block.
    EXPECT_EQ(R.Of("Line")[0].Points, (std::vector<TPixelPoint>{{20, 18}, {20, 40}}));
}

// `TBoundsCanvas` wraps the recording canvas, tracking the extent of everything drawn while
// passing each call on. It starts empty until something is drawn.
TEST(BoundsCanvas, CoversLinksAndLabelsBeyondTheBlocks)
{
    TBlockList L;
    auto *C = static_cast<TLiveConditionBlock *>(Add(L, btCondition, 40, 20, 60, 30));
    C->SetMinWidth(1000);
    C->SetMinHeight(1000);
    const TCoordConverter Conv = MillimetrePixels();
    TRecordingCanvas R;
    TBoundsCanvas B(&R);
    TLogicalCanvas Canvas(&B, &Conv);
    EXPECT_TRUE(B.Empty());
    PaintObjects(Canvas, Refs(L), TPaintOptions());
    ASSERT_FALSE(B.Empty());
    // The stubs reach 15 mm out on both sides; the labels stand above them.
    EXPECT_LE(B.Bounds().Left, 25);
    EXPECT_GE(B.Bounds().Right, 75);
    EXPECT_LE(B.Bounds().Top, 20);
    EXPECT_FALSE(R.Calls.empty()); // and everything reached the inner canvas
}
