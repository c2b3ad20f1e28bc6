// The data inspector over a task: the rows it builds, typed values with the
// input checks and their balloons, value lists, units, materials and the
// pickers opened from the rows; then the whole road through the main window
// from a shipped algorithm to the report.

#include "WorkbenchTestSupport.h"

#include "materials/ConClass.h"
#include "materials/MarkedMaterial.h"
#include "model/ComonProcedures.h"
#include "widgets/APIBalloon.h"
#include "widgets/ArmAreaForm.h"
#include "widgets/MatConForm.h"
#include "widgets/PropertyGrid.h"
#include "workbench/CurrentTask.h"
#include "workbench/DataInspectorForm.h"
#include "workbench/InspectorStyle.h"
#include "workbench/TasksForm.h"
#include "workbench/report/ReportForm.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs AAction on the modal window that the next call opens.
void OnModal(std::function<void(QWidget *)> AAction)
{
    // The single-shot timer fires only once an event loop runs, so it has to be set before the
    // call that opens the dialog; that dialog's own modal loop then runs AAction while the opening
    // call is still blocked.
    QTimer::singleShot(0, [AAction] {
        QWidget *W = QApplication::activeModalWidget();
        // ASSERT_TRUE returns only from this lambda, so a failure here is recorded while the test
        // itself goes on.
        ASSERT_TRUE(W) << "no modal window was opened";
        AAction(W);
    });
}

// Task is declared before Form, and members are destroyed in reverse order, so the form that was
// given Task.get() through SetTask goes away before the task it shows.
struct TInspectorTest : TTaskFixture {
    std::unique_ptr<TAlgorithmTask> Task;
    TDataInspectorForm Form;

    // Every kind of row: lengths with a check that names both, a moment, a
    // coefficient, an area of bars, value lists with and without the closing
    // ";", a text choice, and a material of each kind.
    void Make(const QString &AChecks = QStringLiteral("h>0;hb<1"))
    {
        // The algorithm is built, saved and opened again, and only then shown in the form; the
        // default checks are two conditions separated by ";", and a test can pass its own.
        TAlgBuilder A;
        // Each Input gives a name, default value, unit, type and description; the caption is the
        // bracketed name followed by the description, and the first test shows h, hb and A_s all
        // under the first category.
        A.Input("h", "0.5", "м", "Довжина", "Висота");
        A.Input("hb", "0.2", "м", "Переріз", "Висота полиці");
        A.Input("M", "20", "кН*м", "Момент", "Момент");
        A.Input("gamma_b2", "0.9", "", "Коефіцієнт", "Коефіцієнт умов роботи");
        A.Input("A_s", "3", "см^2", "Площа арматури", "Площа арматури");
        // n's list ends with ";" and n2's does not, so the two show how the text after the last
        // separator is treated.
        A.Input("n", "20", "", "Коефіцієнт", "Кількість", "10;20;30;");
        A.Input("n2", "10", "", "Коефіцієнт", "Без останньої", "10;20;30");
        // Kl is a text choice; the report test shows it stored as its place in the list.
        A.Input("Kl", "A", "", "Коефіцієнт", "Клас", "A;B;C;", 1);
        // Each check is a condition text, and a failed one becomes the title of the error balloon.
        A.InCond()->SetText(AChecks);
        A.Material(1);
        A.Material(2);
        A.Material(3);
        A.Action("x=2*h", "Довжина", "Подвійна висота");
        A.Save("i.vac", "Інспектор");
        // Rows are built from the task read back from the file, not from the builder.
        Task = Open("i.vac");
        Form.resize(300, 700);
        // Showing the form gives the rows on-screen rectangles, which the balloon test maps to
        // global coordinates.
        Form.show();
        Form.SetTask(Task.get());
    }

