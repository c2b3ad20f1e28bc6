// The editing window's flowchart gestures with the frame round it: a block
// kind dragged from the tool bar, the inspector opened by a double click,
// the status bar's hints, Escape and the tool buttons, cut, the zoom list
// and the snapping grid.

#include "EditorTestSupport.h"

#include "editor/MDIBlockForm.h"
#include "editor/ObjInspector.h"

#include <QAction>
#include <QComboBox>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QWheelEvent>

namespace {

// Each test gets a fresh frame with one new window: F is that window and View its flowchart. F is
// set from Frame and View from F, so the members must stay in this order. Dialogs is declared
// first, so it lives for the whole life of Frame.
struct FlowchartGesturesTest : ::testing::Test {
    TScriptedDialogs Dialogs;
    TMDIBlockForm Frame;
    TRedagBlocksForm &F = *Frame.NewWindow();
    TLiveVisualContainer &View = *F.LiveContainer;

    FlowchartGesturesTest()
    {
        Frame.resize(1100, 720);
        Frame.show();
        QApplication::processEvents();
        // Runs after show() so that block coordinates are read only once the view has been
        // painted.
        Settle();
    }
    // Clears the window's changed flag so the frame's teardown finds no unsaved window.
    ~FlowchartGesturesTest() override { F.SetChanged(false); }

