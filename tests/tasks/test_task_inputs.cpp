// Editing a task's inputs and materials by name and text, as the data
// inspector and the command-line tool do.

#include "TaskTestSupport.h"

#include "materials/ConClass.h"
#include "materials/MarkedMaterial.h"
#include "model/Errors.h"
#include "tasks/TaskInputs.h"

namespace {

struct TTaskInputs : TTaskFixture {
    std::unique_ptr<TAlgorithmTask> Task;

    TTaskInputs()
    {
        TAlgBuilder A;
        A.Input("h", "0.3", "м", "Довжина");
        A.Input("hb", "0.1", "м", "Довжина");
        A.Input("gamma", "0.9", "", "Коефіцієнт");
        A.Input("d", "20", "мм", "Довжина", "Опис", "10;20;30;");
        A.Input("kind", "0", "", "Без типу", "Опис", "плита;балка;", 1);
        A.Material(mtConcrete);
        A.Material(mtArmature);
        A.InCond()->SetText("h>0;hb<h");
        A.Action("x=h*2", "Довжина");
        A.Save("inputs.vac");
        Task = Open("inputs.vac");
    }

    TVar *Var(const char *AName) const { return Task->Vars().GetVar(QString::fromUtf8(AName)); }
    TConClass *Con() const { return GetConClass(Task->Vars(), 0); }

