// The block inspector's rows and what an edit in them writes back.

#include "EditorTestSupport.h"

#include "editor/ObjInspector.h"
#include "editor/StringsRedagForm.h"
#include "tasks/ProgramFolder.h"
#include "widgets/APIBalloon.h"

#include "calc/TypesUnit.h"
#include "widgets/RadioGroup.h"
#include <QBuffer>
#include <QLineEdit>
#include <QUndoStack>

namespace {

// Each test builds a fresh form. Insp and C are references into members of Form. Members
// initialise in declaration order, so Form must stay declared above them.
struct InspectorTest : ::testing::Test {
    // The tests fill Answers and Files with what the scripted dialogs hand back, in order, and
    // read Questions and FileTitles to see what was asked.
    TScriptedDialogs Dialogs;
    TRedagBlocksForm Form;
    TObjInspector &Insp = *Form.ObjectInspector;
    TLiveVisualContainer &C = *Form.LiveContainer;

    // Assumes block index 2 is the input block. The dereferenced dynamic_cast gives no null check,
    // so every test that calls this relies on the base blocks' order.
    TLiveInBlock &In() { return *dynamic_cast<TLiveInBlock *>(C.Block(2)); }
    // The input block with the variables h and b, shown in the inspector.
    void TwoVars()
    {
        // The input block is selected first, so the added variables go into it and the inspector
        // shows their groups.
        C.SetSelected(2);
        // The two clicks give the variables NoName1 and NoName2, which are then renamed through
        // their name rows.
        Form.AddVarClick();
        Form.AddVarClick();
        Edit(VarRow("NoName1", TObjInspector::vtName), "h");
        Edit(VarRow("NoName2", TObjInspector::vtName), "b");
        // This ASSERT only leaves this helper on failure. The calling test goes on unless it
        // checks for fatal failures itself.
        ASSERT_TRUE(In().HasName("h") && In().HasName("b"));
    }
    // Finds the variable's group row by name, then the child whose Tag equals ATag (vtName,
    // vtDefault, vtType and so on). Returns nullptr if either is missing.
    TGridRow *VarRow(const QString &AVar, int ATag)
    {
        TGridRow *G = Insp.FindByName(AVar);
        if (!G)
            return nullptr;
        for (int I = 0; I < G->ChildCount(); ++I)
            if (G->Child(I)->Tag() == ATag)
                return G->Child(I);
        return nullptr;
    }
    // Asserting the row first turns a missing row into a test failure instead of a null row
    // reaching EditValue.
    void Edit(TGridRow *ARow, const QString &AText)
    {
        ASSERT_NE(ARow, nullptr);
        Insp.EditValue(ARow, AText);
    }
};

// Checks which rows the inspector offers for an action, then a loop and a condition, each added
// after block 3, and that deselecting empties it.
TEST_F(InspectorTest, RowsFollowTheBlockKind)
{
    AddAction(Form, "x=1");
    for (const char *N : {"Formula", "Type", "Description", "TabelFormula", "TabelCondition",
                          "Visible", "Wigth", "Height"})
        EXPECT_NE(Insp.FindByName(N), nullptr) << N;
    EXPECT_EQ(Insp.FindByName("Formula")->Value(), "x=1");

    // SetObjectType picks the class AddBlock will create. IndexOf turns the new block into the
    // index SetSelected needs.
    C.SetObjectType(VisualObjectClassOf<TLiveLoopBlock>());
    C.SetSelected(C.IndexOf(C.AddBlock(C.Block(3))));
    EXPECT_NE(Insp.FindByName("MakeReducedReport"), nullptr);
    EXPECT_EQ(Insp.FindByName("Formula"), nullptr);

    C.SetObjectType(VisualObjectClassOf<TLiveConditionBlock>());
    C.SetSelected(C.IndexOf(C.AddBlock(C.Block(3))));
    EXPECT_NE(Insp.FindByName("Condition"), nullptr);
    EXPECT_EQ(Insp.FindByName("MakeReducedReport"), nullptr);

    // An index of -1 selects nothing: no rows, no subject.
    C.SetSelected(-1);
    EXPECT_EQ(Insp.RowCount(), 0);
    EXPECT_EQ(Insp.Subject(), nullptr);
}

// Each row's edit must land in the matching getter of the action block.
TEST_F(InspectorTest, ActionRowsWriteBack)
{
    auto *A = dynamic_cast<TLiveActionBlock *>(AddAction(Form, "x=1"));
    Edit(Insp.FindByName("Formula"), "M=q*l^2/8");
    Edit(Insp.FindByName("Description"), "Момент");
    Edit(Insp.FindByName("TabelFormula"), "T[1,i]=M");
    Edit(Insp.FindByName("Type"), "Момент");
    // The Visible row takes its boolean as the text "False".
    Edit(Insp.FindByName("Visible"), "False");
    EXPECT_EQ(A->Text(), "M=q*l^2/8");
    EXPECT_EQ(A->Descript(), "Момент");
    EXPECT_EQ(A->TabelVarFormula(), "T[1,i]=M");
    EXPECT_EQ(A->VarType(), "Момент");
    EXPECT_FALSE(A->VisibleInReport());
    // An empty type keeps the one there is.
    Edit(Insp.FindByName("Type"), "");
    EXPECT_EQ(A->VarType(), "Момент");
}

// Renames are checked against the other variable, identifier rules and the names of the
// inspector's own rows.
TEST_F(InspectorTest, VariableNames)
{
    TwoVars();
    // Another variable's name, a name that is no identifier and a name of
    // another row are all refused; the variable keeps its name.
    for (const char *Bad : {"b", "1x", "h b", "Geometry", "Add"}) {
        // Clearing the changed flag before each entry makes Changed() reflect that refused entry
        // alone.
        Form.SetChanged(false);
        Edit(VarRow("h", TObjInspector::vtName), Bad);
        EXPECT_TRUE(In().HasName("h")) << Bad;
        EXPECT_TRUE(In().HasName("b")) << Bad;
        EXPECT_EQ(In().Count(), 2) << Bad;
        EXPECT_FALSE(Form.Changed()) << Bad;
        // The name row itself must fall back to "h", not keep the refused text.
        EXPECT_EQ(VarRow("h", TObjInspector::vtName)->Value(), "h") << Bad;
    }
    // A name with an underscore and a digit is accepted. The group is then found under the new
    // name and the form counts as changed.
    Edit(VarRow("h", TObjInspector::vtName), "h_0");
    EXPECT_TRUE(In().HasName("h_0"));
    EXPECT_NE(Insp.FindByName("h_0"), nullptr);
    EXPECT_TRUE(Form.Changed());
}

// Either separator is read and the value is shown in the current one; an
// entry that is no number keeps the stored value and a balloon says why.
TEST_F(InspectorTest, DefaultValueReadsEitherSeparatorAndARefusalSaysWhy)
{
    TwoVars();
    // Each pass sets one separator. Shown is "14.5" under '.' and "14,5" under ','.
    for (const QChar Sep : {QLatin1Char('.'), QLatin1Char(',')}) {
        TDecimalSeparatorScope Scope(Sep);
        const QString Shown = QStringLiteral("14") + Sep + QStringLiteral("5");
        // Both separators and surrounding spaces with a trailing zero read as the same number. For
        // example, " 14.50 " is stored as "14,5" under ','.
        for (const char *Typed : {"14,5", "14.5", " 14.50 "}) {
            // Resetting to "0" first means each typed entry is checked for its own result, not one
            // left by the previous entry.
            Edit(VarRow("h", TObjInspector::vtDefault), "0");
            Edit(VarRow("h", TObjInspector::vtDefault), Typed);
            EXPECT_EQ(In().GetStringVars("h")->Value, Shown) << Typed;
            EXPECT_EQ(VarRow("h", TObjInspector::vtDefault)->Value(), Shown) << Typed;
            EXPECT_FALSE(Insp.LastRefusal()) << Typed;
        }
        // Each refused entry is paired with the balloon text that names it. Examples are a
        // double-overflowing exponent, an empty entry and two separators.
        const struct {
            const char *Typed, *Why;
        } Bad[] = {{"abc", "«abc»: не число"},
                   {"1e400", "«1e400»: число поза межами"},
                   {"", "порожнє значення"},
                   {"1,5,3", "«1,5,3»: не число"}};
        for (const auto &B : Bad) {
            // Cleared so Changed() can show that a refusal leaves the form untouched.
            Form.SetChanged(false);
            Edit(VarRow("h", TObjInspector::vtDefault), B.Typed);
            EXPECT_EQ(In().GetStringVars("h")->Value, Shown) << B.Typed;
            EXPECT_EQ(VarRow("h", TObjInspector::vtDefault)->Value(), Shown) << B.Typed;
            EXPECT_FALSE(Form.Changed()) << B.Typed;
            TAPIBalloon *Balloon = Insp.LastRefusal();
            ASSERT_TRUE(Balloon) << B.Typed;
            EXPECT_TRUE(Balloon->Showing());
            EXPECT_EQ(Balloon->Title(), "Значення не прийнято");
            EXPECT_EQ(Balloon->Description(), QStringList{QString::fromUtf8(B.Why)});
            // Posted deferred deletions are run before the next entry, so each entry meets no
            // leftover balloon.
            Balloon->Close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // The group caption repeats the stored value in the current separator: "Var: h=14,5".
        EXPECT_EQ(Insp.FindByName("h")->Caption(), "Var: h=" + Shown);
    }
}

// Choosing a type sets the variable's unit to the first unit UnitsOfType lists for it. The default
// row's suffix shows that unit and offers the whole list.
TEST_F(InspectorTest, TypeChangeTakesTheFirstUnitOfTheType)
{
    TwoVars();
    Edit(VarRow("h", TObjInspector::vtType), "Сила");
    const QStringList Units = TObjInspector::UnitsOfType("Сила", Insp.ShowRozMask());
    ASSERT_FALSE(Units.isEmpty());
    EXPECT_EQ(In().GetStringVars("h")->FType, "Сила");
    EXPECT_EQ(In().GetStringVars("h")->Roz, Units.first());
    EXPECT_EQ(VarRow("h", TObjInspector::vtDefault)->Suffix(), Units.first());
    EXPECT_EQ(VarRow("h", TObjInspector::vtDefault)->SuffixItems(), Units);
    // A unit chosen in the unit column is the variable's unit.
    Insp.CommitEdit();
    VarRow("h", TObjInspector::vtDefault)
        ->setData(TPropertyGrid::colSuffix, Qt::EditRole, Units.last());
    EXPECT_EQ(In().GetStringVars("h")->Roz, Units.last());
}

TEST_F(InspectorTest, PossibleValuesOfANumberAreNumbers)
{
    TDecimalSeparatorScope Dot(QLatin1Char('.'));
    TwoVars();
    // Under '.', an entry written with ',' is still accepted as a number. The list is stored as
    // typed, trailing ';' included.
    Edit(VarRow("h", TObjInspector::vtPossible), "0.3;0,4;");
    EXPECT_EQ(In().GetStringVars("h")->ValueList, "0.3;0,4;");
    EXPECT_FALSE(Insp.LastRefusal());
    // A list with an entry that is no number keeps the stored list, and the
    // balloon names the entry.
    Form.SetChanged(false);
    // One bad entry refuses the whole list. The stored list, the row text and the changed flag
    // stay as they were.
    Edit(VarRow("h", TObjInspector::vtPossible), "10;abc;30");
    EXPECT_EQ(In().GetStringVars("h")->ValueList, "0.3;0,4;");
    EXPECT_EQ(VarRow("h", TObjInspector::vtPossible)->Value(), "0.3;0,4;");
    EXPECT_FALSE(Form.Changed());
    ASSERT_TRUE(Insp.LastRefusal());
    EXPECT_EQ(Insp.LastRefusal()->Title(), "Значення не прийнято");
    EXPECT_EQ(Insp.LastRefusal()->Description(), QStringList{"«abc»: не число"});
    // A text variable takes any texts.
    Edit(VarRow("b", TObjInspector::vtIsText), "True");
    EXPECT_EQ(In().GetStringVars("b")->DataType, 1);
    Edit(VarRow("b", TObjInspector::vtPossible), "B15;B20;");
    EXPECT_EQ(In().GetStringVars("b")->ValueList, "B15;B20;");
}

// A new variable starts at "0", type "Без типу", DataType 0. Deletion asks first.
TEST_F(InspectorTest, AddAndDeleteVariables)
{
    TwoVars();
    Form.AddVarClick();
    EXPECT_TRUE(In().HasName("NoName3"));
    const AStringVars *V = In().GetStringVars("NoName3");
    EXPECT_EQ(V->Value, "0");
    EXPECT_EQ(V->FType, "Без типу");
    EXPECT_EQ(V->DataType, 0);
    EXPECT_NE(Insp.FindByName("NoName3"), nullptr);

    // "No" keeps the variable, "Yes" deletes it; the question names it.
    Dialogs.Answers = {QMessageBox::No, QMessageBox::Yes};
    Form.DelVarClick(Insp.FindByName("h"));
    EXPECT_TRUE(In().HasName("h"));
    Form.DelVarClick(Insp.FindByName("h"));
    EXPECT_FALSE(In().HasName("h"));
    EXPECT_EQ(Insp.FindByName("h"), nullptr);
    EXPECT_EQ(Dialogs.Questions.first(), "Ви впевнені що хочете стерти змінну \"h\"?");
    // Two variables again: the next one must not take a name in use.
    Form.AddVarClick();
    EXPECT_EQ(In().Count(), 3);
    QStringList Names;
    for (int I = 0; I < In().Count(); ++I)
        Names << In().VarName(I);
    // With duplicates removed, three names left means all three are distinct.
    Names.removeDuplicates();
    EXPECT_EQ(Names.size(), 3);
}

// Index rows take only integers. "2,5" is refused, and both the block and the row keep 2.
TEST_F(InspectorTest, ChartIndexesAreIntegers)
{
    C.AddChartBlock();
    auto *Ch = dynamic_cast<TChartBlock *>(C.Block(C.Count() - 1));
    C.SetSelected(C.Count() - 1);
    Edit(Insp.FindByName("TabelName"), "Prog");
    Edit(Insp.FindByName("XColumnIndex"), "1");
    Edit(Insp.FindByName("YColumnIndex"), "2");
    Edit(Insp.FindByName("YColumnIndex"), "2,5");
    EXPECT_EQ(Ch->TabelName(), "Prog");
    EXPECT_EQ(Ch->XAxesIndex(), 1);
    EXPECT_EQ(Ch->YAxesIndex(), 2);
    EXPECT_EQ(Insp.FindByName("YColumnIndex")->Value(), "2");
}

// Files chosen inside the program folder are stored relative to it. A subfolder is written with a
// backslash: "Alg\beam.vac".
TEST_F(InspectorTest, SubAlgorithmFileIsStoredRelativeToTheProgramFolder)
{
    QTemporaryDir Dir;
    SetProgramFolder(Dir.path());
    C.SetObjectType(VisualObjectClassOf<TLiveAlgorithmBlock>());
    TLiveBlock *B = C.AddBlock(C.Block(3));
    C.SetSelected(C.IndexOf(B));
    // Each OpenAlgClick takes the next file from this list.
    Dialogs.Files = {Dir.filePath("sub.vac"), Dir.filePath("Alg/beam.vac")};
    Form.OpenAlgClick(Insp.FindByName("FileName"));
    EXPECT_EQ(B->Text(), "sub.vac");
    Form.OpenAlgClick(Insp.FindByName("FileName"));
    EXPECT_EQ(B->Text(), "Alg\\beam.vac");
    EXPECT_EQ(Dialogs.FileTitles.first(), "Відкрити алгоритм");
    // The program folder is cleared so later tests do not see the temporary one.
    SetProgramFolder(QString());
}

TEST_F(InspectorTest, InspectorEditsAreUndoneWithTheCanvasEdits)
{
    QUndoStack &U = *Form.UndoStack();
    TLiveBlock *A = AddAction(Form, "x=1");
    const int Index = C.IndexOf(A);
    // The baseline is taken after AddAction, so the counts below cover only the inspector edits.
    const int Steps = U.count();
    // Typing into one row is one step.
    for (const char *T : {"x=2", "x=2*", "x=2*h"})
        Edit(Insp.FindByName("Formula"), T);
    EXPECT_EQ(U.count(), Steps + 1);
    Edit(Insp.FindByName("Description"), "опис");
    EXPECT_EQ(U.count(), Steps + 2);

    // Undoing both inspector steps restores the formula "x=1".
    U.undo();
    U.undo();
    EXPECT_EQ(C.Block(Index)->Text(), "x=1");
    // The inspector shows the block as it is now, not a freed one.
    ASSERT_EQ(Insp.Subject(), C.Block(Index));
    EXPECT_EQ(Insp.FindByName("Formula")->Value(), "x=1");
    // The insertion of the block goes too, and comes back.
    const int Count = C.Count();
    // The comment above says these two further undos also remove the block's insertion. Redoing
    // all four steps then restores the count, the formula and the description.
    U.undo();
    U.undo();
    EXPECT_EQ(C.Count(), Count - 1);
    U.redo();
    U.redo();
    U.redo();
    U.redo();
    EXPECT_EQ(C.Count(), Count);
    EXPECT_EQ(C.Block(Index)->Text(), "x=2*h");
    EXPECT_EQ(dynamic_cast<TLiveActionBlock *>(C.Block(Index))->Descript(), "опис");
}

// An input block's record as the clipboard carries it.
QByteArray InputRecord(const std::vector<const char *> &ANames)
{
    TLiveInBlock Src;
    for (const char *N : ANames)
        Src.AddVar(N, "1", "м", "Довжина", "", "", 0);
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    Src.SaveToSream(Buf);
    return Bytes;
}

// A paste, an undo and a redo that change what the shown input block holds:
// its variables' groups are built anew, an open group stays open.
TEST_F(InspectorTest, ContentsReplacedUnderTheRowsAreShownAnew)
{
    TwoVars();
    Insp.FindByName("h")->setExpanded(true);
    // Collects the captions of top-level toolbar-kind rows that have children, which are the
    // variable groups, in display order.
    const auto Groups = [&] {
        QStringList L;
        for (int I = 0; I < Insp.TopLevelCount(); ++I)
            if (Insp.TopLevelRow(I)->Kind() == gkToolBar && Insp.TopLevelRow(I)->ChildCount())
                L << Insp.TopLevelRow(I)->Caption();
        return L;
    };
    // Variables from TwoVars have value 0 and no unit, hence "Var: h=0".
    ASSERT_EQ(Groups(), (QStringList{"Var: h=0", "Var: b=0"}));

    const struct {
        std::vector<const char *> Pasted;
        QStringList Shown;
    } Cases[] = {
        {{"q", "l", "h"}, {"Var: q=1м", "Var: l=1м", "Var: h=1м"}},
        {{"g"}, {"Var: g=1м"}},
        {{}, {}},
    };
    // Each paste replaces the shown block's variables, and the groups follow the pasted order.
    // Only the first case holds h, and its group must come back still expanded.
    for (const auto &K : Cases) {
        ASSERT_TRUE(C.PasteBlock(InputRecord(K.Pasted)));
        EXPECT_EQ(Groups(), K.Shown);
        for (const char *N : K.Pasted) {
            ASSERT_NE(VarRow(N, TObjInspector::vtName), nullptr) << N;
            EXPECT_EQ(VarRow(N, TObjInspector::vtName)->Value(), N);
        }
        if (TGridRow *H = Insp.FindByName("h")) {
            EXPECT_TRUE(H->isExpanded());
        }
    }
    // The empty paste leaves no h.
    EXPECT_TRUE(Insp.FindByName("h") == nullptr);
    // One undo brings back the g record. Two more reach the variables from before any paste. A
    // redo repeats the first paste on the same subject.
    Form.UndoStack()->undo();
    EXPECT_EQ(Groups(), (QStringList{"Var: g=1м"}));
    Form.UndoStack()->undo();
    Form.UndoStack()->undo();
    EXPECT_EQ(Groups(), (QStringList{"Var: h=0", "Var: b=0"}));
    Form.UndoStack()->redo();
    EXPECT_EQ(Groups(), Cases[0].Shown);
    EXPECT_EQ(Insp.Subject(), &In());
}

// Stepping through a type list (each arrow key a choice) is one step of the
// history, and a unit chosen before comes back with a type that offers it.
TEST_F(InspectorTest, SteppingThroughTypesIsOneStepAndKeepsTheChosenUnit)
{
    TwoVars();
    QUndoStack &U = *Form.UndoStack();
    const QStringList Types = VarTypeNamesForEditor();
    // The first four type names the editor offers are used, under local names.
    const QString Length = Types[0], Section = Types[1], Shift = Types[2], Area = Types[3];
    Edit(VarRow("h", TObjInspector::vtType), Length);
    const QStringList Units = TObjInspector::UnitsOfType(Length, Insp.ShowRozMask());
    ASSERT_GE(Units.size(), 2);
    const QString Chosen = Units.last();
    // The asserts below guarantee that Section offers Chosen and Area does not. So the walk checks
    // both keeping a unit and falling back from one.
    Insp.WriteUnit(VarRow("h", TObjInspector::vtDefault), Chosen);
    ASSERT_EQ(In().GetStringVars("h")->Roz, Chosen);
    ASSERT_TRUE(TObjInspector::UnitsOfType(Section, false).contains(Chosen));
    ASSERT_FALSE(TObjInspector::UnitsOfType(Area, false).contains(Chosen));

    const int Steps = U.count();
    const struct {
        QString Type, Unit;
    } Walk[] = {
        {Section, Chosen},
        {Area, TObjInspector::UnitsOfType(Area, Insp.ShowRozMask()).value(0)},
        {Shift, Chosen},
    };
    for (const auto &W : Walk) {
        Edit(VarRow("h", TObjInspector::vtType), W.Type);
        EXPECT_EQ(In().GetStringVars("h")->FType, W.Type);
        EXPECT_EQ(In().GetStringVars("h")->Roz, W.Unit) << W.Type.toStdString();
        EXPECT_EQ(VarRow("h", TObjInspector::vtDefault)->Suffix(), W.Unit);
    }
    // The three type edits in a row form a single step. One undo returns both the type and the
    // unit to Length and Chosen.
    EXPECT_EQ(U.count(), Steps + 1);
    U.undo();
    EXPECT_EQ(In().GetStringVars("h")->FType, Length);
    EXPECT_EQ(In().GetStringVars("h")->Roz, Chosen);

    // The result type of an action steps the same way.
    auto *A = dynamic_cast<TLiveActionBlock *>(AddAction(Form, "x=1"));
    const int ActionSteps = U.count();
    for (const QString &T : {Length, Area, Shift})
        Edit(Insp.FindByName("Type"), T);
    EXPECT_EQ(A->VarType(), Shift);
    EXPECT_EQ(U.count(), ActionSteps + 1);
}

// Where the shown block is and its size follow it through every change.
TEST_F(InspectorTest, GeometryRowsFollowTheBlock)
{
    // The comma scope is what makes the rounded width read "36,83".
    TDecimalSeparatorScope Comma(QLatin1Char(','));
    // A block put down where the mouse was pressed.
    C.SetObjectType(VisualObjectClassOf<TLiveTextBlock>());
    // A text block is put at a logical point. SetObjectType(nullptr) disarms insertion, so the
    // action added next goes through AddAction alone.
    TLiveBlock *Put = C.AddBlock(TFloatPoint{60, 300});
    C.SetObjectType(nullptr);
    ASSERT_EQ(Insp.Subject(), Put);
    EXPECT_EQ(Insp.FindByName("Wigth")->Value(), "20");
    EXPECT_EQ(Insp.FindByName("Height")->Value(), "10");

    TLiveBlock *B = AddAction(Form, "x=1");
    // Shown reads the four geometry rows. Expected formats base point 0 and the block's size with
    // GeometryText, so the rows must match the block at any moment.
    const auto Shown = [&] {
        QStringList L;
        for (const char *N : {"Left", "Top", "Wigth", "Height"})
            L << Insp.FindByName(N)->Value();
        return L;
    };
    const auto Expected = [&] {
        return QStringList{GeometryText(B->GetBasePoint(0).X), GeometryText(B->GetBasePoint(0).Y),
                           GeometryText(B->GetWidth()), GeometryText(B->GetHeight())};
    };
    EXPECT_EQ(Insp.FindByName("Wigth")->Value(), "20");
    EXPECT_EQ(Insp.FindByName("Height")->Value(), "10");
    EXPECT_EQ(Shown(), Expected());

    // Moved as a drag moves it.
    C.Move(B, 5, 2.5L);
    EXPECT_EQ(Shown(), Expected());
    // Resized by hand to a width with many decimals.
    B->SetBasePoint(1, TFloatPoint{B->GetBasePoint(0).X + 36.8333333333333L, B->GetBasePoint(1).Y});
    EXPECT_EQ(Insp.FindByName("Wigth")->Value(), "36,83");
    // Fitted to a long formula when it is drawn.
    Edit(Insp.FindByName("Formula"),
         "M=q*l^2/8+P*a*b/l+N*k_1*k_2*k_3*alpha*beta*gamma*delta*omega");
    // Grabbing the viewport paints it. The paint fits the block to the long formula, so its width
    // exceeds 37, and the rows must follow.
    Form.LiveContainer->viewport()->grab();
    ASSERT_GT(B->GetWidth(), 37.0L);
    EXPECT_EQ(Shown(), Expected());
    // Undone: the rows show the block as it was.
    const QStringList Before = Shown();
    Form.UndoStack()->undo();
    // B is read again from the selection, because the checks are against whatever block the undo
    // left selected.
    B = Form.LiveContainer->Block(Form.LiveContainer->Selected());
    ASSERT_EQ(Insp.Subject(), B);
    EXPECT_EQ(Shown(), Expected());
    EXPECT_NE(Shown(), Before);
}

// A condition passes only as a comparison between known variables and numbers. Either decimal
// separator is allowed. A missing operand, doubled operators, the unknown c, a function call or a
// bare name fail.
TEST(StringsRedagForm, ConditionCheck)
{
    TLiveInBlock In;
    In.AddVar("h", "0.5", "м", "Довжина", "", "", 0);
    In.AddVar("b", "0.3", "м", "Довжина", "", "", 0);
    const struct {
        const char *Entry;
        bool Passes;
    } Cases[] = {
        {"h<b", true},   {"h>=2*b", true}, {"(h+b)<1,2", true}, {"b>0.1", true},      {"h<", false},
        {"h<*b", false}, {"h=/b", false},  {"h<c", false},      {"sqrt(h)<b", false}, {"h", false},
    };
    for (const auto &K : Cases)
        EXPECT_EQ(TStringsRedagForm::CheckCondition(K.Entry, &In), K.Passes) << K.Entry;
}

// A numeric list forces float mode and locks the kind choice. "x" is refused, and "2,50" is
// appended as "2,5". StoreToVar writes the list back.
TEST(StringsRedagForm, ModesAndTheList)
{
    TDecimalSeparatorScope Comma(QLatin1Char(','));
    AStringVars V;
    V.ValueList = "1;2";
    TStringsRedagForm F;
    F.EditVar(&V);
    EXPECT_EQ(F.InDataType(), _idtFloat);
    EXPECT_FALSE(F.rgVarDataType->isEnabled());
    EXPECT_FALSE(F.IncludeEntry("x"));
    EXPECT_TRUE(F.IncludeEntry("2,50"));
    EXPECT_EQ(F.ListText(), "1;2;2,5");
    F.StoreToVar();
    EXPECT_EQ(V.ValueList, "1;2;2,5");

    // An empty list lets the kind be chosen; texts make the variable a text.
    F.SetListText("");
    EXPECT_TRUE(F.rgVarDataType->isEnabled());
    F.SetInDataType(_idtString);
    EXPECT_TRUE(F.IncludeEntry("B25"));
    EXPECT_TRUE(F.eValue->text().isEmpty());
    F.StoreToVar();
    EXPECT_EQ(V.ValueList, "B25");
    EXPECT_EQ(V.DataType, 1);
}

} // namespace
