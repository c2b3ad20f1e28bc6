// The editing window: the unsaved-changes prompt, the files, the tools and
// the clipboard between two windows.

#include "EditorTestSupport.h"

#include "editor/CheckResultsForm.h"
#include "editor/MDIBlockForm.h"
#include "editor/ObjInspector.h"
#include "editor/StringsRedagForm.h"
#include "model/AlgorithmFile.h"
#include "model/ChainCheck.h"
#include "support/SampleAlgorithms.h"

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>

namespace {

struct EditingWindowTest : ::testing::Test {
    TScriptedDialogs Dialogs;
    QTemporaryDir Dir;
};

TEST_F(EditingWindowTest, NewWindowAsksBeforeClosingEvenUntouched)
{
    TRedagBlocksForm F;
    EXPECT_TRUE(F.Changed());
    EXPECT_EQ(F.LiveContainer->LogicalHeight(), 1000);
    EXPECT_EQ(F.cbScale->currentText(), "100");
    EXPECT_EQ(F.eAlgName->text(), "Безімена задача");
    Dialogs.Answers = {QMessageBox::Cancel, QMessageBox::No};
    EXPECT_FALSE(F.CanClose());
    EXPECT_TRUE(F.CanClose());
    ASSERT_EQ(Dialogs.Questions.size(), 2);
    EXPECT_EQ(Dialogs.Questions[0], "Дані не збережені. Зберегти зміни?");
}

TEST_F(EditingWindowTest, YesSavesAndAnUnfinishedSaveKeepsTheWindow)
{
    TRedagBlocksForm F;
    const QString File = Dir.filePath("a.vac");
    // Yes on an unnamed algorithm asks for a name; cancelled, nothing is
    // saved and the window stays, or the work would be lost.
    Dialogs.Answers = {QMessageBox::Yes, QMessageBox::Yes};
    EXPECT_FALSE(F.CanClose());
    Dialogs.Files = {File};
    EXPECT_TRUE(F.CanClose());
    EXPECT_TRUE(QFile::exists(File));
    EXPECT_EQ(F.FileName(), File);
    EXPECT_FALSE(F.Changed());
    EXPECT_EQ(Dialogs.FileTitles, QStringList({"Save As", "Save As"}));
    // Saved: no question any more.
    EXPECT_TRUE(F.CanClose());
}

TEST_F(EditingWindowTest, OpenSaveAndTheChangedMark)
{
    const QString File = Dir.filePath("b.vac");
    {
        TRedagBlocksForm F;
        AddAction(F, "x=2*h");
        F.eAlgName->setText("Балка");
        ASSERT_TRUE(F.SaveTo(File));
    }
    TRedagBlocksForm G;
    ASSERT_TRUE(G.OpenFile(File));
    EXPECT_FALSE(G.Changed());
    EXPECT_EQ(G.eAlgName->text(), "Балка");
    EXPECT_EQ(G.LiveContainer->Block(4)->Text(), "x=2*h");
    EXPECT_TRUE(G.windowTitle().startsWith(File));
    // The scale does not count as a change; a name typed and a deletion do.
    G.cbScale->setCurrentText("10");
    EXPECT_EQ(G.LiveContainer->Scale(), 10);
    EXPECT_FALSE(G.Changed());
    G.eAlgName->setText("Балка 2");
    Q_EMIT G.eAlgName->textEdited("Балка 2");
    EXPECT_EQ(G.LiveContainer->AlgorihmName(), "Балка 2");
    EXPECT_TRUE(G.Changed());
    ASSERT_TRUE(G.Save());
    G.LiveContainer->DeleteBlock(G.LiveContainer->Block(4));
    EXPECT_TRUE(G.Changed());
    ASSERT_TRUE(G.Save());
    EXPECT_FALSE(G.Changed());
    // A file that cannot be read says so and changes nothing.
    QFile Bad(Dir.filePath("bad.vac"));
    ASSERT_TRUE(Bad.open(QIODevice::WriteOnly));
    Bad.write("not an algorithm");
    Bad.close();
    const QByteArray Before = G.LiveContainer->BlockBytes();
    EXPECT_FALSE(G.OpenFile(Bad.fileName()));
    EXPECT_EQ(G.FileName(), File);
    EXPECT_EQ(G.LiveContainer->BlockBytes(), Before);
    ASSERT_FALSE(Dialogs.Messages.ErrorBoxes.isEmpty());
    // The message names the file, or the user cannot tell which one it was.
    EXPECT_TRUE(
        Dialogs.Messages.ErrorBoxes.last().contains(QDir::toNativeSeparators(Bad.fileName())))
        << Dialogs.Messages.ErrorBoxes.last().toStdString();
}

TEST_F(EditingWindowTest, ToolsAreCheckedUntilTheBlockIsInserted)
{
    TRedagBlocksForm F;
    F.aConditionBlock->trigger();
    EXPECT_TRUE(F.aConditionBlock->isChecked());
    F.aActionBlock->trigger();
    EXPECT_TRUE(F.aActionBlock->isChecked());
    EXPECT_FALSE(F.aConditionBlock->isChecked());
    ASSERT_TRUE(F.LiveContainer->ObjectType());
    // A press on the input-condition block's link inserts there.
    const int Count = F.LiveContainer->Count();
    ASSERT_TRUE(F.LiveContainer->InsertAt(3, HT_IN));
    EXPECT_EQ(F.LiveContainer->Count(), Count + 1);
    for (QAction *A : {F.aActionBlock, F.aConditionBlock, F.aAddTextBlock, F.aAddLoopBlock,
                       F.aAddAlgBlock, F.aAddChartBlock})
        EXPECT_FALSE(A->isChecked()) << A->objectName().toStdString();
}

TEST_F(EditingWindowTest, InputConditionsThroughTheListDialog)
{
    TRedagBlocksForm F;
    auto *In = dynamic_cast<TLiveInBlock *>(F.LiveContainer->Block(2));
    In->AddVar("h", "0.5", "м", "Довжина", "", "", 0);
    Dialogs.OnExec = [](QDialog &D) {
        auto &L = dynamic_cast<TStringsRedagForm &>(D);
        EXPECT_EQ(L.InDataType(), _idtCondition);
        EXPECT_FALSE(L.IncludeEntry("x>1"));
        EXPECT_TRUE(L.IncludeEntry("h>0,1"));
        return int(QDialog::Accepted);
    };
    F.aAddInCondition->trigger();
    EXPECT_EQ(F.LiveContainer->Block(3)->Text(), "h>0,1");
    // The dialog starts from the conditions there are.
    Dialogs.OnExec = [](QDialog &D) {
        EXPECT_EQ(dynamic_cast<TStringsRedagForm &>(D).Entries(), QStringList({"h>0,1"}));
        return int(QDialog::Rejected);
    };
    F.aAddInCondition->trigger();
    EXPECT_EQ(F.LiveContainer->Block(3)->Text(), "h>0,1");
}

// The list dialog as an engineer types conditions into it: Enter adds and the
// dialog stays, ">" hands the keyboard back to the emptied box, and a refused
// entry says why and gives way to what is typed next.
TEST_F(EditingWindowTest, TheListDialogTakesEntryAfterEntryFromTheKeyboard)
{
    TLiveInBlock In;
    In.AddVar("h", "0.5", "м", "Довжина", "", "", 0);
    In.AddVar("R", "1", "", "Коефіцієнт", "", "", 0);
    TStringsRedagForm L;
    L.SetInDataType(_idtCondition);
    L.SetInBlock(&In);
    L.show();
    L.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&L));
    L.eValue->setFocus();
    // Keys go where the keyboard is, as they would for the user.
    const auto Type = [](const QString &AText) {
        QWidget *Focus = QApplication::focusWidget();
        ASSERT_NE(Focus, nullptr) << "nothing has the keyboard";
        QTest::keyClicks(Focus, AText);
    };
    const auto Enter = [] {
        QWidget *Focus = QApplication::focusWidget();
        ASSERT_NE(Focus, nullptr) << "nothing has the keyboard";
        QTest::keyClick(Focus, Qt::Key_Return);
    };

    Type("h>0");
    Enter();
    EXPECT_EQ(L.Entries(), QStringList({"h>0"}));
    EXPECT_TRUE(L.isVisible()) << "Enter adds; it does not close the dialog";
    EXPECT_TRUE(L.eValue->text().isEmpty());

    Type("R>1");
    QTest::mouseClick(L.IncludeBtn, Qt::LeftButton);
    EXPECT_EQ(L.Entries(), QStringList({"h>0", "R>1"}));
    Type("h<9");
    EXPECT_EQ(L.eValue->text(), "h<9") << "the keyboard is back in the box";
    L.eValue->clear();

    // Refused for a name that is no input, and for no comparison at all.
    for (const char *Refused : {"x>0", "h+1"}) {
        SCOPED_TRACE(Refused);
        Type(Refused);
        Enter();
        EXPECT_EQ(L.Entries().size(), 2);
        EXPECT_TRUE(L.isVisible());
        EXPECT_TRUE(L.lMessage->isVisible());
        EXPECT_TRUE(L.lMessage->text().contains(QStringLiteral("«%1»").arg(Refused)))
            << L.lMessage->text().toStdString();
        Type("R>0");
        EXPECT_EQ(L.eValue->text(), "R>0") << "the refused text is not glued to the next";
        EXPECT_TRUE(L.lMessage->text().isEmpty());
        L.eValue->clear();
    }
    // A number list says so of a text that is no number.
    L.SetInDataType(_idtFloat);
    Type("12a");
    QTest::mouseClick(L.IncludeBtn, Qt::LeftButton);
    EXPECT_TRUE(L.lMessage->text().contains("«12a»")) << L.lMessage->text().toStdString();
    L.eValue->clear();
    L.SetInDataType(_idtCondition);

    // Enter on an empty box is the dialog's OK.
    Enter();
    EXPECT_EQ(L.result(), int(QDialog::Accepted));
    EXPECT_EQ(L.ListText(), "h>0;R>1");
}

