// The flowchart document's gestures without a screen: the links a dragged
// block kind can be dropped onto and where it lands, cutting a structure,
// Escape during a drag, the arrow keys' steps, the selection rectangle, the
// snapping grid and the status bar's hints.

#include "model/ChainCheck.h"
#include "model/FlowchartPaint.h"
#include "model/LiveDocument.h"
#include "support/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace {

template <typename T> void Arm(TLiveDocument &D)
{
    D.SetObjectType(VisualObjectClassOf<T>());
}

// The view at 96 dpi, zoom 100, no scrolling.
const TCoordConverter &View()
{
    static const TCoordConverter C;
    return C;
}

TPixelPoint Px(const TFloatPoint &P)
{
    return View().LogToScreen(P.X, P.Y);
}

TFloatPoint Centre(const TLiveBlock *B)
{
    return TFloatPoint{(B->GetBasePoint(0).X + B->GetBasePoint(1).X) / 2,
                       (B->GetBasePoint(0).Y + B->GetBasePoint(1).Y) / 2};
}

TFloatPoint Between(const TFloatPoint &A, const TFloatPoint &B)
{
    return TFloatPoint{(A.X + B.X) / 2, (A.Y + B.Y) / 2};
}

struct TStep {
    QString Text;
    QByteArray Before, After;
    int Key;
};

// begin -> input -> input conditions -> A -> C (true: T | false: empty) ->
// L (body: its end) -> end, each step recorded from here on.
struct TDoc : TLiveDocument {
    TLiveBlock *A, *T;
    TLiveConditionBlock *C;
    TLiveLoopBlock *L;
    std::vector<TStep> Steps;

    TDoc()
    {
        AddBaseBlocks();
        Arm<TLiveActionBlock>(*this);
        A = AddBlock(Block(3));
        Arm<TLiveConditionBlock>(*this);
        C = static_cast<TLiveConditionBlock *>(AddBlock(A));
        Arm<TLiveActionBlock>(*this);
        T = AddTrueBlock(C);
        L = AddLoopBlock(C);
        SetOnEdit([this](const QString &AText, const TChainSnapshot &ABefore,
                         const TChainSnapshot &AAfter, int AKey) {
            Steps.push_back({AText, ABefore.Blocks, AAfter.Blocks, AKey});
        });
    }
    bool Sound() const { return CheckChain(Blocks()).isEmpty(); }
    // The middle of the longest piece of the link the block's hit leads along.
    TFloatPoint OnLink(const TLiveBlock *ABlock, quint32 AHit) const
    {
        for (const TLinkSpot &S : InsertionLinks()) {
            if (S.Block != IndexOf(ABlock) || S.Hit != AHit)
                continue;
            TFloatPoint Best;
            long double Longest = -1;
            for (size_t I = 1; I < S.Path.size(); ++I) {
                const long double L =
                    std::hypot(S.Path[I].X - S.Path[I - 1].X, S.Path[I].Y - S.Path[I - 1].Y);
                if (L > Longest) {
                    Longest = L;
                    Best = Between(S.Path[I - 1], S.Path[I]);
                }
            }
            return Best;
        }
        ADD_FAILURE() << "no link";
        return {};
    }
    bool Drop(qint32 AType, const TFloatPoint &AAt)
    {
        const TPixelPoint P = Px(AAt);
        return DropBlock(AType, View(), P.X, P.Y);
    }
};

} // namespace

