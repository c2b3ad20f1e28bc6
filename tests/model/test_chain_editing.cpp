// Editing the chain of a flowchart without a screen: the base blocks,
// insertion after blocks, into branches and loop bodies, shifting, deletion,
// materials and charts, the pointer and the Delete key, paste, the steps of
// the history, comments growing to their text, and the consistency check.

#include "model/ChainCheck.h"
#include "model/ComonProcedures.h"
#include "model/LiveDocument.h"
#include "support/SampleAlgorithms.h"

#include <QBuffer>
#include <cmath>
#include <gtest/gtest.h>

namespace {

template <typename T> void Arm(TLiveDocument &D)
{
    // The armed class is what the next insertion creates; each insertion disarms it again.
    D.SetObjectType(VisualObjectClassOf<T>());
}

long double Top(const TLiveBlock *B)
{
    // The Y of base point 0, the block's top edge.
    return B->GetBasePoint(0).Y;
}

// A new algorithm with its four base blocks.
struct TNewDoc : TLiveDocument {
    // AddBaseBlocks puts begin, end, input and input conditions at indexes 0..3, which the
    // accessors below rely on.
    TNewDoc() { AddBaseBlocks(); }
    TLiveBlock *Begin() const { return Block(0); }
    TLiveBlock *End() const { return Block(1); }
    TLiveBlock *In() const { return Block(2); }
    TLiveBlock *InCond() const { return Block(3); }
    // Arms T, inserts after P and returns the new block as T, or null if it is of another class.
    template <typename T = TLiveActionBlock> T *After(TLiveBlock *P)
    {
        Arm<T>(*this);
        return dynamic_cast<T *>(AddBlock(P));
    }
    // CheckChain returns one message per inconsistency; an empty list means the chain is
    // consistent.
    QStringList Problems() const { return CheckChain(Blocks()); }
};

// The view at 96 dpi, zoom 100, no scrolling.
const TCoordConverter &View()
{
    // One shared converter, so presses and expected positions use the same mapping.
    static const TCoordConverter C;
    return C;
}

void PressAt(TLiveDocument &D, const TFloatPoint &P, bool ACtrl = false)
{
    // Positions are given in logical units but MouseDown takes screen pixels.
    const TPixelPoint S = View().LogToScreen(P.X, P.Y);
    D.MouseDown(View(), S.X, S.Y, ACtrl);
}

TFloatPoint Centre(const TLiveBlock *B)
{
    return TFloatPoint{(B->GetBasePoint(0).X + B->GetBasePoint(1).X) / 2,
                       (B->GetBasePoint(0).Y + B->GetBasePoint(1).Y) / 2};
}

// A point on a condition's true stub, off the diamond's corner.
TFloatPoint OnTrueStub(const TLiveConditionBlock *C)
{
    const TFloatPoint Out = C->GetLinkTrueOutPoint();
    return TFloatPoint{Out.X - 4, Out.Y};
}

struct TStep {
    QString Text;
    QByteArray Before, After;
};

std::vector<TStep> &RecordSteps(TLiveDocument &D, std::vector<TStep> &ASteps)
{
    // Each step reports its text and the serialized blocks before and after; the last argument is
    // ignored.
    D.SetOnEdit([&ASteps](const QString &AText, const TChainSnapshot &ABefore,
                          const TChainSnapshot &AAfter, int) {
        ASteps.push_back({AText, ABefore.Blocks, AAfter.Blocks});
    });
    return ASteps;
}

} // namespace

TEST(ChainEditing, NewAlgorithmHasTheFourBaseBlocksInPlace)
{
    std::vector<TStep> Steps;
    TLiveDocument D;
    RecordSteps(D, Steps);
    D.AddBaseBlocks();
    ASSERT_EQ(D.Count(), 4);
    EXPECT_EQ(D.Block(0)->Text(), "begin");
    EXPECT_EQ(D.Block(1)->Text(), "end");
    EXPECT_NE(dynamic_cast<TLiveInBlock *>(D.Block(2)), nullptr);
    EXPECT_NE(dynamic_cast<TLiveInConditionBlock *>(D.Block(3)), nullptr);
    EXPECT_EQ(D.Block(0)->Next(), D.Block(2));
    EXPECT_EQ(D.Block(2)->Next(), D.Block(3));
    EXPECT_EQ(D.Block(3)->Next(), D.Block(1));
    EXPECT_EQ(D.Block(1)->Next(), nullptr);
    // The base blocks are 10 high and stand at a pitch of 15 in chain order: begin 7, input 22,
    // input conditions 37, end 52, all spanning X 95..115.
    const long double Tops[] = {7, 52, 22, 37};
    for (int I = 0; I < 4; ++I) {
        EXPECT_EQ(D.Block(I)->GetBasePoint(0), (TFloatPoint{95, Tops[I]})) << I;
        EXPECT_EQ(D.Block(I)->GetBasePoint(1), (TFloatPoint{115, Tops[I] + 10})) << I;
    }
    // No tool is armed after the base blocks are created.
    EXPECT_FALSE(D.ObjectType());
    EXPECT_TRUE(CheckChain(D.Blocks()).isEmpty());
    EXPECT_TRUE(Steps.empty()) << "the history starts here";
}

