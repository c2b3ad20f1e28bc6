// Concrete of the older norms: the choices that narrow one another and the
// design values looked up for them.
#include "MaterialTestSupport.h"

#include "materials/ConClass.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// The three phi_b variables share this one description.
const QString PhiText = QStringLiteral("Коефіцієнт що враховує вид бетону (при розрахунку на "
                                       "поперечну силу)[пос. до СНиП 2.03.01-84 т.21]");

// Every class name in table order; index 3 begins with the Cyrillic В.
const char16_t *const Classes[] = {u"B1",  u"B1.5",  u"B2",  u"В2.5", u"B3.5", u"B5",  u"B7.5",
                                   u"B10", u"B12.5", u"B15", u"B20",  u"B25",  u"B30", u"B35",
                                   u"B40", u"B45",   u"B50", u"B55",  u"B60"};

// Class names from index AFirst through ALast inclusive, in table order; 3..6 gives В2.5, B3.5,
// B5, B7.5.
QStringList ClassRange(int AFirst, int ALast)
{
    QStringList Result;
    for (int I = AFirst; I <= ALast; ++I)
        Result << QString::fromUtf16(Classes[I]);
    return Result;
}

// A concrete of any type, mark and hardening. A hardening the type does not
// allow (cellular concrete of natural hardening, say) cannot be built
// directly: it comes about when a concrete of that hardening is switched to
// the type, which keeps the hardening.
std::unique_ptr<TConClass> Concrete(TConType AType, THardeningType AHard, qint32 AMark,
                                    const QString &AClass = QStringLiteral("B15"))
{
    // A throwaway heavy concrete switched to the type. Its hardening list tells whether the
    // constructor would accept AHard, since the constructor refuses a hardening the type lacks.
    TConClass Probe("B15", ctHavy, htNatural, -1, 0);
    Probe.SetConType(AType);
    // The hardening is allowed, so the constructor builds the concrete with all four choices at
    // once.
    if (Probe.CurHardTypeList().Contains(AHard))
        return std::make_unique<TConClass>(AClass, AType, AHard, AMark, 0);
    // Heavy concrete allows every hardening, so it is built with AHard first. Switching the type
    // then keeps the hardening, the mark follows, and the class comes last because the class list
    // depends on type, mark and hardening.
    auto Result = std::make_unique<TConClass>(AClass, ctHavy, AHard, -1, 0);
    Result->SetConType(AType);
    Result->SetDensytyType(AMark);
    Result->SetConClass(AClass);
    return Result;
}

} // namespace

// Each concrete has 13 variables: five stresses in Н/мм^2, four text choices without a unit, and
// four coefficients. Names, types, precisions and descriptions are checked for each of them.
TEST(ConClass, BuildsItsThirteenVariablesInTheirFixedOrder)
{
    const TVarShape Shapes[] = {
        {"R_b", vtPresser, 3, true, QStringLiteral("Міцність бет. на стиск")},
        {"R_bt", vtPresser, 3, true, QStringLiteral("Міцність бет. на розтяг")},
        {"R_b,ser", vtPresser, 3, true,
         QStringLiteral("Міцність бет. на стиск(II граничний стан)")},
        {"R_bt,ser", vtPresser, 3, true,
         QStringLiteral("Міцність бет. на розтяг(II граничний стан)")},
        {"E_b", vtPresser, 3, true, QStringLiteral("Модуль пружності бет.")},
        {"ConType", vtUnType, 0, false, QStringLiteral("Тип бетону")},
        {"HardType", vtUnType, 0, false, QStringLiteral("Тип твердненя бетону")},
        {"ConClass", vtUnType, 0, false, QStringLiteral("Клас бетону")},
        {"DenType", vtUnType, 0, false, QStringLiteral("Клас бетону за щільністю")},
        {"alpha_b", vtCof, 4, false,
         QStringLiteral("Коефіцієнт для визначення характеристики стисеної зони бетону "
                        "omega[пос. до СНиП 2.03.01-84 п. 3.14]")},
        {"phi_b2", vtCof, 4, false, PhiText},
        {"phi_b3", vtCof, 4, false, PhiText},
        {"phi_b4", vtCof, 4, false, PhiText},
    };
    // The first concrete's names bear no suffix, the others "_" + number.
    for (int Index : {0, 1, 12}) {
        // The last constructor argument is the concrete's number: 0 gives bare names, 1 gives "_1"
        // and 12 gives "_12". arIndex returns it unchanged.
        TConClass Con("B25", ctHavy, htNatural, -1, Index);
        ASSERT_EQ(Con.VarCount(), 13);
        // The suffix is built the same way the expected names are.
        const QString Suffix = Index ? QStringLiteral("_%1").arg(Index) : QString();
        for (int I = 0; I < 13; ++I)
            ExpectShape(Con.GetVar(I), Shapes[I], Suffix);
        EXPECT_EQ(Con.arIndex(), Index);
    }
    // The named accessors must return the variables at fixed positions: E_b at 4, DenType at 8 and
    // phi_b4 at 12.
    TConClass Con("B25", ctHavy, htNatural, -1, 0);
    EXPECT_EQ(Con.Eb(), Con.GetVar(4));
    EXPECT_EQ(Con.DensytyTypeVar(), Con.GetVar(8));
    EXPECT_EQ(Con.Phi_b4(), Con.GetVar(12));
    // Porous and cellular concrete stand in the other order than their ordinals.
    EXPECT_EQ(*Con.ConTypeVar()->PosibleVal(),
              QStringList({"Важкий", "Мілкозернистий групи А", "Мілкозернистий групи Б",
                           "Мілкозернистий групи В", "Легкий з дрібним щільним заповнювачем",
                           "Легкий з дрібним поризованим заповнювачем", "Комірчастий"}));
}

