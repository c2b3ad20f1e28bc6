// The editor's frame: new and opened windows, the bands and the inspector
// column following the active window, the undo group, and the close rules.

#include "EditorTestSupport.h"

#include "editor/CheckResultsForm.h"
#include "editor/MDIBlockForm.h"
#include "editor/ObjInspector.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>

namespace {

struct FrameTest : ::testing::Test {
    TScriptedDialogs Dialogs;
    QTemporaryDir Dir;
    TMDIBlockForm Frame;

    QString SavedAlgorithm(const QString &AName)
    {
        TRedagBlocksForm F;
        AddAction(F, "x=1");
        const QString File = Dir.filePath(AName);
        EXPECT_TRUE(F.SaveTo(File));
        return File;
    }
    QStringList Captions() const
    {
        QStringList R;
        for (TRedagBlocksForm *W : Frame.Windows())
            R << W->windowTitle();
        return R;
    }
};

TEST_F(FrameTest, NewAndOpenMakeWindows)
{
    EXPECT_EQ(Frame.windowTitle(), "Skemator for Kalcet by Quillon 1.9.0.21 [BETA 2]");
    Frame.aNew->trigger();
    Frame.aNew->trigger();
    Frame.aNew->trigger();
    EXPECT_EQ(Captions(), QStringList({"NONAME1", "NONAME2", "NONAME3"}));
    // Open makes a window of its own even with empty windows about.
    const QString File = SavedAlgorithm("beam.vac");
    Dialogs.Files = {File};
    Frame.FileOpen1->trigger();
    ASSERT_EQ(Frame.Windows().size(), 4u);
    EXPECT_EQ(Frame.ActiveWindow()->FileName(), File);
    EXPECT_FALSE(Frame.ActiveWindow()->Changed());
    // A file that cannot be read leaves no window behind and is named.
    EXPECT_EQ(Frame.OpenFile(Dir.filePath("missing.vac")), nullptr);
    ASSERT_FALSE(Dialogs.Messages.ErrorBoxes.isEmpty());
    EXPECT_TRUE(Dialogs.Messages.ErrorBoxes.last().contains("missing.vac"));
    QApplication::processEvents();
    EXPECT_EQ(Frame.Windows().size(), 4u);
    for (TRedagBlocksForm *W : Frame.Windows())
        W->SetChanged(false);
}

TEST_F(FrameTest, TheActiveWindowLendsItsBarsInspectorAndUndoStack)
{
    Frame.show();
    TRedagBlocksForm *A = Frame.NewWindow();
    TRedagBlocksForm *B = Frame.NewWindow();
    const auto Bands = [this] { return Frame.BandControls(); };
    ASSERT_EQ(Bands().size(), 5u);
    EXPECT_EQ(Bands()[1], B->ActionToolBar1);
    EXPECT_EQ(Bands()[4], B->eAlgName);
    EXPECT_TRUE(B->ObjectInspector->isVisibleTo(&Frame));
    EXPECT_EQ(Frame.UndoGroup()->activeStack(), B->UndoStack());

    Frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(A->parentWidget()));
    EXPECT_EQ(Bands()[2], A->ActionToolBar2);
    EXPECT_FALSE(B->ActionToolBar2->isVisible());
    EXPECT_TRUE(A->ObjectInspector->isVisibleTo(&Frame));
    EXPECT_FALSE(B->ObjectInspector->isVisibleTo(&Frame));
    EXPECT_EQ(Frame.UndoGroup()->activeStack(), A->UndoStack());

    // Edit -> Undo acts on the window in front.
    AddAction(*A, "x=1");
    const int CountA = A->LiveContainer->Count(), CountB = B->LiveContainer->Count();
    ASSERT_TRUE(Frame.aUndo->isEnabled());
    // The insertion and the text are two steps.
    Frame.aUndo->trigger();
    Frame.aUndo->trigger();
    EXPECT_LT(A->LiveContainer->Count(), CountA);
    EXPECT_EQ(B->LiveContainer->Count(), CountB);
    Frame.aRedo->trigger();
    Frame.aRedo->trigger();
    EXPECT_EQ(A->LiveContainer->Count(), CountA);

    // The last window gone, the bands hold the frame's own tools alone.
    for (TRedagBlocksForm *W : Frame.Windows()) {
        W->SetChanged(false);
        W->parentWidget()->close();
    }
    QApplication::processEvents();
    EXPECT_EQ(Bands().size(), 1u);
}

TEST_F(FrameTest, ClosingAsksEveryWindowLastFirstAndACancelKeepsTheFrame)
{
    Frame.show();
    Frame.NewWindow();
    Frame.NewWindow();
    Frame.NewWindow();
    // NONAME3 is asked first (No), NONAME2 cancels, NONAME1 (No) goes.
    Dialogs.Answers = {QMessageBox::No, QMessageBox::Cancel, QMessageBox::No};
    EXPECT_FALSE(Frame.close());
    QApplication::processEvents();
    EXPECT_EQ(Dialogs.Questions.size(), 3);
    EXPECT_TRUE(Frame.isVisible());
    EXPECT_EQ(Captions(), QStringList({"NONAME2"}));

    Dialogs.Answers = {QMessageBox::No};
    EXPECT_TRUE(Frame.close());
    QApplication::processEvents();
    EXPECT_TRUE(Frame.Windows().empty());
}

