// Running a task end to end: the header, formulas, conditions, loops, tables,
// charts, sub-algorithms, errors and stop requests.

#include "TaskTestSupport.h"

#include "calc/UnitSet.h"
#include "materials/ConClass.h"
#include "model/Errors.h"

#include <cmath>
#include <limits>

namespace {

using TTaskRun = TTaskFixture;

} // namespace

TEST_F(TTaskRun, HeaderWithoutInputsHasNameMaterialsAndSolutionLine)
{
    TAlgBuilder A;
    A.Material(mtConcrete);
    A.Material(mtArmature);
    A.Material(mtDSTUConcrete);
    A.Material(mtDSTUArmature);
    A.Action("x=2", "Коефіцієнт");
    A.Save("h.vac", "Балка {прольот} \\ 1");
    auto T = Open("h.vac");
    EXPECT_EQ(T->InputVarCount(), 0);
    Run(*T);
    // The name keeps its first letter and its braces and backslash; DSTU
    // concrete is not listed.
    const QStringList L = Lines(*T);
    ASSERT_GE(L.size(), 6);
    EXPECT_EQ(L.mid(0, 5), (QStringList{"Балка {прольот} \\ 1", "Бетон важкий класу B25.",
                                        "Арматура класу A-III.", "Арматура класу A400C.", ""}));
    EXPECT_EQ(L[5], "РОЗВЯЗАННЯ:");
    // The name and the solution line are bold.
    const TRtfDocument D = ParseRtf(T->CalcReport().GetRTFText());
    EXPECT_TRUE(D.Paragraphs.at(0).Runs.at(0).Bold);
    EXPECT_TRUE(D.Paragraphs.at(5).Runs.at(0).Bold);
    EXPECT_TRUE(Messages.SoftErrors.isEmpty()) << Messages.SoftErrors.join('\n').toStdString();
}

TEST_F(TTaskRun, InputsAreListedAndFormulasReadWithValues)
{
    TAlgBuilder A;
    A.Input("q", "2", "кН/м", "Погонне навантаження", "Навантаження");
    A.Input("l", "6", "м", "Довжина", "Проліт");
    A.Action("M=q*l^2/8", "Момент", "Згинальний момент");
    A.Save("m.vac");
    auto T = Open("m.vac");
    EXPECT_EQ(T->InputVarCount(), 2);
    Run(*T);
    const QStringList L = Lines(*T);
    EXPECT_EQ(L.mid(1, 2), (QStringList{"Навантаження: q=2 (кН/м)", "Проліт: l=6 (м)"}));
    EXPECT_EQ(L.mid(5, 2),
              (QStringList{"Згинальний момент", "\tM=q*l^2/8=(2*10^-1)*6^2/8=0.9(т*м);"}))
        << Plain(*T).toStdString();
    EXPECT_DOUBLE_EQ(T->Vars().GetVar("M")->ValueCi(), 9000);
}

TEST_F(TTaskRun, SelfReferringFormulaShowsTheValueItReadAndStoresTheResult)
{
    TAlgBuilder A;
    A.Input("a", "2", "", "Коефіцієнт");
    A.Action("a=a+1", "Коефіцієнт");
    A.Save("r.vac");
    auto T = Open("r.vac");
    Run(*T);
    const int Vars = T->Vars().VarCount();
    EXPECT_DOUBLE_EQ(T->Vars().GetVar("a")->ValueCi(), 3);
    EXPECT_TRUE(Lines(*T).contains("\ta=a+1=2+1=3;")) << Plain(*T).toStdString();
    // No variable was added besides the ten unit variables.
    EXPECT_EQ(Vars, 1 + 10);
}

TEST_F(TTaskRun, CommaAndPointReadAlikeWhateverTheSeparator)
{
    TAlgBuilder A;
    A.Action("x=1,5*2", "Коефіцієнт");
    A.Action("y=1.5*2", "Коефіцієнт");
    A.Save("c.vac");
    for (QChar Sep : {QChar('.'), QChar(',')}) {
        TDecimalSeparatorScope Scope(Sep);
        auto T = Open("c.vac");
        Run(*T);
        EXPECT_DOUBLE_EQ(T->Vars().GetVar("x")->ValueCi(), 3) << QString(Sep).toStdString();
        EXPECT_DOUBLE_EQ(T->Vars().GetVar("y")->ValueCi(), 3) << QString(Sep).toStdString();
    }
}