// For heavy B25 the hardening changes only the modulus, 30000, 27000 or 22500 MPa. The strengths
// and the four coefficients stay the same.
TEST(ConClass, HeavyB25HasTheModulusOfEachHardening)
{
    const struct {
        THardeningType Hard;
        double Eb;
    } Cases[] = {{htNatural, 30000}, {htStrem, 27000}, {htAutoclaving, 22500}};
    for (const auto &C : Cases) {
        SCOPED_TRACE(int(C.Hard));
        TConClass Con("B25", ctHavy, C.Hard, -1, 0);
        // Mpa divides the stored N/m^2 by 1e6, so 14.5 here is 14.5e6 in the variable.
        EXPECT_DOUBLE_EQ(Mpa(Con.Rb()), 14.5);
        EXPECT_DOUBLE_EQ(Mpa(Con.Rbt()), 1.05);
        EXPECT_DOUBLE_EQ(Mpa(Con.Rb_ser()), 18.5);
        EXPECT_DOUBLE_EQ(Mpa(Con.Rbt_ser()), 1.6);
        EXPECT_DOUBLE_EQ(Mpa(Con.Eb()), C.Eb);
        EXPECT_DOUBLE_EQ(Con.Alpha_b()->ValueCi(), 0.85);
        EXPECT_DOUBLE_EQ(Con.Phi_b2()->ValueCi(), 2.0);
        EXPECT_DOUBLE_EQ(Con.Phi_b3()->ValueCi(), 0.6);
        EXPECT_DOUBLE_EQ(Con.Phi_b4()->ValueCi(), 1.5);
    }
}

// The strength row follows the type (porous and cellular swap places against
// their ordinals) and the modulus row the type or the mark, in the table of
// the hardening. Cells that tell neighbouring rows apart are chosen.
TEST(ConClass, LooksUpTheRowsOfTypeMarkAndHardening)
{
    // Mark -1 means no density mark. Expected strengths of -1 and a modulus of 0 are what the
    // concrete reports for combinations with no tabulated cell, such as R_bt of fine-grained B
    // B35.
    const struct {
        TConType Type;
        THardeningType Hard;
        qint32 Mark;
        const char16_t *Class;
        double Rb, Rbt, Rbser, Rbtser, Eb;
    } Cases[] = {
        {ctHavy, htAutoclaving, -1, u"B5", 2.8, 0.37, 3.6, 0.55, 9880},
        {ctHavy, htStrem, -1, u"B60", 33, 1.65, 43, 2.5, 36000},
        {ctFineA, htNatural, -1, u"B5", 2.8, 0.37, 3.5, 0.55, 10000},
        {ctFineA, htStrem, -1, u"B40", 22, 1.4, 29, 2.1, 24500},
        {ctFineB, htNatural, -1, u"B35", 19.5, -1, 25.5, -1, 0},
        {ctFineB, htStrem, -1, u"B30", 17, 1, 22, 1.5, 20500},
        {ctFineC, htAutoclaving, -1, u"B15", 8.5, 0.75, 11, 1.15, 16500},
        {ctFineC, htAutoclaving, -1, u"B10", 6, -1, 7.5, -1, 0},
        {ctLite, htStrem, 800, u"В2.5", 1.5, 0.2, 1.9, 0.29, 4000},
        {ctLite, htNatural, 1900, u"B25", 14.5, 1.05, 18.5, 1.6, 19750},
        {ctLite, htAutoclaving, 2000, u"B40", 22, 1.4, 29, 2.1, 23500},
        {ctAerated, htNatural, 800, u"B5", 2.8, 0.37, 3.5, 0.55, 5000},
        {ctAerated, htStrem, 1300, u"B7.5", 4.5, 0.48, 5.5, 0.7, 9350},
        {ctAerated, htAutoclaving, 1400, u"B15", 8.5, 0.74, 11, 1.1, 12500},
        {ctCellular, htAutoclaving, 500, u"B1", 0.63, 0.06, 0.95, 0.14, 1100},
        {ctCellular, htAutoclaving, 1100, u"B12.5", 7, 0.44, 10.5, 1.0, 8300},
        {ctCellular, htAutoclaving, 1200, u"B15", 7.7, 0.46, 11.5, 1.05, 9300},
        {ctCellular, htNatural, 1000, u"B5", 3.1, 0.24, 4.6, 0.55, 4000},
        {ctCellular, htStrem, 600, u"В2.5", 1.6, 0.14, 2.4, 0.31, 1680},
        {ctCellular, htAutoclaving, 800, u"B20", -1, -1, -1, -1, 0},
    };
    // The trace names type, hardening, mark and class, so a failing row can be found among the
    // near-identical cases.
    for (const auto &C : Cases) {
        const QString Class = QString::fromUtf16(C.Class);
        SCOPED_TRACE(S(QStringLiteral("type %1 hardening %2 D%3 %4")
                           .arg(int(C.Type))
                           .arg(int(C.Hard))
                           .arg(C.Mark)
                           .arg(Class)));
        // Concrete() is needed because cellular concrete of natural or steam hardening can only
        // come about by a type switch.
        const auto Con = Concrete(C.Type, C.Hard, C.Mark, Class);
        // Confirms the hardening survived that switch, because the expected values belong to the
        // hardening's table.
        EXPECT_EQ(Con->HardeningType(), C.Hard);
        EXPECT_DOUBLE_EQ(Mpa(Con->Rb()), C.Rb);
        EXPECT_DOUBLE_EQ(Mpa(Con->Rbt()), C.Rbt);
        EXPECT_DOUBLE_EQ(Mpa(Con->Rb_ser()), C.Rbser);
        EXPECT_DOUBLE_EQ(Mpa(Con->Rbt_ser()), C.Rbtser);
        EXPECT_DOUBLE_EQ(Mpa(Con->Eb()), C.Eb);
    }
}

