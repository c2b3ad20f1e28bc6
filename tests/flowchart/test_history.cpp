// The editing history's bound: a document's steps on its undo stack are kept
// by the memory their states take, the oldest dropped beyond the budget.

#include "flowchart/FlowchartUndo.h"

#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

// A new algorithm with one action block whose formula each step rewrites.
struct HistoryTest : ::testing::Test {
    TLiveDocument Doc;
    QUndoStack Stack;
    TLiveBlock *Action = nullptr;

    void Connect(qint64 ABudget)
    {
        Doc.AddBaseBlocks();
        ConnectUndoStack(Doc, Stack, ABudget);
        Doc.SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
        Action = Doc.AddBlock(Doc.Block(3));
        ASSERT_EQ(Stack.count(), 1);
    }
    void Write(int AStep, int AMergeKey = -1)
    {
        // Undo and redo bring the blocks back as new objects: the action is
        // looked up, never kept.
        TLiveBlock *A = Doc.Block(4);
        ASSERT_NE(A, nullptr);
        TEditScope Scope(Doc, QStringLiteral("Змінити Formula"), AMergeKey);
        A->SetText(QStringLiteral("x=%1").arg(AStep));
        A->Change();
    }
    QString Formula() const { return Doc.Block(4) ? Doc.Block(4)->Text() : QString(); }
};

// An algorithm authored in hundreds of steps can be undone to its start.
TEST_F(HistoryTest, HundredsOfStepsAreKept)
{
    Connect(DefaultHistoryBytes);
    for (int I = 1; I <= 500; ++I)
        Write(I);
    EXPECT_EQ(Stack.count(), 501);
    while (Stack.canUndo())
        Stack.undo();
    EXPECT_EQ(Doc.Count(), 4);
}

TEST_F(HistoryTest, BeyondTheBudgetTheOldestStepsGo)
{
    Doc.AddBaseBlocks();
    const qint64 Step = Doc.BlockBytes().size() + 300;
    Doc.Clear();
    Connect(40 * Step);
    for (int I = 1; I <= 200; ++I) {
        Write(I);
        if (I == 190)
            Stack.setClean();
        ASSERT_LE(HistoryBytes(Stack), 40 * Step) << I;
    }
    // The trim left the document alone: the block is the one edited.
    EXPECT_EQ(Doc.Block(4), Action);
    EXPECT_EQ(Formula(), "x=200");
    const int Kept = Stack.count();
    EXPECT_GT(Kept, 20);
    EXPECT_LT(Kept, 60);
    EXPECT_FALSE(Stack.isClean());

    // The steps kept undo in order, the saved one is still known, and the
    // oldest kept one leaves the formula of the step before it.
    for (int I = 200; I > 200 - Kept; --I) {
        EXPECT_EQ(Formula(), QStringLiteral("x=%1").arg(I));
        EXPECT_EQ(Stack.isClean(), I == 190) << I;
        Stack.undo();
    }
    EXPECT_FALSE(Stack.canUndo());
    EXPECT_EQ(Formula(), QStringLiteral("x=%1").arg(200 - Kept));
    while (Stack.canRedo())
        Stack.redo();
    EXPECT_EQ(Formula(), "x=200");

    // Steps under one merge key still become one after a trim.
    for (int I = 201; I <= 260; ++I)
        Write(I, 7);
    EXPECT_LE(Stack.count(), Kept + 1);
    Stack.undo();
    EXPECT_EQ(Formula(), "x=200");
}

// A saved state among the dropped steps is gone: no state is clean.
TEST_F(HistoryTest, ASavedStateDroppedIsNoLongerClean)
{
    Doc.AddBaseBlocks();
    const qint64 Step = Doc.BlockBytes().size() + 300;
    Doc.Clear();
    Connect(20 * Step);
    Write(1);
    Stack.setClean();
    for (int I = 2; I <= 100; ++I)
        Write(I);
    EXPECT_EQ(Stack.cleanIndex(), -1);
    while (Stack.canUndo()) {
        EXPECT_FALSE(Stack.isClean());
        Stack.undo();
    }
    EXPECT_FALSE(Stack.isClean());
}

} // namespace