TEST(DropOnALink, EveryLinkABlockCanFollowAndNoOther)
{
    TDoc D;
    // The links run along lines the blocks draw.
    TRecordingCanvas Drawn;
    {
        TObjectRefs Refs;
        for (const auto &O : D.Objects())
            Refs.push_back(O.get());
        TLogicalCanvas Canvas(&Drawn, &View());
        PaintObjects(Canvas, Refs, TPaintOptions());
    }
    const auto OnADrawnLine = [&Drawn](TPixelPoint P) {
        for (const TRecordedCall &C : Drawn.Calls)
            if (C.Op == "Line" || C.Op == "Polyline")
                for (size_t I = 1; I < C.Points.size(); ++I) {
                    const TPixelPoint A = C.Points[I - 1], B = C.Points[I];
                    const long double Cross = (long double)(B.X - A.X) * (P.Y - A.Y) -
                                              (long double)(B.Y - A.Y) * (P.X - A.X);
                    const long double Len = std::hypot(B.X - A.X, B.Y - A.Y);
                    const bool Within =
                        P.X >= std::min(A.X, B.X) - 1 && P.X <= std::max(A.X, B.X) + 1 &&
                        P.Y >= std::min(A.Y, B.Y) - 1 && P.Y <= std::max(A.Y, B.Y) + 1;
                    if (Within && (Len == 0 || std::fabs(Cross) / Len <= 1))
                        return true;
                }
        return false;
    };
    std::vector<std::pair<int, quint32>> Spots;
    for (const TLiveDocument::TLinkSpot &S : D.InsertionLinks()) {
        Spots.emplace_back(S.Block, S.Hit);
        ASSERT_GE(S.Path.size(), 2u);
        for (size_t I = 1; I < S.Path.size(); ++I)
            EXPECT_TRUE(OnADrawnLine(Px(Between(S.Path[I - 1], S.Path[I]))))
                << "block " << S.Block << " piece " << I;
    }
    const auto I = [&D](const TLiveBlock *B) { return D.IndexOf(B); };
    // Not from the begin and input blocks, nor from the loop's end.
    const std::vector<std::pair<int, quint32>> Expected{
        {3, HT_IN},      {I(D.A), HT_IN},    {I(D.C), HT_TRUE}, {I(D.C), HT_FALSE},
        {I(D.T), HT_IN}, {I(D.L), HT_FALSE}, {I(D.L), HT_IN}};
    EXPECT_EQ(Spots.size(), Expected.size());
    for (const auto &E : Expected)
        EXPECT_NE(std::find(Spots.begin(), Spots.end(), E), Spots.end())
            << "block " << E.first << " hit " << std::hex << E.second;
}

TEST(DropOnALink, TheBlockGoesWhereTheLinkLeadsAsOneStep)
{
    const struct {
        const char *Name;
        qint32 Type;
        // The link it is let go of on: the block it leaves and its hit.
        std::function<TLiveBlock *(TDoc &)> From;
        quint32 Hit;
        // Where it must have gone.
        std::function<TLiveBlock *(TDoc &)> Placed;
    } Cases[] = {
        {"after the input conditions", btText, [](TDoc &D) { return D.Block(3); }, HT_IN,
         [](TDoc &D) { return D.Block(3)->Next(); }},
        {"into the empty false branch", btAction, [](TDoc &D) { return D.C; }, HT_FALSE,
         [](TDoc &D) { return D.C->NextFalse(); }},
        {"first in the true branch, before T", btCondition, [](TDoc &D) { return D.C; }, HT_TRUE,
         [](TDoc &D) { return D.C->NextTrue(); }},
        {"after T, last in its branch", btAlgorithm, [](TDoc &D) { return D.T; }, HT_IN,
         [](TDoc &D) { return D.T->Next(); }},
        {"first in the loop's body", btAction, [](TDoc &D) { return D.L; }, HT_FALSE,
         [](TDoc &D) { return D.L->NextFalse(); }},
        {"after the whole loop", btLoop, [](TDoc &D) { return D.L; }, HT_IN,
         [](TDoc &D) { return D.L->Next(); }},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Name);
        TDoc D;
        Arm<TLiveTextBlock>(D);
        const int Count = D.Count();
        ASSERT_TRUE(D.Drop(C.Type, D.OnLink(C.From(D), C.Hit)));
        TLiveBlock *New = C.Placed(D);
        ASSERT_NE(New, nullptr);
        EXPECT_EQ(New->GetTypeIndex(), C.Type);
        EXPECT_EQ(D.Count(), Count + (C.Type == btLoop ? 2 : 1));
        // As after a press with the tool: the new block, a loop's end.
        const auto *NewLoop = dynamic_cast<const TLiveLoopBlock *>(New);
        EXPECT_EQ(D.Selected(), D.IndexOf(NewLoop ? NewLoop->NextFalse() : New));
        EXPECT_FALSE(D.ObjectType()) << "a drop disarms the armed class";
        EXPECT_TRUE(D.Sound()) << CheckChain(D.Blocks()).join("\n").toStdString();
        ASSERT_EQ(D.Steps.size(), 1u);
    }
    // On the true stub itself, off the diamond's corner.
    TDoc D;
    const TFloatPoint Stub = D.C->GetLinkTrueOutPoint();
    ASSERT_TRUE(D.Drop(btText, {Stub.X - 3, Stub.Y}));
    EXPECT_EQ(D.C->NextTrue()->GetTypeIndex(), btText);
}