TEST_F(TTaskRun, TableCellsGrowAndAFailedWriteConditionIsReported)
{
    TAlgBuilder A;
    A.Action("i=2,9", "Коефіцієнт");
    A.Action("j=1", "Коефіцієнт");
    A.Action("v=10", "Коефіцієнт")->SetTabelVarFormula("T[i,j]");
    A.Action("w=20", "Коефіцієнт")->SetTabelVarFormula("T[0,j+2]");
    auto *Skipped = A.Action("s=30", "Коефіцієнт");
    Skipped->SetTabelVarFormula("T[1,0]");
    Skipped->SetTabelCondition("j>5");
    A.Save("t.vac");
    auto T = Open("t.vac");
    Run(*T);
    ASSERT_EQ(T->TabelsCount(), 1);
    TResTabel *Tab = T->GetTabel("T");
    ASSERT_NE(Tab, nullptr);
    EXPECT_EQ(Tab->ColCouunt(), 3);
    ASSERT_NE(Tab->GetVar(2, 1), nullptr);
    EXPECT_DOUBLE_EQ(Tab->GetVar(2, 1)->ValueCi(), 10);
    EXPECT_DOUBLE_EQ(Tab->GetVar(0, 3)->ValueCi(), 20);
    EXPECT_EQ(Tab->RowCouunt(), 4);
    EXPECT_EQ(Tab->GetVar(1, 0), nullptr);
    // The check of the write condition is in the report, mirrored to what holds.
    EXPECT_TRUE(Plain(*T).contains("Оскільки j=1<=5 тоді:")) << Plain(*T).toStdString();
    // A later run starts with no tables.
    T->ResetTask();
    EXPECT_FALSE(T->HasResTabel());
}

TEST_F(TTaskRun, ChartsFollowTheRun)
{
    TAlgBuilder A;
    A.Action("v=1", "Коефіцієнт")->SetTabelVarFormula("Епюри[1,0]");
    auto *Chart = A.Append<TChartBlock>(btChart, QString());
    Chart->SetTabelName("Епюри");
    Chart->SetXAxesIndex(0);
    Chart->SetYAxesIndex(1);
    auto *Orphan = A.Append<TChartBlock>(btChart, QString());
    Orphan->SetTabelName("Немає");
    A.Save("g.vac");
    auto T = Open("g.vac");
    Run(*T);
    ASSERT_EQ(T->ChartCount(), 2);
    EXPECT_EQ(T->GetChart(0)->ResTabel(), T->GetTabel("Епюри"));
    EXPECT_EQ(T->GetChart(0)->XCol(), 0);
    EXPECT_EQ(T->GetChart(0)->GetFYCol(0), 1);
    EXPECT_EQ(T->GetChart(1)->ResTabel(), nullptr);
    EXPECT_EQ(T->GetTabel(5), nullptr);
    EXPECT_EQ(Messages.SoftErrors.value(0), "Таблиці результатів з індексом 5 не знайдено.");
}

TEST_F(TTaskRun, TextConditionsCompareOneEntryOfTheValueList)
{
    TAlgBuilder A;
    A.Input("Klas", "A400", "", "Коефіцієнт", "Клас", "A400;A500;", 1);
    // Spaces around the sign are allowed.
    A.If(
        "Klas = 'a400'", [&] { A.Action("r=1"); }, [&] { A.Action("r=2"); });
    A.Save("k.vac");
    auto T = Open("k.vac");
    TVar *Klas = T->Vars().GetVar("Klas");
    ASSERT_NE(Klas->PosibleVal(), nullptr);
    EXPECT_EQ(*Klas->PosibleVal(), (QStringList{"A400", "A500"}));
    Run(*T);
    EXPECT_DOUBLE_EQ(T->Vars().GetVar("r")->ValueCi(), 1);
    // The report shows the texts, not the index of the choice.
    EXPECT_TRUE(Lines(*T).contains("Клас: Klas=A400")) << Plain(*T).toStdString();
    EXPECT_TRUE(Lines(*T).contains("Оскільки Klas=A400=a400 тоді: ")) << Plain(*T).toStdString();
    // The second entry chosen in the data inspector.
    T->Vars().GetVar("Klas")->SetValueCi(1);
    Run(*T);
    EXPECT_DOUBLE_EQ(T->Vars().GetVar("r")->ValueCi(), 2);
    EXPECT_TRUE(Lines(*T).contains("Оскільки Klas=A500<>a400 тоді: ")) << Plain(*T).toStdString();
    EXPECT_TRUE(Messages.SoftErrors.isEmpty()) << Messages.SoftErrors.join('\n').toStdString();
}

