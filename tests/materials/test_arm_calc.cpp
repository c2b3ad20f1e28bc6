// The pickers' computations without any window.

#include "materials/ArmCalc.h"
#include "materials/MaterialTables.h"
#include "model/ComonProcedures.h"

#include <gtest/gtest.h>

namespace {

// One case: the bar choice (diameter, spacing, count, as the captions show; -1 leaves a field
// unset), the unit index, the expected area and the caption.
struct TAreaCase {
    TArmAreaChoice Choice;
    int RozIndex;
    double Area;
    const char *Caption;
};

TEST(ArmArea, AreaAndCaptionByCountOrSpacing)
{
    // Captions are formatted with the program's decimal separator, as the comma test below shows,
    // so this test fixes it to a dot while Dot lives.
    const TDecimalSeparatorScope Dot(QLatin1Char('.'));
    // By spacing, bars per metre times one bar's area: ø12 at 150 gives 6 × 1.13 = 6.78 cm2, ø10
    // at 300 gives 3 × 78.5 = 235.5 mm2, ø16 at 200 gives 5 × 2.01 = 10.05 cm2.
    const TAreaCase Cases[] = {
        {{10, -1, 1}, riCm2, 0.785, "1ø10, As=0.785 см2"},
        {{12, -1, 3}, riCm2, 3.39, "3ø12, As=3.39 см2"},
        {{12, 150, -1}, riCm2, 6.78, "ø12 крок 150, As=6.78 см2/м.п"},
        {{10, 300, -1}, riMm2, 3 * 78.5, "ø10 крок 300, As=235.5 мм2/м.п"},
        {{10, 125, -1}, riMm2, 8 * 78.5, "ø10 крок 125, As=628 мм2/м.п"},
        {{20, -1, 2}, riM2, 628e-6, "2ø20, As=0.000628 м2"},
        // A zero count with a spacing still chosen counts by the spacing.
        {{16, 200, 0}, riCm2, 10.05, "ø16 крок 200, As=10.05 см2/м.п"},
    };
    for (const TAreaCase &C : Cases) {
        const double Area = ArmArea(C.Choice, C.RozIndex);
        // The tolerance is relative, but at least 1e-9, so the tiny m2 area 628e-6 is still
        // compared closely.
        EXPECT_NEAR(Area, C.Area, 1e-9 * std::max(1.0, C.Area)) << C.Caption;
        EXPECT_EQ(ArmAreaCaption(C.Choice, Area, C.RozIndex), QString::fromUtf8(C.Caption));
    }
}

// The integer part of 1000 / spacing: 1000 / 150 = 6.67 gives 6 and 1000 / 550 = 1.8 gives 1. Zero
// and negative spacings give no bars.
TEST(ArmArea, BarsPerMetreTakeTheIntegerPart)
{
    EXPECT_EQ(BarsPerMetre(150), 6);
    EXPECT_EQ(BarsPerMetre(300), 3);
    EXPECT_EQ(BarsPerMetre(125), 8);
    EXPECT_EQ(BarsPerMetre(550), 1);
    EXPECT_EQ(BarsPerMetre(0), 0);
    EXPECT_EQ(BarsPerMetre(-1), 0);
}

TEST(ArmArea, CaptionUsesTheProgramsDecimalSeparator)
{
    const TDecimalSeparatorScope Comma(QLatin1Char(','));
    const TArmAreaChoice Choice{10, -1, 1};
    EXPECT_EQ(ArmAreaCaption(Choice, ArmArea(Choice, riCm2), riCm2),
              QStringLiteral("1ø10, As=0,785 см2"));
}

// Index 3 is not a unit index and ø11 is not in the bar table; each case returns 0 and adds one
// soft error.
TEST(ArmArea, WrongUnitIndexOrDiameterIsReportedAndGivesZero)
{
    TMessageRecorder Messages;
    EXPECT_EQ(ArmArea({10, -1, 1}, 3), 0);
    // ASSERT stops the test here, so the indexing below never reads an empty list.
    ASSERT_EQ(Messages.SoftErrors.size(), 1);
    EXPECT_EQ(Messages.SoftErrors[0],
              QStringLiteral("Внутрішня помилка. Індекс розмірності не правильний"));
    EXPECT_EQ(ArmArea({11, -1, 1}, riMm2), 0);
    EXPECT_EQ(Messages.SoftErrors.last(),
              QStringLiteral("Внутрішня помилка. Діаметру аматури не знайдено"));
}

// Position of a diameter in arArmArray, or -1 if it is absent; the tests pass only tabulated
// diameters.
int RowOf(int ADiameter)
{
    for (int I = 0; I < ArmArrayCount; ++I)
        if (arArmArray[I].Diameter == ADiameter)
            return I;
    return -1;
}

TEST(ArmSelection, RowValuesInEitherUnit)
{
    // In cm2 the ø16 row steps by one bar's 2.01: [4] is 10.05 and [8] is 18.09. For ø12 in mm2
    // with 7 passed, [0] is 113 and [9] is 7 × 113 = 791.
    const TArmCalcRow Cm2 = ArmCalcRowValues(RowOf(16), 10, true);
    EXPECT_NEAR(Cm2[0], 2.01, 1e-12);
    EXPECT_NEAR(Cm2[4], 10.05, 1e-12);
    EXPECT_NEAR(Cm2[8], 18.09, 1e-12);
    EXPECT_NEAR(Cm2[9], 20.1, 1e-12); // n = 10
    const TArmCalcRow Mm2 = ArmCalcRowValues(RowOf(12), 7, false);
    EXPECT_DOUBLE_EQ(Mm2[0], 113);
    EXPECT_DOUBLE_EQ(Mm2[9], 791);
}

TEST(ArmSelection, MarksFromTheRequiredAreaToThirtyPercentMore)
{
    // Required 10 cm²: ø16 × 5 and × 6 cover it, × 7 is too much; ø12 × 10 fits.
    const TArmCalcRow D16 = ArmCalcRowValues(RowOf(16), 10, true);
    // A value is marked when it lies from the required area up to 1.3 times it, here 10 to 13.
    EXPECT_TRUE(ArmCalcMarked(D16[4], 10));                                   // 10.05
    EXPECT_TRUE(ArmCalcMarked(D16[5], 10));                                   // 12.06
    EXPECT_FALSE(ArmCalcMarked(D16[6], 10));                                  // 14.07
    EXPECT_FALSE(ArmCalcMarked(D16[3], 10));                                  // 8.04
    EXPECT_TRUE(ArmCalcMarked(ArmCalcRowValues(RowOf(12), 10, true)[9], 10)); // 11.3
    // The bounds belong to the range.
    EXPECT_TRUE(ArmCalcMarked(10, 10));
    EXPECT_TRUE(ArmCalcMarked(13, 10));
    EXPECT_FALSE(ArmCalcMarked(13.0001, 10));
    // Nothing is required yet: nothing is marked.
    EXPECT_FALSE(ArmCalcMarked(D16[0], 0));
}

} // namespace