TEST(DropOnALink, NothingWhereNoBlockMayGo)
{
    TDoc D;
    const QByteArray Before = D.BlockBytes();
    // The link from the begin block, empty canvas, a block itself, and kinds
    // a drop does not make.
    EXPECT_FALSE(
        D.Drop(btAction, Between(D.Block(0)->GetLinkOutPoint(), D.Block(2)->GetLinkInPoint())));
    EXPECT_FALSE(D.Drop(btAction, TFloatPoint{250, 250}));
    EXPECT_FALSE(D.Drop(btAction, Centre(D.A)));
    const TFloatPoint OnLink = Between(D.Block(3)->GetLinkOutPoint(), D.A->GetLinkInPoint());
    for (const qint32 Type : {qint32(btInput), qint32(btBeginEnd), qint32(btMaterial),
                              qint32(btEndLoop), qint32(btChart), qint32(77)})
        EXPECT_FALSE(D.Drop(Type, OnLink)) << Type;
    D.SetCanSelect(false);
    EXPECT_FALSE(D.Drop(btAction, OnLink)) << "the read-only view";
    EXPECT_EQ(D.BlockBytes(), Before);
    EXPECT_TRUE(D.Steps.empty());
}

TEST(CutStructure, TheSelectedChainGoesWithItsBranchesInOneStep)
{
    TDoc D;
    // A and the condition with its true block; the loop stays.
    D.SetSelected(-1);
    D.SelectedList() = {D.IndexOf(D.A), D.IndexOf(D.C)};
    const QByteArray Copied = D.CopyStructure();
    ASSERT_FALSE(Copied.isEmpty());
    TLiveLoopBlock *Loop = D.L;
    const int Count = D.Count();
    ASSERT_TRUE(D.DeleteStructure());
    EXPECT_EQ(D.Count(), Count - 3);
    EXPECT_EQ(D.Block(3)->Next(), Loop);
    EXPECT_TRUE(D.SelectedList().empty());
    EXPECT_EQ(D.Selected(), -1);
    EXPECT_TRUE(D.Sound()) << CheckChain(D.Blocks()).join("\n").toStdString();
    ASSERT_EQ(D.Steps.size(), 1u);
    EXPECT_EQ(D.Steps[0].Text, "Вирізати блоки");
    // What was cut pastes back as it was copied.
    D.SetSelected(3);
    ASSERT_TRUE(D.PasteStructure(Copied));
    auto *C = dynamic_cast<TLiveConditionBlock *>(D.Block(3)->Next()->Next());
    ASSERT_NE(C, nullptr);
    EXPECT_EQ(C->Next(), Loop);
    EXPECT_NE(C->NextTrue(), nullptr);

    // Base blocks alone are nothing to cut.
    D.SelectedList().clear();
    D.SetSelected(2);
    EXPECT_FALSE(D.DeleteStructure());
}