TEST_F(TTaskRun, ConditionAgainstANumberKeepsItsVerdictWhateverRanBefore)
{
    // h is typed in см and shown in м; the formula between the two checks
    // reads it in millimetres. Both checks compare h in см, as typed.
    TAlgBuilder A;
    A.Input("h", "20", "см", "Довжина");
    A.Input("b", "30", "см", "Довжина");
    A.Input("N", "100", "кН", "Сила");
    auto *C1 = A.Chain<TLiveConditionBlock>(btCondition, "h>25");
    auto *S = A.Append<TLiveActionBlock>(btAction, "s=N/(b*h)");
    S->SetVarType("Тиск");
    auto *C2 = A.Append<TLiveConditionBlock>(btCondition, "h>25");
    auto *R = A.Append<TLiveActionBlock>(btAction, "r=h*1");
    R->SetVarType("Переріз");
    auto *C3 = A.Append<TLiveConditionBlock>(btCondition, "r<19.5");
    C1->SetNextTrue(S);
    C1->SetNextFalse(S);
    S->SetNext(C2);
    C2->SetNextTrue(R);
    C2->SetNextFalse(R);
    R->SetNext(C3);
    C3->SetNextTrue(A.End());
    C3->SetNextFalse(A.End());
    A.Last = C3;
    A.Save("hc.vac");
    auto T = Open("hc.vac");
    Run(*T);
    const QStringList L = Lines(*T);
    EXPECT_EQ(L.count("Оскільки h=20(см)<=25 тоді: "), 2) << Plain(*T).toStdString();
    // A computed value counts in the unit of its formula line.
    EXPECT_TRUE(L.contains("\tr=h*1=20*1=20(см);")) << Plain(*T).toStdString();
    // Both branches of the last condition go straight to the end: nothing
    // follows from it.
    EXPECT_TRUE(L.contains("Перевірка: r=20(см)>=19.5.")) << Plain(*T).toStdString();
    // Every run of it reads the same.
    const QString First = Plain(*T);
    Run(*T);
    EXPECT_EQ(Plain(*T), First);
}

TEST_F(TTaskRun, AbsoluteValueKeepsTheUnit)
{
    TAlgBuilder A;
    A.Input("M", "-12.5", "т*м", "Момент");
    A.Action("M_a=abs(M)");
    A.Action("M_b=abs(M)", "Момент");
    A.Save("abs.vac");
    auto T = Open("abs.vac");
    Run(*T);
    const QStringList L = Lines(*T);
    EXPECT_TRUE(L.contains("\tM_a=abs(M)=abs(-12.5)=12.5(т*м);")) << Plain(*T).toStdString();
    EXPECT_TRUE(L.contains("\tM_b=abs(M)=abs(-12.5)=12.5(т*м);")) << Plain(*T).toStdString();
}

TEST_F(TTaskRun, UntypedResultShowsTheUnitItWasComputedIn)
{
    TAlgBuilder A;
    A.Input("M", "-12.5", "т*м", "Момент");
    A.Input("Q", "150", "кН", "Сила");
    // Each variable is set to a plain number first, as before a search for
    // a maximum: the unit it then has is none.
    A.Action("M_a=0");
    A.Action("M_a=abs(M)");
    A.Action("x=M*1");
    A.Action("x=Q*1");
    A.Action("n=0");
    A.Action("n=n+1");
    A.Save("untyped.vac");
    auto T = Open("untyped.vac");
    for (int Pass = 0; Pass < 2; ++Pass) { // the second run reuses what the blocks kept
        Run(*T);
        const QStringList L = Lines(*T);
        EXPECT_TRUE(L.contains("\tM_a=abs(M)=abs(-12.5)=12.5(т*м);")) << Plain(*T).toStdString();
        // Q is read in its calculation unit, т, and so is the result.
        EXPECT_TRUE(L.contains("\tx=Q*1=(150*10^-1)*1=15(т);")) << Plain(*T).toStdString();
        // A dimensionless result stays without a unit.
        EXPECT_TRUE(L.contains("\tn=n+1=0+1=1;")) << Plain(*T).toStdString();
    }
}

TEST_F(TTaskRun, ConditionSidesReadInTheUnitOfTheirLeftSide)
{
    TAlgBuilder A;
    A.Input("h_0", "56", "см", "Переріз");
    A.Input("s", "15", "см", "Переріз");
    A.Input("Q", "150", "кН", "Сила");
    A.Input("f_u", "0.024", "м", "Довжина");
    A.Action("c_0=1.7*h_0", "Переріз");
    A.Action("f=f_u*0.7", "Переміщення");
    A.Action("Q_s=Q*2", "Сила");
    A.Chain<TLiveConditionBlock>(btCondition, "c_0<=2*h_0");
    for (const char *Check : {"f<=f_u", "s<=c_0", "Q<=Q_s"})
        A.Chain<TLiveConditionBlock>(btCondition, Check)->SetShowOverloadCof(true);
    A.Save("sides.vac");
    auto T = Open("sides.vac");
    Run(*T);
    const QStringList L = Lines(*T);
    const QStringList Expected = {
        // The values were substituted in см: the side's result is in см.
        "Перевірка: c_0=95.2(см)<=2*h_0=2*56=112(см).",
        // The left side as on its own line, the right one converted to it.
        "Умова: f=16.8(мм)<=f_u=24(мм) ( 70% від граничного значення) ",
        "Умова: s=15(см)<=c_0=95.2(см) ( 15.76% від граничного значення) ",
        "Умова: Q=150(кН)<=Q_s=300(кН) ( 50% від граничного значення) ",
    };
    for (const QString &Line : Expected)
        EXPECT_TRUE(L.contains(Line)) << Line.toStdString() << "\n" << Plain(*T).toStdString();
}