// Every row and every class of each hardening's modulus table, read through
// the concrete: type 0..3 or the density mark pick the row. Cells as the norms
// tabulate them, in MPa.
TEST(ConClass, TakesTheModulusOfItsRowFromTheTableOfItsHardening)
{
    // Only E_b is checked here. For types 0..3 the row is chosen by the type, and for lightweight,
    // porous and cellular concrete by the mark. A 0 stands for a class with no cell in that row.
    const struct {
        THardeningType Hard;
        TConType Type;
        qint32 Mark;
        const char16_t *Class;
        double Eb;
    } Cases[] = {
        {htNatural, ctHavy, -1, u"B3.5", 9500},
        {htNatural, ctFineA, -1, u"B5", 10000},
        {htNatural, ctFineB, -1, u"B7.5", 12500},
        {htNatural, ctFineC, -1, u"В2.5", 0},
        {htNatural, ctLite, 800, u"B5", 5000},
        {htNatural, ctLite, 900, u"B5", 5650},
        {htNatural, ctLite, 1000, u"B10", 8000},
        {htNatural, ctLite, 1100, u"B12.5", 9200},
        {htNatural, ctLite, 1200, u"B15", 10500},
        {htNatural, ctLite, 1300, u"B7.5", 9350},
        {htNatural, ctLite, 1400, u"B20", 13500},
        {htNatural, ctLite, 1500, u"B25", 15500},
        {htNatural, ctLite, 1600, u"B30", 17500},
        {htNatural, ctLite, 1700, u"B35", 19250},
        {htNatural, ctLite, 1800, u"B40", 21000},
        {htNatural, ctLite, 1900, u"B20", 18250},
        {htNatural, ctLite, 2000, u"B20", 19500},
        {htNatural, ctAerated, 800, u"B5", 5000},
        {htNatural, ctAerated, 900, u"B5", 5650},
        {htNatural, ctAerated, 1000, u"B7.5", 7200},
        {htNatural, ctAerated, 1100, u"B7.5", 7950},
        {htNatural, ctAerated, 1200, u"B7.5", 8700},
        {htNatural, ctAerated, 1300, u"B7.5", 9350},
        {htNatural, ctAerated, 1400, u"B12.5", 11700},
        {htNatural, ctAerated, 1500, u"B12.5", 12450},
        {htNatural, ctAerated, 1600, u"B15", 14000},
        {htNatural, ctAerated, 1700, u"B15", 14750},
        {htNatural, ctAerated, 1800, u"B20", 17000},
        {htNatural, ctAerated, 1900, u"B20", 18250},
        {htNatural, ctAerated, 2000, u"B20", 19500},
        {htNatural, ctCellular, 500, u"B1", 880},
        {htNatural, ctCellular, 600, u"B1.5", 1360},
        {htNatural, ctCellular, 700, u"B2", 1760},
        {htNatural, ctCellular, 800, u"B3.5", 2720},
        {htNatural, ctCellular, 900, u"B5", 3600},
        {htNatural, ctCellular, 1000, u"B7.5", 4800},
        {htNatural, ctCellular, 1100, u"B12.5", 6640},
        {htNatural, ctCellular, 1200, u"B12.5", 7040},
        {htNatural, ctHavy, -1, u"B45", 37500},
        {htNatural, ctHavy, -1, u"B50", 39000},
        {htNatural, ctHavy, -1, u"B55", 39500},
        {htNatural, ctHavy, -1, u"B60", 40000},
        {htStrem, ctHavy, -1, u"B3.5", 8500},
        {htStrem, ctFineA, -1, u"B5", 9000},
        {htStrem, ctFineB, -1, u"B7.5", 11500},
        {htStrem, ctFineC, -1, u"В2.5", 0},
        {htStrem, ctLite, 800, u"B5", 5000},
        {htStrem, ctLite, 900, u"B5", 5650},
        {htStrem, ctLite, 1000, u"B10", 8000},
        {htStrem, ctLite, 1100, u"B12.5", 9200},
        {htStrem, ctLite, 1200, u"B15", 10500},
        {htStrem, ctLite, 1300, u"B7.5", 9350},
        {htStrem, ctLite, 1400, u"B20", 13500},
        {htStrem, ctLite, 1500, u"B25", 15500},
        {htStrem, ctLite, 1600, u"B30", 17500},
        {htStrem, ctLite, 1700, u"B35", 19250},
        {htStrem, ctLite, 1800, u"B40", 21000},
        {htStrem, ctLite, 1900, u"B20", 18250},
        {htStrem, ctLite, 2000, u"B20", 19500},
        {htStrem, ctAerated, 800, u"B5", 5000},
        {htStrem, ctAerated, 900, u"B5", 5650},
        {htStrem, ctAerated, 1000, u"B7.5", 7200},
        {htStrem, ctAerated, 1100, u"B7.5", 7950},
        {htStrem, ctAerated, 1200, u"B7.5", 8700},
        {htStrem, ctAerated, 1300, u"B7.5", 9350},
        {htStrem, ctAerated, 1400, u"B12.5", 11700},
        {htStrem, ctAerated, 1500, u"B12.5", 12450},
        {htStrem, ctAerated, 1600, u"B15", 14000},
        {htStrem, ctAerated, 1700, u"B15", 14750},
        {htStrem, ctAerated, 1800, u"B20", 17000},
        {htStrem, ctAerated, 1900, u"B20", 18250},
        {htStrem, ctAerated, 2000, u"B20", 19500},
        {htStrem, ctCellular, 500, u"B1", 880},
        {htStrem, ctCellular, 600, u"B1.5", 1360},
        {htStrem, ctCellular, 700, u"B2", 1760},
        {htStrem, ctCellular, 800, u"B3.5", 2720},
        {htStrem, ctCellular, 900, u"B5", 3600},
        {htStrem, ctCellular, 1000, u"B7.5", 4800},
        {htStrem, ctCellular, 1100, u"B12.5", 6640},
        {htStrem, ctCellular, 1200, u"B12.5", 7040},
        {htStrem, ctHavy, -1, u"B45", 34000},
        {htStrem, ctHavy, -1, u"B50", 35000},
        {htStrem, ctHavy, -1, u"B55", 35500},
        {htStrem, ctHavy, -1, u"B60", 36000},
        {htAutoclaving, ctHavy, -1, u"B3.5", 7000},
        {htAutoclaving, ctFineA, -1, u"B1.5", 0},
        {htAutoclaving, ctFineB, -1, u"B2", 0},
        {htAutoclaving, ctFineC, -1, u"B15", 16500},
        {htAutoclaving, ctLite, 800, u"В2.5", 4000},
        {htAutoclaving, ctLite, 900, u"B5", 5650},
        {htAutoclaving, ctLite, 1000, u"B7.5", 7200},
        {htAutoclaving, ctLite, 1100, u"B10", 8750},
        {htAutoclaving, ctLite, 1200, u"B12.5", 10000},
        {htAutoclaving, ctLite, 1300, u"B7.5", 9350},
        {htAutoclaving, ctLite, 1400, u"B20", 13500},
        {htAutoclaving, ctLite, 1500, u"B25", 15500},
        {htAutoclaving, ctLite, 1600, u"B30", 17500},
        {htAutoclaving, ctLite, 1700, u"B35", 19250},
        {htAutoclaving, ctLite, 1800, u"B40", 21000},
        {htAutoclaving, ctLite, 1900, u"B20", 18250},
        {htAutoclaving, ctLite, 2000, u"B20", 19500},
        {htAutoclaving, ctAerated, 800, u"B5", 5000},
        {htAutoclaving, ctAerated, 900, u"B5", 5650},
        {htAutoclaving, ctAerated, 1000, u"B7.5", 7200},
        {htAutoclaving, ctAerated, 1100, u"B7.5", 7950},
        {htAutoclaving, ctAerated, 1200, u"B7.5", 8700},
        {htAutoclaving, ctAerated, 1300, u"B7.5", 9350},
        {htAutoclaving, ctAerated, 1400, u"B12.5", 11700},
        {htAutoclaving, ctAerated, 1500, u"B12.5", 12450},
        {htAutoclaving, ctAerated, 1600, u"B15", 14000},
        {htAutoclaving, ctAerated, 1700, u"B15", 14750},
        {htAutoclaving, ctAerated, 1800, u"B20", 17000},
        {htAutoclaving, ctAerated, 1900, u"B20", 18250},
        {htAutoclaving, ctAerated, 2000, u"B20", 19500},
        {htAutoclaving, ctCellular, 500, u"B1", 1100},
        {htAutoclaving, ctCellular, 600, u"B2", 1800},
        {htAutoclaving, ctCellular, 700, u"В2.5", 2500},
        {htAutoclaving, ctCellular, 800, u"B3.5", 3400},
        {htAutoclaving, ctCellular, 900, u"B5", 4500},
        {htAutoclaving, ctCellular, 1000, u"B7.5", 6000},
        {htAutoclaving, ctCellular, 1100, u"B12.5", 8300},
        {htAutoclaving, ctCellular, 1200, u"B12.5", 8800},
        {htAutoclaving, ctFineC, -1, u"B45", 23500},
        {htAutoclaving, ctFineC, -1, u"B50", 24000},
        {htAutoclaving, ctFineC, -1, u"B55", 24500},
        {htAutoclaving, ctFineC, -1, u"B60", 25000},
    };
    // Each case builds a fresh concrete, so no earlier case's state leaks into the lookup.
    for (const auto &C : Cases) {
        const QString Class = QString::fromUtf16(C.Class);
        SCOPED_TRACE(S(QStringLiteral("hardening %1 type %2 D%3 %4")
                           .arg(int(C.Hard))
                           .arg(int(C.Type))
                           .arg(C.Mark)
                           .arg(Class)));
        // The concrete is a temporary; only its modulus in MPa is read.
        EXPECT_DOUBLE_EQ(Mpa(Concrete(C.Type, C.Hard, C.Mark, Class)->Eb()), C.Eb);
    }
}

