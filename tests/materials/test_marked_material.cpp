// Materials chosen by class from a table: reinforcement of both norms and
// DSTU concrete.
#include "MaterialTestSupport.h"

#include "materials/MarkedMaterial.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Builds the table-driven materials (old-norm reinforcement, DSTU reinforcement and DSTU heavy
// concrete) through one factory and checks them from outside. The factory takes a kind, a class
// name and a store number, and a by-name lookup reads one property in comparable units. The tests
// then check several things: the variable list and class choice each material builds, the table
// values a chosen class puts into those variables, that an unknown class or out-of-range table
// index is refused, and that Reset restores the input units. Each case builds a fresh material, so
// no state passes between cases.
const QStringList ArmNames = {"A-I", "A-II", "A-III d= 6..8мм", "A-III", "A-IV", "A-V", "A-VI"};
const QStringList DSTUArmNames = {"A240C", "Bp-I", "A400C", "A500C d8-22", "A500C d25-40", "B500"};
const QStringList DSTUConNames = {"C8/10",  "C12/15", "C16/20", "C20/25", "C25/30", "C30/35",
                                  "C32/40", "C35/45", "C40/50", "C45/55", "C50/60"};

// Selects which of the three marked-material classes Make constructs.
enum TKind { kArm, kDSTUArm, kDSTUCon };

// AIndex is the material's number within its kind. The tests below expect index 0 to give
// unsuffixed variable names and index 2 to give names ending in "_2". nullptr is reached only for
// a value outside the three kinds.
std::unique_ptr<TMarkedMaterial> Make(TKind AKind, const QString &AClass, int AIndex = 0)
{
    switch (AKind) {
    case kArm:
        return std::make_unique<TArmClass>(AClass, AIndex);
    case kDSTUArm:
        return std::make_unique<TDSTUArmClass>(AClass, AIndex);
    case kDSTUCon:
        return std::make_unique<TDSTUConClass>(AClass, AIndex);
    }
    return nullptr;
}

// A property by its name without suffix: in MPa for stresses, as it stands
// for strains and factors.
double Property(const TMarkedMaterial &AMat, const QString &AName)
{
    // Linear search over the material's variables that returns the first whose name matches
    // exactly. Stresses are converted with Mpa so cases can be written in MPa. Coefficients and
    // strains are returned as their ValueCi unchanged.
    for (int I = 0; I < AMat.VarCount(); ++I) {
        const TVar *V = AMat.GetVar(I);
        if (V->Name() == AName)
            return V->ValType() == vtPresser ? Mpa(V) : V->ValueCi();
    }
    // Reports the missing name as a test failure but returns 0, so the remaining cases still run.
    ADD_FAILURE() << "no variable " << S(AName);
    return 0;
}

// The characteristic and design texts are each shared by two pairs of concrete strains, the c1
// pair and the c3 pair. The shape table below uses each text twice.
const QString Eps1 = QStringLiteral(
    " Характеристичне значення відносних деформацій стиску бетону при максимальних напруженнях ");
const QString Eps1d = QStringLiteral(
    " Розрахункове значення відносних деформацій стиску бетону при максимальних напруженнях ");
const QString EpsU =
    QStringLiteral(" Характеристичне значення відносних граничних деформацій стиску бетону ");
const QString EpsUd =
    QStringLiteral(" Розрахункове значення відносних граничних деформацій стиску бетону ");
const QString Poly = QStringLiteral(" Kоефіцієнт полінома "); // Latin K
const QString ClassText = QStringLiteral("Клас арматури");

} // namespace

