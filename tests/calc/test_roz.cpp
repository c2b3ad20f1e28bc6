/*
 * Checks TRoz, which reads unit texts such as "кН/м^2" into a list of factors, each with a kind, a
 * conversion coefficient and a power, and writes them back as text. Reading goes through the
 * lexer, so separator and bad-character rules are shared with formulas. A read result keeps one
 * factor per kind, with the first unit met deciding the coefficient. The unit's overall
 * coefficient combines each factor's coefficient raised to its power, and an optional mask writes
 * pressure combinations under short names. Multiplication, division and powers change the factors
 * in place.
 */
#include "calc/Lexer.h"
#include "calc/Roz.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"

#include <QLocale>

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Reads AText into a fresh TRoz with the pressure mask set as asked (on by default) and returns
// the syntax error message, or a marker text when reading succeeds.
QString ReadError(const QString &AText, bool AMask = true)
{
    TRoz R;
    R.SetRozMask(AMask);
    try {
        R.SetStrRoz(AText);
    } catch (const ESyntaxError &E) {
        return E.Message();
    }
    return QStringLiteral("<no error>");
}

// Coefficients such as 0.1/1e4 come out of long double products, so they are compared within a
// relative 1e-15 rather than exactly; an expected 0 would leave no tolerance at all.
void ExpectRelNear(long double AActual, long double AExpected, const QString &AWhat)
{
    EXPECT_LE(std::fabs(AActual - AExpected), std::fabs(AExpected) * 1e-15L)
        << AWhat.toStdString() << ": " << double(AActual) << " vs " << double(AExpected);
}

} // namespace

TEST(RozText, ReadsAndWritesBackWithItsCoefficient)
{
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    const struct {
        QString Text;
        QString Written;
        long double Cof;
    } Cases[] = {
        {"", "", 1},
        {"1", "", 1},
        {"м", "м", 1},
        {"ММ", "мм", 1000}, // unit words ignore letter case
        {"мм/мм", "", 1},   // the powers cancel and the factor goes
        {"м*мм", "м^2", 1}, // the first unit of a kind wins
        {"мм*м", "мм^2", 1e6L},
        {"см^2", "см^2", 1e4L},
        {"1/м", "1/м", 1},
        {"м^-2", "1/м^2", 1},
        {"м^--2", "м^2", 1},
        {"м^+-+3", "1/м^3", 1},
        {"т/(м*м)", "т/м^2", 0.0001L},
        {"кН/(м*м)", "кПа", 0.001L},
        {"Н/мм^2", "МПа", 1e-6L},
        {"Па", "Па", 1},
        {"кПа", "кПа", 0.001L},
        {"МПа", "МПа", 1e-6L},
        {"кН*м", "кН*м", 0.001L},
        {"т*м", "т*м", 0.0001L},
        {"кг/см^2", "кг/см^2", 0.1L / 1e4L},
        {"1/(кН*м)", "1/(кН*м)", 1000},
        {"(кН)*(м)", "кН*м", 0.001L},
        {"м/кН*см", "м^2/кН", 1000},
        {"((1))/т", "1/т", 10000},
        {"м^0.5", "м^0.5", 1},
        {"мм^1.5", "мм^1.5", std::pow(1000.0L, 1.5L)},
    };
    // Each coefficient is the amount in that unit of one base unit: "кг/см^2" gives 0.1 divided by
    // 1e4 square centimetres per square metre. In "мм*м" the millimetre comes first, so the metre
    // folds into it and the square gives 1e6. "м/кН*см" reads left to right as metre squared over
    // kilonewton, 1/0.001 = 1000.
    for (const auto &C : Cases) {
        TRoz R(C.Text);
        EXPECT_EQ(R.GetStrRoz(), C.Written) << C.Text.toStdString();
        ExpectRelNear(R.GetConvertCof(), C.Cof, C.Text);
    }
}

TEST(RozText, MetreTimesMillimetreIsOneSquareMetreFactor)
{
    // The millimetre gets no factor of its own: its power joins the metre factor, whose
    // coefficient stays 1.
    TRoz R("м*мм");
    ASSERT_EQ(R.ItemCount(), 1);
    EXPECT_EQ(R.GetItem(0)->FType, srtLength);
    EXPECT_EQ(R.GetItem(0)->Cof, 1.0L);
    EXPECT_EQ(R.GetItem(0)->Pow, 2.0L);
    EXPECT_EQ(TRoz("м^-2").GetItem(0)->Pow, -2.0L);
}