// Alpha_b and the phi_b values depend on the type and, for lightweight concrete, on the mark.
// Lightweight D800 and D1800 give phi_b2 1.75, while D1900 and D2000 give 1.9. Class and hardening
// do not enter.
TEST(ConClass, CoefficientsFollowTypeAndLightweightMark)
{
    const struct {
        TConType Type;
        THardeningType Hard;
        qint32 Mark;
        double Alpha, Phi2, Phi3, Phi4;
    } Cases[] = {
        {ctHavy, htNatural, -1, 0.85, 2.0, 0.6, 1.5},
        {ctFineA, htNatural, -1, 0.8, 1.7, 0.5, 1.2},
        {ctFineB, htStrem, -1, 0.75, 1.7, 0.5, 1.2},
        {ctFineC, htAutoclaving, -1, 0.75, 1.7, 0.5, 1.2},
        {ctLite, htNatural, 800, 0.8, 1.75, 0.4, 1.0},
        {ctLite, htNatural, 1800, 0.8, 1.75, 0.4, 1.0},
        {ctLite, htNatural, 1900, 0.8, 1.9, 0.5, 1.2},
        {ctLite, htNatural, 2000, 0.8, 1.9, 0.5, 1.2},
        {ctCellular, htAutoclaving, 700, 0.8, 2.0, 0.6, 1.5},
        {ctAerated, htNatural, 1000, 0.8, 1.5, 0.4, 1.0},
    };
    // The default class B15 is used; the coefficients do not depend on it.
    for (const auto &C : Cases) {
        SCOPED_TRACE(S(QStringLiteral("type %1 D%2").arg(int(C.Type)).arg(C.Mark)));
        // Concrete() is used so that cellular concrete of any hardening could be listed here too.
        const auto Con = Concrete(C.Type, C.Hard, C.Mark);
        EXPECT_DOUBLE_EQ(Con->Alpha_b()->ValueCi(), C.Alpha);
        EXPECT_DOUBLE_EQ(Con->Phi_b2()->ValueCi(), C.Phi2);
        EXPECT_DOUBLE_EQ(Con->Phi_b3()->ValueCi(), C.Phi3);
        EXPECT_DOUBLE_EQ(Con->Phi_b4()->ValueCi(), C.Phi4);
    }

    // Changing the mark alone refreshes them.
    TConClass Con("B15", ctLite, htNatural, 1900, 0);
    // The text "D1800" sets the same mark as 1800 would, dropping phi_b2 from 1.9 to 1.75 and
    // phi_b3 to 0.4 without any other call.
    Con.SetDensytyType(QStringLiteral("D1800"));
    EXPECT_DOUBLE_EQ(Con.Phi_b2()->ValueCi(), 1.75);
    EXPECT_DOUBLE_EQ(Con.Phi_b3()->ValueCi(), 0.4);
    // Back to 1900, the higher-mark coefficients return: 1.9 and 1.2.
    Con.SetDensytyType(1900);
    EXPECT_DOUBLE_EQ(Con.Phi_b2()->ValueCi(), 1.9);
    EXPECT_DOUBLE_EQ(Con.Phi_b4()->ValueCi(), 1.2);
}