// A comment typed into the inspector grows to its text in the same undo step.
TEST_F(EditingWindowTest, ACommentGrowsToWhatIsTypedIntoItInOneStep)
{
    TRedagBlocksForm F;
    TLiveDocument &D = F.Document();
    D.SetObjectType(VisualObjectClassOf<TLiveTextBlock>());
    TLiveBlock *C = D.AddBlock(D.Block(3));
    D.SetSelected(D.IndexOf(C));
    const long double H = C->GetHeight();
    const long double EndTop = D.Block(1)->GetBasePoint(0).Y;
    const int Steps = F.UndoStack()->count();
    F.ObjectInspector->EditValue(F.ObjectInspector->FindByName("Text"),
                                 "Розрахунок балки на міцність за нормальними перерізами з "
                                 "урахуванням тривалої дії навантаження");
    C = D.Block(D.Selected());
    ASSERT_NE(C, nullptr);
    EXPECT_GT(C->GetHeight(), H);
    EXPECT_EQ(D.Block(1)->GetBasePoint(0).Y, EndTop + std::ceil(double(C->GetHeight() - H)));
    EXPECT_EQ(F.UndoStack()->count(), Steps + 1);
    F.UndoStack()->undo();
    EXPECT_EQ(D.Block(3)->Next()->GetHeight(), H);
    EXPECT_EQ(D.Block(1)->GetBasePoint(0).Y, EndTop);
}