TEST_F(TTaskRun, AConditionWhoseTakenBranchIsEmptyStatesItsComparison)
{
    TAlgBuilder A;
    A.Input("a", "1", "", "Коефіцієнт");
    // True, with a block in the true branch.
    A.If("a<2", [&] { A.Action("x=a*2"); });
    // False, with an empty false branch: the flow goes straight on.
    A.If("a>2", [&] { A.Action("y=a*3"); });
    // True, with the true branch empty and a block in the false one.
    A.If("a<=3", {}, [&] { A.Action("z=a*4"); });
    A.Save("branches.vac");
    auto T = Open("branches.vac");
    Run(*T);
    const QStringList L = Lines(*T);
    const int First = int(L.indexOf("РОЗВЯЗАННЯ:")) + 1;
    EXPECT_EQ(L.mid(First, 4), (QStringList{"Оскільки a=1<2 тоді: ", "\tx=a*2=1*2=2;",
                                            "Перевірка: a=1<=2.", "Перевірка: a=1<=3."}))
        << Plain(*T).toStdString();
}

TEST_F(TTaskRun, TheHeaderNamesTheConcretesKind)
{
    TAlgBuilder A;
    A.Input("a", "1", "", "Коефіцієнт");
    A.Material(mtConcrete);
    A.Action("x=R_b*1", "Тиск");
    A.Save("con.vac");
    auto T = Open("con.vac");
    Run(*T);
    EXPECT_TRUE(Lines(*T).contains("Бетон важкий класу B25.")) << Plain(*T).toStdString();
    GetConClass(T->Vars(), 0)->SetConType(ctFineB);
    Run(*T);
    EXPECT_TRUE(Lines(*T).contains("Бетон мілкозернистий групи Б класу B25."))
        << Plain(*T).toStdString();
}

TEST_F(TTaskRun, AssigningToAUnitNameIsRefused)
{
    const struct {
        const char *Formula;
        const char *Message;
    } Cases[] = {
        {"m=5", "Ім'я \"m\" належить одиниці виміру (м): присвоїти йому значення не можна"},
        {"MPa=2*MPa", "Ім'я \"MPa\" належить одиниці виміру (МПа): присвоїти йому значення не "
                      "можна"},
    };
    for (const auto &C : Cases) {
        TAlgBuilder A;
        A.Input("l", "6", "м", "Довжина");
        A.Action(C.Formula, "Довжина");
        A.Action("x=2*m", "Довжина");
        A.Save("u.vac");
        auto T = Open("u.vac");
        try {
            Run(*T);
            ADD_FAILURE() << "no error for " << C.Formula;
        } catch (const ECalcError &E) {
            EXPECT_EQ(E.Message(), QString(C.Message));
        }
        EXPECT_DOUBLE_EQ(T->Vars().GetVar("m")->ValueCi(), 1);
        EXPECT_FALSE(T->Vars().HasVar("x"));
    }
    // An input of that name is the algorithm's own variable: it takes values.
    TAlgBuilder A;
    A.Input("T", "3", "т", "Сила");
    A.Action("T=T*2", "Сила");
    A.Save("t.vac");
    auto T = Open("t.vac");
    Run(*T);
    EXPECT_DOUBLE_EQ(T->Vars().GetVar("T")->ValueCi(), 60000);
}

TEST_F(TTaskRun, ShortenedLoopKeepsOnlyTheLastPassAndTheFullOneGrowsPerPass)
{
    auto Build = [](bool AShort) {
        TAlgBuilder A;
        A.Action("i=0", "Коефіцієнт");
        A.Loop("i>=3", [&] {
             // y reads i before the pass changes it, in a unit the next line
             // switches: the kept line must show both as they were.
             A.Action("y=i*10*mm", "Довжина");
             A.Action("i=i+1", "Коефіцієнт");
             A.Action("z=y*2", "Переріз"); // shown in "см": y is switched to it
         })->SetMakeRedusedReport(AShort);
        A.Save(AShort ? "ls.vac" : "lf.vac");
    };
    Build(true);
    Build(false);
    auto Short = Open("ls.vac");
    Run(*Short);
    EXPECT_DOUBLE_EQ(Short->Vars().GetVar("i")->ValueCi(), 3);
    const QString S = Plain(*Short);
    EXPECT_EQ(S.count("Оскільки"), 1) << S.toStdString();
    EXPECT_TRUE(S.contains("Оскільки i=2<=3 тоді:")) << S.toStdString();
    EXPECT_EQ(S.count("i=i+1"), 1);
    EXPECT_TRUE(S.contains("\ti=i+1=2+1=3;"));
    EXPECT_TRUE(S.contains("\ty=i*10*mm=2*10*(1*10^-3)=0.02(м);")) << S.toStdString();
    EXPECT_TRUE(S.contains("\tz=y*2=(0.02*10^2)*2=4(см);")) << S.toStdString();

    auto Full = Open("lf.vac");
    Run(*Full);
    const QString F = Plain(*Full);
    // Every check is reported, the last, true one too.
    EXPECT_EQ(F.count("Оскільки"), 4);
    // Lines rendered at once and lines kept until the end read alike.
    EXPECT_TRUE(F.contains(S.mid(S.indexOf("Оскільки")))) << F.toStdString();
    EXPECT_EQ(F.count("i=i+1"), 3);
    // With the shortened report switched off program-wide the loop keeps all.
    const TReportOptions Saved = ReportOptions();
    ReportOptions().fGlobalMakeReducedReport = false;
    Run(*Short);
    EXPECT_EQ(Plain(*Short).count("i=i+1"), 3);
    ReportOptions() = Saved;
    EXPECT_TRUE(Messages.SoftErrors.isEmpty()) << Messages.SoftErrors.join('\n').toStdString();
}