// Window -> Cascade and the place of every new window: a good share of the
// area each, every one whole inside it, each title bar in sight.
TEST_F(FrameTest, WindowsKeepAUsefulSizeWholeInsideTheArea)
{
    Frame.resize(1100, 720);
    Frame.show();
    QApplication::processEvents();
    for (int I = 0; I < 4; ++I)
        Frame.NewWindow();
    QApplication::processEvents();
    const QRect Area = Frame.MdiArea()->viewport()->rect();
    ASSERT_GT(Area.width(), 400);
    const auto Placed = [&](const char *AWhen) {
        SCOPED_TRACE(AWhen);
        QList<QMdiSubWindow *> Subs = Frame.MdiArea()->subWindowList(QMdiArea::CreationOrder);
        for (QMdiSubWindow *S : Subs) {
            const QRect G = S->geometry();
            EXPECT_TRUE(Area.contains(G))
                << G.x() << "," << G.y() << " " << G.width() << "x" << G.height();
            EXPECT_GE(G.width(), Area.width() / 2);
            EXPECT_GE(G.height(), Area.height() / 2);
        }
        return Subs;
    };
    Placed("new windows");
    // The active window goes last, in front; the others keep their order.
    Frame.MdiArea()->setActiveSubWindow(Frame.MdiArea()->subWindowList().at(1));
    QMdiSubWindow *Active = Frame.MdiArea()->activeSubWindow();
    Frame.WindowCascade1->trigger();
    QApplication::processEvents();
    QList<QMdiSubWindow *> Order = Placed("cascaded");
    Order.removeOne(Active);
    Order.append(Active);
    for (int I = 1; I < Order.size(); ++I) {
        EXPECT_GT(Order[I]->y(), Order[I - 1]->y()) << I;
        EXPECT_GT(Order[I]->x(), Order[I - 1]->x()) << I;
    }
    EXPECT_EQ(Frame.MdiArea()->activeSubWindow(), Active);
    QWidget *Front = Frame.MdiArea()->viewport()->childAt(Active->geometry().center());
    EXPECT_TRUE(Front == Active || Active->isAncestorOf(Front)) << "the active window is in front";
    for (TRedagBlocksForm *W : Frame.Windows())
        W->SetChanged(false);
}

// The top bands keep their places while the frame hands them from window to
// window: no button moves under the pointer.
TEST_F(FrameTest, TheBandsStayPutWhileWindowsTakeTurns)
{
    Frame.show();
    TRedagBlocksForm *A = Frame.NewWindow();
    QApplication::processEvents();
    const auto Layout = [this] {
        std::vector<QRect> R;
        for (QWidget *W : Frame.BandControls())
            R.emplace_back(W->mapTo(&Frame, QPoint(0, 0)), W->size());
        R.push_back(Frame.MdiArea()->geometry());
        return R;
    };
    const std::vector<QRect> First = Layout();
    ASSERT_EQ(First.size(), 6u);
    // Two rows: the frame's tools, the file tools, the block tools and the
    // scale; then the algorithm's name.
    for (size_t I = 1; I < 4; ++I)
        EXPECT_LT(First[I].top(), First[0].bottom()) << I;
    EXPECT_GT(First[4].top(), First[0].bottom());

    TRedagBlocksForm *B = Frame.NewWindow();
    QApplication::processEvents();
    EXPECT_EQ(Layout(), First) << "a second window opened";
    const auto SubOf = [](TRedagBlocksForm *W) {
        return qobject_cast<QMdiSubWindow *>(W->parentWidget());
    };
    for (TRedagBlocksForm *W : {A, B, A, A, B}) {
        Frame.MdiArea()->setActiveSubWindow(SubOf(W));
        // The frame coming back to the front activates the same window again.
        Q_EMIT Frame.MdiArea()->subWindowActivated(SubOf(W));
        QApplication::processEvents();
        EXPECT_EQ(Layout(), First) << W->windowTitle().toStdString();
    }
    // The bands of a window opened after all were closed stand where they stood.
    for (TRedagBlocksForm *W : Frame.Windows()) {
        W->SetChanged(false);
        W->parentWidget()->close();
    }
    QApplication::processEvents();
    Frame.NewWindow();
    QApplication::processEvents();
    EXPECT_EQ(Layout(), First);
    for (TRedagBlocksForm *W : Frame.Windows())
        W->SetChanged(false);
}

// The check's list, once the user closed it, stays closed while other
// windows come and go and while saves find the same; something new, or the
// user asking, shows it again.
TEST_F(FrameTest, ClosedCheckResultsStayClosedUntilAskedOrSomethingNewIsFound)
{
    Frame.show();
    TRedagBlocksForm *A = Frame.NewWindow();
    AddAction(*A, "a=b*2");
    ASSERT_EQ(A->CheckAlgorithm(true), 1);
    TCheckResultsForm *List = A->CheckResults();
    ASSERT_TRUE(List->isVisible());
    List->close();
    QApplication::processEvents();
    const auto Shown = [List] { return List->isVisible(); };

    TRedagBlocksForm *B = Frame.NewWindow();
    QApplication::processEvents();
    EXPECT_FALSE(Shown()) << "another window opened";
    B->SetChanged(false);
    B->parentWidget()->close();
    QApplication::processEvents();
    EXPECT_FALSE(Shown()) << "another window closed";
    Frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(A->parentWidget()));
    QApplication::processEvents();
    EXPECT_FALSE(Shown()) << "its window active again";

    ASSERT_TRUE(A->SaveTo(Dir.filePath("a.vac")));
    ASSERT_TRUE(WaitForCheck(*A));
    EXPECT_FALSE(Shown()) << "a save that finds the same";

    AddAction(*A, "c=d*2");
    ASSERT_TRUE(A->SaveTo(Dir.filePath("a.vac")));
    ASSERT_TRUE(WaitForCheck(*A));
    EXPECT_TRUE(Shown()) << "a save that finds something new";
    EXPECT_EQ(List->List()->count(), 2);

    List->close();
    A->aCheck->trigger();
    ASSERT_TRUE(WaitForCheck(*A));
    EXPECT_TRUE(Shown()) << "asked for";
    A->SetChanged(false);
}

} // namespace