// However slow the check, a save writes the file and returns; the findings
// come after, from a copy of the blocks as they were saved.
TEST_F(EditingWindowTest, ASaveIsWrittenFirstAndItsCheckReportsAfterwards)
{
    // 100 000 conditions nested in their true branches, the last one reading
    // a name nothing defines.
    const QString Deep = Dir.filePath("deep.vac");
    {
        TBlockList L = MakeStandardStart();
        auto *C = static_cast<TLiveConditionBlock *>(
            L.emplace_back(CreateBlockByIndex(btCondition)).get());
        C->SetText("1>0");
        L[3]->SetNext(C);
        for (int I = 0; I < 100000; ++I) {
            auto *Inner = static_cast<TLiveConditionBlock *>(
                L.emplace_back(CreateBlockByIndex(btCondition)).get());
            Inner->SetText(I < 99999 ? "1>0" : "zz>0");
            C->SetNextTrue(Inner);
            C->SetNext(L[1].get());
            C = Inner;
        }
        C->SetNext(L[1].get());
        SaveAllBlocks(Deep, L, "Глибоко");
    }
    TRedagBlocksForm F;
    ASSERT_TRUE(F.OpenFile(Deep));
    const QString Copy = Dir.filePath("copy.vac");
    ASSERT_TRUE(F.SaveTo(Copy));
    // Written in full, and nothing of the check shown yet: it runs aside.
    EXPECT_FALSE(F.Changed());
    TBlockList Saved;
    QString Name;
    LoadAllBlocks(Copy, Saved, nullptr, Name, nullptr);
    EXPECT_EQ(Saved.size(), size_t(F.LiveContainer->Count()));
    EXPECT_TRUE(F.CheckResults() == nullptr || !F.CheckResults()->isVisible());
    EXPECT_TRUE(F.CheckRunning());
    // The window is edited on meanwhile; the findings are those of the save.
    AddAction(F, "a=1");
    ASSERT_TRUE(WaitForCheck(F));
    ASSERT_NE(F.CheckResults(), nullptr);
    EXPECT_TRUE(F.CheckResults()->isVisible());
    ASSERT_EQ(F.CheckResults()->List()->count(), 1);
    EXPECT_TRUE(F.CheckResults()->List()->item(0)->text().contains("zz"));
    F.SetChanged(false);
}

