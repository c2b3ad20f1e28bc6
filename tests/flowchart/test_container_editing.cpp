// The flowchart window as an editor: mouse and keys reach the chain
// operations, every edit is one command of the window's undo stack, and the
// wheel and the read-only view behave as the workbench and the editor need.

#include "flowchart/VisualContainer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUndoStack>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<TLiveVisualContainer> Editor()
{
    auto W = std::make_unique<TLiveVisualContainer>();
    W->SetDpi(96);
    W->SetBorderStyle(TVisualContainer::bsNone);
    W->SetLogicalWidth(150);
    W->SetLogicalHeight(1000);
    W->resize(600, 600);
    W->show();
    QApplication::processEvents();
    W->AddBaseBlocks();
    return W;
}

QPoint PixelOf(const TLiveVisualContainer &W, const TLiveBlock *B)
{
    const TPixelPoint P = W.LogToScreen((B->GetBasePoint(0).X + B->GetBasePoint(1).X) / 2,
                                        (B->GetBasePoint(0).Y + B->GetBasePoint(1).Y) / 2);
    return QPoint(P.X, P.Y);
}

void Mouse(TLiveVisualContainer &W, QEvent::Type AType, QPoint APos,
           Qt::MouseButton AButton = Qt::LeftButton, Qt::KeyboardModifiers AMods = Qt::NoModifier)
{
    const Qt::MouseButtons Held =
        AType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(AButton);
    QMouseEvent E(AType, APos, W.viewport()->mapToGlobal(APos),
                  AType == QEvent::MouseMove ? Qt::NoButton : AButton, Held, AMods);
    QApplication::sendEvent(W.viewport(), &E);
}

void Click(TLiveVisualContainer &W, QPoint APos, Qt::KeyboardModifiers AMods = Qt::NoModifier)
{
    Mouse(W, QEvent::MouseButtonPress, APos, Qt::LeftButton, AMods);
    Mouse(W, QEvent::MouseButtonRelease, APos, Qt::LeftButton, AMods);
}

void Key(TLiveVisualContainer &W, int AKey)
{
    QKeyEvent E(QEvent::KeyPress, AKey, Qt::NoModifier);
    QApplication::sendEvent(&W, &E);
}

void Wheel(TLiveVisualContainer &W, int ADelta)
{
    const QPointF At(100, 100);
    QWheelEvent E(At, W.viewport()->mapToGlobal(At), QPoint(), QPoint(0, ADelta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W.viewport(), &E);
}

} // namespace

TEST(FlowchartEditing, APressWithAToolIsOneUndoableCommand)
{
    auto W = Editor();
    QUndoStack &Stack = *W->UndoStack();
    EXPECT_EQ(Stack.count(), 0) << "the base blocks are where the history starts";
    const QByteArray Start = W->BlockBytes();

    W->SetObjectType(VisualObjectClassOf<TLiveLoopBlock>());
    int Ended = -1;
    W->SetOnEndConstruct([&](TVisualDocument *, int I) { Ended = I; });
    Click(*W, PixelOf(*W, W->Block(3)));
    ASSERT_EQ(W->Count(), 6) << "a loop with its end-loop block";
    EXPECT_EQ(Ended, 5);
    EXPECT_FALSE(W->ObjectType());
    ASSERT_EQ(Stack.count(), 1);
    EXPECT_EQ(Stack.undoText(), "Вставити блок циклу");
    const QByteArray WithLoop = W->BlockBytes();

    Stack.undo();
    EXPECT_EQ(W->BlockBytes(), Start);
    EXPECT_EQ(W->Count(), 4);
    EXPECT_EQ(W->Selected(), 3) << "the selection before the press";
    Stack.redo();
    EXPECT_EQ(W->BlockBytes(), WithLoop);
    EXPECT_EQ(W->Selected(), 5);

    // The Delete key on the loop: one command, undone to the same bytes.
    W->SetSelected(4);
    Key(*W, Qt::Key_Delete);
    EXPECT_EQ(W->Count(), 4);
    EXPECT_EQ(Stack.undoText(), "Видалити блок циклу");
    Stack.undo();
    EXPECT_EQ(W->BlockBytes(), WithLoop);
    EXPECT_EQ(W->Selected(), 4);

    // Another algorithm: the old commands would refer to blocks it lacks.
    W->Clear();
    EXPECT_EQ(Stack.count(), 0);
}

TEST(FlowchartEditing, DraggingWithTheMouseIsOneCommandAndThePointerFollowsTheBlock)
{
    auto W = Editor();
    TLiveBlock *IC = W->Block(3);
    const QPoint P = PixelOf(*W, IC);
    Mouse(*W, QEvent::MouseMove, P, Qt::NoButton);
    EXPECT_EQ(W->viewport()->cursor().shape(), Qt::SizeAllCursor);
    Mouse(*W, QEvent::MouseMove, QPoint(5, 590), Qt::NoButton);
    EXPECT_EQ(W->viewport()->cursor().shape(), Qt::ArrowCursor);

    const TFloatPoint Before = IC->GetBasePoint(0);
    Mouse(*W, QEvent::MouseButtonPress, P);
    EXPECT_TRUE(W->Dragging());
    Mouse(*W, QEvent::MouseMove, P + QPoint(19, 0), Qt::LeftButton);
    Mouse(*W, QEvent::MouseMove, P + QPoint(38, 0), Qt::LeftButton);
    Mouse(*W, QEvent::MouseButtonRelease, P + QPoint(38, 0));
    EXPECT_FALSE(W->Dragging());
    const long double DX = W->ScreenToLog(P.x() + 38, P.y()).X - W->ScreenToLog(P.x(), P.y()).X;
    EXPECT_GE(DX, 9);
    EXPECT_EQ(IC->GetBasePoint(0), (TFloatPoint{Before.X + DX, Before.Y}));
    ASSERT_EQ(W->UndoStack()->count(), 1);
    EXPECT_EQ(W->UndoStack()->undoText(), "Перемістити блок");
    W->UndoStack()->undo();
    EXPECT_EQ(W->Block(3)->GetBasePoint(0), Before);
}

TEST(FlowchartEditing, TheWheelScrollsAlsoInTheReadOnlyView)
{
    auto W = Editor();
    W->SetCanSelect(false);
    Wheel(*W, -120);
    EXPECT_EQ(W->TopRow(), 32);
    Wheel(*W, 240);
    EXPECT_EQ(W->TopRow(), 0);
    W->SetTopRow(0);
    W->SetSelected(-1);
    Click(*W, PixelOf(*W, W->Block(3)));
    EXPECT_EQ(W->Selected(), -1);
    EXPECT_FALSE(W->Dragging());
}