TEST(EscapeKey, EndsADragWithEveryBlockBackAndNoStep)
{
    TDoc D;
    const QByteArray Before = D.BlockBytes();
    const TPixelPoint P = Px(Centre(D.A));
    D.MouseDown(View(), P.X, P.Y, false);
    D.MouseMove(View(), P.X + 60, P.Y + 30);
    ASSERT_NE(D.BlockBytes(), Before);
    EXPECT_TRUE(D.Escape());
    EXPECT_EQ(D.BlockBytes(), Before);
    EXPECT_FALSE(D.Dragging());
    EXPECT_EQ(D.Selected(), 4) << "the pressed block stays selected";
    // The rest of the gesture moves nothing and leaves no step.
    D.MouseMove(View(), P.X + 90, P.Y + 30);
    D.MouseUp();
    EXPECT_EQ(D.BlockBytes(), Before);
    EXPECT_TRUE(D.Steps.empty());

    // With a class armed Escape disarms it and says so; then it is idle.
    int Disarmed = 0;
    D.SetOnDisarm([&] { ++Disarmed; });
    Arm<TLiveActionBlock>(D);
    EXPECT_TRUE(D.Escape());
    EXPECT_FALSE(D.ObjectType());
    EXPECT_EQ(Disarmed, 1);
    EXPECT_FALSE(D.Escape());
}

TEST(ArrowKeys, NudgesInARowOnTheSameBlocksAreOneStep)
{
    TDoc D;
    D.SetSelected(D.IndexOf(D.A));
    const TFloatPoint A0 = D.A->GetBasePoint(0), T0 = D.T->GetBasePoint(0);
    EXPECT_TRUE(D.NudgeSelection(1, 0));
    EXPECT_TRUE(D.NudgeSelection(1, 0));
    EXPECT_TRUE(D.NudgeSelection(0, -1));
    EXPECT_EQ(D.A->GetBasePoint(0), (TFloatPoint{A0.X + 2, A0.Y - 1}));
    EXPECT_EQ(D.T->GetBasePoint(0), T0);
    ASSERT_EQ(D.Steps.size(), 3u);
    EXPECT_EQ(D.Steps[0].Key, D.Steps[2].Key) << "the undo stack merges them";
    EXPECT_GE(D.Steps[0].Key, 0);
    // Other blocks: a key of their own.
    D.SetSelected(-1);
    D.SelectedList() = {D.IndexOf(D.A), D.IndexOf(D.T)};
    EXPECT_TRUE(D.NudgeSelection(0, 1));
    EXPECT_EQ(D.T->GetBasePoint(0), (TFloatPoint{T0.X, T0.Y + 1}));
    EXPECT_NE(D.Steps.back().Key, D.Steps[0].Key);
    EXPECT_EQ(D.Steps.back().Text, "Зсунути блоки");
    // Nothing selected: nothing moves, no step.
    D.SelectedList().clear();
    EXPECT_FALSE(D.NudgeSelection(1, 0));
    EXPECT_EQ(D.Steps.size(), 4u);
}

TEST(SelectionRectangle, SelectsTheBlocksWhollyInsideOrAddsThemWithCtrl)
{
    TDoc D;
    D.SetSelected(D.IndexOf(D.L));
    // From empty canvas left of the chain round A and the condition's
    // diamond, cutting through the loop.
    const long double Left = D.C->GetLinkFalseOutPoint().X - 3;
    const TPixelPoint From = Px({Left, D.A->GetBasePoint(0).Y - 1});
    const TPixelPoint To = Px({D.C->GetLinkTrueOutPoint().X + 3, D.C->GetBasePoint(1).Y + 1});
    D.MouseDown(View(), From.X, From.Y, false);
    EXPECT_EQ(D.Selected(), -1);
    D.MouseMove(View(), To.X, To.Y);
    ASSERT_TRUE(D.SelectionBand());
    D.MouseUp();
    EXPECT_FALSE(D.SelectionBand());
    EXPECT_EQ(D.SelectedList(), (std::vector<int>{D.IndexOf(D.A), D.IndexOf(D.C)}));
    EXPECT_TRUE(D.Steps.empty()) << "selecting is no step";

    // With Ctrl a rectangle round T adds it.
    const TPixelPoint TA = Px({D.T->GetBasePoint(0).X - 1, D.T->GetBasePoint(0).Y - 1});
    const TPixelPoint TB = Px({D.T->GetBasePoint(1).X + 1, D.T->GetBasePoint(1).Y + 1});
    D.MouseDown(View(), TA.X - 2, TA.Y - 2, true);
    D.MouseMove(View(), TB.X, TB.Y);
    D.MouseUp();
    EXPECT_EQ(D.SelectedList(), (std::vector<int>{D.IndexOf(D.A), D.IndexOf(D.C), D.IndexOf(D.T)}));
    // One block inside: the single selection.
    D.MouseDown(View(), TA.X - 2, TA.Y - 2, false);
    D.MouseMove(View(), TB.X, TB.Y);
    D.MouseUp();
    EXPECT_TRUE(D.SelectedList().empty());
    EXPECT_EQ(D.Selected(), D.IndexOf(D.T));
    // Escape drops a rectangle being drawn.
    D.MouseDown(View(), From.X, From.Y, false);
    D.MouseMove(View(), To.X, To.Y);
    EXPECT_TRUE(D.Escape());
    EXPECT_FALSE(D.SelectionBand());
    D.MouseUp();
    EXPECT_TRUE(D.SelectedList().empty());
}