    // Row may yield null, so the tests check it before use where it matters.
    TVar *Var(const QString &AName) const { return Task->Vars().GetVar(AName); }
    TGridRow *Row(const QString &AName) const { return Form.RowOfVar(Var(AName)); }
    // As if the user typed the text into the value of the variable's row.
    void Type(const QString &AName, const QString &AText) const
    {
        // The whole text is confirmed in one step, so the number reading and the checks run at
        // once, unlike keystrokes in the open editor, which wait for Enter.
        Form.DataInspector->EditValue(Row(AName), AText);
    }
    QStringList TopCaptions() const
    {
        // Top-level rows hold the categories first, then one row per material in the order they
        // are stored.
        QStringList L;
        for (int I = 0; I < Form.DataInspector->TopLevelCount(); ++I)
            L << Form.DataInspector->TopLevelRow(I)->Caption();
        return L;
    }
    QStringList ChildCaptions(int ACategory) const
    {
        QStringList L;
        // ACategory indexes the top-level rows, so the materials are reached by the indexes after
        // the three categories, 3 to 5 here.
        const TGridRow *C = Form.DataInspector->TopLevelRow(ACategory);
        for (int I = 0; I < C->ChildCount(); ++I)
            L << C->Child(I)->Caption();
        return L;
    }
};

TEST_F(TInspectorTest, RowsFollowTheTypesAndTheMaterialsInStoreOrder)
{
    Make();
    // Each material's caption joins its kind with its current class, which is why changing the
    // class later renames it.
    EXPECT_EQ(TopCaptions(), QStringList({"Геометрія", "Навантаження", "Інші", "Бетон B25 Важкий",
                                          "Арматура A-III", "Бетон важкий C20/25"}));
    // Within a category the children keep input order, even when their types differ, as h and hb
    // do.
    EXPECT_EQ(ChildCaptions(0),
              QStringList({"[h] Висота", "[hb] Висота полиці", "[A_s] Площа арматури"}));
    // The name gamma_b2 is shown as γ_b2 in its caption.
    EXPECT_EQ(ChildCaptions(2).first(), "[γ_b2] Коефіцієнт умов роботи");

    // One expected row: its kind, shown text, unit, whether the unit column shows, icon index and
    // font colour.
    struct TCase {
        const char *Name;
        TGridRowKind Kind;
        QString Value, Suffix;
        bool ShowsSuffix;
        int Icon;
        QColor Color;
    };
    // A_s is the only button row, the one that opens the area picker; n and Kl become list rows,
    // and rows without a unit hide the unit column.
    const TCase Cases[] = {
        {"h", gkText, "0.5", "м", true, 0, QColor(0, 0, 255)},
        {"M", gkText, "20", "кН*м", true, 3, QColor(128, 0, 0)},
        {"gamma_b2", gkText, "0.9", "", false, 5, QColor(0, 128, 0)},
        {"A_s", gkButton, "3", "см^2", true, 0, QColor(0, 0, 0)},
        {"n", gkList, "20", "", false, 5, QColor(0, 128, 0)},
        {"Kl", gkList, "A", "", false, 5, QColor(0, 128, 0)},
    };
    for (const TCase &C : Cases) {
        SCOPED_TRACE(C.Name);
        const TGridRow *R = Row(C.Name);
        ASSERT_TRUE(R);
        EXPECT_EQ(R->Kind(), C.Kind);
        EXPECT_EQ(R->Value(), C.Value);
        EXPECT_EQ(R->ShowSuffix(), C.ShowsSuffix);
        if (C.ShowsSuffix) {
            EXPECT_EQ(R->Suffix(), C.Suffix);
            // The units offered in the row are exactly the variable's own list of possible units.
            EXPECT_EQ(R->SuffixItems(), Var(C.Name)->GetPosibleRoz());
        }
        // Icons are compared by cacheKey, so the row's icon must be the one
        // InspectorStyle::Icons() holds at that index.
        EXPECT_EQ(R->Icon().cacheKey(), InspectorStyle::Icons()[size_t(C.Icon)].cacheKey());
        EXPECT_EQ(R->FontColor(), C.Color);
        EXPECT_FALSE(R->ReadOnly());
        EXPECT_FALSE(R->ShownBold()) << "the algorithm's own value";
    }
    // The tool tip begins with the description on a line of its own; the unit lines that follow
    // are checked in the unit test.
    EXPECT_TRUE(Row("h")->Hint().startsWith("Висота\n")) << Row("h")->Hint().toStdString();

    // The concrete: its class row and five read-only values.
    const QStringList Con = ChildCaptions(3);
    // One class row plus five value rows.
    ASSERT_EQ(Con.size(), 6);
    EXPECT_EQ(Con[0], "Клас Бетону");
    const TConClass *C = GetConClass(Task->Vars(), 0);
    // The concrete's first five variables are shown read-only; their values follow the class, as
    // the concrete window test shows.
    for (int I = 0; I < 5; ++I) {
        const TGridRow *R = Form.RowOfVar(C->GetVar(I));
        ASSERT_TRUE(R) << I;
        EXPECT_TRUE(R->ReadOnly());
    }
    // Reinforcement has no display list: every variable but the untyped ones.
    const TMarkedMaterial *Arm = GetSimpleMatClasses(Task->Vars(), 0);
    // An empty display list means every typed variable gets a row; the DSTU concrete below has a
    // list, and only its entries get rows.
    ASSERT_TRUE(Arm->arDisplayVarIndex().empty());
    int Typed = 0;
    for (int I = 0; I < Arm->VarCount(); ++I)
        if (Arm->GetVar(I)->ValType() != vtUnType) {
            ++Typed;
            EXPECT_TRUE(Form.RowOfVar(Arm->GetVar(I))) << I;
        }
    // The typed rows plus the class row at the top.
    EXPECT_EQ(ChildCaptions(4).size(), Typed + 1);
    EXPECT_EQ(ChildCaptions(4).first(), "Клас");
    // The class row offers the material's class names as its choices.
    EXPECT_EQ(Form.RowOfMaterial(Arm)->Items(), Arm->CurentCalssNameList());
    // The DSTU concrete lists just the variables of its display list.
    const TMarkedMaterial *Dstu = GetSimpleMatClasses(Task->Vars(), 1);
    EXPECT_EQ(ChildCaptions(5).size(), int(Dstu->arDisplayVarIndex().size()) + 1);
}