TEST(ChainEditing, InsertingInTheMiddleShiftsWhatFollowsAndDeletingShiftsItBack)
{
    TNewDoc D;
    auto *A = D.After(D.InCond());
    auto *C = D.After<TLiveConditionBlock>(A);
    Arm<TLiveActionBlock>(D);
    TLiveBlock *T = D.AddTrueBlock(C);
    Arm<TLiveTextBlock>(D);
    TLiveBlock *F = D.AddFalseBlock(C);
    TLiveLoopBlock *L = D.AddLoopBlock(C);
    Arm<TLiveActionBlock>(D);
    TLiveBlock *Body = D.AddBlockToLoop(L);
    ASSERT_TRUE(D.Problems().isEmpty()) << D.Problems().join("\n").toStdString();

    std::vector<long double> Before;
    for (const TLiveBlock *B : D.Blocks())
        Before.push_back(Top(B));
    const QByteArray Bytes = D.BlockBytes();
    // Behind lists every block drawn below A: the condition, both branch blocks, the loop, its
    // body and end, and the end block. Each must move down by 15.
    const std::vector<const TLiveBlock *> Behind = {C,      T, F, L, Body, L->GetLastFalseBlock(),
                                                    D.End()};

    TLiveBlock *X = D.After(A);
    // The new block starts 5 below A's bottom; with its height of 10 that keeps the pitch of 15.
    EXPECT_EQ(Top(X), A->GetBasePoint(1).Y + 5);
    EXPECT_EQ(A->Next(), X);
    EXPECT_EQ(X->Next(), C);
    const TBlockRefs All = D.Blocks();
    for (size_t I = 0; I < Before.size(); ++I) {
        const bool Shifted = std::find(Behind.begin(), Behind.end(), All[I]) != Behind.end();
        EXPECT_EQ(Top(All[I]), Before[I] + (Shifted ? 15 : 0)) << I;
    }

    D.DeleteBlock(X);
    EXPECT_EQ(A->Next(), C);
    // Deletion reverses the insertion byte for byte.
    EXPECT_EQ(D.BlockBytes(), Bytes) << "links and positions are back exactly";
}

TEST(ChainEditing, ABranchInsertionLeavesTheOtherBranchAndJoinsBehindTheBranch)
{
    TNewDoc D;
    auto *C = D.After<TLiveConditionBlock>(D.InCond());
    Arm<TLiveActionBlock>(D);
    TLiveBlock *F = D.AddFalseBlock(C);
    const long double FalseTop = Top(F), EndTop = Top(D.End());
    Arm<TLiveActionBlock>(D);
    TLiveBlock *T1 = D.AddTrueBlock(C);
    Arm<TLiveActionBlock>(D);
    TLiveBlock *T0 = D.AddTrueBlock(C);
    // The false branch is a separate column and stays put, while two true-branch blocks of 15 each
    // push the end block down 30.
    EXPECT_EQ(Top(F), FalseTop);
    EXPECT_EQ(Top(D.End()), EndTop + 30);
    // AddTrueBlock puts the new block first in the branch, so T0, added last, stands before T1.
    EXPECT_EQ(C->NextTrue(), T0);
    EXPECT_EQ(T0->Next(), T1);
    EXPECT_EQ(T1->Next(), D.End());
    EXPECT_EQ(C->GetLastTrueBlock(), T1);
    EXPECT_FALSE(D.ObjectType()) << "an insertion disarms the tool";

    // A block after the condition: both branches now join at it.
    TLiveBlock *N = D.After(C);
    EXPECT_EQ(C->Next(), N);
    EXPECT_EQ(T1->Next(), N);
    EXPECT_EQ(F->Next(), N);
    EXPECT_EQ(N->Next(), D.End());
    EXPECT_TRUE(D.Problems().isEmpty()) << D.Problems().join("\n").toStdString();
}

TEST(ChainEditing, LoopsStartWithTheirEndAndTakeBlocksFirstInTheirBody)
{
    TNewDoc D;
    // A new loop comes with its end-loop block as its whole body, linked back to the loop; the
    // true link stays empty.
    TLiveLoopBlock *L = D.AddLoopBlock(D.InCond());
    ASSERT_NE(L, nullptr);
    TLiveBlock *E = L->NextFalse();
    ASSERT_NE(E, nullptr);
    EXPECT_TRUE(E->IsLastLoopBlock());
    EXPECT_EQ(E->Next(), L);
    EXPECT_EQ(L->NextTrue(), nullptr);
    EXPECT_EQ(L->Next(), D.End());

    // Through the body's stub, then by pressing the end-loop block: each new
    // block goes first into the body.
    Arm<TLiveActionBlock>(D);
    // HT_FALSE on a loop is its body stub, so the new block is inserted ahead of the end-loop
    // block.
    ASSERT_TRUE(D.InsertAt(D.IndexOf(L), HT_FALSE));
    TLiveBlock *First = L->NextFalse();
    EXPECT_EQ(First->Next(), E);
    Arm<TLiveTextBlock>(D);
    // A press inside the end-loop block also inserts first in the body, ahead of First.
    ASSERT_TRUE(D.InsertAt(D.IndexOf(E), HT_IN));
    EXPECT_EQ(L->NextFalse()->GetTypeIndex(), btText);
    EXPECT_EQ(L->NextFalse()->Next(), First);

    // With the loop tool, a press on the end-loop block puts the new loop
    // after the whole loop.
    Arm<TLiveLoopBlock>(D);
    ASSERT_TRUE(D.InsertAt(D.IndexOf(E), HT_IN));
    auto *L2 = dynamic_cast<TLiveLoopBlock *>(L->Next());
    ASSERT_NE(L2, nullptr);
    EXPECT_EQ(L2->Next(), D.End());
    EXPECT_EQ(L2->NextFalse()->Next(), L2);

    // A loop put into a condition's branch gets its end-loop block too.
    auto *C = D.After<TLiveConditionBlock>(D.InCond());
    Arm<TLiveLoopBlock>(D);
    // The branch joins at C's Next, which is L, so the new loop inside the false branch links to
    // L.
    ASSERT_TRUE(D.InsertAt(D.IndexOf(C), HT_FALSE));
    auto *L3 = dynamic_cast<TLiveLoopBlock *>(C->NextFalse());
    ASSERT_NE(L3, nullptr);
    ASSERT_NE(L3->NextFalse(), nullptr);
    EXPECT_TRUE(L3->NextFalse()->IsLastLoopBlock());
    EXPECT_EQ(L3->Next(), L);
    EXPECT_TRUE(D.Problems().isEmpty()) << D.Problems().join("\n").toStdString();
}