TEST_F(EditingWindowTest, TheCheckListsFindingsSelectsTheirBlocksAndNeverStopsASave)
{
    TRedagBlocksForm F;
    TLiveBlock *A = AddAction(F, "a=b*2");
    F.LiveContainer->SetSelected(0);
    EXPECT_EQ(F.CheckAlgorithm(true), 1);
    ASSERT_NE(F.CheckResults(), nullptr);
    EXPECT_TRUE(F.CheckResults()->isVisible());
    F.CheckResults()->Choose(0);
    EXPECT_EQ(F.LiveContainer->Selected(), F.LiveContainer->IndexOf(A));
    EXPECT_TRUE(F.SaveTo(Dir.filePath("c.vac")));
    EXPECT_FALSE(F.Changed());
    // Put right, the list says so when asked and stays away at a save.
    F.LiveContainer->SetSelected(F.LiveContainer->IndexOf(A));
    F.ObjectInspector->EditValue(F.ObjectInspector->FindByName("Formula"), "a=2");
    EXPECT_EQ(F.CheckAlgorithm(false), 0);
    EXPECT_FALSE(F.CheckResults()->isVisible());
}

// The look that runs before a save once used up the stack on conditions nested
// 100 000 deep and read a file naming itself ten times some 10^9 times over.
TEST_F(EditingWindowTest, FilesThatOnceStoppedTheSaveAreSaved)
{
    const QString Deep = Dir.filePath("deep.vac"), Self = Dir.filePath("self.vac");
    {
        TBlockList L = MakeStandardStart();
        TLiveBlock *Prev = L[3].get();
        auto *First = static_cast<TLiveConditionBlock *>(
            L.emplace_back(CreateBlockByIndex(btCondition)).get());
        First->SetText("1>0");
        Prev->SetNext(First);
        TLiveConditionBlock *C = First;
        for (int I = 0; I < 100000; ++I) {
            auto *Inner = static_cast<TLiveConditionBlock *>(
                L.emplace_back(CreateBlockByIndex(btCondition)).get());
            Inner->SetText("1>0");
            C->SetNextTrue(Inner);
            C->SetNext(L[1].get());
            C = Inner;
        }
        C->SetNext(L[1].get());
        SaveAllBlocks(Deep, L, "Глибоко");
    }
    {
        TBlockList L = MakeStandardStart();
        TLiveBlock *Prev = L[3].get();
        for (int I = 0; I < 10; ++I) {
            TLiveBlock *B = L.emplace_back(CreateBlockByIndex(btAlgorithm)).get();
            B->SetText(Self);
            Prev->SetNext(B);
            Prev = B;
        }
        Prev->SetNext(L[1].get());
        SaveAllBlocks(Self, L, "Сам себе");
    }
    for (const QString &File : {Deep, Self}) {
        SCOPED_TRACE(File.toStdString());
        TRedagBlocksForm F;
        ASSERT_TRUE(F.OpenFile(File));
        AddAction(F, "x=2");
        const QString Copy = Dir.filePath("copy.vac");
        EXPECT_TRUE(F.SaveTo(Copy));
        EXPECT_FALSE(F.Changed());
        EXPECT_TRUE(QFileInfo(Copy).size() > 0);
    }
}