// Each case gives the inclusive index range into Classes that CurConClassNameList must equal. For
// example, cellular autoclaved D500 allows only B1 and B1.5 (0..1), while natural D500 allows only
// B1 (0..0).
TEST(ConClass, AllowsTheClassesOfTypeMarkAndHardening)
{
    const struct {
        TConType Type;
        THardeningType Hard;
        qint32 Mark;
        int First, Last; // indexes into Classes
    } Cases[] = {
        {ctHavy, htNatural, -1, 4, 18},          {ctFineA, htStrem, -1, 4, 14},
        {ctFineB, htNatural, -1, 4, 12},         {ctFineC, htAutoclaving, -1, 9, 18},
        {ctLite, htNatural, 800, 3, 6},          {ctLite, htNatural, 900, 3, 6},
        {ctLite, htNatural, 1100, 3, 8},         {ctLite, htStrem, 1300, 3, 9},
        {ctLite, htNatural, 1400, 4, 12},        {ctLite, htNatural, 1700, 5, 13},
        {ctLite, htAutoclaving, 1800, 7, 14},    {ctLite, htNatural, 2000, 10, 14},
        {ctAerated, htNatural, 1000, 3, 5},      {ctAerated, htNatural, 1100, 6, 6},
        {ctAerated, htStrem, 1300, 6, 6},        {ctAerated, htNatural, 1400, 4, 6},
        {ctCellular, htAutoclaving, 500, 0, 1},  {ctCellular, htAutoclaving, 600, 0, 3},
        {ctCellular, htAutoclaving, 700, 1, 4},  {ctCellular, htAutoclaving, 800, 3, 5},
        {ctCellular, htAutoclaving, 900, 4, 6},  {ctCellular, htAutoclaving, 1000, 5, 7},
        {ctCellular, htAutoclaving, 1100, 6, 9}, {ctCellular, htAutoclaving, 1200, 7, 9},
        {ctCellular, htNatural, 500, 0, 0},      {ctCellular, htNatural, 600, 0, 1},
        {ctCellular, htStrem, 700, 1, 2},        {ctCellular, htNatural, 800, 2, 4},
        {ctCellular, htNatural, 900, 4, 5},      {ctCellular, htStrem, 1000, 5, 6},
        {ctCellular, htNatural, 1100, 6, 7},     {ctCellular, htNatural, 1200, 7, 8},
    };
    // Hardening is part of the trace because cellular ranges differ between natural and autoclaved
    // concrete of the same mark.
    for (const auto &C : Cases) {
        SCOPED_TRACE(S(QStringLiteral("type %1 hardening %2 D%3")
                           .arg(int(C.Type))
                           .arg(int(C.Hard))
                           .arg(C.Mark)));
        EXPECT_EQ(Concrete(C.Type, C.Hard, C.Mark)->CurConClassNameList(),
                  ClassRange(C.First, C.Last));
    }
}

// For each type the test checks the offered marks, the hardening names, which hardenings the type
// allows, and the mark a type switch brings.
TEST(ConClass, OffersTheMarksAndHardeningKindsOfItsType)
{
    // Builds "D800", "D900" and so on, in steps of 100 up to ALast inclusive.
    auto Marks = [](int AFirst, int ALast) {
        QStringList Result;
        for (int M = AFirst; M <= ALast; M += 100)
            Result << QStringLiteral("D%1").arg(M);
        return Result;
    };
    // HardTypeList spells natural hardening "Природний", unlike the "Природній" that SetConHard
    // reads below.
    const QStringList All = {"Природний", "Парові Камери", "Автоклавний"};
    const struct {
        TConType Type;
        THardeningType Hard;
        QStringList Marks, HardNames;
        bool Natural, Steam, Autoclave;
    } Cases[] = {
        {ctHavy, htNatural, {}, All, true, true, true},
        {ctFineA, htNatural, {}, {"Природний", "Парові Камери"}, true, true, false},
        {ctFineB, htStrem, {}, {"Природний", "Парові Камери"}, true, true, false},
        {ctFineC, htAutoclaving, {}, {"Автоклавний"}, false, false, true},
        {ctLite, htNatural, Marks(800, 2000), All, true, true, true},
        {ctCellular, htAutoclaving, Marks(500, 1200), {"Автоклавний"}, false, false, true},
        {ctAerated, htNatural, Marks(800, 1400), All, true, true, true},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(int(C.Type));
        // Mark -1 is passed even for marked types, and the constructor keeps it, as the check
        // below shows.
        TConClass Con("B15", C.Type, C.Hard, -1, 0);
        EXPECT_EQ(Con.CurDensityTypeList(), C.Marks);
        EXPECT_EQ(Con.HardTypeList(), C.HardNames);
        EXPECT_EQ(Con.CurHardTypeList().Contains(htNatural), C.Natural);
        EXPECT_EQ(Con.CurHardTypeList().Contains(htStrem), C.Steam);
        EXPECT_EQ(Con.CurHardTypeList().Contains(htAutoclaving), C.Autoclave);
        // The constructor sets the mark it is given, after the type.
        EXPECT_EQ(Con.DensytyType(), -1);

        // Switched to from a type without marks, a marked type takes the
        // first of its marks.
        TConClass Switched("B15", ctHavy, htNatural, -1, 0);
        // Switching from heavy concrete, which has no marks, to a marked type sets the type's
        // first mark, such as D800 for lightweight.
        Switched.SetConType(C.Type);
        // With no mark the string form is "D-1", the -1 written after the D.
        EXPECT_EQ(Switched.GetStrDenType(),
                  C.Marks.isEmpty() ? QStringLiteral("D-1") : C.Marks.first());
    }
}

// A type switch narrows the lists of marks and classes. The chosen class and its looked-up values
// stay until a class is set again.
TEST(ConClass, SwitchingTheTypeNarrowsTheChoicesButKeepsTheValues)
{
    TConClass Con("B25", ctHavy, htNatural, -1, 0);
    // Lightweight takes its first mark, 800. Its class list becomes В2.5..B7.5, yet B25 stays
    // chosen.
    Con.SetConType(ctLite);
    EXPECT_EQ(Con.DensytyType(), 800);
    EXPECT_EQ(Con.CurConClassNameList(), ClassRange(3, 6));
    // Values are looked up by the class only.
    EXPECT_EQ(Con.ConClass(), "B25");
    // The values are still heavy B25's: 14.5 and 30000.
    EXPECT_DOUBLE_EQ(Mpa(Con.Rb()), 14.5);
    EXPECT_DOUBLE_EQ(Mpa(Con.Eb()), 30000);
    // The coefficients are not values of the class and follow at once.
    EXPECT_DOUBLE_EQ(Con.Alpha_b()->ValueCi(), 0.8);
    EXPECT_DOUBLE_EQ(Con.Phi_b2()->ValueCi(), 1.75);

    // Setting a class reloads the values from the current type and mark: lightweight D800 B5 gives
    // Rb 2.8 and Eb 5000.
    Con.SetConClass("B5");
    EXPECT_DOUBLE_EQ(Mpa(Con.Rb()), 2.8);
    EXPECT_DOUBLE_EQ(Mpa(Con.Eb()), 5000);

    // A mark the new type offers too is kept; another gives way to the first.
    Con.SetDensytyType(1200);
    // D1200 is among the porous marks D800..D1400, so it survives the switch.
    Con.SetConType(ctAerated);
    EXPECT_EQ(Con.DensytyType(), 1200);
    // Setting the type it already has still checks the mark again, so 1500 gives way to 800.
    Con.SetDensytyType(1500); // beyond the porous marks
    Con.SetConType(ctAerated);
    EXPECT_EQ(Con.DensytyType(), 800);
    Con.SetDensytyType(1300);
    // 1300 is not a cellular mark (D500..D1200), so the first one, 500, is taken.
    Con.SetConType(ctCellular);
    EXPECT_EQ(Con.DensytyType(), 500);
    // The hardening is kept, even where the new type does not allow it.
    EXPECT_EQ(Con.HardeningType(), htNatural);

    // Fine-grained C has no marks, so the mark becomes -1 and its classes are B15..B60 (9..18).
    Con.SetConType(ctFineC);
    EXPECT_EQ(Con.DensytyType(), -1);
    EXPECT_EQ(Con.CurConClassNameList(), ClassRange(9, 18));
    // Heavy concrete likewise has no mark, and its classes are B3.5..B60 (4..18).
    Con.SetConType(ctHavy);
    EXPECT_EQ(Con.DensytyType(), -1);
    EXPECT_EQ(Con.CurConClassNameList(), ClassRange(4, 18));
}