TEST(ChainEditing, DeletingAConditionTakesEverythingNestedWithIt)
{
    TNewDoc D;
    TLiveBlock *P = D.After(D.InCond());
    auto *C = D.After<TLiveConditionBlock>(P);
    TLiveBlock *J = D.After(C);
    Arm<TLiveConditionBlock>(D);
    auto *X = dynamic_cast<TLiveConditionBlock *>(D.AddTrueBlock(C));
    Arm<TLiveActionBlock>(D);
    D.AddTrueBlock(X);
    Arm<TLiveActionBlock>(D);
    D.AddFalseBlock(X);
    Arm<TLiveLoopBlock>(D);
    D.InsertAt(D.IndexOf(C), HT_FALSE);
    auto *Y = dynamic_cast<TLiveLoopBlock *>(C->NextFalse());
    ASSERT_NE(Y, nullptr);
    Arm<TLiveActionBlock>(D);
    D.AddBlockToLoop(Y);
    ASSERT_TRUE(D.Problems().isEmpty()) << D.Problems().join("\n").toStdString();
    const long double JoinTop = Top(J);

    D.DeleteConditionBlock(C);
    // Six blocks remain: the four base blocks, P and J. C, the nested condition with its two
    // blocks and the loop with its body and end are all removed.
    EXPECT_EQ(D.Count(), 6);
    EXPECT_EQ(P->Next(), J);
    EXPECT_EQ(J->Next(), D.End());
    // J moves up into the room the condition left.
    EXPECT_LT(Top(J), JoinTop);
    EXPECT_TRUE(D.Problems().isEmpty()) << D.Problems().join("\n").toStdString();
}

TEST(ChainEditing, DeletingTheOnlyBlockOfABranchLeavesItEmpty)
{
    TNewDoc D;
    auto *C = D.After<TLiveConditionBlock>(D.InCond());
    Arm<TLiveActionBlock>(D);
    TLiveBlock *T = D.AddTrueBlock(C);
    Arm<TLiveActionBlock>(D);
    TLiveBlock *F = D.AddFalseBlock(C);
    // Deleting a branch's only block sets the branch pointer to null, not to the join.
    D.DeleteBlock(T);
    EXPECT_EQ(C->NextTrue(), nullptr);
    EXPECT_EQ(C->NextFalse(), F);
    D.DeleteBlock(F);
    EXPECT_EQ(C->NextFalse(), nullptr);
    EXPECT_EQ(C->Next(), D.End());
    EXPECT_TRUE(D.Problems().isEmpty()) << D.Problems().join("\n").toStdString();
}

TEST(ChainEditing, MaterialsFollowTheInputBlockAndTakeTheSmallestFreeIndex)
{
    TNewDoc D;
    std::vector<TLiveMaterialBlock *> M;
    for (int I = 0; I < 3; ++I)
        M.push_back(D.AddMaterialBlock(mtConcrete));
    for (int I = 0; I < 3; ++I)
        EXPECT_EQ(M[size_t(I)]->Index(), I);
    EXPECT_TRUE(M[0]->Text().startsWith("R_b, R_bt, "));
    EXPECT_TRUE(M[2]->Text().startsWith("R_b2, R_bt2, "));
    EXPECT_EQ(D.In()->Next(), M[2]) << "the newest material stands right after the input block";
    EXPECT_EQ(D.AddMaterialBlock(mtArmature)->Index(), 0) << "indexes count per kind";

    // With the middle one gone, the next concrete takes its index, not the
    // count of those left (which is still in use).
    D.DeleteBlock(M[1]);
    TLiveMaterialBlock *New = D.AddMaterialBlock(mtConcrete);
    EXPECT_EQ(New->Index(), 1);
    EXPECT_TRUE(New->Text().startsWith("R_b1, "));
    // Indexes 0, 1 and 2 are taken, so the next concrete gets 3.
    EXPECT_EQ(D.AddMaterialBlock(mtConcrete)->Index(), 3);
    EXPECT_TRUE(D.Problems().isEmpty()) << D.Problems().join("\n").toStdString();
}