TEST_F(TInspectorTest, ValueListsDropWhatFollowsTheLastSeparator)
{
    Make();
    // With the closing ";" all three values are items; without it the last value, "30", counts as
    // what follows the separator and is dropped.
    EXPECT_EQ(Row("n")->Items(), QStringList({"10", "20", "30"}));
    EXPECT_EQ(Row("n2")->Items(), QStringList({"10", "20"}));
    // n2's default 10 is still among its items.
    EXPECT_EQ(Row("n2")->Value(), "10");
    // Choosing from a list goes through the same edit: the number is stored and the row turns bold
    // as changed.
    Type("n", "30");
    EXPECT_DOUBLE_EQ(Var("n")->ValueCi(), 30);
    EXPECT_EQ(Row("n")->Value(), "30");
    EXPECT_TRUE(Row("n")->ShownBold());
}

TEST_F(TInspectorTest, ACommaIsReadWhateverTheSeparatorAndTheRowShowsTheCorrectedText)
{
    Make();
    {
        // The scope sets the decimal separator for its block only, so the three blocks cover both
        // separators in turn.
        TDecimalSeparatorScope Dot('.');
        // With "." in force, "2,5" still reads as 2.5, and the row is rewritten as "2.5".
        Type("h", "2,5");
        EXPECT_DOUBLE_EQ(Var("h")->ValueCi(), 2.5);
        EXPECT_EQ(Row("h")->Value(), "2.5");
        EXPECT_TRUE(Row("h")->ShownBold());
    }
    {
        TDecimalSeparatorScope Comma(',');
        // With "," in force the dot is read as well, and the row shows "1,25" in the current
        // separator.
        Type("h", "1.25");
        EXPECT_DOUBLE_EQ(Var("h")->ValueCi(), 1.25);
        EXPECT_EQ(Row("h")->Value(), "1,25");
    }
    {
        TDecimalSeparatorScope Dot('.');
        // 14.5 passes both checks: h>0 holds, and hb<1 holds with hb still at 0.2, so no error
        // balloon opens.
        Type("h", "14,5");
        EXPECT_DOUBLE_EQ(Var("h")->ValueCi(), 14.5);
        EXPECT_EQ(Row("h")->Value(), "14.5");
        EXPECT_FALSE(Form.LastErrorBalloon());
    }
}

