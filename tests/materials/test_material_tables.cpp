// Samples of every design-value table, typed from the norms' tables: every
// class and every column is touched at least once, so a shifted row or column
// or a mistyped number shows up here.
#include "materials/MaterialTables.h"
#include "model/ComonProcedures.h"

#include <gtest/gtest.h>

namespace {

// Reads the raw design-value arrays directly and compares samples with numbers typed into each
// case: concrete strengths, concrete moduli for three hardening modes, both reinforcement norms,
// DSTU concrete and the bar table. The enum gives the row order of the old-norm concrete strength
// table. ConClass turns a class name into the row index those arrays share. In the strength cases,
// -1 marks a class and concrete type that have no value.
enum { Heavy, FineA, FineB, FineC, Lite, Porous, Cell };

// Linear search comparing whole strings. An unknown name becomes a test failure and returns 0, so
// the loop goes on with class 0.
int ConClass(const char16_t *AName)
{
    for (int I = 0; I < ConClassCount; ++I)
        if (QString::fromUtf16(arConClassName[I]) == QString::fromUtf16(AName))
            return I;
    ADD_FAILURE() << "no class " << QString::fromUtf16(AName).toStdString();
    return 0;
}

} // namespace

TEST(MaterialTables, ConcreteStrengths)
{
    const struct {
        const char16_t *Class;
        int Row;
        double Rb, Rbt, Rbser, Rbtser;
    } Cases[] = {
        {u"B1", Cell, 0.63, 0.06, 0.95, 0.14},  {u"B1.5", Heavy, -1, -1, -1, -1},
        {u"B2", Cell, 1.3, 0.12, 1.9, 0.26},    {u"В2.5", Lite, 1.5, 0.2, 1.9, 0.29},
        {u"B3.5", FineC, 2.1, -1, 2.7, -1},     {u"B5", FineA, 2.8, 0.37, 3.5, 0.55},
        {u"B5", Heavy, 2.8, 0.37, 3.6, 0.55},   {u"B7.5", FineB, 4.5, 0.4, 5.5, 0.6},
        {u"B10", Cell, 6, 0.39, 9, 0.89},       {u"B12.5", Cell, 7, 0.44, 10.5, 1.0},
        {u"B15", Porous, 8.5, 0.74, 11, 1.1},   {u"B20", Porous, 11.5, 0.8, 15, 1.2},
        {u"B25", Heavy, 14.5, 1.05, 18.5, 1.6}, {u"B30", FineB, 17, 1, 22, 1.5},
        {u"B35", Lite, 19.5, 1.3, 25.5, 1.95},  {u"B35", FineB, 19.5, -1, 25.5, -1},
        {u"B40", Porous, 22, 1.2, 29, 1.8},     {u"B45", FineA, 25, -1, 32, -1},
        {u"B50", FineC, 27.5, 1.55, 36, 2.3},   {u"B55", Heavy, 30, 1.6, 39.5, 2.4},
        {u"B60", Lite, -1, -1, -1, -1},         {u"B20", Cell, -1, -1, -1, -1},
    };
    for (const auto &C : Cases) {
        // Each entry holds four values in the order Rb, Rbt, Rb,ser, Rbt,ser.
        const double *V = arClassCon[ConClass(C.Class)][C.Row];
        const std::string Where =
            QString::fromUtf16(C.Class).toStdString() + " row " + std::to_string(C.Row);
        EXPECT_DOUBLE_EQ(V[0], C.Rb) << Where;
        EXPECT_DOUBLE_EQ(V[1], C.Rbt) << Where;
        EXPECT_DOUBLE_EQ(V[2], C.Rbser) << Where;
        EXPECT_DOUBLE_EQ(V[3], C.Rbtser) << Where;
    }
    // The one class name with a Cyrillic letter.
    EXPECT_EQ(arConClassName[3][0], u'\u0412');
    // The neighbouring name starts with a Latin B, so each lookup must use the exact letters the
    // table uses.
    EXPECT_EQ(arConClassName[4][0], u'B');
}