TEST(ChainEditing, ChartBlocksStandOutsideTheChain)
{
    TNewDoc D;
    const QByteArray Chain = D.BlockBytes();
    TChartBlock *Ch = D.AddChartBlock();
    ASSERT_NE(Ch, nullptr);
    // A chart is placed at (-10,5)-(10,15), left of the chain, and becomes the selection at index
    // 4.
    EXPECT_EQ(Ch->GetBasePoint(0), (TFloatPoint{-10, 5}));
    EXPECT_EQ(Ch->GetBasePoint(1), (TFloatPoint{10, 15}));
    EXPECT_EQ(Ch->Next(), nullptr);
    EXPECT_EQ(D.Selected(), 4);
    EXPECT_FALSE(D.ObjectType());
    for (const TLiveBlock *B : D.Blocks())
        EXPECT_NE(B->Next(), Ch);
    EXPECT_TRUE(D.Problems().isEmpty()) << D.Problems().join("\n").toStdString();
    D.DeleteBlock(Ch);
    // Removing the chart leaves the bytes as they were before it was added.
    EXPECT_EQ(D.BlockBytes(), Chain);
}

TEST(ChainEditing, APressWithAToolInsertsByItsHitOrDisarmsTheTool)
{
    TNewDoc D;
    // Empty canvas: nothing selected, the tool stays.
    D.SetSelected(1);
    Arm<TLiveActionBlock>(D);
    // A press on empty canvas clears the selection to -1 but keeps the tool armed, and inserts
    // nothing.
    PressAt(D, TFloatPoint{250, 250});
    EXPECT_EQ(D.Selected(), -1);
    EXPECT_TRUE(D.ObjectType());
    EXPECT_EQ(D.Count(), 4);

    // Blocks nothing may follow: the tool is dropped, nothing is inserted.
    TLiveBlock *Mat = D.AddMaterialBlock(mtConcrete);
    TLiveBlock *Chart = D.AddChartBlock();
    for (TLiveBlock *B : {D.Begin(), D.End(), D.In(), Mat, Chart}) {
        Arm<TLiveActionBlock>(D);
        PressAt(D, Centre(B));
        EXPECT_EQ(D.Selected(), D.IndexOf(B));
        EXPECT_FALSE(D.ObjectType()) << D.IndexOf(B);
        // Six blocks throughout: the four base blocks, the material and the chart.
        EXPECT_EQ(D.Count(), 6);
    }

    // The input-condition block takes a block after it.
    Arm<TLiveConditionBlock>(D);
    PressAt(D, Centre(D.InCond()));
    ASSERT_EQ(D.Count(), 7);
    auto *C = dynamic_cast<TLiveConditionBlock *>(D.InCond()->Next());
    ASSERT_NE(C, nullptr);
    // The new condition is the newest block, at index 6.
    EXPECT_EQ(D.Selected(), 6);
    EXPECT_FALSE(D.ObjectType());

    // The true stub of the condition: first in the true branch.
    Arm<TLiveTextBlock>(D);
    PressAt(D, OnTrueStub(C));
    ASSERT_NE(C->NextTrue(), nullptr);
    EXPECT_EQ(C->NextTrue()->GetTypeIndex(), btText);
    EXPECT_TRUE(D.Problems().isEmpty()) << D.Problems().join("\n").toStdString();
}

TEST(ChainEditing, CtrlPressesToggleTheMultiSelection)
{
    TNewDoc D;
    TLiveBlock *A = D.After(D.InCond());
    TLiveBlock *B = D.After(A);
    D.SetSelected(-1);
    PressAt(D, Centre(A));
    D.MouseUp();
    EXPECT_EQ(D.Selected(), 4);
    PressAt(D, Centre(B), true);
    EXPECT_EQ(D.SelectedList(), (std::vector<int>{4, 5}));
    // A Ctrl press adds to SelectedList without changing Selected or starting a drag; a second one
    // on the same block removes it.
    EXPECT_EQ(D.Selected(), 4) << "a Ctrl press leaves the selection";
    EXPECT_FALSE(D.Dragging());
    PressAt(D, Centre(B), true);
    EXPECT_EQ(D.SelectedList(), (std::vector<int>{4}));
    // B goes back into the list, so the plain press below has a multi-selection to empty.
    PressAt(D, Centre(B), true);
    // A plain press on a block outside the multi-selection empties it.
    PressAt(D, Centre(D.InCond()));
    D.MouseUp();
    EXPECT_TRUE(D.SelectedList().empty());
    EXPECT_EQ(D.Selected(), 3);
}