// Passes that take other branches make other lines: the pass kept at the
// end reads as the full report shows that pass, whichever lines the passes
// before it made.
TEST_F(TTaskRun, ShortenedLoopWhosePassesBranchKeepsTheLastPassAsTheFullReportShowsIt)
{
    struct TCase {
        const char *Branch; // true: "u" and its check; false: "v"
        const char *Kept;   // in the kept pass
        const char *Gone;   // in earlier passes only
    } Cases[] = {
        {"i<n-1", "\tv=b*a*i+b*a*n=", "\tu=i*a="},
        {"i>0", "\tu=i*a=", "\tv=b*a*i+b*a*n="},
    };
    int File = 0;
    for (const TCase &C : Cases) {
        auto Build = [&](bool AShort) {
            TAlgBuilder A;
            A.Input("a", "2", "м", "Довжина");
            A.Input("b", "3", "кН", "Сила");
            A.Input("n", "4", "", "Коефіцієнт");
            A.Action("i=0", "Коефіцієнт");
            A.Loop("i>=n", [&] {
                 A.If(
                     C.Branch,
                     [&] {
                         A.Action("u=i*a", "Довжина", "Крок [п. 1]");
                         A.Chain<TLiveConditionBlock>(btCondition, "u<=a*n")
                             ->SetShowOverloadCof(true);
                     },
                     [&] { A.Action("v=b*a*i+b*a*n", "Момент", "Момент"); });
                 A.Action("i=i+1", "Коефіцієнт");
             })->SetMakeRedusedReport(AShort);
            A.Save(QStringLiteral("b%1%2.vac").arg(File).arg(AShort));
        };
        Build(true);
        Build(false);
        auto Short = Open(QStringLiteral("b%1%2.vac").arg(File).arg(true));
        auto Full = Open(QStringLiteral("b%1%2.vac").arg(File).arg(false));
        ++File;
        Run(*Short);
        Run(*Full);
        const QString S = Plain(*Short), F = Plain(*Full);
        const QString Pass = S.mid(S.indexOf("Оскільки i=3"));
        EXPECT_TRUE(Pass.contains(QString::fromUtf8(C.Kept))) << C.Branch << "\n"
                                                              << S.toStdString();
        EXPECT_FALSE(S.contains(QString::fromUtf8(C.Gone))) << C.Branch << "\n" << S.toStdString();
        // The full report goes on with the loop's last, true check.
        EXPECT_TRUE(F.contains(Pass)) << C.Branch << "\n"
                                      << S.toStdString() << "\n"
                                      << F.toStdString();
        // A second run makes its lines from those the first one left.
        const QByteArray Once = Short->CalcReport().GetRTFText();
        Run(*Short);
        EXPECT_EQ(Short->CalcReport().GetRTFText(), Once) << C.Branch;
    }
    EXPECT_TRUE(Messages.SoftErrors.isEmpty()) << Messages.SoftErrors.join('\n').toStdString();
}

TEST_F(TTaskRun, UnknownMaterialAndBlockIndexAreReportedAndTheRunGoesOn)
{
    TAlgBuilder A;
    A.Material(5);
    A.Action("x=1", "Коефіцієнт");
    A.Save("u.vac");
    Messages.SoftErrors.clear();
    auto T = Open("u.vac");
    // The block itself tells about the index when it is read, the task when
    // it declares the material.
    EXPECT_EQ(Messages.SoftErrors.last(),
              "Типу матеріалу з індексом (5) не передбачено в TAlgorithmTask.Execute");
    EXPECT_EQ(T->Vars().ConCount() + T->Vars().SimpleMatCount(), 0);
    Run(*T);
    EXPECT_DOUBLE_EQ(T->Vars().GetVar("x")->ValueCi(), 1);
    bool Dummy = false;
    T->Execute(42, "", "", "", "", "", 0, 0, Dummy, nullptr);
    EXPECT_EQ(Messages.SoftErrors.last(),
              "Халепа. В процедурі розрахунку відсутній тип блоку з індексом 42. Розрахунок "
              "цього блоку не відбудеться.");
}