TEST(RozText, PressureMasksApplyOnlyWhileOn)
{
    TRoz R;
    R.SetRozMask(false);
    R.SetStrRoz("Н/мм^2");
    EXPECT_EQ(R.GetStrRoz(), "Н/мм^2");
    EXPECT_EQ(R.CheckRozMask("МПа"), "МПа");
    EXPECT_EQ(R.GetRozMask("Н/м^2"), "Н/м^2");
    // After the mask is switched on, the same unit is written under its short pressure name;
    // CheckRozMask expands a short name to its long form and GetRozMask goes the other way, and
    // text that is no pressure passes through unchanged.
    R.SetRozMask(true);
    EXPECT_EQ(R.GetStrRoz(), "МПа");
    EXPECT_EQ(R.CheckRozMask("кПа"), "кН/м^2");
    EXPECT_EQ(R.GetRozMask("кН/м^2"), "кПа");
    EXPECT_EQ(R.CheckRozMask("кН"), "кН");
    // Without the mask the short names are no unit words.
    EXPECT_EQ(ReadError("МПа", false), "Невідома одиниця виміру \"МПа\" на позиції 1");
}

TEST(RozText, PowersAreWrittenWithTheCurrentSeparator)
{
    {
        // Under a comma separator, both reading and writing a power use it, and a point inside a
        // power is a bad character at position 4.
        TDecimalSeparatorScope Comma(QLatin1Char(','));
        TRoz R("м^0,5");
        EXPECT_EQ(R.GetItem(0)->Pow, 0.5L);
        EXPECT_EQ(R.GetStrRoz(), "м^0,5");
        EXPECT_EQ(ReadError("м^0.5"), "Некоректний символ у позиції 4");
    }
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    TRoz Third("м");
    Third.Power(1.0L / 3);
    // The shortest text that reads back to the same extended power.
    const QString Text = Third.GetStrRoz();
    EXPECT_EQ(TRoz(Text).GetItem(0)->Pow, 1.0L / 3) << Text.toStdString();

    // A power a formula gives is a double: written as the shortest text of
    // that double, not of its extended value, and read back to it.
    for (double Pow : {1.0 / 3, 0.1, 2.0 / 3, 1e-5}) {
        TRoz R("м");
        R.Power(Pow);
        const QString Text = R.GetStrRoz();
        EXPECT_EQ(Text, "м^" + QString::number(Pow, 'g', QLocale::FloatingPointShortest));
        EXPECT_EQ(TRoz(Text).GetItem(0)->Pow, (long double)Pow) << Text.toStdString();
    }
    TRoz FromFormula("м");
    FromFormula.Power(1.0 / 3);
    EXPECT_EQ(FromFormula.GetStrRoz(), "м^0.3333333333333333");
    // An extended power whose shortest text is short reads back too.
    TRoz Tenth("м");
    Tenth.GetItem(0)->Pow = 0.1L;
    EXPECT_EQ(TRoz(Tenth.GetStrRoz()).GetItem(0)->Pow, 0.1L) << Tenth.GetStrRoz().toStdString();

    // Extreme powers, which only formulas produce, read back too.
    for (long double Pow : {std::numeric_limits<long double>::denorm_min() * 7, 1e4000L}) {
        TRoz R("мм");
        R.GetItem(0)->Pow = Pow;
        EXPECT_EQ(TRoz(R.GetStrRoz()).GetItem(0)->Pow, Pow) << R.GetStrRoz().toStdString();
    }
}