TEST_F(EditingWindowTest, CopyInOneWindowPasteInAnother)
{
    TMDIBlockForm Frame;
    TRedagBlocksForm &A = *Frame.NewWindow();
    AddAction(A, "M=q*l^2/8");
    TRedagBlocksForm &B = *Frame.NewWindow();
    const int Count = B.LiveContainer->Count();

    // Begin, end and material blocks are not copied; the clipboard keeps
    // what it had.
    ASSERT_TRUE(FocusFlowchart(A));
    A.LiveContainer->AddMaterialBlock(1);
    for (int I = 0; I < A.LiveContainer->Count(); ++I) {
        const qint32 T = A.LiveContainer->Block(I)->GetTypeIndex();
        if (T != btBeginEnd && T != btMaterial)
            continue;
        A.LiveContainer->SetSelected(I);
        EXPECT_FALSE(A.BlockCopy()) << I;
    }
    EXPECT_TRUE(ClipboardData("CF_VO").isEmpty());

    for (int I = 0; I < A.LiveContainer->Count(); ++I)
        if (A.LiveContainer->Block(I)->Text() == "M=q*l^2/8")
            A.LiveContainer->SetSelected(I);
    ASSERT_TRUE(A.BlockCopy());
    EXPECT_FALSE(ClipboardData("CF_VO").isEmpty());

    // Ctrl+Alt+V while the inspector has the focus pastes nothing.
    B.LiveContainer->SetSelected(0);
    Frame.SetObjectInspector(B.ObjectInspector);
    B.ObjectInspector->setFocus();
    QApplication::processEvents();
    B.SetChanged(false);
    EXPECT_FALSE(B.BlockPaste());
    EXPECT_EQ(B.LiveContainer->Count(), Count);
    EXPECT_TRUE(B.Changed());

    // With the begin block selected the block goes after the input conditions.
    ASSERT_TRUE(FocusFlowchart(B));
    ASSERT_TRUE(B.BlockPaste());
    ASSERT_EQ(B.LiveContainer->Count(), Count + 1);
    TLiveBlock *Pasted = B.LiveContainer->Block(B.LiveContainer->Count() - 1);
    EXPECT_EQ(Pasted->Text(), "M=q*l^2/8");
    EXPECT_EQ(B.LiveContainer->Block(3)->Next(), Pasted);

    // An input block replaces the variables of the target's input block.
    auto *InA = dynamic_cast<TLiveInBlock *>(A.LiveContainer->Block(2));
    InA->AddVar("q", "10", "кН/м", "Погонне навантаження", "", "", 0);
    ASSERT_TRUE(FocusFlowchart(A));
    A.LiveContainer->SetSelected(2);
    ASSERT_TRUE(A.BlockCopy());
    auto *InB = dynamic_cast<TLiveInBlock *>(B.LiveContainer->Block(2));
    InB->AddVar("z", "1", "", "Без типу", "", "", 0);
    ASSERT_TRUE(FocusFlowchart(B));
    ASSERT_TRUE(B.BlockPaste());
    EXPECT_TRUE(InB->HasName("q"));
    EXPECT_FALSE(InB->HasName("z"));
    // Both are undone in the target window only.
    B.UndoStack()->undo();
    EXPECT_TRUE(dynamic_cast<TLiveInBlock *>(B.LiveContainer->Block(2))->HasName("z"));
    for (TRedagBlocksForm *W : Frame.Windows())
        W->SetChanged(false);
}

} // namespace

namespace {

// Copy and paste of whole structures between two windows.
struct StructureClipboardTest : EditingWindowTest {
    TMDIBlockForm Frame;
    TRedagBlocksForm &A = *Frame.NewWindow();
    TRedagBlocksForm &B = *Frame.NewWindow();