TEST_F(TTaskRun, AnErrorEndsTheRunAtItsBlockAndKeepsTheReport)
{
    TAlgBuilder A;
    A.Input("h", "500", "мм", "Довжина");
    A.Action("x=2*h", "Довжина", "Подвоєна висота");
    A.Action("y=x+nothing", "Довжина");
    A.Action("z=1", "Коефіцієнт");
    A.Save("e.vac");
    auto T = Open("e.vac");
    try {
        Run(*T);
        FAIL() << "no error";
    } catch (const ECalcError &E) {
        EXPECT_EQ(E.Message(), "Змінна \" nothing \" не знайдена!");
    }
    EXPECT_FALSE(T->Running());
    const QString P = Plain(*T);
    EXPECT_TRUE(P.contains("Подвоєна висота")) << P.toStdString();
    EXPECT_FALSE(T->Vars().HasVar("z"));
    // The inputs were stored before the run and survive it.
    EXPECT_TRUE(VarsIni().contains("h=0.5"));
    // The task can run again.
    EXPECT_THROW(Run(*T), ECalcError);
}

TEST_F(TTaskRun, TheHookRunsAfterEveryBlockAndAStopEndsTheRunBetweenBlocks)
{
    TAlgBuilder A;
    A.Action("i=0", "Коефіцієнт");
    A.Loop("i<0", [&] { A.Action("i=i+1"); });
    A.Save("inf.vac");
    auto T = Open("inf.vac");
    int Calls = 0;
    TAlgorithmTask *Task = T.get();
    const TProcessMessagesHook Old = SetProcessMessagesHook([&] {
        // A second run or a reset asked for while this one goes on is refused.
        if (++Calls == 10) {
            EXPECT_THROW(Task->Calc(), EKalcetError);
            EXPECT_THROW(Task->ResetTask(), EKalcetError);
        }
        if (Calls == 1000)
            Task->RunControl().RequestStop();
    });
    EXPECT_THROW(Run(*T), EExecutionStopped);
    SetProcessMessagesHook(Old);
    EXPECT_EQ(Calls, 1000);
    EXPECT_FALSE(T->Running());
    // The stop request belongs to that run only.
    T->RunControl().SetStepLimit(50);
    EXPECT_THROW(Run(*T), EExecutionStopped);
    EXPECT_EQ(T->RunControl().Steps(), 51);
}

TEST_F(TTaskRun, SubAlgorithmsWorkOnTheSameStoreAndNestedOnesAreLoaded)
{
    TAlgBuilder Inner;
    Inner.Action("c=b*2", "Коефіцієнт");
    Inner.Save("inner.vac", "Внутрішній");
    TAlgBuilder Sub;
    Sub.Action("b=a+1", "Коефіцієнт");
    Sub.Chain<TLiveAlgorithmBlock>(btAlgorithm, "Alg\\inner.vac");
    Sub.Save("sub.vac", "Підалгоритм");
    TAlgBuilder Main;
    Main.Input("a", "1", "", "Коефіцієнт");
    Main.Chain<TLiveAlgorithmBlock>(btAlgorithm, "Alg/sub.vac");
    Main.Chain<TLiveAlgorithmBlock>(btAlgorithm, "Alg/sub.vac");
    Main.Action("d=c+1", "Коефіцієнт");
    Main.Save("main.vac", "Головний");
    auto T = Open("main.vac");
    EXPECT_EQ(T->SubAlgorithmCount(), 2);
    EXPECT_NE(T->GetSubAlgorithm("Alg/sub.vac"), nullptr);
    EXPECT_EQ(T->GetSubAlgorithm("Alg\\sub.vac"), nullptr);
    Run(*T);
    EXPECT_DOUBLE_EQ(T->Vars().GetVar("c")->ValueCi(), 4);
    EXPECT_DOUBLE_EQ(T->Vars().GetVar("d")->ValueCi(), 5);
    // Each sub-algorithm passes its own begin block: the task's header is
    // written again where it runs.
    EXPECT_EQ(Plain(*T).count("Головний"), 1 + 2 + 2);
    EXPECT_EQ(Plain(*T).count("Підалгоритм"), 0);
    // Sub-algorithms' declaration blocks are not run: only the main input.
    EXPECT_EQ(T->InputVarCount(), 1);
}

TEST_F(TTaskRun, ASubAlgorithmThatCallsItselfIsAnErrorNotAStackOverflow)
{
    TAlgBuilder A;
    A.Action("n=1", "Коефіцієнт");
    A.Chain<TLiveAlgorithmBlock>(btAlgorithm, "Alg\\b.vac");
    A.Save("a.vac", "A");
    TAlgBuilder B;
    B.Chain<TLiveAlgorithmBlock>(btAlgorithm, "Alg\\a.vac");
    B.Save("b.vac", "B");
    for (const char *Main : {"a.vac", "b.vac"}) {
        auto T = Open(Main);
        try {
            Run(*T);
            FAIL() << "no error";
        } catch (const EAlgorithmError &E) {
            EXPECT_TRUE(E.Message().contains("викликає сам себе")) << E.what();
        }
        EXPECT_FALSE(T->Running());
    }
}