TEST(MaterialTables, ConcreteModuli)
{
    // Rows: 0..3 heavy, fine A, B, C; 4 + k lightweight D800 + 100k;
    // 17 + k porous; 30 + k cellular D500 + 100k.
    enum { N, S, A };
    const struct {
        int Hard;
        const char16_t *Class;
        int Row;
        double Eb;
    } Cases[] = {
        {N, u"B3.5", 0, 9.5},    {N, u"B3.5", 1, 7},      {N, u"B3.5", 2, 6.5},
        {N, u"B25", 0, 30},      {N, u"B25", 2, 21.5},    {N, u"B60", 0, 40},
        {N, u"B1", 30, 0.88},    {N, u"B1.5", 32, 1.52},  {N, u"B2", 31, 1.44},
        {N, u"В2.5", 4, 4},      {N, u"В2.5", 17, 4},     {N, u"В2.5", 10, 7},
        {N, u"В2.5", 33, 2.32},  {N, u"B7.5", 16, 14.5},  {N, u"B7.5", 29, 14.5},
        {N, u"B7.5", 35, 4.8},   {N, u"B10", 37, 6.72},   {N, u"B15", 36, 6.88},
        {S, u"B5", 0, 11.5},     {S, u"B5", 1, 9},        {S, u"B5", 2, 8},
        {S, u"B40", 1, 24.5},    {S, u"B12.5", 8, 10},    {S, u"B12.5", 34, 0},
        {S, u"B12.5", 36, 6.64}, {S, u"B20", 12, 15.5},   {S, u"B35", 14, 20.5},
        {S, u"B35", 2, 0},       {S, u"B15", 3, 0},       {A, u"B5", 0, 9.88},
        {A, u"B15", 3, 16.5},    {A, u"B15", 1, 0},       {A, u"B45", 3, 23.5},
        {A, u"B55", 0, 29.5},    {A, u"B30", 15, 20.75},  {A, u"B30", 28, 20.75},
        {A, u"B3.5", 34, 3.8},   {A, u"B1", 31, 1.4},     {A, u"B50", 3, 24},
        {A, u"B10", 6, 8},       {A, u"B10", 19, 8},      {A, u"B12.5", 13, 13.95},
        {A, u"B40", 14, 21},     {A, u"B40", 27, 21},     {A, u"В2.5", 9, 6.5},
        {A, u"В2.5", 22, 6.5},   {A, u"B7.5", 11, 10.75}, {A, u"B7.5", 24, 10.75},
        {A, u"B5", 5, 5.65},     {A, u"B5", 18, 5.65},    {A, u"B3.5", 7, 6.1},
        {A, u"B3.5", 20, 6.1},   {A, u"B3.5", 23, 7.8},   {A, u"B3.5", 25, 9},
        {A, u"B20", 21, 0},      {A, u"B20", 26, 16.25},  {A, u"B1.5", 30, 1.4},
        {A, u"B2", 32, 2.2},
    };
    // Tables is indexed by the hardening enum N, S or A. Each table is then indexed by class and
    // by row as the comment above describes, so row 35 is cellular D1000 (30 + 5, D500 + 500). A 0
    // entry is checked like any other value.
    const double(*Tables[3])[EbRowCount] = {arConEbNatural, arConEbSteam, arConEbAutoclave};
    for (const auto &C : Cases)
        EXPECT_DOUBLE_EQ(Tables[C.Hard][ConClass(C.Class)][C.Row], C.Eb)
            << "hardening " << C.Hard << " " << QString::fromUtf16(C.Class).toStdString() << " row "
            << C.Row;
}

