// The editor's frame: new and opened windows, the bands and the inspector
// column following the active window, the undo group, and the close rules.

#include "EditorTestSupport.h"

#include "editor/MDIBlockForm.h"
#include "editor/ObjInspector.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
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
    // A file that cannot be read leaves no window behind.
    EXPECT_EQ(Frame.OpenFile(Dir.filePath("missing.vac")), nullptr);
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

} // namespace