// Checks the name, class list, variable shapes, class-choice variable and display indexes of each
// kind, built as number 0 and as number 2.
TEST(MarkedMaterial, BuildsItsVariablesAndClassChoice)
{
    // Shapes lists every variable in creation order, with the class choice last. Display lists the
    // indexes into that order that arDisplayVarIndex must return.
    const struct {
        TKind Kind;
        const char *Class;
        QString MatName;
        QStringList Names;
        std::vector<TVarShape> Shapes; // the class choice last
        std::vector<qint32> Display;
    } Cases[] = {
        {kArm,
         "A-I",
         "Арматура",
         ArmNames,
         {
             {"R_s", vtPresser, 3, true, " Розрахунковий опір на розтяг "},
             {"R_sw", vtPresser, 3, true,
              " Розрахунковий опір на розтяг (для поперечних стержнів)"},
             {"R_sc", vtPresser, 3, true, " Розрахунковий опір на стиск "},
             {"R_s,ser", vtPresser, 3, true, " Розрахунковий опір для ІІ граничного стану "},
             {"E_s", vtPresser, 3, true, " Модуль пружності сталі "},
             {"ArmClass", vtUnType, 0, false, ClassText},
         },
         {}},
        {kDSTUArm,
         "A240C",
         "Арматура",
         DSTUArmNames,
         {
             {"f_yk", vtPresser, 3, true,
              " Характеристичне значення міцності арматури на границі текучості "},
             {"f_ywd", vtPresser, 3, true, " Розрахункове значення міцності поперечної арматури "},
             {"E_s", vtPresser, 3, true, " Модуль пружності сталі "},
             {"epsilon_ud", vtCof, 3, false, " Модуль пружності сталі "},
             {"gamma_s", vtCof, 3, false, " Kоефіцієнт надійності для арматури "},
             {"DSTUArmClass", vtUnType, 0, false, ClassText},
         },
         {}},
        {kDSTUCon,
         "C8/10",
         "Бетон важкий",
         DSTUConNames,
         {
             {"f_ckcube", vtPresser, 3, true,
              " Характеристичне значення кубикової міцності бетону на стиск "},
             {"f_cmcube", vtPresser, 3, true,
              " Розрахункове значення кубикової міцності бетону на стиск "},
             {"f_ck", vtPresser, 3, true, " Характеристичне значення міцності бетону на стиск "},
             {"f_cd", vtPresser, 3, true, " Розрахункове значення міцності бетону на стиск "},
             {"f_ctm", vtPresser, 3, true, "  "},
             {"f_ctk0.05", vtPresser, 3, true,
              " Характеристичне значення міцності бетону на осьовий розтяг 5% вибірки"},
             {"f_ctk0.95", vtPresser, 3, true,
              " Характеристичне значення міцності бетону на осьовий розтяг 95% вибірки"},
             {"E_cm", vtPresser, 3, true, " Середнє значення початкового модуля пружності бетону "},
             {"E_ck", vtPresser, 3, true,
              " Характеристичне значення початкового модуля пружності бетону "},
             {"E_cd", vtPresser, 3, true, " Розрахункове значення модуля пружності бетону "},
             {"epsilon_c1ck", vtCof, 6, false, Eps1},
             {"epsilon_c1cd", vtCof, 6, false, Eps1d},
             {"epsilon_cu1ck", vtCof, 6, false, EpsU},
             {"epsilon_cu1cd", vtCof, 6, false, EpsUd},
             {"epsilon_c3ck", vtCof, 6, false, Eps1},
             {"epsilon_c3cd", vtCof, 6, false, Eps1d},
             {"epsilon_cu3ck", vtCof, 6, false, EpsU},
             {"epsilon_cu3cd", vtCof, 6, false, EpsUd},
             {"a_1", vtCof, 6, false, Poly},
             {"a_2", vtCof, 6, false, Poly},
             {"a_3", vtCof, 6, false, Poly},
             {"a_4", vtCof, 6, false, Poly},
             {"a_5", vtCof, 6, false, Poly},
             // The same name and text as the older reinforcement's choice.
             {"ArmClass", vtUnType, 0, false, ClassText},
         },
         {3, 9, 11, 13}},
    };
    for (const auto &C : Cases) {
        // Index 2 rather than 1 checks that the suffix carries the number itself rather than just
        // marking a second material.
        for (int Index : {0, 2}) {
            SCOPED_TRACE(S(C.MatName + QStringLiteral(" number %1").arg(Index)));
            const auto Mat = Make(C.Kind, QString::fromUtf8(C.Class), Index);
            // The suffix each variable name must carry, for example "" for number 0 and "_2" for
            // number 2. The MatName trace above gets the number appended the same way.
            const QString Suffix = Index ? QStringLiteral("_%1").arg(Index) : QString();
            EXPECT_EQ(Mat->MatName(), C.MatName);
            // The class list must equal the table's names in table order, both as a whole list and
            // by index through GetNameFromArray.
            EXPECT_EQ(Mat->CurentCalssNameList(), C.Names);
            EXPECT_EQ(Mat->GetClassNamesCount(), C.Names.size());
            for (int I = 0; I < C.Names.size(); ++I)
                EXPECT_EQ(Mat->GetNameFromArray(I), C.Names[I]);
            // ASSERT stops this case when the counts differ, because the loop below indexes Shapes
            // by the material's variable index and would read past its end.
            ASSERT_EQ(Mat->VarCount(), int(C.Shapes.size()));
            for (int I = 0; I < Mat->VarCount(); ++I)
                ExpectShape(Mat->GetVar(I), C.Shapes[size_t(I)], Suffix);
            // The class-choice variable must be the very last variable created, not a separate
            // object. Its list of possible values is the same class-name list.
            EXPECT_EQ(Mat->GetClassVar(), Mat->GetVar(Mat->VarCount() - 1));
            EXPECT_EQ(*Mat->GetClassVar()->PosibleVal(), C.Names);
            // For concrete, {3, 9, 11, 13} picks f_cd, E_cd, epsilon_c1cd and epsilon_cu1cd from
            // the shape list. Both reinforcements expect an empty list.
            EXPECT_EQ(Mat->arDisplayVarIndex(), C.Display);
            EXPECT_EQ(Mat->MatClass(), QString::fromUtf8(C.Class));
        }
    }
}