TEST(RozText, BadTextsRaiseSyntaxErrorsWithPositions)
{
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    const struct {
        QString Text;
        QString Message;
    } Cases[] = {
        {"2*м", "Очікується '1' на позиції1"},
        {"м*1.0", "Очікується '1' на позиції3"},
        {"м^(2)", "Недопустима лексема при визначені степіня розмірності на позиції 3"},
        {"м^", "Недопустима лексема при визначені степіня розмірності на позиції 3"},
        {"м^--x", "Недопустима лексема при визначені степіня розмірності на позиції 5"},
        {"м^1e99999", "Недопустима лексема при визначені степіня розмірності на позиції 3"},
        {"(м", "Очікується \")\" на позиції 3"},
        {"(м*кН м)", "Очікується \")\" на позиції 7"},
        {"*м", "Неправильний символ на позиції 1"},
        {"м/", "Неправильний символ на позиції 3"},
        {"м*'т'", "Неправильний символ на позиції 4"},
        {"кН/xyz", "Невідома одиниця виміру \"xyz\" на позиції 4"},
        {"м.", "Некоректний символ у позиції 2"}, // from the lexer
        // Text after a whole unit is not dropped: "кН см" is no "кН".
        {"кН см", "Зайвий текст в одиниці виміру на позиції 4"},
        {"м)", "Зайвий текст в одиниці виміру на позиції 2"},
        {"кН/м 2", "Зайвий текст в одиниці виміру на позиції 6"},
        {"Н/мм^2 xyz", "Зайвий текст в одиниці виміру на позиції 8"},
        {"(м)^2", "Зайвий текст в одиниці виміру на позиції 4"}, // "^" belongs to a unit only
    };
    // Only the literal "1" may stand as a number factor, so "2" and even "1.0" are rejected; "м^"
    // reports position 3, one past the text, because the power is missing at the end.
    for (const auto &C : Cases)
        EXPECT_EQ(ReadError(C.Text), C.Message) << C.Text.toStdString();
}

TEST(RozText, FailedReadKeepsTheFactorsReadSoFar)
{
    TRoz R("кН*м");
    // The failed read has already replaced the old кН*м with the factors read before the bad "2",
    // so after a failure the unit holds a partial result, not its previous value.
    EXPECT_THROW(R.SetStrRoz("мм*2"), ESyntaxError);
    EXPECT_EQ(R.GetStrRoz(), "мм");
}

TEST(RozText, BracketsNestedTooDeepAreAnErrorNotACrash)
{
    auto Nested = [](int ADepth) {
        return QString(ADepth, QLatin1Char('(')) + "м" + QString(ADepth, QLatin1Char(')'));
    };
    // Exactly MaxBracketDepth levels are accepted; one more is reported at the bracket that
    // exceeds the limit, at position MaxBracketDepth + 1 because each bracket takes one character.
    EXPECT_EQ(TRoz(Nested(MaxBracketDepth)).GetStrRoz(), "м");
    EXPECT_EQ(
        ReadError(Nested(MaxBracketDepth + 1)),
        QStringLiteral("Занадто глибока вкладеність дужок на позиції %1").arg(MaxBracketDepth + 1));
    EXPECT_THROW(TRoz(Nested(100000)), ESyntaxError);
    EXPECT_THROW(TRoz(QString(100000, QLatin1Char('('))), ESyntaxError);
}

TEST(RozAlgebra, MultiplicationKeepsOneFactorPerKind)
{
    TRoz R("мм");
    // Powers of the same kind add and the existing factor keeps its unit: the metre squared joins
    // the millimetre to give мм^3, and кН is appended as a new kind.
    R.MultiplayOn(TRoz("м^2*кН"));
    EXPECT_EQ(R.GetStrRoz(), "мм^3*кН");
    R.MultiplayOn(TSimpleRoz{srtOne, 5, 7}); // "1" changes nothing
    EXPECT_EQ(R.ItemCount(), 2);
    R.MultiplayOn(TSimpleRoz{srtForse, 1, -1}); // cancels the force factor whatever its unit
    EXPECT_EQ(R.GetStrRoz(), "мм^3");
    // Dividing by length to the third brings the power to 0; a zero-power factor is dropped,
    // leaving an empty unit with coefficient 1.
    R.DivadeOn(TSimpleRoz{srtLength, 1, 3});
    EXPECT_EQ(R.ItemCount(), 0);
    EXPECT_EQ(R.GetConvertCof(), 1.0L);
}

TEST(RozAlgebra, DivisionLeavesItsOperandInverted)
{
    TRoz Moment("кН*м");
    TRoz Other("кН*м");
    // DivadeOn inverts the powers of its argument in place, so a divisor that is needed afterwards
    // must be copied first.
    Moment.DivadeOn(Other);
    EXPECT_EQ(Moment.ItemCount(), 0);
    EXPECT_EQ(Other.GetStrRoz(), "1/(кН*м)");

    TRoz Stress("кН");
    TRoz Area("см^2");
    Stress.DivadeOn(Area);
    EXPECT_EQ(Stress.GetStrRoz(), "кН/см^2");
    EXPECT_EQ(Area.GetStrRoz(), "1/см^2");
}