TEST(ChainEditing, DraggingMovesOneBlockOrTheWholeMultiSelectionAsOneStep)
{
    TNewDoc D;
    TLiveBlock *A = D.After(D.InCond());
    TLiveBlock *B = D.After(A);
    std::vector<TStep> Steps;
    RecordSteps(D, Steps);
    // The blocks move by whole millimetres: the pointer's logical positions.
    const TFloatPoint A0 = A->GetBasePoint(0), B0 = B->GetBasePoint(0);
    const TPixelPoint S = View().LogToScreen(Centre(A).X, Centre(A).Y);
    // The expected shift is the difference of the logical positions of the start and end pixels,
    // so it follows whatever rounding the converter applies.
    const TFloatPoint From = View().ScreenToLog(S.X, S.Y),
                      To = View().ScreenToLog(S.X + 76, S.Y + 38);
    D.MouseDown(View(), S.X, S.Y, false);
    // The drag passes an intermediate point, yet it still records only one step when released.
    D.MouseMove(View(), S.X + 40, S.Y + 10);
    D.MouseMove(View(), S.X + 76, S.Y + 38);
    D.MouseUp();
    EXPECT_EQ(A->GetBasePoint(0), (TFloatPoint{A0.X + To.X - From.X, A0.Y + To.Y - From.Y}));
    EXPECT_EQ(B->GetBasePoint(0), B0);
    ASSERT_EQ(Steps.size(), 1u);
    EXPECT_EQ(Steps[0].Text, "Перемістити блок");

    // Both blocks of a multi-selection follow a drag of one of them.
    const TFloatPoint A1 = A->GetBasePoint(0);
    // A is still the selection, so this Ctrl press makes the multi-selection A and B.
    PressAt(D, Centre(B), true);
    const TPixelPoint T = View().LogToScreen(Centre(B).X, Centre(B).Y);
    D.MouseDown(View(), T.X, T.Y, false);
    D.MouseMove(View(), T.X - 76, T.Y);
    D.MouseUp();
    // The logical width of a 76-pixel move to the left.
    const long double DX = View().ScreenToLog(T.X - 76, T.Y).X - View().ScreenToLog(T.X, T.Y).X;
    EXPECT_EQ(A->GetBasePoint(0), (TFloatPoint{A1.X + DX, A1.Y}));
    EXPECT_EQ(B->GetBasePoint(0), (TFloatPoint{B0.X + DX, B0.Y}));
    ASSERT_EQ(Steps.size(), 2u);
    // With several blocks moved, the step text is plural.
    EXPECT_EQ(Steps[1].Text, "Перемістити блоки");

    // A press without a move changes nothing and is no step.
    D.MouseDown(View(), T.X, T.Y, false);
    D.MouseUp();
    EXPECT_EQ(Steps.size(), 2u);
}

TEST(ChainEditing, TheReadOnlyViewIgnoresThePointer)
{
    TNewDoc D;
    // With selection off, presses, Ctrl presses and moves do nothing, and MouseMove returns the
    // default cursor.
    D.SetCanSelect(false);
    D.SetSelected(-1);
    const TFloatPoint Before = D.InCond()->GetBasePoint(0);
    const TPixelPoint S = View().LogToScreen(Centre(D.InCond()).X, Centre(D.InCond()).Y);
    D.MouseDown(View(), S.X, S.Y, false);
    EXPECT_EQ(D.MouseMove(View(), S.X + 40, S.Y), CR_DEFAULT);
    D.MouseUp();
    D.MouseDown(View(), S.X, S.Y, true);
    EXPECT_EQ(D.Selected(), -1);
    EXPECT_TRUE(D.SelectedList().empty());
    EXPECT_FALSE(D.Dragging());
    EXPECT_EQ(D.InCond()->GetBasePoint(0), Before);
    D.SetCanSelect(true);
    // Once selection is on again, the pointer over the block gives the move cursor.
    EXPECT_EQ(D.MouseMove(View(), S.X, S.Y), CR_SIZEALL);
}

TEST(ChainEditing, TheDeleteKeySparesTheBaseAndEndLoopBlocks)
{
    TNewDoc D;
    TLiveLoopBlock *L = D.AddLoopBlock(D.InCond());
    TLiveBlock *E = L->NextFalse();
    TLiveBlock *A = D.After(L);
    auto *C = D.After<TLiveConditionBlock>(A);
    Arm<TLiveActionBlock>(D);
    D.AddTrueBlock(C);
    TLiveBlock *M = D.AddMaterialBlock(mtArmature);
    // No selection (-1), the four base blocks and the end-loop block are all left alone by
    // DeleteKey. The count of 10 is the four base blocks, the loop and its end, A, C, C's true
    // block and the material.
    for (int I : {-1, 0, 1, 2, 3, D.IndexOf(E)}) {
        D.SetSelected(I);
        D.DeleteKey();
        EXPECT_EQ(D.Count(), 10) << I;
    }
    const struct {
        TLiveBlock *Block;
        int CountAfter;
    } Cases[] = {{M, 9}, {C, 7}, {A, 6}, {L, 4}};
    for (const auto &Case : Cases) {
        D.SetSelected(D.IndexOf(Case.Block));
        D.DeleteKey();
        EXPECT_EQ(D.Count(), Case.CountAfter);
        EXPECT_EQ(D.Selected(), -1);
        EXPECT_TRUE(D.Problems().isEmpty()) << D.Problems().join("\n").toStdString();
    }
}

TEST(ChainEditing, DeletionKeepsTheMultiSelectionOnTheRightBlocks)
{
    TNewDoc D;
    TLiveBlock *A = D.After(D.InCond());
    TLiveBlock *B = D.After(A);
    TLiveBlock *C = D.After(B);
    // SelectedList is assigned through the reference it returns.
    D.SelectedList() = {4, 5, 6};
    D.DeleteBlock(A);
    // A at index 4 drops out of the list and the later indexes move down by one, so {5,6} become
    // {4,5} and still name B and C.
    EXPECT_EQ(D.SelectedList(), (std::vector<int>{4, 5}));
    EXPECT_EQ(D.Get(4), B);
    EXPECT_EQ(D.Get(5), C);
    // A drag of the multi-selection after the deletion reaches only blocks
    // that exist.
    const TPixelPoint S = View().LogToScreen(Centre(B).X, Centre(B).Y);
    D.MouseDown(View(), S.X, S.Y, false);
    D.MouseMove(View(), S.X + 38, S.Y);
    D.MouseUp();
    // The drag neither adds nor loses blocks: four base blocks plus B and C.
    EXPECT_EQ(D.Count(), 6);
}