// Cells of every table, every class and every property touched at least once,
// read through the materials: a table read across instead of down shows here.
TEST(MarkedMaterial, TakesTheValuesOfTheChosenClass)
{
    // Value is compared with EXPECT_DOUBLE_EQ, so every number must match the stored value almost
    // exactly. Stresses go through Property's MPa conversion first.
    const struct {
        TKind Kind;
        const char *Class;
        const char *Property;
        double Value; // MPa for stresses
    } Cases[] = {
        {kArm, "A-I", "R_s", 225},
        {kArm, "A-I", "R_s,ser", 235},
        {kArm, "A-II", "R_sw", 225},
        {kArm, "A-II", "E_s", 210000},
        {kArm, "A-III d= 6..8мм", "R_s", 355},
        {kArm, "A-III d= 6..8мм", "R_sw", 285},
        {kArm, "A-III", "R_s", 365},
        {kArm, "A-III", "R_sw", 290},
        {kArm, "A-III", "R_sc", 365},
        {kArm, "A-III", "R_s,ser", 390},
        {kArm, "A-III", "E_s", 200000},
        {kArm, "A-IV", "R_sc", 400},
        {kArm, "A-IV", "R_sw", 405},
        {kArm, "A-IV", "R_s,ser", 590},
        {kArm, "A-V", "R_s", 680},
        {kArm, "A-V", "R_sw", 545},
        {kArm, "A-VI", "R_s,ser", 980},
        {kArm, "A-VI", "E_s", 190000},
        {kDSTUArm, "A240C", "f_yk", 240},
        {kDSTUArm, "A240C", "gamma_s", 1.05},
        {kDSTUArm, "Bp-I", "f_ywd", 283},
        {kDSTUArm, "Bp-I", "gamma_s", 1.25},
        {kDSTUArm, "A400C", "f_yk", 400},
        {kDSTUArm, "A400C", "epsilon_ud", 0.025},
        {kDSTUArm, "A500C d8-22", "gamma_s", 1.15},
        {kDSTUArm, "A500C d8-22", "E_s", 200000},
        {kDSTUArm, "A500C d25-40", "f_yk", 500},
        {kDSTUArm, "A500C d25-40", "epsilon_ud", 0.02},
        {kDSTUArm, "A500C d25-40", "gamma_s", 1.2},
        {kDSTUArm, "B500", "E_s", 190000},
        {kDSTUArm, "B500", "epsilon_ud", 0.012},
        {kDSTUCon, "C8/10", "f_ckcube", 10},
        {kDSTUCon, "C8/10", "a_1", 3.6082},
        {kDSTUCon, "C12/15", "f_cmcube", 19},
        {kDSTUCon, "C12/15", "epsilon_cu1ck", 0.0044},
        {kDSTUCon, "C16/20", "f_ctm", 1.9},
        {kDSTUCon, "C16/20", "epsilon_c3ck", 0.00065},
        {kDSTUCon, "C20/25", "f_ck", 18.5},
        {kDSTUCon, "C20/25", "f_cd", 14.5},
        {kDSTUCon, "C20/25", "E_cm", 30000},
        {kDSTUCon, "C20/25", "epsilon_cu1cd", 0.00344},
        {kDSTUCon, "C25/30", "f_ctk0.05", 1.8},
        {kDSTUCon, "C25/30", "epsilon_c3cd", 0.00068},
        {kDSTUCon, "C30/35", "f_ctk0.95", 3.6},
        {kDSTUCon, "C30/35", "a_5", -3.1067},
        {kDSTUCon, "C32/40", "E_ck", 32000},
        {kDSTUCon, "C32/40", "epsilon_cu3cd", 0.00264},
        {kDSTUCon, "C35/45", "epsilon_c1ck", 0.0019},
        {kDSTUCon, "C35/45", "a_2", -1.9689},
        {kDSTUCon, "C40/50", "E_cd", 32000},
        {kDSTUCon, "C40/50", "a_3", 1.3717},
        {kDSTUCon, "C45/55", "epsilon_c1cd", 0.00187},
        {kDSTUCon, "C45/55", "epsilon_cu3ck", 0.00225},
        {kDSTUCon, "C50/60", "a_4", -1.3876},
        {kDSTUCon, "C50/60", "a_5", 0.4008},
    };
    for (const auto &C : Cases) {
        const QString Class = QString::fromUtf8(C.Class);
        SCOPED_TRACE(S(Class + QLatin1Char(' ') + QString::fromUtf8(C.Property)));
        // Each case builds its own material with the class passed to the constructor, so this
        // checks the constructor's table read and not SetClassName.
        const auto Mat = Make(C.Kind, Class);
        EXPECT_DOUBLE_EQ(Property(*Mat, QString::fromUtf8(C.Property)), C.Value);
    }

    // A choice made later replaces every value and the class choice.
    TArmClass Arm("A-I", 0);
    // Switching an existing material to another class must rewrite the values it already holds.
    Arm.SetClassName("A-III");
    EXPECT_EQ(Arm.MatClass(), "A-III");
    EXPECT_DOUBLE_EQ(Mpa(Arm.Rs()), 365);
    EXPECT_DOUBLE_EQ(Mpa(Arm.Es()), 200000);
    // The class choice holds the class's position in the list. A-III is fourth in ArmNames (A-I 0,
    // A-II 1, "A-III d= 6..8мм" 2, A-III 3), so the value is 3. C50/60 is last of eleven, so the
    // value below is 10.
    EXPECT_EQ(Arm.GetClassVar()->ValueCi(), 3);
    TDSTUConClass Con("C8/10", 0);
    Con.SetClassName("C50/60");
    EXPECT_DOUBLE_EQ(Property(Con, "f_ckcube"), 60);
    EXPECT_DOUBLE_EQ(Property(Con, "epsilon_cu3cd"), 0.00206);
    EXPECT_EQ(Con.GetClassVar()->ValueCi(), 10);
}