// Refused hardenings throw ECalcError, and the concrete keeps its hardening.
TEST(ConClass, HardeningOutsideTheTypeIsRefused)
{
    TConClass Con("B25", ctFineC, htAutoclaving, -1, 0);
    // Fine-grained C allows only autoclaving, so natural hardening is refused.
    EXPECT_EQ(CalcError([&] { Con.SetHardeningType(htNatural); }), "Не допустимий тип тверденння!");
    EXPECT_EQ(Con.HardeningType(), htAutoclaving);
    // An ordinal outside the hardening kinds gets the same message.
    EXPECT_EQ(CalcError([&] { Con.SetHardeningType(THardeningType(7)); }),
              "Не допустимий тип тверденння!");
    // The constructor refuses the same way, which is why Concrete() goes through a type switch.
    EXPECT_EQ(CalcError([] { TConClass("B25", ctFineC, htStrem, -1, 0); }),
              "Не допустимий тип тверденння!");
}

TEST(ConClass, CellularClassesFollowAChangeOfHardening)
{
    // Natural cellular concrete D500 allows B1 only; once it is autoclaved the
    // list must offer B1.5 as well, without waiting for a new mark.
    const auto Con = Concrete(ctCellular, htNatural, 500, "B1");
    // Natural cellular D500 allows B1 only.
    EXPECT_EQ(Con->CurConClassNameList(), ClassRange(0, 0));
    // Changing only the hardening must rebuild the class list, adding B1.5 for autoclaved D500.
    Con->SetHardeningType(htAutoclaving);
    EXPECT_EQ(Con->CurConClassNameList(), ClassRange(0, 1));
    // Setting the class again reloads the modulus from the autoclaved table: 1100 rather than
    // natural's 880.
    Con->SetConClass("B1");
    EXPECT_DOUBLE_EQ(Mpa(Con->Eb()), 1100);
}

TEST(ConClass, ClassNamesAreComparedExactly)
{
    // "В2.5" here uses the Cyrillic В. Lightweight D800 lists В2.5..B7.5, so the class variable's
    // index is 0.
    TConClass Con("В2.5", ctLite, htNatural, 800, 0); // Cyrillic В
    EXPECT_DOUBLE_EQ(Mpa(Con.Rb()), 1.5);
    EXPECT_EQ(Con.ConClassVar()->ValueCi(), 0);

    // A Latin B, lowercase with no dot, a trailing space and an empty name are all refused. Class
    // and values stay as they were.
    for (const char *Wrong : {"B2.5" /* Latin B */, "b25", "B25 ", ""}) {
        SCOPED_TRACE(Wrong);
        EXPECT_EQ(CalcError([&] { Con.SetConClass(QString::fromUtf8(Wrong)); }),
                  "Клас бетону не знайдено!");
        EXPECT_EQ(Con.ConClass(), "В2.5");
        EXPECT_DOUBLE_EQ(Mpa(Con.Rb()), 1.5);
        EXPECT_DOUBLE_EQ(Mpa(Con.Eb()), 4000);
    }
    // The constructor refuses the Latin spelling too, throwing the same message.
    EXPECT_EQ(CalcError([] { TConClass("B2.5", ctLite, htNatural, 800, 0); }),
              "Клас бетону не знайдено!");
}

// Names are read into types, hardenings and marks. The type variable holds the position in its
// list, and the string forms read back.
TEST(ConClass, ReadsTypeHardeningAndMarkByTheirNames)
{
    const struct {
        const char *Name;
        TConType Type;
        int VarIndex; // in the possible values of "ConType"
    } Types[] = {
        {"Важкий", ctHavy, 0},
        {"Мілкозернистий групи А", ctFineA, 1},
        {"Мілкозернистий групи Б", ctFineB, 2},
        {"Мілкозернистий групи В", ctFineC, 3},
        {"Легкий з дрібним щільним заповнювачем", ctLite, 4},
        {"Легкий з дрібним поризованим заповнювачем", ctAerated, 5},
        {"Комірчастий", ctCellular, 6},
        {"Поризований", ctAerated, 5},
    };
    // A fresh fine-grained A concrete each time, so a refused name would show up as ctFineA.
    for (const auto &T : Types) {
        SCOPED_TRACE(T.Name);
        TConClass Con("B15", ctFineA, htNatural, -1, 0);
        Con.SetConType(QString::fromUtf8(T.Name));
        EXPECT_EQ(Con.ConType(), T.Type);
        EXPECT_EQ(Con.ConTypeVar()->ValueCi(), T.VarIndex);
        // "Поризований" is read as porous concrete, and StrConType then gives the name
        // GetStrConType returns for ctAerated.
        EXPECT_EQ(Con.StrConType(), ::GetStrConType(T.Type));
    }
    TConClass Con("B15", ctFineA, htNatural, -1, 0);
    // An unknown name changes nothing: the type stays fine-grained A at list position 1.
    Con.SetConType(QStringLiteral("Щільний"));
    EXPECT_EQ(Con.ConType(), ctFineA);
    EXPECT_EQ(Con.ConTypeVar()->ValueCi(), 1);

    TConClass Heavy("B15", ctHavy, htNatural, -1, 0);
    const struct {
        const char *Name;
        THardeningType Hard;
    } Hards[] = {
        {"Автоклавний", htAutoclaving}, {"В парових кімнатах", htStrem}, {"Природній", htNatural}};
    // These are the names SetConHard reads and StrConHardening writes back.
    for (const auto &H : Hards) {
        Heavy.SetConHard(QString::fromUtf8(H.Name));
        EXPECT_EQ(Heavy.HardeningType(), H.Hard);
        EXPECT_EQ(Heavy.StrConHardening(), QString::fromUtf8(H.Name));
    }
    // The loop left the hardening natural, so this only shows that the list's spelling does not
    // switch to another kind.
    Heavy.SetConHard(QStringLiteral("Природний")); // the list's spelling is no hardening name
    EXPECT_EQ(Heavy.HardeningType(), htNatural);

    TConClass Lite("B15", ctLite, htNatural, 1200, 0);
    // The number after D is read: "D1600" gives 1600.
    Lite.SetDensytyType(QStringLiteral("D1600"));
    EXPECT_EQ(Lite.DensytyType(), 1600);
    EXPECT_EQ(Lite.StrDenType(), "D1600");
    // With no number the mark stays, while "D-1" below clears it.
    Lite.SetDensytyType(QStringLiteral("Dxx")); // no number: nothing changes
    EXPECT_EQ(Lite.DensytyType(), 1600);
    Lite.SetDensytyType(QStringLiteral("D-1"));
    EXPECT_EQ(Lite.DensytyType(), -1);

    // The RTF forms wrap the name in bold control words.
    EXPECT_EQ(Heavy.GetRTFConType(), "\\b\\ Важкий\\b0\\");
    EXPECT_EQ(Heavy.GetRTFHardType(), "\\b\\ Природній\\b0\\");
}