TEST_F(TTaskRun, DeepChainsOfSubAlgorithmsEndWithAnErrorNotAStackOverflow)
{
    // s0 calls s1 calls s2 ...: every file distinct, so no cycle is seen.
    const int Depth = TAlgorithmTask::MaxSubAlgorithmDepth + 5;
    for (int I = 0; I < Depth; ++I) {
        TAlgBuilder S;
        S.Action(QStringLiteral("n%1=%1").arg(I), "Коефіцієнт");
        if (I + 1 < Depth)
            S.Chain<TLiveAlgorithmBlock>(btAlgorithm, QStringLiteral("Alg\\s%1.vac").arg(I + 1));
        S.Save(QStringLiteral("s%1.vac").arg(I), "S");
    }
    auto T = Open("s0.vac");
    try {
        Run(*T);
        FAIL() << "no error";
    } catch (const EAlgorithmError &E) {
        EXPECT_TRUE(E.Message().contains("глибше за 200 рівнів")) << E.what();
    }
    EXPECT_FALSE(T->Running());
    // The levels allowed ran.
    EXPECT_NE(T->Vars().FindVar(QStringLiteral("n%1").arg(TAlgorithmTask::MaxSubAlgorithmDepth)),
              nullptr);
}

TEST_F(TTaskRun, ARunawayLoopIsStoppedByTheReportSizeWithTheReportSoFar)
{
    TAlgBuilder A;
    A.Action("i=0", "Коефіцієнт");
    auto *Loop = A.Loop("i<0", [&] { A.Action("i=i+1", "Коефіцієнт"); });
    Loop->SetMakeRedusedReport(false);
    A.Save("forever.vac");
    auto T = Open("forever.vac");
    T->CalcReport().SetSizeLimit(200 * 1024);
    try {
        Run(*T);
        FAIL() << "no error";
    } catch (const EExecutionStopped &E) {
        EXPECT_TRUE(E.Message().contains("звіт перевищив")) << E.what();
    }
    EXPECT_GT(T->CalcReport().Size(), 200 * 1024);
    EXPECT_LT(T->CalcReport().Size(), 210 * 1024);
    EXPECT_TRUE(Plain(*T).contains("i=i+1=1+1=2;"));
    // A shortened loop keeps one pass: its passes are not counted twice, and
    // it runs on until the step limit.
    Loop->SetMakeRedusedReport(true);
    A.Save("short.vac");
    auto S = Open("short.vac");
    S->CalcReport().SetSizeLimit(200 * 1024);
    S->RunControl().SetStepLimit(20000);
    EXPECT_THROW(Run(*S), EExecutionStopped);
    EXPECT_EQ(S->RunControl().Steps(), 20001);
    EXPECT_LT(S->CalcReport().Size(), 20 * 1024);
}

TEST_F(TTaskRun, AResultMustBeAName)
{
    const struct {
        const char *Formula;
        bool Valid;
    } Cases[] = {
        {"x}{\\par\\b INJ=a*2", false},
        {"x}=a*2", false},
        {"=a*2", false},
        {"a*2", false},
        {"2x=a*2", false},
        {"sin=a*2", false},
        {"x =a*2", true},
        {"Мu_2=a*2", true},
    };
    for (const auto &C : Cases) {
        TAlgBuilder A;
        A.Input("a", "1", "", "Коефіцієнт");
        A.Action(C.Formula, "Коефіцієнт");
        A.Save("r.vac");
        auto T = Open("r.vac");
        if (C.Valid) {
            EXPECT_NO_THROW(Run(*T)) << C.Formula;
            continue;
        }
        try {
            Run(*T);
            ADD_FAILURE() << "no error: " << C.Formula;
        } catch (const ECalcError &E) {
            EXPECT_TRUE(E.Message().contains("ім'я результату")) << E.what();
        }
        EXPECT_FALSE(Plain(*T).contains("INJ")) << C.Formula;
    }
}