// The names must match exactly, not loosely. "A-III d=6..8мм" lacks the space found in the listed
// "A-III d= 6..8мм", and "A-III" is an old-norm class that the DSTU list does not contain.
TEST(MarkedMaterial, AClassOutsideTheListIsRefusedAndChangesNothing)
{
    const struct {
        TKind Kind;
        const char *Start, *Wrong, *Message;
    } Cases[] = {
        {kArm, "A-II", "A-VII",
         "Клас A-VII не знайдено в списку допустимих класів для матеріалу Арматура"},
        {kArm, "A-II", "A-III d=6..8мм",
         "Клас A-III d=6..8мм не знайдено в списку допустимих класів для матеріалу Арматура"},
        {kDSTUArm, "A400C", "A-III",
         "Клас A-III не знайдено в списку допустимих класів для матеріалу Арматура"},
        {kDSTUCon, "C20/25", "C55/67",
         "Клас C55/67 не знайдено в списку допустимих класів для матеріалу Бетон важкий"},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(C.Wrong);
        const auto Mat = Make(C.Kind, QString::fromUtf8(C.Start));
        // Takes a snapshot of every value before the bad choice, so any partial update made before
        // the refusal would show up below.
        std::vector<double> Before;
        for (int I = 0; I < Mat->VarCount(); ++I)
            Before.push_back(Mat->GetVar(I)->ValueCi());
        // CalcError returns the message of the error the call raises. The text must name both the
        // rejected class and the material name.
        EXPECT_EQ(CalcError([&] { Mat->SetClassName(QString::fromUtf8(C.Wrong)); }),
                  QString::fromUtf8(C.Message));
        EXPECT_EQ(Mat->MatClass(), QString::fromUtf8(C.Start));
        for (int I = 0; I < Mat->VarCount(); ++I)
            EXPECT_EQ(Mat->GetVar(I)->ValueCi(), Before[size_t(I)]) << I;
        // Building a material directly with the wrong class must fail with the same message.
        EXPECT_EQ(CalcError([&] { Make(C.Kind, QString::fromUtf8(C.Wrong)); }),
                  QString::fromUtf8(C.Message));
    }
}

