#include "calc/Expresion.h"
#include "calc/UnitSet.h"
#include "calc/Vars.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/VisualObjects.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

std::string S(const QString &AText)
{
    return AText.toStdString();
}

// The message of the error an action raises, or "<no error>".
template <class F> QString ErrorOf(F AAction)
{
    try {
        AAction();
    } catch (const EKalcetError &E) {
        return E.Message();
    }
    return QStringLiteral("<no error>");
}

double Eval(const QString &AExpr, TVars *AVars = nullptr, TValType AType = vtUnType)
{
    return TExpresion(AExpr, AType, AVars).ResultVar()->ValueCi();
}

// Puts back the default unit set after a test that changes it.
struct TDefaultUnits {
    TDefaultUnits() { USU = TUnitSet(); }
    ~TDefaultUnits() { USU = TUnitSet(); }
};

class Formula : public ::testing::Test {
protected:
    void SetUp() override
    {
        Add(10, vtForse, "т", "N");    // base 100 000 N
        Add(200, vtArea, "см^2", "A"); // base 0.02 m²
        Add(500, _vtLinear, "мм", "l");
        Add(2, vtDestrebutedForse, "кН/м", "q");
        Add(3, vtCof, "", "k");
        Add(2, _vtLinear, "м", "y");
        Add(7, _vtLinear, "мм", "x", "span");
    }
    TVar *Add(double AValue, TValType AType, const QString &ARoz, const QString &AName,
              const QString &ADescr = QString())
    {
        return Vars.Add(std::make_unique<TVar>(AValue, AType, ARoz, AName, 3, ADescr));
    }
    TDefaultUnits Units;
    TDecimalSeparatorScope Point{QLatin1Char('.')};
    TVars Vars;
};

} // namespace

TEST(Expresion, GrammarGivesPrecedenceAndGrouping)
{
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    const struct {
        const char *Expr;
        double Value;
    } Cases[] = {
        {"2+3*4", 14},
        {"(2+3)*4", 20},
        {"-2^2", -4},
        {"2^3^2", 512},
        {"2^-1", 0.5},
        {"--3", 3},
        {"+-+3", -3},
        {"8/2/2", 2},
        {"2-3-4", -5},
        {"2*-3", -6},
        {"-2*3^2", -18},
        {"(-2)^2", 4},
        {"1.5e3/3", 500},
        {"sin(0)", 0},
        {"COS(0)", 1},
        {"Abs(-3)+abs(2)", 5},
        {"9^0.5", 3},
        {"1.5^2", 2.25},
        {"2^10", 1024},
        {"(-2)^3", -8},
        {"tan(0)", 0},
        {"2*(3+(4-1))", 12},
        {"10 { comment } / 4", 2.5},
    };
    for (const auto &C : Cases)
        EXPECT_DOUBLE_EQ(Eval(C.Expr), C.Value) << C.Expr;
    EXPECT_DOUBLE_EQ(Eval("cot(1)"), 1 / std::tan(1.0));

    TDecimalSeparatorScope Comma(QLatin1Char(','));
    EXPECT_DOUBLE_EQ(Eval("0,5*3"), 1.5);
}