    ~StructureClipboardTest() override
    {
        for (TRedagBlocksForm *W : Frame.Windows())
            W->SetChanged(false);
    }
    static TLiveBlock *Insert(TRedagBlocksForm &F, TVisualObjectClass AClass, TLiveBlock *AAt,
                              quint32 AHit, const QString &AText)
    {
        TLiveDocument &C = F.Document();
        C.SetObjectType(std::move(AClass));
        EXPECT_TRUE(C.InsertAt(C.IndexOf(AAt), AHit));
        auto *N = dynamic_cast<TLiveBlock *>(C.SelectedObject());
        TEditScope Scope(C, "test");
        N->SetText(AText);
        return N;
    }
    // The texts of the chain from the input conditions to the end, with the
    // branches and bodies in brackets.
    static QString Flow(const TLiveBlock *From, const TLiveBlock *Stop)
    {
        QStringList R;
        for (const TLiveBlock *X = From; X && X != Stop; X = X->Next()) {
            if (auto *L = dynamic_cast<const TLiveLoopBlock *>(X))
                R << L->Text() + "{" + Flow(L->NextFalse(), L) + "}";
            else if (auto *C = dynamic_cast<const TLiveConditionBlock *>(X))
                R << C->Text() + "(" + Flow(C->NextTrue(), C->Next()) + "|" +
                         Flow(C->NextFalse(), C->Next()) + ")";
            else if (X->GetTypeIndex() != btEndLoop)
                R << X->Text();
        }
        return R.join(' ');
    }
    static QString Flow(TRedagBlocksForm &F)
    {
        return Flow(F.LiveContainer->Block(3)->Next(), F.LiveContainer->Block(1));
    }
};

TEST_F(StructureClipboardTest, AConditionWithItsBranchesAndALoopWithItsBody)
{
    TLiveBlock *First = AddAction(A, "a=1");
    TLiveBlock *Cond = Insert(A, VisualObjectClassOf<TLiveConditionBlock>(), First, HT_IN, "a>0");
    Insert(A, VisualObjectClassOf<TLiveActionBlock>(), Cond, HT_TRUE, "b=1");
    Insert(A, VisualObjectClassOf<TLiveActionBlock>(), Cond, HT_FALSE, "b=2");
    A.LiveContainer->SetObjectType(VisualObjectClassOf<TLiveLoopBlock>());
    ASSERT_TRUE(A.LiveContainer->InsertAt(A.LiveContainer->IndexOf(Cond), HT_IN));
    auto *Loop = dynamic_cast<TLiveLoopBlock *>(Cond->Next());
    ASSERT_NE(Loop, nullptr);
    Loop->SetText("i>3");
    Insert(A, VisualObjectClassOf<TLiveActionBlock>(), Loop, HT_FALSE, "i=i+1");
    ASSERT_EQ(Flow(A), "a=1 a>0(b=1|b=2) i>3{i=i+1}");

    // The condition goes with its branches, pasted after "c=0" in B.
    AddAction(B, "c=0");
    ASSERT_TRUE(FocusFlowchart(A));
    A.LiveContainer->SetSelected(A.LiveContainer->IndexOf(Cond));
    ASSERT_TRUE(A.BlockCopy());
    ASSERT_TRUE(FocusFlowchart(B));
    const int Steps = B.UndoStack()->count();
    ASSERT_TRUE(B.BlockPaste());
    EXPECT_EQ(Flow(B), "c=0 a>0(b=1|b=2)");
    EXPECT_EQ(CheckChain(B.LiveContainer->Blocks()), QStringList());
    EXPECT_EQ(B.UndoStack()->count(), Steps + 1);

    // The loop with its body, after the condition (selected after the paste).
    ASSERT_TRUE(FocusFlowchart(A));
    A.LiveContainer->SetSelected(A.LiveContainer->IndexOf(Loop));
    ASSERT_TRUE(A.BlockCopy());
    ASSERT_TRUE(FocusFlowchart(B));
    ASSERT_TRUE(B.BlockPaste());
    EXPECT_EQ(Flow(B), "c=0 a>0(b=1|b=2) i>3{i=i+1}");
    EXPECT_EQ(CheckChain(B.LiveContainer->Blocks()), QStringList());
    // Nothing overlaps: every block starts below the one before it.
    const TLiveBlock *Prev = B.LiveContainer->Block(3);
    for (const TLiveBlock *X = Prev->Next(); X && X != B.LiveContainer->Block(1); X = X->Next()) {
        EXPECT_GT(X->GetTopYLogCord(), Prev->GetTopYLogCord()) << X->Text().toStdString();
        Prev = X;
    }
    EXPECT_GT(B.LiveContainer->Block(1)->GetVertex(0).Y, Loop->GetVertex(0).Y);

    // One undo takes the whole structure away again.
    B.UndoStack()->undo();
    EXPECT_EQ(Flow(B), "c=0 a>0(b=1|b=2)");
}

TEST_F(StructureClipboardTest, AMultiSelectionOfBlocksThatFollowOneAnother)
{
    TLiveBlock *X = AddAction(A, "x=1");
    TLiveBlock *Y = Insert(A, VisualObjectClassOf<TLiveActionBlock>(), X, HT_IN, "y=2");
    Insert(A, VisualObjectClassOf<TLiveActionBlock>(), Y, HT_IN, "z=3");
    A.LiveContainer->SetSelected(A.LiveContainer->IndexOf(Y));
    A.LiveContainer->SelectedList() = {A.LiveContainer->IndexOf(Y), A.LiveContainer->IndexOf(X)};
    ASSERT_TRUE(FocusFlowchart(A));
    ASSERT_TRUE(A.BlockCopy());
    ASSERT_TRUE(FocusFlowchart(B));
    B.LiveContainer->SetSelected(0);
    ASSERT_TRUE(B.BlockPaste());
    EXPECT_EQ(Flow(B), "x=1 y=2");
    EXPECT_EQ(CheckChain(B.LiveContainer->Blocks()), QStringList());
}

} // namespace