TEST_F(TTaskRun, AConditionOnAValueThatIsNoNumberIsNoPass)
{
    TAlgBuilder A;
    A.Input("a", "-1", "", "Коефіцієнт");
    A.Action("x=a^0.5", "Коефіцієнт"); // no real root
    A.If(
        "x<>0", [&] { A.Action("ok=1"); }, [&] { A.Action("bad=1"); });
    A.Save("nan.vac");
    auto T = Open("nan.vac");
    try {
        Run(*T);
        FAIL() << "no error";
    } catch (const ECalcError &E) {
        EXPECT_TRUE(E.Message().contains("Умову \"x<>0\" не перевірено")) << E.what();
    }
    EXPECT_EQ(T->Vars().FindVar(QStringLiteral("ok")), nullptr);
    const QString S = Plain(*T);
    EXPECT_TRUE(S.contains("не перевірено: ліва частина дорівнює nan")) << S.toStdString();
    EXPECT_FALSE(S.contains("Оскільки")) << S.toStdString();
    // Without a report (an input check) it is simply not a pass.
    T->MakeCurrent();
    T->Vars().GetVar("x")->SetValueCi(std::numeric_limits<double>::infinity());
    EXPECT_FALSE(CalcAndReportBoolLine("x>0", nullptr, false));
    EXPECT_FALSE(CalcAndReportBoolLine("x<>0", nullptr, false));

    // A loop's test, computed from the form its block keeps after the first
    // passes, stops the run on the pass where its side is no number.
    TAlgBuilder B;
    B.Action("i=0", "Коефіцієнт");
    B.Action("y=1", "Коефіцієнт");
    B.Loop("y<0", [&] {
         B.Action("i=i+1", "Коефіцієнт");
         B.Action("y=(2-i)^0.5", "Коефіцієнт");
     })->SetMakeRedusedReport(false);
    B.Save("loop_nan.vac");
    auto L = Open("loop_nan.vac");
    try {
        Run(*L);
        FAIL() << "no error";
    } catch (const ECalcError &E) {
        EXPECT_TRUE(E.Message().contains("Умову \"y<0\" не перевірено")) << E.what();
    }
    EXPECT_DOUBLE_EQ(L->Vars().GetVar("i")->ValueCi(), 3);
    EXPECT_TRUE(Plain(*L).contains("y<0\" не перевірено: ліва частина дорівнює nan"));
}

TEST_F(TTaskRun, FindResVarNameInFormula)
{
    const struct {
        const char *Formula;
        bool Expected;
    } Cases[] = {
        {"a=a+1", true}, {"a=b+a", true}, {"a=ab+1", false}, {"ab=a+1", false}, {"a=A+1", false},
        {"a=1", false},  {"a", false},    {"a=a+$", false},  {"x=(x)", true},   {"a =a+1", false},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(FindResVarNameInFormula(C.Formula), C.Expected) << C.Formula;
}

TEST_F(TTaskRun, InputChecksGiveTheFirstFailedConditionAsHint)
{
    TAlgBuilder A;
    A.Input("h", "500", "мм", "Довжина");
    A.Input("hb", "100", "мм", "Довжина");
    A.InCond()->SetText("h>0;hb<h;");
    A.Save("ch.vac");
    auto T = Open("ch.vac");
    EXPECT_EQ(T->VarCheck(), (QStringList{"h>0", "hb<h"}));
    QString Hint;
    EXPECT_TRUE(T->ChackEnteredVal("h", Hint));
    T->Vars().GetVar("hb")->SetValueCi(0.6);
    // "h" also names the checks of "hb": both are evaluated.
    EXPECT_FALSE(T->ChackEnteredVal("h", Hint));
    EXPECT_EQ(Hint, "hb<h");
    // Input checks never write to the report.
    EXPECT_EQ(T->CalcReport().ItemCount(), 0);
}

TEST_F(TTaskRun, EveryRunChecksAllInputConditionsFirst)
{
    TAlgBuilder A;
    A.Input("h", "500", "мм", "Довжина");
    A.Input("hb", "100", "мм", "Довжина");
    A.Input("Kl", "A400", "", "Коефіцієнт", "Клас", "A400;A500;", 1);
    A.InCond()->SetText("h>0;hb<h;Kl='A400'");
    A.Action("s=h-hb", "Довжина");
    A.Save("ch.vac");
    auto T = Open("ch.vac");
    Run(*T);
    EXPECT_TRUE(T->Vars().GetHasVar("s"));

    // A value that breaks a check stops the run before its first block, with
    // the check and the values it read; so does a text check.
    const struct {
        const char *Var;
        double Value;
        const char *Message;
    } Cases[] = {
        {"hb", 0.6,
         "Вхідні дані не задовольняють умову \"hb<h\": hb=600 мм, h=500 мм. Розрахунок не "
         "виконано."},
        {"Kl", 1,
         "Вхідні дані не задовольняють умову \"Kl='A400'\": Kl=A500. Розрахунок не "
         "виконано."},
    };
    for (const auto &C : Cases) {
        auto T2 = Open("ch.vac");
        T2->Vars().GetVar(C.Var)->SetValueCi(C.Value);
        T2->SaveInVars();
        T2->ResetTask();
        try {
            T2->Calc();
            ADD_FAILURE() << "the run went on with " << C.Var;
        } catch (const EInputCheckError &E) {
            EXPECT_EQ(E.Message(), QString::fromUtf8(C.Message));
        }
        EXPECT_FALSE(T2->Running());
        EXPECT_FALSE(T2->Vars().GetHasVar("s"));
        EXPECT_EQ(T2->CalcReport().ItemCount(), 0);
        // Put back for the next case: Vars.ini is shared.
        T2->Vars().GetVar(C.Var)->SetValueCi(C.Var == QLatin1String("hb") ? 0.1 : 0);
        T2->SaveInVars();
    }
    QString Failed;
    EXPECT_TRUE(T->CheckInputConditions(Failed));
    EXPECT_TRUE(Failed.isEmpty());
}