TEST(ChainEditing, EveryUserActionIsOneStepWithItsText)
{
    TNewDoc D;
    std::vector<TStep> Steps;
    RecordSteps(D, Steps);
    D.AddLoopBlock(D.InCond());
    Arm<TLiveConditionBlock>(D);
    D.InsertAt(3, HT_IN);
    Arm<TLiveLoopBlock>(D);
    D.InsertAt(D.IndexOf(D.InCond()->Next()), HT_TRUE);
    D.AddMaterialBlock(mtArmature);
    D.AddChartBlock();
    D.SetSelected(D.IndexOf(D.InCond()->Next()));
    // Deletes the condition inserted at index 3's output, together with the loop in its true
    // branch.
    D.DeleteKey();
    // A press on the input block without a move records no step.
    PressAt(D, Centre(D.In()));
    D.MouseUp();
    const QStringList Texts = [&] {
        QStringList L;
        for (const TStep &S : Steps)
            L << S.Text;
        return L;
    }();
    EXPECT_EQ(Texts,
              (QStringList{"Вставити блок циклу", "Вставити блок умови", "Вставити блок циклу",
                           "Додати арматуру", "Додати блок графіку", "Видалити блок умови"}));
    // The steps follow one another, and going back restores the bytes.
    for (size_t I = 1; I < Steps.size(); ++I)
        EXPECT_EQ(Steps[I].Before, Steps[I - 1].After) << I;
    EXPECT_EQ(Steps.back().After, D.BlockBytes());
    // The current state, kept so it can be returned to after the check.
    const TChainSnapshot Now = D.TakeSnapshot();
    TChainSnapshot First;
    First.Blocks = Steps[0].Before;
    // The restored selection comes from the snapshot, not from the bytes.
    First.Selected = 2;
    D.RestoreSnapshot(First);
    EXPECT_EQ(D.BlockBytes(), Steps[0].Before);
    EXPECT_EQ(D.Count(), 4);
    EXPECT_EQ(D.Selected(), 2);
    D.RestoreSnapshot(Now);
    EXPECT_EQ(D.BlockBytes(), Now.Blocks);
    EXPECT_TRUE(D.Problems().isEmpty()) << D.Problems().join("\n").toStdString();
}

TEST(ChainEditing, PasteGoesAfterTheSelectionOrAfterTheInputConditions)
{
    TNewDoc D;
    TLiveBlock *A = D.After(D.InCond());
    A->SetText("x=1");
    TLiveLoopBlock *L = D.AddLoopBlock(A);
    // BlockToBytes serializes one block into the record that PasteBlock reads.
    const QByteArray Record = BlockToBytes(*A);

    // Selected begin block: after the input conditions.
    D.SetSelected(0);
    ASSERT_TRUE(D.PasteBlock(Record));
    TLiveBlock *P1 = D.InCond()->Next();
    EXPECT_EQ(P1->Text(), "x=1");
    EXPECT_EQ(P1->Next(), A);
    // Selected action block: right after it.
    D.SetSelected(D.IndexOf(A));
    ASSERT_TRUE(D.PasteBlock(Record));
    EXPECT_EQ(A->Next()->Text(), "x=1");
    EXPECT_EQ(A->Next()->Next(), L);
    // Selected end-loop block: first in that loop's body, never behind it.
    TLiveBlock *E = L->NextFalse();
    D.SetSelected(D.IndexOf(E));
    ASSERT_TRUE(D.PasteBlock(Record));
    EXPECT_EQ(L->NextFalse()->Text(), "x=1");
    EXPECT_EQ(L->NextFalse()->Next(), E);
    EXPECT_EQ(E->Next(), L);

    // An input-block record replaces the variables and leaves the block where it is.
    TLiveInBlock Source;
    Source.AddVar("b", "2", "м", "Довжина", "ширина", "", 0);
    Source.SetBasePoint(1, {300, 300});
    auto *In = static_cast<TLiveInBlock *>(D.In());
    In->AddVar("a", "1", "", "Коефіцієнт", "", "", 0);
    const TFloatPoint InPlace = In->GetBasePoint(1);
    // An input-block record replaces the document's variables instead of adding a block; the block
    // keeps its own geometry.
    ASSERT_TRUE(D.PasteBlock(BlockToBytes(Source)));
    EXPECT_EQ(In->Text(), "b;");
    EXPECT_EQ(In->GetBasePoint(1), InPlace);

    // Loops cannot be pasted; begin/end and material records are ignored.
    const int Count = D.Count();
    TMessageRecorder Rec;
    EXPECT_FALSE(D.PasteBlock(BlockToBytes(*L)));
    // A loop record is refused with this exact soft error.
    EXPECT_EQ(Rec.SoftErrors, QStringList{"Копіювання вказаного блоку в розробці."});
    EXPECT_FALSE(D.PasteBlock(BlockToBytes(*D.Begin())));
    EXPECT_EQ(D.Count(), Count);
    EXPECT_TRUE(D.Problems().isEmpty()) << D.Problems().join("\n").toStdString();
}