TEST_F(TInspectorTest, ARefusedValueRollsBackWithTheBalloonsAndAnAllowedOneStays)
{
    Make();
    // 0 breaks h>0, so the old 0.5 comes back in both the variable and the row.
    Type("h", "0");
    EXPECT_DOUBLE_EQ(Var("h")->ValueCi(), 0.5);
    EXPECT_EQ(Row("h")->Value(), "0.5");
    TAPIBalloon *B = Form.LastErrorBalloon();
    ASSERT_TRUE(B);
    EXPECT_TRUE(B->Showing());
    EXPECT_EQ(B->BalloonIcon(), biError);
    // The error balloon's title is the failed condition's text; BalloonHint1 below swaps title and
    // description.
    EXPECT_EQ(B->Title(), "h>0");
    EXPECT_EQ(B->Description(), QStringList({"Умова Не виконується!"}));
    // The stem: the inspector's right edge, one row below the row's top, less 5.
    const QRect R = Form.DataInspector->View()->visualItemRect(Row("h"));
    const QPoint RowTop = Form.DataInspector->View()->viewport()->mapToGlobal(R.topLeft());
    EXPECT_EQ(B->TipPoint(),
              QPoint(Form.DataInspector->mapToGlobal(QPoint(Form.DataInspector->width(), 0)).x(),
                     RowTop.y() + Form.DataInspector->RowHeight()) -
                  QPoint(5, 5));
    EXPECT_TRUE(Form.BalloonHint1->Showing());
    EXPECT_EQ(Form.BalloonHint1->Title(), "Умова Не виконується!");
    EXPECT_EQ(Form.BalloonHint1->Description(), QStringList({"h>0"}));
    // The balloon frees itself once closed.
    B->Close();
    // Close schedules deletion; sending the posted DeferredDelete events runs it, after which
    // LastErrorBalloon returns null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Form.LastErrorBalloon());

    // 5 passes both conditions, so it stays and no new balloon opens.
    Type("h", "5");
    EXPECT_DOUBLE_EQ(Var("h")->ValueCi(), 5);
    EXPECT_EQ(Row("h")->Value(), "5");
    EXPECT_FALSE(Form.LastErrorBalloon());
}