    void Settle()
    {
        // Each round forces a paint of the viewport and then runs any events that paint posted.
        // This happens three times before a test reads screen positions.
        for (int I = 0; I < 3; ++I) {
            View.viewport()->grab();
            QApplication::processEvents();
        }
    }
    QPoint CentreOf(const TLiveBlock *B) const
    {
        // Takes the midpoint of base points 0 and 1 in logical units and converts it to pixels.
        // For example, base points (10,20) and (30,40) give logical (20,30).
        const TPixelPoint P = View.LogToScreen((B->GetBasePoint(0).X + B->GetBasePoint(1).X) / 2,
                                               (B->GetBasePoint(0).Y + B->GetBasePoint(1).Y) / 2);
        return QPoint(P.X, P.Y);
    }
    // Where the link from the input conditions to the next block runs.
    QPoint LinkAfterInputConditions() const
    {
        // In a fresh window, Block(3) is the input conditions block and its Next() is Block(1).
        const TLiveBlock *IC = View.Block(3);
        // The link runs from this block's out point to the next block's in point. The midpoint of
        // that line lies on the link itself.
        const TFloatPoint A = IC->GetLinkOutPoint(), B = IC->Next()->GetLinkInPoint();
        const TPixelPoint P = View.LogToScreen((A.X + B.X) / 2, (A.Y + B.Y) / 2);
        return QPoint(P.X, P.Y);
    }
    void Mouse(QWidget *W, QEvent::Type AType, QPoint APos, Qt::MouseButtons AHeld)
    {
        // Moves carry no triggering button. Presses, double clicks and releases name the left
        // button. AHeld is the set of buttons still down after the event, so a release passes
        // NoButton.
        QMouseEvent E(AType, APos, W->mapToGlobal(APos),
                      AType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, AHeld,
                      Qt::NoModifier);
        QApplication::sendEvent(W, &E);
    }
    void Key(int AKey)
    {
        // Sent straight to the view rather than to the focus widget.
        QKeyEvent E(QEvent::KeyPress, AKey, Qt::NoModifier);
        QApplication::sendEvent(&View, &E);
    }
};

TEST_F(FlowchartGesturesTest, ABlockKindDraggedFromTheToolBarGoesOntoTheLinkDroppedOn)
{
    auto *Button = qobject_cast<QToolButton *>(F.ActionToolBar2->widgetForAction(F.aActionBlock));
    ASSERT_NE(Button, nullptr);
    ASSERT_TRUE(Button->isVisible());
    const QPoint C = Button->rect().center();
    Mouse(Button, QEvent::MouseButtonPress, C, Qt::LeftButton);
    // Moving four pixels past the start-drag distance, with the button held, makes the tool button
    // start a drag.
    Mouse(Button, QEvent::MouseMove, C + QPoint(QApplication::startDragDistance() + 4, 0),
          Qt::LeftButton);
    // The drag carries the block kind (the platform lets it go at once).
    const QDrag *Drag = Button->findChild<QDrag *>();
    ASSERT_NE(Drag, nullptr);
    ASSERT_TRUE(Drag->mimeData()->hasFormat(BlockKindMimeType()));
    const QByteArray Kind = Drag->mimeData()->data(BlockKindMimeType());
    EXPECT_EQ(Kind, QByteArray::number(btAction));
    Mouse(Button, QEvent::MouseButtonRelease, C + QPoint(20, 0), Qt::NoButton);
    EXPECT_FALSE(F.aActionBlock->isChecked()) << "a drag arms no tool";
    EXPECT_FALSE(View.ObjectType());

    // Let go of over the link after the input conditions.
    const QPoint At = LinkAfterInputConditions();
    // The drop is rebuilt by hand with the payload taken from the real drag, because that drag
    // ends at once.
    QMimeData Mime;
    Mime.setData(BlockKindMimeType(), Kind);
    QDragEnterEvent Enter(At, Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View.viewport(), &Enter);
    // Enter is checked on its own because Qt delivers move and drop only after an accepted enter.
    ASSERT_TRUE(Enter.isAccepted());
    QDragMoveEvent Move(At, Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View.viewport(), &Move);
    ASSERT_TRUE(Move.isAccepted());
    // While hovering over a link, the status bar prompts the user to let go.
    EXPECT_TRUE(Frame.statusBar()->currentMessage().startsWith("Відпустіть"));
    QDropEvent Drop(At, Qt::CopyAction, &Mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(View.viewport(), &Drop);
    ASSERT_TRUE(Drop.isAccepted());
    // Five blocks: the four of a fresh window plus the dropped one.
    ASSERT_EQ(View.Count(), 5);
    EXPECT_EQ(View.Block(3)->Next()->GetTypeIndex(), btAction);
    // The new block sits between the input conditions and their old successor, Block(1).
    EXPECT_EQ(View.Block(3)->Next()->Next(), View.Block(1));
    // The whole drop is a single undo step.
    ASSERT_EQ(F.UndoStack()->count(), 1);
    EXPECT_EQ(F.UndoStack()->undoText(), "Вставити блок розрахунку");
    EXPECT_TRUE(F.Changed());
    EXPECT_EQ(F.ObjectInspector->Subject(), View.Block(3)->Next()) << "the new block is shown";
}

TEST_F(FlowchartGesturesTest, ADoubleClickOpensTheBlocksTextInTheInspector)
{
    // Pairs each block class with the inspector row a double click should open.
    const struct {
        TVisualObjectClass Class;
        const char *Row;
    } Cases[] = {{VisualObjectClassOf<TLiveActionBlock>(), "Formula"},
                 {VisualObjectClassOf<TLiveConditionBlock>(), "Condition"},
                 {VisualObjectClassOf<TLiveLoopBlock>(), "Condition"},
                 {VisualObjectClassOf<TLiveTextBlock>(), "Text"}};
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Row);
        // Arms the class so that AddBlock creates a block of that kind next to Block(3).
        View.SetObjectType(C.Class);
        TLiveBlock *B = View.AddBlock(View.Block(3));
        Settle();
        // Somewhere else first, so that the inspector shows another block.
        View.SetSelected(0);
        const QPoint P = CentreOf(B);
        // Press, release, double click, release: the order in which Qt delivers a real double
        // click.
        Mouse(View.viewport(), QEvent::MouseButtonPress, P, Qt::LeftButton);
        Mouse(View.viewport(), QEvent::MouseButtonRelease, P, Qt::NoButton);
        Mouse(View.viewport(), QEvent::MouseButtonDblClick, P, Qt::LeftButton);
        Mouse(View.viewport(), QEvent::MouseButtonRelease, P, Qt::NoButton);
        ASSERT_EQ(F.ObjectInspector->Subject(), B);
        ASSERT_NE(F.ObjectInspector->CurrentRow(), nullptr);
        EXPECT_EQ(F.ObjectInspector->CurrentRow()->Name(), C.Row);
        EXPECT_NE(F.ObjectInspector->Editor(), nullptr) << "open for typing";
    }
    // A second double click on the same block opens the row again.
    F.ObjectInspector->CommitEdit();
    // After the commit no editor is open, so the next check shows the double click reopening it.
    ASSERT_EQ(F.ObjectInspector->Editor(), nullptr);
    const QPoint P = CentreOf(View.Block(3)->Next());
    Mouse(View.viewport(), QEvent::MouseButtonDblClick, P, Qt::LeftButton);
    EXPECT_NE(F.ObjectInspector->Editor(), nullptr);
}

TEST_F(FlowchartGesturesTest, TheStatusBarTellsTheArmedToolAndTheBlockUnderThePointer)
{
    // The added action becomes Block(4).
    AddAction(F, "x=2*h");
    Settle();
    const QPoint P = CentreOf(View.Block(4));
    Mouse(View.viewport(), QEvent::MouseMove, P, Qt::NoButton);
    // The hint names the block kind and its text.
    EXPECT_EQ(Frame.statusBar()->currentMessage(), "Блок «дія»: x=2*h");
    // Arming a tool replaces the block hint with the insertion hint.
    F.aConditionBlock->trigger();
    EXPECT_TRUE(Frame.statusBar()->currentMessage().startsWith("Вставка блоку «умова»"))
        << Frame.statusBar()->currentMessage().toStdString();
    // Escape disarms the tool and pops its button up.
    ASSERT_TRUE(FocusFlowchart(F));
    // Escape must disarm the tool, release its button and clear the armed class.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(F.aConditionBlock->isChecked());
    EXPECT_FALSE(View.ObjectType());
    // The pointer has not moved, so the hint for the block under it comes back.
    EXPECT_EQ(Frame.statusBar()->currentMessage(), "Блок «дія»: x=2*h");
}