    // The message of the refusal, or "accepted".
    QString Refusal(const std::vector<std::pair<QString, QString>> &AAssignments)
    {
        try {
            SetInputs(*Task, AAssignments);
        } catch (const EInputError &E) {
            return E.Message();
        }
        return QStringLiteral("accepted");
    }
};

TEST_F(TTaskInputs, NumbersTextsAndUnitsAreReadAsTheEngineerWritesThem)
{
    const struct {
        const char *Name, *Text;
        double Base; // the value in base units afterwards
    } Cases[] = {
        {"h", "0.45", 0.45},  {"h", "0,45", 0.45},    {"h", "60см", 0.6},
        {"h", "600 мм", 0.6}, {"h", " 1e-1 м ", 0.1}, {"d", "30", 0.03},
        {"d", "1 см", 0.01},  {"gamma", "1.1", 1.1},  {"kind", "балка", 1},
    };
    for (const auto &C : Cases) {
        SetInput(*Task, QString::fromUtf8(C.Name), QString::fromUtf8(C.Text));
        EXPECT_DOUBLE_EQ(Var(C.Name)->ValueCi(), C.Base) << C.Name << "=" << C.Text;
    }
    // The input unit is the user's and stays.
    EXPECT_EQ(Var("h")->InRozStr(), "м");
}

TEST_F(TTaskInputs, RefusalsNameTheInputAndWhatIsAllowedAndChangeNothing)
{
    const struct {
        const char *Name, *Text, *Message;
    } Cases[] = {
        {"h", "abc", "h: \"abc\" не є числом"},
        {"h", "5кг", "h: одиниця \"кг\" не підходить; можливі: м, см, мм"},
        {"gamma", "2мм", "gamma — безрозмірна величина, одиниця \"мм\" не потрібна"},
        {"d", "25", "d: значення \"25\" не допускається; можливі: \"10\", \"20\", \"30\""},
        {"kind", "стіна", "можливі: \"плита\", \"балка\""},
        {"zz", "1", "Вхідні змінні: h, hb, gamma, d, kind, ConClass, ConType, HardType, ArmClass"},
        {"ArmClass", "A-IX", "ArmClass: значення \"A-IX\" не допускається; можливі: \"A-I\""},
        {"ConType", "Бетон", "ConType: значення \"Бетон\" не допускається; можливі: \"Важкий\""},
        {"ConClass", "B99", "Клас бетону не знайдено!"},
        {"DenType", "D1000", "DenType: значення \"D1000\" не допускається; можливі: немає"},
    };
    for (const auto &C : Cases) {
        const double H = Var("h")->ValueCi(), D = Var("d")->ValueCi();
        const QString Class = Con()->ConClass(), Arm = GetArmClass(Task->Vars(), 0)->MatClass();
        const QString Message = Refusal({{QString::fromUtf8(C.Name), QString::fromUtf8(C.Text)}});
        EXPECT_TRUE(Message.contains(QString::fromUtf8(C.Message))) << Message.toStdString();
        EXPECT_EQ(Var("h")->ValueCi(), H);
        EXPECT_EQ(Var("d")->ValueCi(), D);
        EXPECT_EQ(Con()->ConClass(), Class);
        EXPECT_EQ(GetArmClass(Task->Vars(), 0)->MatClass(), Arm);
    }
}

TEST_F(TTaskInputs, AConcretesChoicesApplyInTheirOwnOrderAndOnlyAllowedClassesAreTaken)
{
    const QString Fine = GetStrConType(ctFineB);
    const QString Steam = GetHardeningTypeStr(htStrem);
    ASSERT_EQ(Refusal({{"ConClass", "B15"}, {"HardType", Steam}, {"ConType", Fine}}), "accepted");
    const TConChoice Got = Con()->Choices();
    EXPECT_EQ(Got.ConType, ctFineB);
    EXPECT_EQ(Got.HardeningType, htStrem);
    EXPECT_EQ(Got.ConClass, "B15");
    const double Rb = Con()->Rb()->ValueCi();
    EXPECT_GT(Rb, 0);

    // A class the chosen type has no values for is refused, with the ones it has.
    const QString Cellular = GetStrConType(ctCellular);
    const QString Message = Refusal({{"ConType", Cellular}, {"ConClass", "B60"}});
    EXPECT_TRUE(Message.startsWith("ConClass: значення \"B60\" не допускається; можливі: \""))
        << Message.toStdString();
    EXPECT_EQ(Con()->Choices().ConType, ctFineB);
    EXPECT_EQ(Con()->Rb()->ValueCi(), Rb);

    EXPECT_EQ(Refusal({{"ArmClass", "A-II"}}), "accepted");
    EXPECT_EQ(GetArmClass(Task->Vars(), 0)->MatClass(), "A-II");
}

TEST_F(TTaskInputs, TheListingGivesEveryInputWithItsUnitAndAllowedValues)
{
    const std::vector<TInputInfo> List = ListInputs(*Task);
    QStringList Names;
    for (const TInputInfo &I : List)
        Names << I.Name;
    // Heavy concrete has no density mark.
    EXPECT_EQ(Names, QStringList({"h", "hb", "gamma", "d", "kind", "ConClass", "ConType",
                                  "HardType", "ArmClass"}));
    EXPECT_EQ(List[0].Kind, TInputKind::Number);
    EXPECT_EQ(List[0].Value, "0.3");
    EXPECT_EQ(List[0].Unit, "м");
    EXPECT_EQ(List[0].Units, QStringList({"м", "см", "мм"}));
    EXPECT_TRUE(List[2].Units.isEmpty());
    EXPECT_TRUE(List[2].Unit.isEmpty());
    EXPECT_EQ(List[3].Allowed, QStringList({"10", "20", "30"}));
    EXPECT_EQ(List[4].Kind, TInputKind::Text);
    EXPECT_EQ(List[4].Value, "плита");
    EXPECT_EQ(List[5].Kind, TInputKind::ConcreteClass);
    EXPECT_EQ(List[5].Value, "B25");
    EXPECT_TRUE(List[5].Allowed.contains("B30"));
    EXPECT_EQ(List[8].Kind, TInputKind::MaterialClass);
    EXPECT_EQ(List[8].Value, "A-III");
    EXPECT_TRUE(List[8].Allowed.contains("A-I"));

    // Light concrete has marks: its mark appears and can be set. B25 needs a
    // heavy mark, so the type alone is refused, naming the class to give.
    const QString Lite = GetStrConType(ctLite);
    const QString Message = Refusal({{"ConType", Lite}});
    EXPECT_TRUE(Message.startsWith(QStringLiteral("ConType=%1: поточний клас бетону \"B25\" тут не "
                                                  "допускається; задайте й ConClass, можливі: \"")
                                       .arg(Lite)))
        << Message.toStdString();
    EXPECT_EQ(Con()->ConType(), ctHavy);
    ASSERT_EQ(Refusal({{"DenType", "D2000"}, {"ConType", Lite}}), "accepted");
    const std::vector<TInputInfo> Marked = ListInputs(*Task);
    ASSERT_EQ(Marked.size(), 10u);
    EXPECT_EQ(Marked[8].Name, "DenType");
    EXPECT_EQ(Marked[8].Value, "D2000");
    EXPECT_TRUE(Marked[8].Allowed.contains("D800"));
    EXPECT_EQ(Marked[5].Value, "B25");
}

TEST_F(TTaskInputs, TheUnitColumnConvertsTheShownNumber)
{
    SetInputUnit(*Task, "h", "мм");
    EXPECT_EQ(Var("h")->InRozStr(), "мм");
    EXPECT_EQ(Var("h")->InValueStr(), "300");
    EXPECT_DOUBLE_EQ(Var("h")->ValueCi(), 0.3);
    // The case of Latin letters only is ignored: "М" is Cyrillic.
    EXPECT_THROW(SetInputUnit(*Task, "h", "М"), EInputError);
    EXPECT_EQ(Var("h")->InRozStr(), "мм");
}

TEST_F(TTaskInputs, UnitColumnRefusals)
{
    EXPECT_THROW(SetInputUnit(*Task, "h", "кг"), EInputError);
    EXPECT_THROW(SetInputUnit(*Task, "gamma", "мм"), EInputError);
    EXPECT_THROW(SetInputUnit(*Task, "kind", "мм"), EInputError);
    EXPECT_EQ(Var("h")->InRozStr(), "м");
}

TEST_F(TTaskInputs, AnEditIsCheckedAtOnceAndRolledBackWhenACheckFails)
{
    TDecimalSeparatorScope Dot('.');
    // "," is put right and the value kept.
    TInputEdit E = EditInputValue(*Task, "h", "2,5");
    EXPECT_TRUE(E.Changed);
    EXPECT_TRUE(E.Corrected);
    EXPECT_EQ(E.Text, "2.5");
    EXPECT_DOUBLE_EQ(Var("h")->ValueCi(), 2.5);

    // h>0 refuses 0, and h goes back.
    E = EditInputValue(*Task, "h", "0");
    EXPECT_FALSE(E.Changed);
    EXPECT_EQ(E.FailedCheck, "h>0");
    EXPECT_DOUBLE_EQ(Var("h")->ValueCi(), 2.5);
    EXPECT_TRUE(EditInputValue(*Task, "h", "5").Changed);

    // A check that mentions hb is also one for h: the name is found as a
    // part of the text.
    E = EditInputValue(*Task, "h", "0.05");
    EXPECT_EQ(E.FailedCheck, "hb<h");
    EXPECT_DOUBLE_EQ(Var("h")->ValueCi(), 5);

    // The same number as now changes nothing and checks nothing, even where
    // the stored value already breaks a check.
    Var("hb")->SetValueCi(9);
    E = EditInputValue(*Task, "h", "5.0");
    EXPECT_FALSE(E.Changed);
    EXPECT_TRUE(E.FailedCheck.isEmpty());

    EXPECT_THROW(EditInputValue(*Task, "h", "5 мм"), EInputError);
    EXPECT_THROW(EditInputValue(*Task, "h", "п'ять"), EInputError);
    EXPECT_DOUBLE_EQ(Var("h")->ValueCi(), 5);
}

TEST_F(TTaskInputs, AValueSetByNameReachesTheRun)
{
    SetInputs(*Task, {{"h", "40см"}, {"kind", "балка"}});
    Task->ResetTask(); // reloads stored values: none were saved, so the set ones stay
    Task->Calc();
    EXPECT_TRUE(Plain(*Task).contains("h=0.4 (м)")) << Plain(*Task).toStdString();
}

} // namespace