TEST(MarkedMaterial, TableIndexesOutsideTheTableAreRefused)
{
    TDSTUConClass Con("C20/25", 0);
    // Arguments are (class, property). Class 3 is C20/25 and property 7 is E_cm, whose stored
    // value is 30000.
    EXPECT_DOUBLE_EQ(double(Con.GetDataFromArray(3, 7)), 30000);
    // DSTU concrete has eleven classes, 0 to 10, so 11 is the first class index out of range, and
    // -1 is refused for names as well.
    EXPECT_EQ(CalcError([&] { Con.GetDataFromArray(11, 0); }), "Індекс класу відсутній");
    EXPECT_EQ(CalcError([&] { Con.GetNameFromArray(-1); }), "Індекс класу відсутній");
    // DSTU concrete has 23 properties, 0 to 22, while old-norm reinforcement has 5, 0 to 4. So 23
    // and 5 are each the first property index past the end.
    EXPECT_EQ(CalcError([&] { Con.GetDataFromArray(0, 23); }), "Індекс змінної відсутній");
    TArmClass Arm("A-I", 0);
    EXPECT_EQ(CalcError([&] { Arm.GetDataFromArray(0, 5); }), "Індекс змінної відсутній");
}

TEST(MarkedMaterial, ResetReturnsEveryVariableToItsInputUnit)
{
    for (TKind Kind : {kArm, kDSTUArm, kDSTUCon}) {
        const auto Mat = Make(Kind, Kind == kDSTUCon   ? QStringLiteral("C20/25")
                                    : Kind == kDSTUArm ? QStringLiteral("A400C")
                                                       : QStringLiteral("A-III"));
        TVar *First = Mat->GetVar(0);
        // Switches the first variable to a different unit. The ASSERT confirms the switch took
        // effect; otherwise Reset would pass without doing anything.
        First->Roz().SetStrRoz(QStringLiteral("кН/м^2"));
        ASSERT_NE(First->RozStr(), First->InRozStr());
        // After Reset, every variable, not only the one changed, must show its input unit again.
        Mat->Reset();
        for (int I = 0; I < Mat->VarCount(); ++I)
            EXPECT_EQ(Mat->GetVar(I)->RozStr(), Mat->GetVar(I)->InRozStr());
    }
}