TEST_F(FlowchartGesturesTest, CutTakesTheBlocksToTheClipboardInOneStep)
{
    AddAction(F, "M=q*l^2/8");
    AddAction(F, "Q=q*l/2");
    ASSERT_TRUE(FocusFlowchart(F));
    // Clears the single selection first, so the list of both added blocks is the whole selection.
    View.SetSelected(-1);
    View.SelectedList() = {4, 5};
    // Recorded because AddAction has already pushed steps of its own.
    const int Steps = F.UndoStack()->count();
    F.aBlockCut->trigger();
    // Six blocks less the two cut.
    EXPECT_EQ(View.Count(), 4);
    EXPECT_EQ(View.Block(3)->Next(), View.Block(1));
    ASSERT_EQ(F.UndoStack()->count(), Steps + 1);
    EXPECT_EQ(F.UndoStack()->undoText(), "Вирізати блоки");
    // Pasted back, in their order.
    View.SetSelected(3);
    // Pastes after Block(3), the selected block.
    ASSERT_TRUE(F.BlockPaste());
    EXPECT_EQ(View.Block(3)->Next()->Text(), "Q=q*l/2");
    EXPECT_EQ(View.Block(3)->Next()->Next()->Text(), "M=q*l^2/8");
    // Undone twice: the paste, then the cut.
    F.UndoStack()->undo();
    F.UndoStack()->undo();
    // Undoing the paste and then the cut restores all six blocks.
    EXPECT_EQ(View.Count(), 6);
    // The base blocks are not cut.
    View.SelectedList().clear();
    // Block(2) is a base block, so the cut must refuse it and return false.
    View.SetSelected(2);
    EXPECT_FALSE(F.BlockCut());
    EXPECT_EQ(View.Count(), 6);
}

TEST_F(FlowchartGesturesTest, TheZoomListFollowsTheWheelAndFittingAndTheGridIsOffUntilChecked)
{
    // The list following the view leaves the point under the pointer there.
    const auto Zoom = [this](QPoint AAt, int ADelta) {
        // Pixels per millimetre: Dpi / 25.4 times Scale as a percentage. For example, 96 dpi at
        // 125 gives about 4.72.
        const long double PerMm = View.Dpi() / 25.4L * View.Scale() / 100;
        // The logical point under the pointer before the zoom, measured from the view's origin.
        const TFloatPoint Under{(AAt.x() - View.OriginX()) / PerMm,
                                (AAt.y() - View.OriginY()) / PerMm};
        // A Ctrl+wheel event with a delta of 120, one notch.
        QWheelEvent E(AAt, View.viewport()->mapToGlobal(AAt), QPoint(), QPoint(0, ADelta),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(View.viewport(), &E);
        const TPixelPoint Now = View.LogToScreen(Under.X, Under.Y);
        // A tolerance of one pixel allows for rounding to whole pixels.
        EXPECT_LE(std::abs(Now.X - AAt.x()), 1) << AAt.x() << "," << AAt.y();
        EXPECT_LE(std::abs(Now.Y - AAt.y()), 1) << AAt.x() << "," << AAt.y();
    };
    // Scrolled away from the top left, so the origin is not at zero and the anchor arithmetic is
    // exercised.
    View.SetTopRow(100);
    View.SetLeftCol(60);
    const QPoint C = View.viewport()->rect().center();
    for (const QPoint At : {C + QPoint(37, 23), C + QPoint(-101, 77), C + QPoint(13, -59)}) {
        // One notch up takes the scale from 100 to 125, and one notch down brings it back.
        Zoom(At, 120);
        EXPECT_EQ(View.Scale(), 125);
        EXPECT_EQ(F.cbScale->currentText(), "125");
        Zoom(At, -120);
        EXPECT_EQ(F.cbScale->currentText(), "100");
    }
    Zoom(C, 120);
    // Zooming to 125 must place that entry right after 100, not at the end of the list.
    EXPECT_EQ(F.cbScale->findText("125"), F.cbScale->findText("100") + 1) << "in its place";
    // Setting the list's text drives the view's scale.
    F.cbScale->setCurrentText("200");
    EXPECT_EQ(View.Scale(), 200);
    F.aFitToWindow->trigger();
    // The fitted scale is shown as a whole number.
    EXPECT_EQ(F.cbScale->currentText(), QString::number(int(View.Scale())));
    EXPECT_EQ(F.UndoStack()->count(), 0) << "zooming is no edit";

    // The grid is off by default with step 0. Checking the action sets the step to 5, and
    // unchecking it sets it back to 0.
    EXPECT_EQ(View.SnapStep(), 0);
    EXPECT_FALSE(F.aSnapToGrid->isChecked());
    F.aSnapToGrid->setChecked(true);
    EXPECT_EQ(View.SnapStep(), 5);
    F.aSnapToGrid->setChecked(false);
    EXPECT_EQ(View.SnapStep(), 0);
}

} // namespace