TEST(SnappingGrid, ADraggedBlockLandsWithItsLinkPointOnTheGrid)
{
    TDoc D;
    // Off by default: a drag moves by what the pointer moved.
    const TFloatPoint In0 = D.A->GetLinkInPoint();
    const TPixelPoint P = Px(Centre(D.A));
    const long double DX = View().ScreenToLog(P.X + 27, P.Y).X - View().ScreenToLog(P.X, P.Y).X;
    D.MouseDown(View(), P.X, P.Y, false);
    D.MouseMove(View(), P.X + 27, P.Y + 27);
    D.MouseUp();
    EXPECT_EQ(D.A->GetLinkInPoint(), (TFloatPoint{In0.X + DX, In0.Y + DX}));
    ASSERT_NE(std::fmod(double(D.A->GetLinkInPoint().X), 5.0), 0.0) << "a point off the grid";

    D.SetSnapStep(5);
    const TFloatPoint T0 = D.T->GetBasePoint(0);
    const TPixelPoint Q = Px(Centre(D.A));
    D.MouseDown(View(), Q.X, Q.Y, false);
    D.MouseMove(View(), Q.X + 27, Q.Y + 4);
    D.MouseUp();
    const TFloatPoint In = D.A->GetLinkInPoint();
    EXPECT_EQ(std::fmod(double(In.X), 5.0), 0.0) << double(In.X);
    EXPECT_EQ(std::fmod(double(In.Y), 5.0), 0.0) << double(In.Y);
    EXPECT_LE(std::fabs(double(In.X - (In0.X + DX + 7))), 2.5);
    // The other blocks stay where they were: only what is dragged snaps.
    EXPECT_EQ(D.T->GetBasePoint(0), T0);
    EXPECT_EQ(D.SnapToGrid({12.4L, 13}), (TFloatPoint{10, 15}));
    D.SetSnapStep(0);
    EXPECT_EQ(D.SnapToGrid({12.4L, 13}), (TFloatPoint{12.4L, 13}));
}

TEST(StatusHints, TheArmedClassElseWhatIsUnderThePointer)
{
    TDoc D;
    {
        TEditScope Scope(D, "test");
        D.A->SetText("M = q*l^2/8");
    }
    const auto HintAt = [&D](const TFloatPoint &P) {
        const TPixelPoint X = Px(P);
        return D.HintAt(View(), X.X, X.Y);
    };
    EXPECT_EQ(HintAt(Centre(D.A)), "Блок «дія»: M = q*l^2/8");
    EXPECT_EQ(HintAt(Centre(D.Block(0))), "Блок «початок/кінець»: begin");
    EXPECT_TRUE(HintAt(Between(D.Block(3)->GetLinkOutPoint(), D.A->GetLinkInPoint()))
                    .startsWith("Лінія зв'язку"));
    EXPECT_EQ(HintAt({250, 250}), "");
    EXPECT_EQ(D.ToolHint(), "");
    Arm<TLiveLoopBlock>(D);
    EXPECT_TRUE(D.ToolHint().startsWith("Вставка блоку «цикл»")) << D.ToolHint().toStdString();
    EXPECT_TRUE(D.ToolHint().contains("Esc"));
    EXPECT_EQ(HintAt(Centre(D.A)), D.ToolHint());
}