namespace {

TEST_F(EditingWindowTest, ExportWritesEachKindOfPictureOrSaysWhyNot)
{
    TRedagBlocksForm F;
    AddAction(F, "M=q*l^2/8");
    const struct {
        const char *Name;
        QByteArray Start;
    } Kinds[] = {{"f.bmp", "BM"}, {"f.png", "\x89PNG"}, {"f.pdf", "%PDF"}, {"f.svg", "<?xml"}};
    for (const auto &K : Kinds) {
        const QString File = Dir.filePath(K.Name);
        ASSERT_TRUE(F.ExportPicture(File)) << K.Name;
        QFile In(File);
        ASSERT_TRUE(In.open(QIODevice::ReadOnly)) << K.Name;
        const QByteArray Bytes = In.readAll();
        EXPECT_TRUE(Bytes.startsWith(K.Start)) << K.Name;
        EXPECT_GT(Bytes.size(), 500) << K.Name;
    }
    // The SVG holds the drawing, not an empty page.
    QFile Svg(Dir.filePath("f.svg"));
    ASSERT_TRUE(Svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(Svg.readAll().contains("<path"));
    EXPECT_TRUE(Dialogs.Messages.ErrorBoxes.isEmpty());
    EXPECT_FALSE(F.ExportPicture(Dir.filePath("no/such/folder/f.png")));
    EXPECT_FALSE(F.ExportPicture(Dir.filePath("f.xyz")));
    EXPECT_EQ(Dialogs.Messages.ErrorBoxes.size(), 2);
}

} // namespace

namespace {

// What printing puts on a page: the whole flowchart, shrunk to fit a page
// smaller than it, never enlarged.
TEST_F(EditingWindowTest, ThePrintedPageHoldsTheWholeFlowchart)
{
    TRedagBlocksForm F;
    AddAction(F, "M=q*l^2/8");
    const auto Inked = [](const QImage &AImage) {
        QRect R;
        for (int Y = 0; Y < AImage.height(); ++Y)
            for (int X = 0; X < AImage.width(); ++X)
                if (qGray(AImage.pixel(X, Y)) < 128)
                    R |= QRect(X, Y, 1, 1);
        return R;
    };
    const auto Page = [&F](QSize ASize) {
        QImage Img(ASize, QImage::Format_RGB32);
        Img.fill(Qt::white);
        QPainter P(&Img);
        F.PaintPage(P, QRectF(QPointF(0, 0), QSizeF(ASize)), 96);
        return Img;
    };
    const QImage Big = Page(QSize(2000, 2000));
    const QImage Small = Page(QSize(200, 200));
    const QRect InkBig = Inked(Big), InkSmall = Inked(Small);
    ASSERT_FALSE(InkBig.isEmpty());
    ASSERT_FALSE(InkSmall.isEmpty());
    // The big page shows the drawing at its size (it ends well inside the
    // page); the small one holds all of it, smaller.
    EXPECT_LT(InkBig.right(), 1990);
    EXPECT_LT(InkBig.bottom(), 1990);
    EXPECT_LE(InkSmall.right(), 199);
    EXPECT_LT(InkSmall.width(), InkBig.width());
    EXPECT_GT(InkSmall.width(), 50);
}

} // namespace