TEST(Expresion, ArithmeticFaultsGiveInfinitiesAndNaNs)
{
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    EXPECT_EQ(Eval("1/0"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Eval("-1/0"), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(Eval("0/0")));
    EXPECT_TRUE(std::isnan(Eval("(-8)^0.5")));
    EXPECT_EQ(Eval("0^-1"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Eval("cot(0)"), std::numeric_limits<double>::infinity());
    // Numbers beyond the range of doubles overflow and underflow like results.
    EXPECT_EQ(Eval("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Eval("1e-999"), 0.0);
    EXPECT_EQ(Eval("10^400"), std::numeric_limits<double>::infinity());
}

// The document on writing algorithms as text lists the functions formulas
// know, each as `name(x)`: exactly the ones the evaluator takes, so it can
// neither offer a function whose formulas fail nor miss one.
TEST(Expresion, TheAlgorithmDocumentListsExactlyTheFunctionsFormulasKnow)
{
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    QFile Doc(QStringLiteral(KALCET_DOCS_DIR "/algorithm-json.md"));
    ASSERT_TRUE(Doc.open(QIODevice::ReadOnly)) << S(Doc.fileName());
    static const QRegularExpression Call(QStringLiteral("`([A-Za-z_][A-Za-z_0-9]*)\\("));
    QStringList Named;
    for (auto It = Call.globalMatch(QString::fromUtf8(Doc.readAll())); It.hasNext();)
        Named << It.next().captured(1).toLower();
    for (const QString &Name : Named)
        EXPECT_EQ(ErrorOf([&] { Eval(Name + "(0.5)"); }), "<no error>") << S(Name);
    QStringList Known = FunctionWords();
    for (QString &W : Known)
        W = W.toLower();
    Named.removeDuplicates();
    Named.sort();
    Known.sort();
    EXPECT_EQ(Named, Known) << S(Named.join(' ')) << " / " << S(Known.join(' '));
}

TEST(Expresion, SyntaxErrorsEndWithThePositionOfTheLexeme)
{
    TVars Vars;
    Vars.Add(std::make_unique<TVar>(1, vtCof, "", "a", 3, ""));
    Vars.Add(std::make_unique<TVar>(1, vtCof, "", "b", 3, ""));
    const struct {
        const char *Expr;
        const char *Message;
    } Cases[] = {
        {"a+", "Неправильний символ на позиції 3"},   {"", "Неправильний символ на позиції 1"},
        {")", "Неправильний символ на позиції 1"},    {"a*/b", "Неправильний символ на позиції 3"},
        {"sin x", "Очікується \"(\" у позиції 5"},    {"sin(a", "Очікується \")\" у позиції 6"},
        {"(a", "Очікується \")\" на позиції 3"},      {"2*(a+(b)", "Очікується \")\" на позиції 9"},
        {"a b", "Недопустимам лексема на позиції 3"}, {"a)", "Недопустимам лексема на позиції 2"},
        {"a=b", "Недопустимам лексема на позиції 2"}, {"'a'", "Неправильний символ на позиції 2"},
        {"a!", "Некоректний символ у позиції 2"}, // the lexer's own
        {"zz*2", "Змінна \" zz \" не знайдена!"},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(S(ErrorOf([&] { TExpresion(C.Expr, vtCof, &Vars); })), C.Message) << C.Expr;
}

TEST(Expresion, NestingBeyondTheLimitIsASyntaxErrorNotAStackOverflow)
{
    const int Deep = 100000;
    const QString Texts[] = {
        QString(Deep, '(') + "1" + QString(Deep, ')'),
        QString(Deep, '-') + "1",
        QString("2^").repeated(Deep) + "2",
        QString("sin(").repeated(Deep) + "1" + QString(Deep, ')'),
    };
    for (const QString &T : Texts) {
        try {
            TExpresion(T, vtCof, nullptr);
            ADD_FAILURE() << "no error for " << S(T.left(10));
        } catch (const ESyntaxError &E) {
            EXPECT_TRUE(E.Message().startsWith("Занадто глибока вкладеність")) << S(E.Message());
        }
    }
    // Formulas people write stay far below the limit.
    EXPECT_DOUBLE_EQ(Eval(QString(60, '(') + "-2^2" + QString(60, ')')), -4);
}

TEST_F(Formula, ResultTypeDecidesTheUnitsAndSwitchesTheVariablesItReads)
{
    // Pressure is shown in Н/мм^2: the formula works in newtons and
    // millimetres.
    TExpresion E("N/A", vtPresser, &Vars);
    EXPECT_EQ(E.ForseCof(), 1.0L);
    EXPECT_EQ(E.LengthCof(), 1000.0L);
    TVar *P = E.ResultVar();
    EXPECT_DOUBLE_EQ(P->ValueCi(), 5e6);
    EXPECT_EQ(P->RozStr(), "МПа");
    EXPECT_EQ(P->InRozStr(), "МПа");
    EXPECT_DOUBLE_EQ(P->_Value(), 5);
    EXPECT_EQ(P->ValType(), vtPresser);
    EXPECT_EQ(P->Name(), "");
    EXPECT_EQ(P->_CIPrecision(), 0);

    TVar *N = Vars.GetVar("N");
    TVar *A = Vars.GetVar("A");
    EXPECT_EQ(N->RozStr(), "Н");
    EXPECT_EQ(N->ValueStr(), "100000");
    EXPECT_EQ(N->ConvertCofStr(), "*10^4");
    EXPECT_EQ(A->RozStr(), "мм^2");
    EXPECT_EQ(A->ValueStr(), "20000");
    EXPECT_EQ(A->ConvertCofStr(), "*10^2");
    // Their input units and base values stay.
    EXPECT_EQ(N->InRozStr(), "т");
    EXPECT_DOUBLE_EQ(N->ValueCi(), 1e5);
}

TEST_F(Formula, WithoutUnitsOfItsTypeTheFirstVariablesMetDecide)
{
    // A coefficient's display unit has neither factor: N gives the force
    // unit, A then the length unit.
    TExpresion E("N/A", vtCof, &Vars);
    EXPECT_EQ(E.ForseCof(), 0.0001L);
    EXPECT_EQ(E.LengthCof(), 100.0L);
    EXPECT_EQ(E.ResultVar()->RozStr(), "т/см^2");
    EXPECT_DOUBLE_EQ(E.ResultVar()->_Value(), 0.05);
    EXPECT_EQ(Vars.GetVar("N")->RozStr(), "т");
    EXPECT_EQ(Vars.GetVar("A")->RozStr(), "см^2");

    // l (mm) decides the length, q (kN/m) then the force: q goes to kN/mm.
    TExpresion M("l^2*q/8", vtUnType, &Vars);
    EXPECT_EQ(Vars.GetVar("q")->RozStr(), "кН/мм");
    EXPECT_EQ(M.ResultVar()->RozStr(), "мм*кН");
    EXPECT_DOUBLE_EQ(M.ResultVar()->ValueCi(), 2000 * 0.25 / 8);
}

TEST_F(Formula, UnitsFollowTheOperations)
{
    const struct {
        const char *Expr;
        TValType Type;
        const char *Roz;
    } Cases[] = {
        {"l+N", vtUnType, "мм"}, // a sum keeps the left side's unit
        {"k*l", vtUnType, "мм"}, // a coefficient has none
        {"2*l", vtUnType, "мм"}, // nor has a number
        {"l*l", vtUnType, "мм^2"},
        {"l/l", vtUnType, ""}, // powers summing to zero leave no factor
        {"1/l", vtUnType, "1/мм"},
        {"l^0.5", vtUnType, "мм^0.5"},
        {"l^(1/3)", vtUnType, "мм^0.3333333333333333"},
        {"l^0", vtUnType, "1/мм^0"}, // a power of zero keeps its factor
        {"-(l)", vtUnType, "мм"},
        {"sin(l)*cos(N)", vtUnType, ""}, // angles give plain numbers
        {"Abs(N)", vtUnType, "т"},       // an absolute value keeps its unit
        {"Abs(-l)*k", vtUnType, "мм"},
        {"q*l^2/8", vtMoment, "т*м"},
        {"N/l/l", vtUnType, "т/мм^2"},
        {"A*A/A", vtUnType, "см^2"},
    };
    for (const auto &C : Cases) {
        TVars Fresh; // every case starts from the units the variables were typed in
        for (int I = 0; I < Vars.VarCount(); ++I)
            Fresh.Add(std::make_unique<TVar>(*Vars.GetVar(I)));
        EXPECT_EQ(S(TExpresion(C.Expr, C.Type, &Fresh).ResultVar()->RozStr()), C.Roz) << C.Expr;
    }
}

TEST_F(Formula, BlockKeepsItsLexemesAndWhatTheyFound)
{
    TLiveActionBlock Block;
    int Lexemes = 0;
    auto Count = [&](TLexemeType, const QString &) { ++Lexemes; };

    EXPECT_DOUBLE_EQ(TExpresion("y*2+1", vtUnType, &Vars, &Block, Count).ResultVar()->ValueCi(), 5);
    EXPECT_EQ(Lexemes, 6); // the end lexeme included
    ASSERT_NE(Block.Lexemes(), nullptr);
    EXPECT_NE(dynamic_cast<TLexicalAnalyzer *>(Block.Lexemes()), nullptr);

    // The second run reads the kept lexemes, not the text it is given.
    Vars.GetVar("y")->SetValueCi(10);
    EXPECT_DOUBLE_EQ(TExpresion("999", vtUnType, &Vars, &Block, Count).ResultVar()->ValueCi(), 21);
    EXPECT_EQ(Lexemes, 6);
    EXPECT_EQ(static_cast<TLexicalAnalyzer *>(Block.Lexemes())->Index(), 5); // at the end

    // What a name found is looked up again once the store has changed.
    Vars.SetVar(Vars.GetIndexOfVar(5), std::make_unique<TVar>(100, vtCof, "", "y", 3, ""));
    EXPECT_DOUBLE_EQ(TExpresion("", vtUnType, &Vars, &Block).ResultVar()->ValueCi(), 201);
    Vars.GetVar("y")->SetName("y0");
    EXPECT_EQ(S(ErrorOf([&] { TExpresion("", vtUnType, &Vars, &Block); })),
              "Змінна \" y \" не знайдена!");
    TVars Other;
    Other.Add(std::make_unique<TVar>(-1, vtCof, "", "y", 3, ""));
    EXPECT_DOUBLE_EQ(TExpresion("", vtUnType, &Other, &Block).ResultVar()->ValueCi(), -1);
}

TEST_F(Formula, BlockFollowsTheDecimalSeparatorAndTheUnitSet)
{
    TLiveActionBlock Block;
    EXPECT_DOUBLE_EQ(TExpresion("0.5*q", vtMoment, &Vars, &Block).ResultVar()->_Value(), 0.1);
    EXPECT_EQ(Vars.GetVar("q")->RozStr(), "т/м");

    USU.SetMoment("кН*м");
    TExpresion InKn("", vtMoment, &Vars, &Block);
    EXPECT_EQ(InKn.ForseCof(), 0.001L);
    EXPECT_EQ(Vars.GetVar("q")->RozStr(), "кН/м");
    EXPECT_DOUBLE_EQ(InKn.ResultVar()->_Value(), 1);

    // Lexemes cut with a point do not read as numbers where the comma is the
    // separator.
    TDecimalSeparatorScope Comma(QLatin1Char(','));
    EXPECT_EQ(S(ErrorOf([&] { TExpresion("", vtMoment, &Vars, &Block); })),
              "Некоректне число на позиції 1");
}

TEST_F(Formula, BlockTakesOverALexerItAlreadyHolds)
{
    TLiveActionBlock Block;
    Block.SetLexemes(std::make_unique<TLexicalAnalyzer>("k+1"));
    EXPECT_DOUBLE_EQ(TExpresion("zz", vtUnType, &Vars, &Block).ResultVar()->ValueCi(), 4);
    EXPECT_DOUBLE_EQ(TExpresion("zz", vtUnType, &Vars, &Block).ResultVar()->ValueCi(), 4);
}

TEST_F(Formula, FormulaLineAssignsAnExistingVariableOrAddsOne)
{
    TVar *X = Vars.GetVar("x");
    const int Count = Vars.VarCount();
    EXPECT_EQ(Vars.CalcAndAddVar("x=2*y", "ignored", vtForse, nullptr), X);
    EXPECT_DOUBLE_EQ(X->ValueCi(), 4);
    EXPECT_EQ(X->RozStr(), "мм"); // its own unit, type and description stay
    EXPECT_EQ(X->ValType(), _vtLinear);
    EXPECT_EQ(X->Descript(), "span");
    EXPECT_EQ(Vars.VarCount(), Count);

    TVar *Z = Vars.CalcAndAddVar("z=2*l", "double span", vtUnType, nullptr);
    EXPECT_EQ(Vars.VarCount(), Count + 1);
    EXPECT_EQ(Vars.GetVar("z"), Z);
    EXPECT_EQ(Z->RozStr(), "мм");
    EXPECT_EQ(Z->InRozStr(), "мм");
    EXPECT_DOUBLE_EQ(Z->_Value(), 1000);
    EXPECT_EQ(Z->Descript(), "double span");

    TVar *Spaced = Vars.CalcAndAddVar("x =2", "", vtCof, nullptr);
    EXPECT_NE(Spaced, X);
    EXPECT_EQ(Spaced->Name(), "x ");
    EXPECT_DOUBLE_EQ(X->ValueCi(), 4);
}

TEST_F(Formula, FormulaLineThatFailsAddsAndChangesNothing)
{
    TVar *X = Vars.GetVar("x");
    const int Count = Vars.VarCount();
    TLiveActionBlock Block;
    for (const char *Line : {"x=y+zz", "x=y+", "w=y*(2", "w=zz"}) {
        EXPECT_NE(ErrorOf([&] { Vars.CalcAndAddVar(Line, "", vtUnType, &Block); }), "<no error>");
        EXPECT_DOUBLE_EQ(X->ValueCi(), 0.007) << Line;
        EXPECT_EQ(Vars.VarCount(), Count) << Line;
        Block.SetLexemes(nullptr);
    }
    // A dimensioned value raised to an infinite power has no unit text.
    EXPECT_TRUE(ErrorOf([&] {
                    Vars.CalcAndAddVar("w=l^(1/0)", "", vtUnType, nullptr);
                }).startsWith("Недопустима лексема при визначені степіня розмірності"));
    EXPECT_TRUE(ErrorOf([&] {
                    Vars.CalcAndAddVar("x=l^(1/0)", "", vtUnType, nullptr);
                }).startsWith("Недопустима лексема при визначені степіня розмірності"));
    EXPECT_DOUBLE_EQ(X->ValueCi(), 0.007);
    EXPECT_EQ(Vars.VarCount(), Count);
}

TEST_F(Formula, RecursiveFormulaLineLeavesTheStoreToTheCaller)
{
    TLiveActionBlock Block;
    const int Count = Vars.VarCount();
    for (int Run = 0; Run < 3; ++Run) {
        std::unique_ptr<TVar> R = Vars.RecursiveCalcAndAddVar("k=k+1", "step", vtCof, &Block);
        ASSERT_NE(R, nullptr);
        EXPECT_EQ(R->Name(), "k");
        EXPECT_EQ(R->Descript(), "step");
        EXPECT_DOUBLE_EQ(R->ValueCi(), 4 + Run);
        Vars.GetVar("k")->SetValueCi(R->ValueCi());
    }
    EXPECT_EQ(Vars.VarCount(), Count);

    TMessageRecorder Messages;
    EXPECT_EQ(Vars.RecursiveCalcAndAddVar("j=k+1", "", vtCof, nullptr), nullptr);
    EXPECT_EQ(Messages.SoftErrors,
              QStringList("Внутрішня помилка! Рекурсивна формула містить змінну якої не існує "
                          "(TVars.RecursiveCalcAndAddVar)"));
    EXPECT_EQ(Vars.VarCount(), Count);
}

TEST_F(Formula, ConditionComparesBothSidesAndNamesTheSignThatHolds)
{
    Add(2, vtCof, "", "a");
    Add(2, vtCof, "", "b");
    Add(3, vtCof, "", "c");
    const struct {
        const char *Expr;
        bool Result;
        const char *Oper;
    } Cases[] = {
        {"a=b", true, "="},       {"a=c", false, "<>"},  {"a<c", true, "<"},
        {"c<a", false, ">="},     {"c>a", true, ">"},    {"a>c", false, "<="},
        {"a<=b", true, "<="},     {"c<=a", false, ">="}, {"a>=b", true, ">="},
        {"a>=c", false, "<="},    {"a<>c", true, "<>"},  {"a<>b", false, "="},
        {"a*3/2 = c", true, "="},
    };
    for (const auto &C : Cases) {
        TBoolExpresion E(C.Expr, &USU, &Vars);
        EXPECT_EQ(E.Result(), C.Result) << C.Expr;
        EXPECT_EQ(S(E.Oper()), C.Oper) << C.Expr;
    }
    const struct {
        const char *Expr;
        const char *Message;
    } Errors[] = {
        {"a<b<c", "Недопустимам лексема на позиції 4"},
        {"a+b", "Очікується знак порівняння на позиції 4"},
        {"a b", "Недопустимам лексема на позиції 3"},
        {"a<", "Неправильний символ на позиції 3"},
        {"<a", "Неправильний символ на позиції 1"},
    };
    for (const auto &C : Errors)
        EXPECT_EQ(S(ErrorOf([&] { TBoolExpresion(C.Expr, &USU, &Vars); })), C.Message) << C.Expr;
}

TEST_F(Formula, ConditionTreatsValuesThatAgreeToTwelveDigitsAsEqual)
{
    Add(0.6, vtCof, "", "a");
    Add(0.2, vtCof, "", "b"); // b*3 is 0.6000000000000001
    Add(0.6 * (1 + 1e-10), vtCof, "", "c");
    Add(0, vtCof, "", "z");
    Add(1e-300, vtCof, "", "tiny");
    const struct {
        const char *Expr;
        bool Result;
    } Cases[] = {
        {"a=b*3", true},
        {"a<>b*3", false},
        {"b*3>a", false},
        {"a<b*3", false},
        {"a>=b*3", true},
        {"b*3<=a", true},
        {"-a=-b*3", true},
        // A difference above the tolerance still counts.
        {"a<c", true},
        {"a=c", false},
        {"c>a", true},
        // The tolerance is relative: a value is never equal to zero unless it is zero.
        {"tiny=z", false},
        {"tiny>z", true},
        {"z=0", true},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(TBoolExpresion(C.Expr, &USU, &Vars).Result(), C.Result) << C.Expr;
}

TEST_F(Formula, ConditionKeepsItsSidesInTheUnitsTheyWereComputedIn)
{
    TUnitSet Units; // the defaults; the test changes a precision below
    // Sides compare in the condition's units: l (mm) decides millimetres, so
    // y is compared as 2000 mm against 1500 mm, and shown so: the values
    // substituted into the sides are in millimetres.
    TBoolExpresion E("l*3<y", &Units, &Vars);
    EXPECT_TRUE(E.Result());
    EXPECT_EQ(Vars.GetVar("y")->RozStr(), "мм");
    TVar *L = E.LeftResult();
    ASSERT_NE(L, nullptr);
    EXPECT_EQ(L->Name(), "Res");
    EXPECT_EQ(L->ValType(), _vtLinear);
    EXPECT_EQ(L->RozStr(), "мм");
    EXPECT_DOUBLE_EQ(L->_Value(), 1500);
    EXPECT_EQ(L->_CIPrecision(), 3);
    Units.SetLengthPrec(5);
    EXPECT_EQ(E.LeftResult()->_CIPrecision(), 5);
    EXPECT_EQ(E.RightResult()->RozStr(), "мм");
    EXPECT_DOUBLE_EQ(E.RightResult()->_Value(), 2000);

    // A number is compared as it stands in the other side's units.
    TBoolExpresion Number("l>=400", &Units, &Vars);
    EXPECT_TRUE(Number.Result());
    EXPECT_EQ(Number.RightResult()->ValType(), vtCof);
    EXPECT_EQ(Number.RightResult()->RozStr(), "");
    EXPECT_EQ(Number.RightResult()->_CIPrecision(), 6);

    // Sides of the same type stay in the condition's units too: N in т and
    // A in см^2 give т/см^2, not the display unit of pressures.
    TBoolExpresion Stress("N/A>=A/A*N/A", &Units, &Vars);
    EXPECT_TRUE(Stress.Result());
    EXPECT_EQ(Stress.LeftResult()->ValType(), vtPresser);
    EXPECT_EQ(Stress.LeftResult()->RozStr(), "т/см^2");
    EXPECT_DOUBLE_EQ(Stress.LeftResult()->_Value(), 0.05);
    EXPECT_EQ(Stress.RightResult()->RozStr(), "т/см^2");
}

TEST_F(Formula, ConditionAgainstANumberComparesInTheUnitsOfTheVariablesOwnLines)
{
    // l was typed in millimetres; a formula that read it since has left it
    // in metres. Against a bare number it still counts in millimetres, and
    // its side shows the value it was compared as.
    TExpresion("l*k", _vtLinear, &Vars);
    ASSERT_EQ(Vars.GetVar("l")->RozStr(), "м");
    TBoolExpresion E("l>=400", &USU, &Vars);
    EXPECT_TRUE(E.Result());
    EXPECT_EQ(E.LeftResult()->RozStr(), "мм");
    EXPECT_DOUBLE_EQ(E.LeftResult()->_Value(), 500);
    EXPECT_EQ(E.RightResult()->RozStr(), "");
    EXPECT_DOUBLE_EQ(E.RightResult()->_Value(), 400);
    // The same after a formula that works in other units.
    TExpresion("l*N", vtMoment, &Vars);
    EXPECT_TRUE(TBoolExpresion("l>=400", &USU, &Vars).Result());
    EXPECT_TRUE(TBoolExpresion("l*2>=1000", &USU, &Vars).Result());

    // The first variable read decides, by its own unit: N in т, A in см^2.
    TBoolExpresion Stress("N/A>4", &USU, &Vars);
    EXPECT_FALSE(Stress.Result());
    EXPECT_EQ(Stress.LeftResult()->RozStr(), "т/см^2");
    EXPECT_DOUBLE_EQ(Stress.LeftResult()->_Value(), 0.05);
}

TEST_F(Formula, TextConditionComparesChosenTextsIgnoringLatinCase)
{
    Vars.Add(
        std::make_unique<TVar>(1, vtCof, "", "Klas", 0, "", QStringList{"A240", "A400"}, dtString));
    Vars.Add(
        std::make_unique<TVar>(0, vtCof, "", "Тип", 0, "", QStringList{"Так", "Ні"}, dtString));
    const struct {
        const char *Expr;
        bool Result;
    } Cases[] = {
        {"Klas='a400'", true},  {"Klas='A400'", true}, {"Klas<>'a400'", false},
        {"Klas='A240'", false}, {"'A400'=Klas", true}, {"Тип='так'", false},
        {"Тип='Так'", true},    {"Тип<>'так'", true},  {"Klas<'B'", false},
        {"Klas", false},        {"'x'", false},        {"Klas=Klas", true},
        {"Klas=1", false}, // a number gives the empty text
    };
    for (const auto &C : Cases)
        EXPECT_EQ(TStrBoolExpresion(C.Expr, &USU, &Vars).Result(), C.Result) << C.Expr;
    TStrBoolExpresion E("Klas='a400'", &USU, &Vars);
    EXPECT_EQ(E.LeftResult(), nullptr);
    EXPECT_EQ(E.RightResult(), nullptr);

    EXPECT_EQ(S(ErrorOf([&] { TStrBoolExpresion("Klas='A'+1", &USU, &Vars); })),
              "Недопустима кількість лексем в текстовому порівнянні");
    Vars.GetVar("Klas")->SetValueCi(5);
    EXPECT_EQ(S(ErrorOf([&] { TStrBoolExpresion("Klas='A'", &USU, &Vars); })),
              "List index out of bounds (5)");
    EXPECT_EQ(S(ErrorOf([&] { TStrBoolExpresion("k='A'", &USU, &Vars); })),
              "List index out of bounds (3)");
    EXPECT_EQ(S(ErrorOf([&] { TStrBoolExpresion("zz='A'", &USU, &Vars); })),
              "Змінна \" zz \" не знайдена!");
}

TEST(GetVarsNames, ListsThePiecesThatDoNotStartWithADigit)
{
    const struct {
        const char *Text;
        QStringList Names;
    } Cases[] = {
        {"a*sin(b)>=c_1", {"a", "sinb", "c_1"}},
        {"x=2*y", {"x", "y"}},
        {"Klas='A400'", {"Klas", "'A400'"}},
        {"a + b<>a", {"a ", " b", "a"}},
        {"2e-3<x", {"x"}}, // "2e" and "3" start with digits
        {"", {}},
    };
    for (const auto &C : Cases) {
        QStringList Names{"kept"};
        GetVarsNames(C.Text, Names);
        EXPECT_EQ(Names, QStringList{"kept"} + C.Names) << C.Text;
    }
}

TEST(VarOperations, CombineValuesAndUnitsInPlace)
{
    TVar A(2, _vtLinear, "м", "a", 3, "");
    TVar B(3, vtForse, "кН", "b", 3, "");
    _VarMult(A, B);
    EXPECT_DOUBLE_EQ(A.ValueCi(), 6000);
    EXPECT_EQ(A.RozStr(), "м*кН");
    _VarDivade(A, B);
    EXPECT_DOUBLE_EQ(A.ValueCi(), 2);
    EXPECT_EQ(A.RozStr(), "м");
    EXPECT_EQ(B.RozStr(), "1/кН"); // the divisor is left inverted
    _VarPower(A, 2);
    EXPECT_DOUBLE_EQ(A.ValueCi(), 4);
    EXPECT_EQ(A.RozStr(), "м^2");
    _VarAdd(A, B);
    EXPECT_DOUBLE_EQ(A.ValueCi(), 3004);
    _VarSubstract(A, B);
    EXPECT_DOUBLE_EQ(A.ValueCi(), 4);
    EXPECT_EQ(A.RozStr(), "м^2");
}
