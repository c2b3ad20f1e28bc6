/*
 * Tests TVar, TMaterial and the TVars store. A TVar keeps its value in base units, converts it
 * through an input unit and a calculation unit, formats it under the decimal separator set by
 * TDecimalSeparatorScope, and raises change events on unit-relative writes. The anonymous helpers
 * build a test material whose kinds are given at construction, short length variables, and a
 * wrapper that turns an ECalcError into its message so error text can be compared. The Store
 * fixture interleaves plain variables and materials so that lookups, counts and index mapping can
 * be checked against known positions.
 */
#include "calc/Vars.h"

#include "model/ComonProcedures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>

namespace {

// Gives a std::string so the comparisons and their failure output use a standard type.
std::string S(const QString &AText)
{
    return AText.toStdString();
}

// A material of the kinds it is told, with a strength "R_b" in МПа and a
// modulus "E_b", named with the material's suffix.
class TTestMaterial : public TMaterial {
public:
    // Slot 0 gets the strength and slot 1 a fixed modulus of 30000 МПа; SuffixedName adds the
    // material's number, which the Material test shows is no suffix for number 0 and _1 for number
    // 1.
    TTestMaterial(const QString &AName, qint32 AIndex, std::initializer_list<TMaterialKind> AKinds,
                  double AStrength)
        : TMaterial(AName, AIndex), FKinds(AKinds)
    {
        SetVar(0, std::make_unique<TVar>(AStrength, vtPresser, "МПа", SuffixedName("R_b"), 3,
                                         "strength"));
        SetVar(1,
               std::make_unique<TVar>(30000, vtPresser, "МПа", SuffixedName("E_b"), 3, "modulus"));
    }
    // Copies each variable's input unit back into its calculation unit, undoing any unit change
    // made on it.
    void Reset() override
    {
        for (int I = 0; I < VarCount(); ++I)
            GetVar(I)->Roz() = GetVar(I)->_InRoz();
    }
    // A linear scan of the kinds given to the constructor; one material can report several kinds,
    // as the reinforcement in the fixture does.
    bool IsKind(TMaterialKind AKind) const override
    {
        for (TMaterialKind K : FKinds)
            if (K == AKind)
                return true;
        return false;
    }

private:
    std::vector<TMaterialKind> FKinds;
};

// Every such variable is a length with precision 3 and no description; the value is given in ARoz,
// metres by default.
std::unique_ptr<TVar> Num(const QString &AName, double AValue = 1, const QString &ARoz = "м")
{
    return std::make_unique<TVar>(AValue, _vtLinear, ARoz, AName, 3, QString());
}

// Returns the message of an ECalcError thrown by the action; other exceptions pass through, and a
// normal return gives a marker text that no expected message equals.
QString CalcError(const std::function<void()> &AAction)
{
    try {
        AAction();
    } catch (const ECalcError &E) {
        return E.Message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST(Var, HoldsBaseValueAndConvertsThroughBothUnits)
{
    // Fixes the separator to a point while this scope lives, so the text checks do not depend on
    // the locale.
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    // The input unit is мм: 500 мм is 0.5 in base units, and _Value reads in the calculation unit,
    // which starts equal to the input unit, hence 500 and no factor text.
    TVar V(500, _vtLinear, "мм", "h", 3, "height");
    EXPECT_DOUBLE_EQ(V.ValueCi(), 0.5);
    EXPECT_DOUBLE_EQ(V._Value(), 500);
    EXPECT_EQ(V.ConvertCofStr(), "");
    // Changing only the calculation unit to м keeps the base value; _Value now reads 0.5, and the
    // factor from input to calculation unit is 10^-3.
    V.Roz().SetStrRoz("м");
    EXPECT_DOUBLE_EQ(V._Value(), 0.5);
    EXPECT_DOUBLE_EQ(V._InValue(), 500);
    EXPECT_EQ(V.ConvertCofStr(), "*10^-3");
    EXPECT_EQ(V.RozStr(), "м");
    EXPECT_EQ(V.InRozStr(), "мм");
    EXPECT_EQ(V.ValueStr(), "0.5");
    EXPECT_EQ(V.InValueStr(), "500");

    // SetValue writes in the calculation unit and SetInValue in the input unit; both end in the
    // same base value.
    V.SetValue(2); // 2 m
    EXPECT_DOUBLE_EQ(V.ValueCi(), 2);
    V.SetInValue(30); // 30 mm
    EXPECT_DOUBLE_EQ(V.ValueCi(), 0.03);

    TVar P(2, vtPresser, "МПа", "R", 3, "");
    // 2 МПа becomes 2e6, so pressures are held in pascals.
    EXPECT_DOUBLE_EQ(P.ValueCi(), 2e6);
    EXPECT_EQ(P.RozStr(), "МПа");
}

TEST(Var, ChangeEventFollowsValueWritesInEitherUnit)
{
    TVar V(1, _vtLinear, "м", "a", 3, "");
    std::vector<std::pair<TVar *, int>> Events;
    // The handler receives the variable and an index; both unit-relative writes report index 1.
    V.SetOnChange([&](TVar *AVar, int AIndex) { Events.push_back({AVar, AIndex}); });
    V.SetValue(2);
    V.SetInValue(3);
    V.SetValueCi(4); // the base value directly: no event
    ASSERT_EQ(Events.size(), 2u);
    EXPECT_EQ(Events[0], std::make_pair(&V, 1));
    EXPECT_EQ(Events[1], std::make_pair(&V, 1));
}

TEST(Var, ValueTextShowsPrecisionDigitsAfterTheFirstNonZeroPlace)
{
    // Precision counts digits after the first non-zero place, not after the point: 0.000123456
    // with precision 3 has its first non-zero digit in the fourth decimal, keeps three more and
    // rounds to 0.0001235; trailing zeros are dropped, as 0.4 shows.
    const struct {
        double Value;
        int Prec;
        const char *Point; // with "." as separator; "," gives the same with a comma
    } Cases[] = {
        {1234.56789, 3, "1234.568"},
        {0.4, 3, "0.4"},
        {0.123456, 3, "0.1235"},
        {0.000123456, 3, "0.0001235"},
        {-0.000123456, 3, "-0.0001235"},
        {0, 0, "0"},
        {0, 6, "0"},
        {-0.0, 6, "0"},
        {12, 3, "12"}, // no separator without decimals
        {2.5, 0, "3"}, // halves away from zero
        {-2.5, 0, "-3"},
        {0.125, 1, "0.13"}, // first non-zero place is the first decimal, then one more
        {0.999999, 2, "1"}, // the carry runs into the integer part
        {9.9996, 3, "10"},
        {0.0000996, 1, "0.0001"}, // first place found before rounding the precision in
        {1e20, 3, "100000000000000000000"},
        {123456789.123, 0, "123456789"},
        {std::numeric_limits<double>::infinity(), 3, "INF"},
        {-std::numeric_limits<double>::infinity(), 3, "-INF"},
        {std::nan(""), 3, "NAN"},
    };
    for (const auto &C : Cases) {
        // An untyped variable with an empty unit prints its base value unchanged, and each case is
        // checked under both separators.
        TVar V(0, vtUnType, "", "x", C.Prec, "");
        V.SetValueCi(C.Value);
        {
            TDecimalSeparatorScope Point(QLatin1Char('.'));
            EXPECT_EQ(S(V.ValueStr()), C.Point) << C.Value << " prec " << C.Prec;
        }
        TDecimalSeparatorScope Comma(QLatin1Char(','));
        EXPECT_EQ(V.ValueStr(), QString(C.Point).replace('.', ',')) << C.Value;
    }
}

TEST(Var, ValueTextWithAMinimumOfSignificantDigits)
{
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    // The digit count raises the output to at least that many significant digits; it never cuts
    // what the precision already shows and never pads with zeros.
    const struct {
        double Value;
        int Prec;
        int Digits;
        const char *Text;
    } Cases[] = {
        {0.0015625, 3, 6, "0.0015625"}, // the precision alone shows 0.001562
        {17.781283, 3, 7, "17.78128"},
        {-17.781283, 3, 7, "-17.78128"},
        {1234.56789, 3, 4, "1234.568"}, // the precision shows more already
        {240, 3, 6, "240"},             // no zeros appended
        {99.99996, 3, 6, "100"},        // rounding carries into another place
        {2.71828, 0, 4, "2.718"},
        {0, 3, 6, "0"},
    };
    for (const auto &C : Cases) {
        TVar V(0, vtUnType, "", "x", C.Prec, "");
        V.SetValueCi(C.Value);
        EXPECT_EQ(S(V.ValueStr(C.Digits)), C.Text) << C.Value << " digits " << C.Digits;
    }
    // The input value the same way, in its own unit.
    TVar W(0, vtVolume, "см^3", "W", 3, "");
    // The base value is 0.0015625 m^3; W's input unit is см^3, so it reads 1562.5 there and
    // 0.0015625 in the calculation unit м^3.
    W.SetValueCi(0.0015625);
    W.Roz().SetStrRoz("м^3");
    EXPECT_EQ(S(W.InValueStr(6)), "1562.5");
    EXPECT_EQ(S(W.ValueStr(6)), "0.0015625");
    // Leading zeros, the point and the sign do not count, so 0.0015625 has five significant digits
    // and -240 has three.
    EXPECT_EQ(SignificantDigits(u"0.0015625"), 5);
    EXPECT_EQ(SignificantDigits(u"-240"), 3);
}

TEST(Var, ValueTextEndsForTheSmallestValues)
{
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    TVar V(0, vtUnType, "", "x", 2, "");
    V.SetValueCi(std::numeric_limits<double>::denorm_min()); // 4.94e-324
    // The smallest subnormal prints in full: 323 zeros after the point, then the first non-zero
    // digit and two more for precision 2.
    EXPECT_EQ(V.ValueStr(), "0." + QString(323, '0') + "494");

    // A base value that vanishes in its unit (1e-300 in 1/мм^100 is 1e-600)
    // shows as zero instead of searching for a digit that never comes.
    TVar W(0, vtUnType, "1/мм^100", "w", 2, "");
    W.SetValueCi(1e-300);
    EXPECT_EQ(W.GetValue(), 0.0);
    EXPECT_EQ(W.ValueStr(), "0");
}

TEST(Var, ConvertCofTextWritesTheFactorFromInputToCalculationUnit)
{
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    // Each row gives the input and calculation units and the expected factor text; an exponent of
    // 1 is written as plain *10, and equal units give no text.
    const struct {
        const char *In;
        const char *Calc;
        const char *Text;
    } ByUnits[] = {
        {"мм", "м", "*10^-3"},         {"мм^2", "м^2", "*10^-6"},  {"м", "мм", "*10^3"},
        {"м", "см", "*10^2"},          {"т", "кН", "*10"},         {"кН", "т", "*10^-1"},
        {"т*м", "кН*м", "*10"},        {"МПа", "кПа", "*10^3"},    {"см^4", "см^4", ""},
        {"кг/см^2", "МПа", "*10^-1"},  {"мм^4", "м^4", "*10^-12"}, {"мм^3", "м^3", "*10^-9"},
        {"т/мм^3", "Н/м^3", "*10^13"},
    };
    for (const auto &C : ByUnits) {
        TVar V(1, vtUnType, C.In, "v", 3, "");
        V.Roz().SetStrRoz(C.Calc);
        EXPECT_EQ(S(V.ConvertCofStr()), C.Text) << C.In << " -> " << C.Calc;
    }

    // Between any two units offered for a type the factor is a power of ten,
    // written as one: "*10^-12", never "*10*10^-13".
    for (int T = 0; T <= vtArmArea; ++T) {
        const QStringList Units =
            PosibleRozByType(TValType(T), true).split('\n', Qt::SkipEmptyParts);
        if (Units.size() < 2)
            continue;
        for (const QString &In : Units)
            for (const QString &Calc : Units) {
                TVar V(1, TValType(T), In, "v", 3, "");
                V.Roz().SetStrRoz(Calc);
                // The expected text is rebuilt from the ratio of the two units' conversion
                // factors, rounded to the nearest power of ten.
                const long double Ratio = V.Roz().GetConvertCof() / V._InRoz().GetConvertCof();
                const int Exp = int(std::lround(std::log10(double(Ratio))));
                const QString Expected = Exp == 0   ? QString()
                                         : Exp == 1 ? QStringLiteral("*10")
                                                    : QStringLiteral("*10^%1").arg(Exp);
                EXPECT_EQ(V.ConvertCofStr(), Expected) << S(In) << " -> " << S(Calc);
            }
    }

    // Factors that no pair of units gives, through a unit of its own.
    const struct {
        // Ratios that are not powers of ten are written as a rounded mantissa times a power of
        // ten, e.g. 123.4 as 0.12*10^3, while an exact 10 keeps the short form.
        long double Ratio;
        const char *Point;
    } ByRatio[] = {
        {5, "*0.5*10"},    {0.5, "*5*10^-1"},    {10, "*10"},
        {50, "*0.5*10^2"}, {0.25, "*2.5*10^-1"}, {123.4, "*0.12*10^3"},
    };
    for (const auto &C : ByRatio) {
        TVar V(1, vtUnType, "м", "v", 3, "");
        // Clear empties the calculation unit, so the length part added next is its only part and
        // sets the ratio.
        V.Roz().Clear();
        V.Roz().Add(TSimpleRoz{srtLength, C.Ratio, 1});
        EXPECT_EQ(S(V.ConvertCofStr()), C.Point) << double(C.Ratio);
        TDecimalSeparatorScope Comma(QLatin1Char(','));
        EXPECT_EQ(V.ConvertCofStr(), QString(C.Point).replace('.', ','));
    }

    // A factor beyond the range of doubles has no exponent to look for.
    TVar Huge(1, vtUnType, "м", "v", 3, "");
    // A power of 200 puts the factor outside the range of doubles: one way it prints as *INF, the
    // reciprocal as *0.
    Huge.Roz().SetStrRoz("мм^200");
    EXPECT_EQ(Huge.ConvertCofStr(), "*INF");
    Huge.Roz().SetStrRoz("1/мм^200");
    EXPECT_EQ(Huge.ConvertCofStr(), "*0");
}

TEST(Var, OffersTheUnitsOfItsTypeWithItsMaskSetting)
{
    TVar L(1, _vtLinear, "м", "l", 3, "");
    EXPECT_EQ(L.PosibleRoz(), QStringList({"м", "см", "мм"}));
    TVar C(1, vtCof, "", "k", 3, "");
    EXPECT_EQ(C.PosibleRoz(), QStringList({""})); // one empty entry
    TVar P(1, vtPresser, "МПа", "R", 3, "");
    EXPECT_TRUE(P.PosibleRoz().contains("МПа"));
    // Turning the mask off on the calculation unit switches the offered list to the plain
    // force-per-area names.
    P.Roz().SetRozMask(false);
    EXPECT_FALSE(P.PosibleRoz().contains("МПа"));
    EXPECT_TRUE(P.PosibleRoz().contains("Н/мм^2"));
}

TEST(Var, CopyIsDeepAndTextVariablesKeepTheirChoices)
{
    // A string-typed variable stores the index of its choice as its value, so value 1 selects the
    // second entry.
    TVar T(1, vtCof, "", "Klas", 0, "class", {"A240", "A400", "A500"}, dtString);
    EXPECT_EQ(T.DataType(), dtString);
    ASSERT_NE(T.PosibleVal(), nullptr);
    EXPECT_EQ(T.PosibleVal()->at(int(T._Value())), "A400");
    // A variable built without choices has no list at all rather than an empty one.
    EXPECT_EQ(TVar(1, vtCof, "", "n", 0, "").PosibleVal(), nullptr);

    // The copy owns its own choice list and unit; changing them leaves the original with three
    // choices and an empty unit, while name and description are copied.
    TVar Copy(T);
    Copy.PosibleVal()->append("A600");
    Copy.Roz().SetStrRoz("м");
    EXPECT_EQ(T.PosibleVal()->size(), 3);
    EXPECT_EQ(T.RozStr(), "");
    EXPECT_EQ(Copy.Name(), "Klas");
    EXPECT_EQ(Copy.Descript(), "class");
}

TEST(Material, NamesItsVariablesWithItsNumberAndItsNameInBold)
{
    TTestMaterial First("B25", 0, {mkConClass}, 14.5);
    TTestMaterial Second("B30", 1, {mkConClass}, 17);
    EXPECT_EQ(First.GetVar(0)->Name(), "R_b");
    EXPECT_EQ(Second.GetVar(0)->Name(), "R_b_1");
    EXPECT_EQ(Second.GetVar(1)->Name(), "E_b_1");
    // The report name wraps the material name in bold on and off control words.
    EXPECT_EQ(Second.RTFName(), "\\b\\ B30\\b0\\");
    // Only slots 0 and 1 are filled, so slot 2 raises the missing-index error.
    EXPECT_EQ(CalcError([&] { First.GetVar(2); }), "Індекс змінної відсутній");
}

class Store : public ::testing::Test {
protected:
    // a, Concrete 0, b, Rebar 0 (DSTU), c, Concrete 1, d, e
    void SetUp() override
    {
        Vars.Add(Num("a", 1));
        // Materials are numbered within their kind, so this concrete and the reinforcement below
        // both carry number 0.
        Vars.AddMaterial(std::make_unique<TTestMaterial>(
            "B25", 0, std::initializer_list<TMaterialKind>{mkConClass}, 14.5));
        Vars.Add(Num("b", 2));
        Vars.AddMaterial(std::make_unique<TTestMaterial>(
            "A400C", 0, std::initializer_list<TMaterialKind>{mkArmClass, mkSimpleMat}, 365));
        Vars.Add(Num("c", 3));
        Vars.AddMaterial(std::make_unique<TTestMaterial>(
            "B30", 1, std::initializer_list<TMaterialKind>{mkConClass}, 17));
        Vars.Add(Num("d", 4));
        Vars.Add(Num("e", 5));
    }
    TVars Vars;
};

TEST_F(Store, FindsTheFirstVariableOfANameAlsoInsideMaterials)
{
    EXPECT_DOUBLE_EQ(Vars.GetVar("c")->ValueCi(), 3);
    // Both concretes carry R_b; the first one's has no suffix. The
    // reinforcement (also numbered 0) has one too, but stands after the first
    // concrete.
    EXPECT_DOUBLE_EQ(Vars.GetVar("R_b")->_Value(), 14.5);
    EXPECT_DOUBLE_EQ(Vars.GetVar("R_b_1")->_Value(), 17);
    // The name lookup returns the very object the material holds, so changes through either path
    // are shared.
    EXPECT_EQ(Vars.GetVar("R_b"), Vars.GetMaterial(0, mkConClass)->GetVar(0));

    // Names compare exactly.
    EXPECT_FALSE(Vars.HasVar("A"));
    EXPECT_FALSE(Vars.HasVar("a "));
    EXPECT_TRUE(Vars.HasVar("a"));
    EXPECT_EQ(CalcError([&] { Vars.GetVar("zz"); }), "Змінна \" zz \" не знайдена!");

    // A later variable of the same name stays hidden behind the first.
    Vars.Add(Num("a", 99));
    EXPECT_DOUBLE_EQ(Vars.GetVar("a")->ValueCi(), 1);
}

TEST_F(Store, LookupsFollowRenamesReplacementsAndRemovals)
{
    // Lookups use the current names, so a rename takes effect at once.
    TVar *B = Vars.GetVar("b");
    B->SetName("bb");
    EXPECT_FALSE(Vars.HasVar("b"));
    EXPECT_EQ(Vars.GetVar("bb"), B);

    Vars.SetVar(0, Num("a", 10)); // replaces a
    EXPECT_DOUBLE_EQ(Vars.GetVar("a")->ValueCi(), 10);

    TMaterial *Con = Vars.GetMaterial(1, mkConClass);
    // Replacing a variable inside a material, or the whole material, is seen by later name lookups
    // on the store.
    Con->SetVar(0, Num("R_b_1", 20));
    EXPECT_DOUBLE_EQ(Vars.GetVar("R_b_1")->ValueCi(), 20);
    Vars.SetMaterial(1, mkConClass,
                     std::make_unique<TTestMaterial>(
                         "B40", 1, std::initializer_list<TMaterialKind>{mkConClass}, 22));
    EXPECT_DOUBLE_EQ(Vars.GetVar("R_b_1")->_Value(), 22);

    // Cutting the count to 2 keeps a and the renamed bb and drops c.
    Vars.SetVarCount(2);
    EXPECT_FALSE(Vars.HasVar("c"));
    EXPECT_TRUE(Vars.HasVar("bb"));
}

TEST_F(Store, CountsAndIndexesVariablesAndMaterialsByKind)
{
    EXPECT_EQ(Vars.VarCount(), 5);
    EXPECT_EQ(Vars.ConCount(), 2);
    EXPECT_EQ(Vars.DSTUConCount(), 0);
    EXPECT_EQ(Vars._ArmCount(), 1);
    EXPECT_EQ(Vars.SimpleMatCount(), 1); // the reinforcement counts as its ancestor too

    // Positions count materials too, so in the fixture's order the plain variables sit at 0, 2, 4,
    // 6 and 7.
    const int VarPositions[] = {0, 2, 4, 6, 7};
    for (int I = 0; I < 5; ++I)
        EXPECT_EQ(Vars.GetIndexOfVar(I), VarPositions[I]);
    EXPECT_EQ(Vars.GetIndexOfMaterial(0, mkConClass), 1);
    EXPECT_EQ(Vars.GetIndexOfMaterial(1, mkConClass), 5);
    EXPECT_EQ(Vars.GetIndexOfMaterial(0, mkArmClass), 3);
    // The reinforcement has both kinds, so it is found at position 3 under either kind.
    EXPECT_EQ(Vars.GetIndexOfMaterial(0, mkSimpleMat), 3);
    EXPECT_EQ(Vars.GetVar(3)->Name(), "d");
    EXPECT_EQ(Vars.GetMaterial(1, mkConClass)->Name(), "B30");

    // -1 and 5 fall outside the five variables; there is no DSTU concrete, so even number 0 of
    // that kind fails.
    for (int Bad : {-1, 5})
        EXPECT_EQ(CalcError([&] { Vars.GetIndexOfVar(Bad); }), "Індекс змінної відсутній");
    EXPECT_EQ(CalcError([&] { Vars.GetVar(5); }), "Індекс змінної відсутній");
    EXPECT_EQ(CalcError([&] { Vars.GetIndexOfMaterial(2, mkConClass); }),
              "Індекс матеріалу відсутній");
    EXPECT_EQ(CalcError([&] { Vars.GetMaterial(0, mkDSTUConClass); }),
              "Індекс матеріалу відсутній");
}

TEST_F(Store, SetVarCountDropsTheLaterVariablesAndKeepsMaterials)
{
    // Truncation removes only plain variables: materials keep their count and their names, and
    // concrete 1 stays at position 5 because d and e stood after it.
    Vars.SetVarCount(3);
    EXPECT_EQ(Vars.VarCount(), 3);
    EXPECT_EQ(Vars.ConCount(), 2);
    EXPECT_EQ(Vars._ArmCount(), 1);
    EXPECT_EQ(Vars.GetVar(2)->Name(), "c");
    EXPECT_FALSE(Vars.HasVar("d"));
    EXPECT_TRUE(Vars.HasVar("E_b_1"));
    EXPECT_EQ(Vars.GetIndexOfMaterial(1, mkConClass), 5);

    // The count only shrinks: a larger value is ignored, and 0 removes every plain variable while
    // both concretes remain.
    Vars.SetVarCount(10); // a larger count changes nothing
    EXPECT_EQ(Vars.VarCount(), 3);
    Vars.SetVarCount(0);
    EXPECT_EQ(Vars.VarCount(), 0);
    EXPECT_EQ(Vars.ConCount(), 2);
}