// The task stores a concrete as four texts and applies them to a fresh
// concrete in the order type, hardening, mark, class.
TEST(ConClass, StoredTextsReadBackIntoTheSameConcrete)
{
    // Each case is a marked or hardening-dependent concrete, so the round trip exercises the
    // narrowing.
    const struct {
        TConType Type;
        THardeningType Hard;
        qint32 Mark;
        const char16_t *Class;
    } Cases[] = {
        {ctCellular, htAutoclaving, 900, u"B5"},
        {ctAerated, htStrem, 1400, u"B3.5"},
        {ctLite, htAutoclaving, 1900, u"B30"},
        {ctFineB, htStrem, -1, u"B12.5"},
    };
    for (const auto &C : Cases) {
        SCOPED_TRACE(int(C.Type));
        // The concrete to store, built directly by the constructor.
        const TConClass Saved(QString::fromUtf16(C.Class), C.Type, C.Hard, C.Mark, 0);
        // Starts from heavy B25 so every choice must change something.
        TConClass Read("B25", ctHavy, htNatural, -1, 0);
        // Type first, then hardening, then mark, and the class last, since the class must be
        // looked up under the other three.
        Read.SetConType(Saved.StrConType());
        Read.SetConHard(Saved.StrConHardening());
        Read.SetDensytyType(Saved.StrDenType());
        Read.SetConClass(Saved.ConClass());
        EXPECT_EQ(Read.ConType(), C.Type);
        EXPECT_EQ(Read.HardeningType(), C.Hard);
        EXPECT_EQ(Read.DensytyType(), C.Mark);
        EXPECT_EQ(Read.CurConClassNameList(), Saved.CurConClassNameList());
        // Every variable, including the choice indexes, must match the directly built concrete.
        for (int I = 0; I < Saved.VarCount(); ++I)
            EXPECT_DOUBLE_EQ(Read.GetVar(I)->ValueCi(), Saved.GetVar(I)->ValueCi())
                << S(Saved.GetVar(I)->Name());
    }
}

// Each choice variable carries the list it chooses from, so that a text
// condition such as ConClass='B25' reads the chosen text.
TEST(ConClass, ChoiceVariablesReadAsTheCurrentChoice)
{
    auto Text = [](const TVar *AVar) {
        const int I = int(AVar->ValueCi());
        return I >= 0 && I < AVar->PosibleVal()->size() ? AVar->PosibleVal()->at(I)
                                                        : QStringLiteral("<none>");
    };
    TConClass Con("B5", ctCellular, htAutoclaving, 900, 0);
    EXPECT_EQ(Text(Con.ConTypeVar()), "Комірчастий");
    EXPECT_EQ(Text(Con.HardeningTypeVar()), "Автоклавний");
    EXPECT_EQ(Text(Con.DensytyTypeVar()), "D900");
    EXPECT_EQ(Text(Con.ConClassVar()), "B5");
    // Cellular autoclaved D900 offers B3.5..B7.5 (indexes 4..6).
    EXPECT_EQ(*Con.ConClassVar()->PosibleVal(), ClassRange(4, 6));

    // D1200 offers B10..B15 (7..9). The chosen B5 has no place there, so the class reads as none
    // until a class is set.
    Con.SetDensytyType(1200); // B5 is not among the classes of D1200
    EXPECT_EQ(*Con.ConClassVar()->PosibleVal(), ClassRange(7, 9));
    EXPECT_EQ(Text(Con.ConClassVar()), "<none>");
    EXPECT_EQ(Text(Con.DensytyTypeVar()), "D1200");
    // Once a listed class is set, its index points at it again.
    Con.SetConClass("B12.5");
    EXPECT_EQ(Text(Con.ConClassVar()), "B12.5");

    Con.SetConType(ctHavy);
    EXPECT_EQ(Text(Con.ConTypeVar()), "Важкий");
    // Heavy concrete has no marks, so the mark variable's index points nowhere.
    EXPECT_EQ(Text(Con.DensytyTypeVar()), "<none>"); // heavy concrete has no marks
    Con.SetHardeningType(htStrem);
    // The steam hardening reads under its hardening name, not the list spelling "Парові Камери".
    EXPECT_EQ(Text(Con.HardeningTypeVar()), "В парових кімнатах");
}

// A mark with no row leaves the modulus at 0 rather than taking the first row.
TEST(ConClass, AMarkWithoutARowHasNoModulus)
{
    TConClass Con("B7.5", ctLite, htNatural, 800, 0);
    // 2100 is beyond the lightweight marks D800..D2000, and the class list shrinks to B1.
    Con.SetDensytyType(2100);
    EXPECT_EQ(Con.CurConClassNameList(), QStringList{"B1"});
    // B25 is still accepted though the list offers only B1, and its strengths are looked up by the
    // class.
    Con.SetConClass("B25");
    EXPECT_DOUBLE_EQ(Mpa(Con.Rb()), 14.5);
    // Not the heavy concrete's 30000 of the first row.
    EXPECT_DOUBLE_EQ(Mpa(Con.Eb()), 0);
    // 850 falls between the tabulated marks, which step by 100, so again no row is found and E_b
    // is 0.
    Con.SetDensytyType(850);
    Con.SetConClass("B7.5");
    EXPECT_DOUBLE_EQ(Mpa(Con.Eb()), 0);
}