TEST(MaterialTables, Reinforcement)
{
    const struct {
        int Class;
        double V[5];
    } Old[] = {
        {0, {225, 175, 225, 235, 210000}},
        {1, {280, 225, 280, 295, 210000}},
        {2, {355, 285, 355, 390, 200000}},
        {3, {365, 290, 365, 390, 200000}},
        // СНиП 2.03.01-84 табл. 22*: Rsw of A-IV is 405 МПа, Rsc of A-IV … A-VI is 400 МПа.
        {4, {510, 405, 400, 590, 190000}},
        {5, {680, 545, 400, 785, 190000}},
        {6, {815, 650, 400, 980, 190000}},
    };
    // arArmClass is indexed class first, with five properties per class: Rs, Rsw, Rsc, Rs,ser and
    // Es.
    for (const auto &C : Old)
        for (int J = 0; J < 5; ++J)
            EXPECT_DOUBLE_EQ(arArmClass[C.Class][J], C.V[J]) << C.Class << "/" << J;
    EXPECT_EQ(QString::fromUtf16(arArmClassName[2]), QString("A-III d= 6..8мм"));
    EXPECT_EQ(QString::fromUtf16(arArmClassName[6]), QString("A-VI"));

    const struct {
        int Class;
        double V[5];
    } Dstu[] = {
        {0, {240, 170, 210000, 0.025, 1.05}}, {1, {405, 283, 210000, 0.025, 1.25}},
        {2, {400, 285, 210000, 0.025, 1.1}},  {3, {500, 300, 200000, 0.02, 1.15}},
        {4, {500, 300, 200000, 0.02, 1.2}},   {5, {500, 300, 190000, 0.012, 1.25}},
    };
    // arDSTUArmClass is indexed property first (f_yk, f_ywd, Es, epsilon_ud, gamma_s), the
    // transpose of the old-norm array.
    for (const auto &C : Dstu)
        for (int J = 0; J < 5; ++J)
            EXPECT_DOUBLE_EQ(arDSTUArmClass[J][C.Class], C.V[J]) << C.Class << "/" << J;
    EXPECT_EQ(QString::fromUtf16(arDSTUArmClassName[4]), QString("A500C d25-40"));
}

TEST(MaterialTables, DSTUConcrete)
{
    const struct {
        int Property, Class;
        double V;
    } Cases[] = {
        {0, 0, 10},        {1, 1, 19},        {2, 2, 15},       {3, 3, 14.5},     {4, 4, 2.6},
        {5, 5, 2},         {6, 6, 3.9},       {7, 7, 37500},    {8, 8, 35000},    {9, 9, 33000},
        {10, 10, 0.00202}, {11, 0, 0.00156},  {12, 1, 0.0044},  {13, 3, 0.00344}, {14, 2, 0.00065},
        {15, 4, 0.00068},  {16, 5, 0.00293},  {17, 6, 0.00264}, {18, 7, 2.40816}, {19, 8, -2.1144},
        {20, 9, 2.04693},  {21, 10, -1.3876}, {22, 5, -3.1067}, {22, 4, 0.03295}, {22, 6, -0.03169},
        {3, 10, 33},       {7, 3, 30000},     {2, 3, 18.5},
    };
    // arDSTUConClass is also indexed property first, with 23 properties and 11 classes. Property
    // 22, the last polynomial coefficient, is sampled in three classes because its sign changes
    // between them.
    for (const auto &C : Cases)
        EXPECT_DOUBLE_EQ(arDSTUConClass[C.Property][C.Class], C.V)
            << "property " << C.Property << " class " << C.Class;
    EXPECT_EQ(QString::fromUtf16(arDSTUConClassName[0]), QString("C8/10"));
    EXPECT_EQ(QString::fromUtf16(arDSTUConClassName[10]), QString("C50/60"));
}

TEST(MaterialTables, Bars)
{
    const TArmBar Cases[] = {{4, 12.6, 0.098}, {8, 50.3, 0.395}, {14, 154, 1.21},
                             {18, 254, 2},     {25, 491, 3.85},  {40, 1256, 9.86}};
    for (const TArmBar &C : Cases) {
        // GetArea looks a bar up by diameter. The mass is found by scanning arArmArray, and the
        // Found flag makes a missing diameter fail instead of passing silently.
        EXPECT_DOUBLE_EQ(GetArea(C.Diameter), C.Area);
        bool Found = false;
        for (const TArmBar &B : arArmArray)
            if (B.Diameter == C.Diameter) {
                Found = true;
                EXPECT_DOUBLE_EQ(B.Mass, C.Mass) << C.Diameter;
            }
        EXPECT_TRUE(Found) << C.Diameter;
    }
    // The recorder collects soft errors raised from here on.
    TMessageRecorder Rec;
    // A diameter not in the table returns 0 and reports a soft error instead of raising a
    // calculation error.
    EXPECT_EQ(GetArea(7), 0);
    EXPECT_EQ(Rec.SoftErrors, QStringList{"Внутрішня помилка. Діаметру аматури не знайдено"});
}