TEST(ChainCheck, AcceptsWhatTheEditorBuildsAndNamesWhatIsBroken)
{
    EXPECT_TRUE(CheckChain(MakeStandardStart()).isEmpty());
    EXPECT_TRUE(CheckChain(MakeEveryBlockAlgorithm()).isEmpty())
        << CheckChain(MakeEveryBlockAlgorithm()).join("\n").toStdString();
    // 0 begin, 1 end, 2 input, 3 input conditions, 4 material, 5 action,
    // 6 condition (true: 7 comment, false: 8 sub-algorithm), 9 loop (body:
    // 10 action, 11 end loop), 12 chart.
    const struct {
        const char *What;
        std::function<void(TBlockList &)> Break;
        const char *Expected;
    } Cases[] = {
        {"a broken link", [](TBlockList &L) { L[5]->SetNext(nullptr); }, "обривається"},
        {"a block reached twice", [](TBlockList &L) { L[10]->SetNext(L[5].get()); }, "двічі"},
        {"a branch that does not join", [](TBlockList &L) { L[7]->SetNext(L[1].get()); },
         "не сходиться"},
        {"a body that ends in another loop's end",
         [](TBlockList &L) { L[11]->SetNext(L[6].get()); }, "не в кінці тіла"},
        {"a loop without a body",
         [](TBlockList &L) { static_cast<TLiveLoopBlock *>(L[9].get())->SetNextFalse(nullptr); },
         "не має тіла"},
        {"a chart in the chain", [](TBlockList &L) { L[12]->SetNext(L[1].get()); }, "пов'язаний"},
        {"a material in the middle",
         [](TBlockList &L) {
             // The chain runs 3, 5, 4, 6, leaving the material between two action-chain blocks.
             L[3]->SetNext(L[5].get());
             L[5]->SetNext(L[4].get());
             L[4]->SetNext(L[6].get());
         },
         "посеред"},
        {"two materials with one index",
         [](TBlockList &L) {
             // A second material, appended to the list and linked right after block 4.
             L.push_back(CreateBlockByIndex(btMaterial));
             auto *M = static_cast<TLiveMaterialBlock *>(L.back().get());
             M->SetIndex(1);
             M->SetMaterial(mtConcrete);
             M->SetNext(L[5].get());
             L[4]->SetNext(M);
         },
         "однаковий номер"},
        {"a branch block listed before its condition", [](TBlockList &L) { std::swap(L[6], L[7]); },
         "раніше за свою умову"},
        {"no end block at position 1", [](TBlockList &L) { std::swap(L[1], L[5]); },
         "перші чотири"},
    };
    for (const auto &Case : Cases) {
        // Each case breaks a fresh copy, so no case sees another's damage.
        TBlockList L = MakeEveryBlockAlgorithm();
        Case.Break(L);
        const QString Found = CheckChain(L).join("\n");
        EXPECT_TRUE(Found.contains(QString::fromUtf8(Case.Expected)))
            << Case.What << ": " << Found.toStdString();
    }
}

namespace {

// Letters a millimetre wide whatever their height, lines 5 high, broken
// anywhere: sizes a test can work out by hand.
long double MillimetreLetters(const QString &AText, long double, long double AWidth)
{
    // Lines are 5 high and letters 1 wide, so 150 letters in a width of 60 take ceil(2.5) = 3
    // lines, 15 high.
    return 5 * std::ceil(double(AText.size() / AWidth));
}

struct TCommentDoc : TNewDoc {
    TLiveTextBlock *Comment;
    TLiveBlock *Below;
    // The before and after snapshots of each step reported through OnEdit.
    std::vector<std::pair<TChainSnapshot, TChainSnapshot>> Steps;

    TCommentDoc()
    {
        // Installs the fixed measure, so the expected sizes follow from MillimetreLetters alone.
        SetTextMeasure(MillimetreLetters);
        Comment = After<TLiveTextBlock>(InCond());
        Below = After(Comment);
        SetOnEdit([this](const QString &, const TChainSnapshot &ABefore,
                         const TChainSnapshot &AAfter,
                         int) { Steps.emplace_back(ABefore, AAfter); });
    }
    // Undo and redo build the blocks anew.
    void Restore(const TChainSnapshot &ASnapshot)
    {
        RestoreSnapshot(ASnapshot);
        // Restoring builds new blocks, so the pointers are found again through the chain; the
        // comment stands right after the input conditions.
        Comment = dynamic_cast<TLiveTextBlock *>(InCond()->Next());
        Below = Comment ? Comment->Next() : nullptr;
        ASSERT_NE(Comment, nullptr);
    }
    void Type(const QString &AText)
    {
        // The text change and the growth it causes are recorded as one step under this text.
        TEditScope Scope(*this, "Змінити Text");
        Comment->SetText(AText);
    }
};

TEST(ChainEditing, AnEditedCommentGrowsToItsTextWiderFirstThenTaller)
{
    // The box starts 20 x 10 and keeps a millimetre above and below the text.
    const struct {
        int Letters;
        long double Width, Height;
    } Cases[] = {
        {16, 20, 10},  // one line fits as it is
        {30, 30, 10},  // one line once the box is 30 wide
        {110, 60, 12}, // two lines at the widest: taller
        {150, 60, 17}, // three lines
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Letters);
        TCommentDoc D;
        // The centre X and the top are expected to stay, so the box widens evenly to both sides
        // and grows only downwards.
        const long double Mid = Centre(D.Comment).X, Top0 = Top(D.Comment);
        const long double BelowTop = Top(D.Below), EndTop = Top(D.End());
        D.Type(QString(C.Letters, QLatin1Char('x')));
        EXPECT_EQ(D.Comment->GetWidth(), C.Width);
        EXPECT_EQ(D.Comment->GetHeight(), C.Height);
        EXPECT_EQ(Centre(D.Comment).X, Mid) << "the link stays straight";
        EXPECT_EQ(Top(D.Comment), Top0);
        // What follows moves down by the growth: the gap to the next block stays.
        EXPECT_EQ(Top(D.Below), BelowTop + C.Height - 10);
        EXPECT_EQ(Top(D.End()), EndTop + C.Height - 10);
        EXPECT_TRUE(D.Problems().isEmpty()) << D.Problems().join("\n").toStdString();
    }
}