// The seven types are 0..6; -1, 7 and 255 are refused, and the type stays heavy.
TEST(ConClass, ATypeOrdinalOutsideTheTypesIsRefused)
{
    TConClass Con("B25", ctHavy, htNatural, -1, 0);
    for (int Bad : {-1, 7, 255}) {
        EXPECT_EQ(CalcError([&] { Con.SetConType(TConType(Bad)); }), "Не допустимий тип бетону!");
        EXPECT_EQ(Con.ConType(), ctHavy);
    }
}

// Reset returns each stress to its input unit, with the value shown in that unit.
TEST(ConClass, ResetReturnsTheValuesToTheirInputUnits)
{
    // Only the five stress variables 0..4 get a new unit.
    TConClass Con("B25", ctHavy, htNatural, -1, 0);
    for (int I = 0; I <= 4; ++I)
        Con.GetVar(I)->Roz().SetStrRoz(QStringLiteral("кН/м^2"));
    // Guards the test: without a real unit change, Reset would have nothing to undo.
    ASSERT_NE(Con.Rb()->RozStr(), Con.Rb()->InRozStr());
    Con.Reset();
    for (int I = 0; I <= 4; ++I) {
        EXPECT_EQ(Con.GetVar(I)->RozStr(), Con.GetVar(I)->InRozStr());
        EXPECT_DOUBLE_EQ(Con.GetVar(I)->GetValue(), Con.GetVar(I)->GetInValue());
    }
    // Back in Н/мм^2, R_b shows 14.5 again.
    EXPECT_DOUBLE_EQ(Con.Rb()->GetValue(), 14.5);
}

namespace {

// Every value and choice of a concrete, to compare two concretes whole.
std::vector<double> AllValues(const TConClass &ACon)
{
    // ValueCi of every variable in order, which covers both the values and the choice indexes.
    std::vector<double> Result;
    for (int I = 0; I < ACon.VarCount(); ++I)
        Result.push_back(ACon.GetVar(I)->ValueCi());
    return Result;
}

// Two concretes are the same when their four choices, the class list and all variable values
// match.
void ExpectSameConcrete(const TConClass &A, const TConClass &B)
{
    EXPECT_EQ(A.ConType(), B.ConType());
    EXPECT_EQ(A.HardeningType(), B.HardeningType());
    EXPECT_EQ(A.DensytyType(), B.DensytyType());
    EXPECT_EQ(A.ConClass(), B.ConClass());
    EXPECT_EQ(A.CurConClassNameList(), B.CurConClassNameList());
    EXPECT_EQ(AllValues(A), AllValues(B));
}

} // namespace

TEST(ConClass, ChoicesAppliedTogetherGiveTheConcreteBuiltWithThem)
{
    // Whatever the concrete was before, the choices applied together give
    // the concrete the constructor builds from them: the values follow all
    // four, not the ones that happened to come last.
    const struct {
        // TConChoice holds type, hardening, mark and class. A {} field is left unset, and the
        // expected concrete shows what it becomes: no mark for fine-grained B, autoclaving for
        // fine-grained C.
        TConChoice Choice;
        TConType Type;
        THardeningType Hard;
        qint32 Mark;
        const char16_t *Class;
    } Cases[] = {
        // fine-grained B keeps a class given before it: R_bt 0.9, not heavy's 1.05
        {{ctFineB, htNatural, {}, QStringLiteral("B25")}, ctFineB, htNatural, -1, u"B25"},
        {{ctLite, htNatural, 1900, QStringLiteral("B30")}, ctLite, htNatural, 1900, u"B30"},
        {{ctCellular, htAutoclaving, 800, QStringLiteral("B5")},
         ctCellular,
         htAutoclaving,
         800,
         u"B5"},
        {{ctAerated, htStrem, 1000, QString::fromUtf16(u"В2.5")},
         ctAerated,
         htStrem,
         1000,
         u"В2.5"},
        // a type that has no natural hardening takes its own
        {{ctFineC, {}, {}, QStringLiteral("B30")}, ctFineC, htAutoclaving, -1, u"B30"},
    };
    for (const auto &C : Cases) {
        const QString Class = QString::fromUtf16(C.Class);
        SCOPED_TRACE(S(Class));
        // The reference concrete is built by the constructor from the same four choices.
        const TConClass Expected(Class, C.Type, C.Hard, C.Mark, 0);
        // Three starts differing in type, hardening and mark. If the values followed only the last
        // setter called, at least one start would differ from the reference.
        for (const auto &Start :
             {Concrete(ctHavy, htNatural, -1, "B25"), Concrete(ctLite, htStrem, 1500, "B20"),
              Concrete(ctCellular, htAutoclaving, 1200, "B10")}) {
            Start->ApplyChoices(C.Choice);
            ExpectSameConcrete(*Start, Expected);
        }
    }
    // Fine-grained B B25 has R_bt 0.9 against heavy's 1.05. The first case therefore catches
    // values loaded before the type was switched.
    TConClass FineB("B25", ctFineB, htNatural, -1, 0);
    EXPECT_DOUBLE_EQ(Mpa(FineB.Rbt()), 0.9);
}

// When any choice is refused, ApplyChoices must leave the concrete as it was, including its lists
// of marks and hardenings.
TEST(ConClass, ARefusedChoiceLeavesTheConcreteAsItWas)
{
    const struct {
        TConChoice Choice;
        const char *Message;
    } Cases[] = {
        {{ctFineC, htNatural, {}, {}}, "Не допустимий тип тверденння!"},
        {{ctLite, {}, 1200, QStringLiteral("B2.5")}, "Клас бетону не знайдено!"},
        {{ctHavy, htStrem, {}, QStringLiteral("B99")}, "Клас бетону не знайдено!"},
    };
    for (const auto &C : Cases) {
        // Two identical concretes: one receives the choice, the other stays untouched for
        // comparison.
        const auto Con = Concrete(ctAerated, htStrem, 1400, "B5");
        const auto Before = Concrete(ctAerated, htStrem, 1400, "B5");
        // The first case refuses natural hardening for fine-grained C. The second uses a Latin
        // "B2.5", and the third a class not in the table.
        EXPECT_EQ(CalcError([&] { Con->ApplyChoices(C.Choice); }), QString::fromUtf8(C.Message));
        ExpectSameConcrete(*Con, *Before);
        // The lists are compared too, so a type switch half-applied before the refusal would show.
        EXPECT_EQ(*Con->DensytyTypeVar()->PosibleVal(), *Before->DensytyTypeVar()->PosibleVal());
        EXPECT_EQ(Con->HardTypeList(), Before->HardTypeList());
    }
}