TEST_F(TInspectorTest, AValueTypedKeyByKeyIsCheckedOnlyWhenConfirmed)
{
    Make();
    // The test waits until the window is active before opening the editor on h's row.
    Form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    Form.DataInspector->SetCurrentRow(Row("h"));
    // Processing events lets the grid open its editor for the current row.
    QApplication::processEvents();
    QWidget *Editor = Form.DataInspector->Editor();
    ASSERT_TRUE(Editor);
    // "0" on the way to "0.7" breaks h>0; nothing is checked before Enter.
    QTest::keyClick(Editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(Editor, "0.7");
    EXPECT_DOUBLE_EQ(Var("h")->ValueCi(), 0.5);
    // Return confirms the text; only then is 0.7 read and checked, and it passes.
    QTest::keyClick(Editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(Var("h")->ValueCi(), 0.7);
    EXPECT_FALSE(Form.LastErrorBalloon());
    EXPECT_EQ(Row("h")->Value(), "0.7");
}

TEST_F(TInspectorTest, AnUnchangedValueRunsNoCheck)
{
    Make();
    // h breaks its check already; retyping its value must not run it.
    Var("h")->SetValueCi(0);
    Form.UpdateAll();
    // "0.000" reads as the same 0, so no check runs and no balloon opens even though h>0 fails.
    Type("h", "0.000");
    EXPECT_FALSE(Form.LastErrorBalloon());
    EXPECT_FALSE(Form.BalloonHint1->Showing());
    EXPECT_EQ(Row("h")->Value(), "0.000") << "the row keeps what was typed";
}

// A text that is no number keeps the old value, and both balloons say why.
TEST_F(TInspectorTest, AnUnreadableValueKeepsTheOldOneAndSaysWhy)
{
    Make();
    // Each case pairs the typed text with the reason the balloon gives: text that is no number,
    // "1e400", which is out of range for a double, and blank or space-only text.
    const struct {
        const char *Typed, *Why;
    } Cases[] = {{"двадцять", "«двадцять»: не число"},
                 {"abc", "«abc»: не число"},
                 {"1e400", "«1e400»: число поза межами"},
                 {"", "порожнє значення"},
                 {"  ", "порожнє значення"},
                 {"1.2.3", "«1.2.3»: не число"}};
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Typed);
        Type("M", QString::fromUtf8(C.Typed));
        // M's 20 in кН*м is held in base units as 20000, and neither that value nor the row's "20"
        // moves.
        EXPECT_DOUBLE_EQ(Var("M")->ValueCi(), 20000);
        EXPECT_EQ(Row("M")->Value(), "20");
        TAPIBalloon *B = Form.LastErrorBalloon();
        ASSERT_TRUE(B);
        EXPECT_TRUE(B->Showing());
        EXPECT_EQ(B->Title(), QString::fromUtf8(C.Why));
        // The error balloon's description is the fixed "not accepted" text, and BalloonHint1 swaps
        // the two, as it does for failed conditions.
        EXPECT_EQ(B->Description(), QStringList({"Значення не прийнято"}));
        EXPECT_TRUE(Form.BalloonHint1->Showing());
        EXPECT_EQ(Form.BalloonHint1->Title(), "Значення не прийнято");
        EXPECT_EQ(Form.BalloonHint1->Description(), QStringList({QString::fromUtf8(C.Why)}));
        // Both balloons are closed and deleted before the next case, so each case sees only its
        // own LastErrorBalloon.
        B->Close();
        Form.BalloonHint1->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(TInspectorTest, EditingHChecksEveryConditionThatContainsItsName)
{
    Make();
    // Setting hb directly runs no check, so hb<1 is already broken before h is edited.
    Var("hb")->SetValueCi(2); // "hb<1" no longer holds
    // "hb<1" contains the letter h, so it is checked when h changes; it fails, and h rolls back
    // even though 0.7 passes h>0.
    Type("h", "0.7");
    ASSERT_TRUE(Form.LastErrorBalloon());
    EXPECT_EQ(Form.LastErrorBalloon()->Title(), "hb<1");
    EXPECT_DOUBLE_EQ(Var("h")->ValueCi(), 0.5);
    // Editing M checks neither.
    Type("M", "30");
    EXPECT_DOUBLE_EQ(Var("M")->ValueCi(), 30000);
}

TEST_F(TInspectorTest, AnotherUnitConvertsTheShownNumberAndKeepsTheBaseValue)
{
    Make();
    Type("h", "0.3");
    // As the user picks it in the unit column.
    Row("h")->setData(TPropertyGrid::colSuffix, Qt::EditRole, QStringLiteral("мм"));
    // 0.3 m is shown as 300 in мм; the variable's input unit changes while its base value stays
    // 0.3.
    EXPECT_EQ(Row("h")->Value(), "300");
    EXPECT_EQ(Row("h")->Suffix(), "мм");
    EXPECT_EQ(Var("h")->InRozStr(), "мм");
    EXPECT_DOUBLE_EQ(Var("h")->ValueCi(), 0.3);
    // The tool tip gives the value in every unit of its type.
    const QString Hint = Row("h")->Hint();
    // Each unit of the length type gets its own line, with the base unit marked: 0.3 m, 30 cm, 300
    // mm.
    for (const char *Line : {"= 0.3 м   (базові одиниці)", "= 30 см", "= 300 мм"})
        EXPECT_TRUE(Hint.contains(QString::fromUtf8(Line))) << Hint.toStdString();
    // Typed values are now millimetres.
    Type("h", "450");
    EXPECT_DOUBLE_EQ(Var("h")->ValueCi(), 0.45);
}

TEST_F(TInspectorTest, TheMaterialClassChoiceAndTheConcreteWindowChangeTheMaterials)
{
    Make();
    TMarkedMaterial *Arm = GetSimpleMatClasses(Task->Vars(), 0);
    TGridRow *ArmRow = Form.RowOfMaterial(Arm);
    // Rs is the reinforcement's first variable, and changing the class must change it.
    const double OldRs = Arm->GetVar(0)->ValueCi();
    // The class row takes the class name as text; the material's top row is renamed and the rows
    // of its values are refreshed.
    Form.DataInspector->EditValue(ArmRow, "A-II");
    EXPECT_EQ(Arm->MatClass(), "A-II");
    EXPECT_EQ(ArmRow->ParentRow()->Caption(), "Арматура A-II");
    EXPECT_NE(Arm->GetVar(0)->ValueCi(), OldRs);
    // The row shows the value in its input units, in NumberText's format.
    EXPECT_EQ(Form.RowOfVar(Arm->GetVar(0))->Value(), NumberText(Arm->GetVar(0)->GetInValue()));

    TConClass *Con = GetConClass(Task->Vars(), 0);
    TGridRow *ConRow = Form.RowOfMaterial(Con);
    // The concrete row's button opens the concrete window modally; OnModal picks B30 in it and
    // confirms.
    OnModal([](QWidget *W) {
        auto *F = qobject_cast<TMatConForm *>(W);
        ASSERT_TRUE(F);
        F->ConClassCombo->setCurrentIndex(F->ConClassCombo->findText("B30"));
        F->OKButton->click();
    });
    // Emitting ButtonPressed stands for a press of the row's button; the window opens and closes
    // within this call.
    Q_EMIT Form.DataInspector->ButtonPressed(ConRow, 0);
    EXPECT_EQ(Con->ConClass(), "B30");
    EXPECT_EQ(ConRow->Value(), "B30");
    EXPECT_EQ(ConRow->ParentRow()->Caption(), "Бетон B30 Важкий");
    // Rb's row is refreshed to the value for B30, in its input units.
    EXPECT_EQ(Form.RowOfVar(Con->Rb())->Value(), NumberText(Con->Rb()->GetInValue()));
}

TEST_F(TInspectorTest, TheAreaPickerWritesIntoItsRowThroughTheCheck)
{
    Make("A_s>5");
    // 6e-4 m² is 6 cm², so A_s>5 holds before the picker opens.
    Var("A_s")->SetValueCi(6e-4);
    Form.UpdateAll();
    // One bar of 10 mm: 0.785 cm2 breaks the check and is rolled back.
    OnModal([](QWidget *W) {
        auto *F = qobject_cast<TArmAreaForm *>(W);
        ASSERT_TRUE(F);
        // The picker must open with RozIndex 1; left as it is, it replaces the area with its
        // default of one bar.
        EXPECT_EQ(F->RozIndex(), 1);
        F->bReplaceArea->click();
    });
    Q_EMIT Form.DataInspector->ButtonPressed(Row("A_s"), 0);
    // The picker's area goes through the same check as a typed value: 0.785 cm² breaks A_s>5, so
    // 6e-4 stays and the balloon names the check.
    EXPECT_DOUBLE_EQ(Var("A_s")->ValueCi(), 6e-4);
    ASSERT_TRUE(Form.LastErrorBalloon());
    EXPECT_EQ(Form.LastErrorBalloon()->Title(), "A_s>5");
    // Eight bars replace it.
    OnModal([](QWidget *W) {
        auto *F = qobject_cast<TArmAreaForm *>(W);
        ASSERT_TRUE(F);
        F->nxseCount->setValue(8);
        F->bReplaceArea->click();
    });
    Q_EMIT Form.DataInspector->ButtonPressed(Row("A_s"), 0);
    // Eight bars of 78.5e-6 m² give 6.28e-4 m², shown as 6.28 in cm², which passes A_s>5.
    EXPECT_NEAR(Var("A_s")->ValueCi(), 8 * 78.5e-6, 1e-12);
    EXPECT_EQ(Row("A_s")->Value(), "6.28");
}

TEST_F(TInspectorTest, ATextChosenInTheInspectorPassesATextConditionOfTheReport)
{
    TAlgBuilder A;
    A.Input("Kl", "A", "", "Коефіцієнт", "Клас", "A;B;C;", 1);
    // The If compares Kl with the text 'B', not with a number.
    A.If(
        "Kl='B'", [&] { A.Action("r=1"); }, [&] { A.Action("r=2"); });
    A.Save("t.vac");
    Task = Open("t.vac");
    // The form is not shown here; SetTask alone builds the rows that EditValue needs.
    Form.SetTask(Task.get());
    Form.DataInspector->EditValue(Form.RowOfVar(Var("Kl")), "B");
    EXPECT_EQ(Form.RowOfVar(Var("Kl"))->Value(), "B");
    // With Kl set to B the If takes its first branch, so r becomes 1.
    Run(*Task);
    EXPECT_DOUBLE_EQ(Var("r")->ValueCi(), 1);
    // The report prints the chosen text B, not its index.
    EXPECT_TRUE(Plain(*Task).contains("B")) << Plain(*Task).toStdString();
    // Stored as it is by the command-line tool: the text's place in the list.
    EXPECT_DOUBLE_EQ(Var("Kl")->ValueCi(), 1);
}

using TInspectorMainTest = TWorkbenchFixture;

TEST_F(TInspectorMainTest, AShippedAlgorithmRunsWithTheValuesAndTheConcreteChosenInTheInspector)
{
    // The shipped algorithm is copied into the test's Alg folder, and the palette's one button
    // names it, so Start opens it as the current task.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KALCET_PROGRAM_DIR "/Alg/snip_bending.vac"),
                            Dir.filePath("Alg/snip_bending.vac")));
    WritePalette({Button("snip_bending.vac", 1, "Згин")});
    TMainForm &M = Start();
    M.show();
    TDataInspectorForm &I = M.DataInspector();
    ASSERT_TRUE(M.Task());
    // The main window's inspector must show the very task object the window holds.
    ASSERT_EQ(I.Task(), M.Task());
    TVars &V = M.Task()->Vars();
    // Values go in as the rows' input units; M=250 and b=35 are exactly what the report must
    // print.
    I.DataInspector->EditValue(I.RowOfVar(V.GetVar("M")), "250");
    I.DataInspector->EditValue(I.RowOfVar(V.GetVar("b")), "35");
    TConClass *Con = GetConClass(V, 0);
    // The same concrete window path as in the inspector tests, now under the main window.
    OnModal([](QWidget *W) {
        auto *F = qobject_cast<TMatConForm *>(W);
        ASSERT_TRUE(F);
        F->ConClassCombo->setCurrentIndex(F->ConClassCombo->findText("B30"));
        F->OKButton->click();
    });
    Q_EMIT I.DataInspector->ButtonPressed(I.RowOfMaterial(Con), 0);
    ASSERT_EQ(Con->ConClass(), "B30");

    // Calculate runs the task and makes the report, whose page 0 belongs to this first run.
    ASSERT_TRUE(M.Calculate());
    const QString Page = M.ReportForm()->PageText(0);
    for (const char *Text : {"M=250", "b=35", "Бетон важкий класу B30."})
        EXPECT_TRUE(Page.contains(QString::fromUtf8(Text))) << Text << "\n" << Page.toStdString();
    // A successful run raises no error boxes.
    EXPECT_TRUE(Messages.ErrorBoxes.isEmpty());
    // What was entered is what the next start finds.
    Close();
    TMainForm &Again = Start();
    // GetInValue gives b in its input units, the same 35 that was typed before the close.
    EXPECT_DOUBLE_EQ(Again.Task()->Vars().GetVar("b")->GetInValue(), 35);
    EXPECT_EQ(GetConClass(Again.Task()->Vars(), 0)->ConClass(), "B30");
    EXPECT_EQ(Again.DataInspector().RowOfVar(Again.Task()->Vars().GetVar("b"))->Value(), "35");
}

} // namespace
