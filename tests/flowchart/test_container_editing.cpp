// The flowchart window as an editor: mouse and keys reach the chain
// operations, every edit is one command of the window's undo stack, the
// wheel and the read-only view behave as the workbench and the editor need,
// and views of one document show its edits alike.

#include "flowchart/FlowchartUndo.h"
#include "flowchart/VisualContainer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUndoStack>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <utility>

namespace {

// A view of ADoc, or of a document of its own with the base blocks.
std::unique_ptr<TLiveVisualContainer> Editor(TLiveDocument *ADoc = nullptr)
{
    auto W = ADoc ? std::make_unique<TLiveVisualContainer>(*ADoc)
                  : std::make_unique<TLiveVisualContainer>();
    W->SetDpi(96);
    W->SetBorderStyle(TVisualContainer::bsNone);
    W->SetLogicalWidth(150);
    W->SetLogicalHeight(1000);
    W->resize(600, 600);
    W->show();
    QApplication::processEvents();
    if (!ADoc)
        W->AddBaseBlocks();
    return W;
}

QImage Shot(TLiveVisualContainer &W)
{
    // The first paint fits blocks to their formulas and asks for another.
    W.viewport()->grab();
    return W.viewport()->grab().toImage();
}

// Counts the paints a widget gets.
class TPaintCounter : public QObject {
public:
    explicit TPaintCounter(QWidget *AWidget) { AWidget->installEventFilter(this); }
    // The paints since the last call, once the pending events are handled.
    int Take()
    {
        QApplication::processEvents();
        return std::exchange(FCount, 0);
    }

protected:
    bool eventFilter(QObject *AObject, QEvent *AEvent) override
    {
        if (AEvent->type() == QEvent::Paint)
            ++FCount;
        return QObject::eventFilter(AObject, AEvent);
    }

private:
    int FCount = 0;
};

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

TEST(FlowchartEditing, TwoViewsOfOneDocumentShowTheSameEdits)
{
    TLiveDocument Doc;
    QUndoStack Stack;
    ConnectUndoStack(Doc, Stack);
    Doc.AddBaseBlocks();
    auto A = Editor(&Doc);
    auto B = Editor(&Doc);
    EXPECT_EQ(A->UndoStack(), nullptr) << "the document's owner keeps its history";
    const QImage Start = Shot(*B);
    TPaintCounter PaintsOfA(A->viewport()), PaintsOfB(B->viewport());
    PaintsOfA.Take();
    EXPECT_EQ(PaintsOfB.Take(), 0) << "an idle view is not repainted";

    // A press with a tool on one view is a step of the document's history;
    // the other view is told and shows the same.
    A->SetObjectType(VisualObjectClassOf<TLiveActionBlock>());
    Click(*A, PixelOf(*A, Doc.Block(3)));
    ASSERT_EQ(Doc.Count(), 5);
    EXPECT_EQ(B->Block(4), Doc.Block(4));
    EXPECT_EQ(Stack.count(), 1);
    EXPECT_GT(PaintsOfB.Take(), 0);
    const QImage Edited = Shot(*B);
    EXPECT_NE(Edited, Start);
    EXPECT_EQ(Shot(*A), Edited);

    // A selection made on one view is marked on the other.
    Click(*B, PixelOf(*B, Doc.Block(2)));
    EXPECT_EQ(A->Selected(), 2);
    EXPECT_GT(PaintsOfA.Take(), 0);
    EXPECT_EQ(Shot(*A), Shot(*B));

    Stack.undo();
    EXPECT_GT(PaintsOfA.Take(), 0);
    EXPECT_GT(PaintsOfB.Take(), 0);
    EXPECT_EQ(Shot(*A), Start);
    EXPECT_EQ(Shot(*B), Start);

    // A view that goes leaves the document and the other view working.
    A.reset();
    Stack.redo();
    EXPECT_EQ(B->Count(), 5);
    EXPECT_GT(PaintsOfB.Take(), 0);
    EXPECT_EQ(Shot(*B), Edited);
}