TEST(ChainEditing, ACommentsGrowthIsPartOfTheStepThatChangedItsText)
{
    TCommentDoc D;
    const QByteArray Start = D.BlockBytes();
    D.Type(QString(150, QLatin1Char('x')));
    ASSERT_EQ(D.Steps.size(), 1u);
    EXPECT_EQ(D.Steps[0].first.Blocks, Start);
    EXPECT_EQ(D.Steps[0].second.Blocks, D.BlockBytes());
    // Undone, the text, the box and the blocks below are as they were.
    D.Restore(D.Steps[0].first);
    EXPECT_EQ(D.BlockBytes(), Start);
    // Grown, it does not shrink for a shorter text.
    D.Restore(D.Steps[0].second);
    D.Type("x");
    // Once grown, the box keeps 60 x 17 for the one-letter text.
    EXPECT_EQ(D.Comment->GetHeight(), 17);
    EXPECT_EQ(D.Comment->GetWidth(), 60);
    // A text that came with the file stays as it is drawn until it is edited:
    // a step on another block leaves the comment alone.
    D.Restore(TChainSnapshot{Start});
    // Set outside any TEditScope, so no step runs and nothing is resized.
    D.Comment->SetText(QString(150, QLatin1Char('x')));
    {
        TEditScope Scope(D, "Змінити Formula");
        D.Below->SetText("y=2");
    }
    // The comment keeps its starting size of 20 x 10.
    EXPECT_EQ(D.Comment->GetHeight(), 10);
    EXPECT_EQ(D.Comment->GetWidth(), 20);
}

TEST(ChainEditing, ACommentSizedByHandKeepsItsSizeThroughEditsAndUndo)
{
    TCommentDoc D;
    EXPECT_FALSE(D.Comment->SizedByHand());
    // The right side dragged 10 mm further out with the pointer.
    const TFloatPoint Side{D.Comment->GetBasePoint(1).X, Centre(D.Comment).Y};
    const TPixelPoint From = View().LogToScreen(Side.X, Side.Y);
    const TPixelPoint To = View().LogToScreen(Side.X + 10, Side.Y);
    D.MouseDown(View(), From.X, From.Y, false);
    D.MouseMove(View(), To.X, To.Y);
    D.MouseUp();
    // Pixel rounding can make the drag slightly off 10, so only a width above 25 is required.
    ASSERT_GT(D.Comment->GetWidth(), 25);
    EXPECT_TRUE(D.Comment->SizedByHand());
    ASSERT_EQ(D.Steps.size(), 1u);
    const long double W = D.Comment->GetWidth(), H = D.Comment->GetHeight();
    D.Type(QString(150, QLatin1Char('x')));
    // A longer text typed after a hand resize leaves the size unchanged.
    EXPECT_EQ(D.Comment->GetWidth(), W);
    EXPECT_EQ(D.Comment->GetHeight(), H);

    // Undoing the resize gives the box back to its text; redoing it, to the user.
    D.Restore(D.Steps[0].first);
    EXPECT_FALSE(D.Comment->SizedByHand());
    D.Restore(D.Steps[0].second);
    EXPECT_TRUE(D.Comment->SizedByHand());
    // Moving the box is no sizing.
    TCommentDoc E;
    // Move shifts the block by 3 and 4 without resizing it, so the flag stays off.
    E.Move(E.Comment, 3, 4);
    EXPECT_FALSE(E.Comment->SizedByHand());
}

TEST(ChainEditing, APastedBlockPushesWhatFollowsByItsHeightAndTheGap)
{
    // The usual height keeps the pitch of 15 that existing files were drawn with.
    const struct {
        long double Height;
        long double Shift;
    } Cases[] = {{10, 15}, {6, 15}, {25, 30}, {12.5L, 18}};
    for (const auto &C : Cases) {
        SCOPED_TRACE(double(C.Height));
        TNewDoc D;
        TLiveBlock *A = D.After(D.InCond());
        TLiveBlock *B = D.After(A);
        TLiveActionBlock Tall;
        Tall.SetText("z=1");
        // Base point 0 stays at the origin, so the height equals C.Height.
        Tall.SetBasePoint(1, TFloatPoint{20, C.Height});
        const QByteArray Before = D.BlockBytes();
        const long double BTop = Top(B);
        D.SetSelected(D.IndexOf(A));
        ASSERT_TRUE(D.PasteBlock(BlockToBytes(Tall)));
        TLiveBlock *P = A->Next();
        ASSERT_EQ(P->Next(), B);
        EXPECT_EQ(Top(B), BTop + C.Shift);
        EXPECT_GE(Top(B) - P->GetBasePoint(1).Y, 5) << "the link between them shows";
        D.DeleteBlock(P);
        // Deleting the pasted block restores the bytes, the shift included.
        EXPECT_EQ(D.BlockBytes(), Before) << "deleting it takes the room back";
    }
}

} // namespace