TEST(RozAlgebra, PowerScalesEveryFactor)
{
    TRoz R("кН/м^2");
    // Every power is multiplied by -0.5: кН^1 becomes кН^-0.5 and м^-2 becomes м^1, and the text
    // puts the positive powers before the slash.
    R.Power(-0.5);
    EXPECT_EQ(R.GetStrRoz(), "м/кН^0.5");
    EXPECT_EQ(R.GetItem(0)->Pow, -0.5L); // list order stays: кН first
}

TEST(RozAlgebra, AddAppendsWithoutChecks)
{
    TRoz R;
    // Add appends each factor as given, so two length factors and a "1" factor sit side by side,
    // unlike after reading or multiplying.
    R.Add(TSimpleRoz{srtLength, 1, 1});
    R.Add(TSimpleRoz{srtLength, 1000, 1});
    R.Add(TSimpleRoz{srtOne, 1, 1});
    EXPECT_EQ(R.ItemCount(), 3);
    int Index = -1;
    ASSERT_TRUE(R.HasRozType(srtOne, Index));
    EXPECT_EQ(Index, 2);
    EXPECT_FALSE(R.HasRozType(srtForse, Index));
}

TEST(RozAlgebra, ItemsAreChangedInPlace)
{
    TRoz R("м");
    // A coefficient of 100 turns the metre into the centimetre word, and the power is written as
    // set.
    R.GetItem(0)->Cof = 100;
    R.GetItem(0)->Pow = 3;
    EXPECT_EQ(R.GetStrRoz(), "см^3");
    EXPECT_EQ(TRoz::GetSimpleRozStr(TSimpleRoz{srtForse, 0.1L, -2}), "кг^2");
}

TEST(RozAlgebra, FactorsWithoutAUnitWordAreLeftOutOfTheText)
{
    TRoz R("кН/м");
    // The time factor and the length factor with coefficient 25 match no unit word, so the text
    // leaves them out while both stay in the list.
    R.Add(TSimpleRoz{srtTime, 1, 1});
    R.Add(TSimpleRoz{srtLength, 25, -1}); // a coefficient no unit word has
    EXPECT_EQ(R.GetStrRoz(), "кН/м");
}

TEST(RozAlgebra, ForceAndLengthCoefficients)
{
    TRoz R("кН*мм");
    // Each getter returns the coefficient of that kind's factor: 0.001 for кН, 1000 for мм, and -1
    // when the kind is absent.
    EXPECT_EQ(R.GetForseCof(), 0.001L);
    EXPECT_EQ(R.GetLengthCof(), 1000.0L);
    R.SetForseCof(1);
    R.SetLengthCof(1);
    EXPECT_EQ(R.GetStrRoz(), "Н*м");
    R.SetLengthCof(-1); // -1 removes the factor
    EXPECT_EQ(R.GetStrRoz(), "Н");
    EXPECT_EQ(R.GetLengthCof(), -1.0L);
    R.SetLengthCof(100); // nothing to set
    EXPECT_EQ(R.GetStrRoz(), "Н");
    EXPECT_EQ(TRoz("м").GetForseCof(), -1.0L);
}

TEST(RozAlgebra, ValueTypeFollowsThePowersOfForceAndLength)
{
    const struct {
        QString Text;
        TValType Type;
    } Cases[] = {
        {"", vtCof},         {"мм", _vtLinear},       {"см^2", vtArea},
        {"м^3", vtVolume},   {"см^4", vtIMoment},     {"1/мм", vtCurvature},
        {"кг", vtForse},     {"кН*м", vtMoment},      {"т/м", vtDestrebutedForse},
        {"МПа", vtPresser},  {"т/м^3", vtUnitWeight}, {"Н^2", vtUnType},
        {"м^5", vtUnType},   {"м^1.5", vtUnType},     {"Н*м^2", vtUnType},
        {"Н^2*м", vtUnType}, {"1/Н", vtUnType},       {"м^-2", vtUnType},
    };
    // The type follows the force and length powers: force 1 with length 1 gives a moment, force 1
    // with length -2 a pressure, and force 1 with length -3 a unit weight. Other pairs, such as
    // length -2 alone or a fractional power, give vtUnType.
    for (const auto &C : Cases)
        EXPECT_EQ(TRoz(C.Text).GetRozType(), C.Type) << C.Text.toStdString();

    TRoz Timed("м");
    Timed.Add(TSimpleRoz{srtTime, 1, -1}); // time is not looked at
    EXPECT_EQ(Timed.GetRozType(), _vtLinear);
}