namespace {

using TTaskViewHooksTest = TTaskFixture;

// The workbench fills its inspector through a hook it installs, so a task
// opened by the palette's path reaches it: with the inputs declared and
// before the stored values are read.
TEST_F(TTaskViewHooksTest, ATaskOpenedByPathCallsTheInstalledHooks)
{
    TAlgBuilder A;
    A.Input("h", "0.3", "м", "Довжина");
    A.Save("hook.vac");
    QFile Ini(VarsIniFileName());
    ASSERT_TRUE(Ini.open(QIODevice::WriteOnly));
    Ini.write("[InVars]\nh=0.7\n[InVarsType]\nh=Довжина\n");
    Ini.close();

    QStringList Seen;
    int Drawn = 0;
    const TTaskViewHooks Old = SetTaskViewHooks({[&](TTask &T) {
                                                     Seen
                                                         << QStringLiteral("%1 %2 %3")
                                                                .arg(T.Name())
                                                                .arg(T.InputVarCount())
                                                                .arg(T.Vars().GetVar(0)->ValueCi());
                                                 },
                                                 [&](TTask &) { ++Drawn; }});
    auto Task = Open("hook.vac");
    Task->UpdateDraw();
    SetTaskViewHooks(Old);
    EXPECT_EQ(Seen, QStringList({"Задача 1 0.3"}));
    EXPECT_EQ(Drawn, 1);
    EXPECT_DOUBLE_EQ(Task->Vars().GetVar(0)->ValueCi(), 0.7);
}

} // namespace
