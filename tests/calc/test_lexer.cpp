/*
 * Checks the lexer that cuts formula text into typed lexemes with 1-based positions, always
 * closing with an end lexeme placed one past the consumed text. Constructing TLexicalAnalyzer cuts
 * the whole text at once; the result is then read through Count and Item, through the cursor
 * (Index, Lexeme, Next, SetIndex), or through a callback called for each lexeme. Bad input
 * surfaces as an ESyntaxError thrown from the constructor. Reading numbers depends on the decimal
 * separator set by TDecimalSeparatorScope, so tests that need a particular one set it first.
 */
#include "calc/Lexer.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"

#include <gtest/gtest.h>

namespace {

// One lexeme written compactly: kind, position and text.
struct L {
    TLexemeType Type;
    qint32 Pos;
    // Defaults to empty, so operator and end lexemes, whose Lexeme text the analyzer leaves empty,
    // can be written as just a kind and a position.
    QString Text = QString();
    bool operator==(const L &O) const { return Type == O.Type && Pos == O.Pos && Text == O.Text; }
};

// Lets gtest print a mismatching lexeme as its kind number, position and text.
std::ostream &operator<<(std::ostream &S, const L &X)
{
    return S << "{" << int(X.Type) << " @" << X.Pos << " '" << X.Text.toStdString() << "'}";
}

// Flattens every lexeme, the closing end lexeme included, into L records; a syntax error thrown by
// the constructor is not caught here.
std::vector<L> Cut(const QString &AText)
{
    TLexicalAnalyzer A(AText);
    std::vector<L> Result;
    for (int I = 0; I < A.Count(); ++I)
        Result.push_back({A.Item(I).LexemeType, A.Item(I).Pos, A.Item(I).Lexeme});
    return Result;
}

// Returns the message of the ESyntaxError thrown during construction, or a marker text when the
// text cuts cleanly; exceptions of other types pass through.
QString SyntaxErrorOf(const QString &AText)
{
    try {
        TLexicalAnalyzer A(AText);
    } catch (const ESyntaxError &E) {
        return E.Message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST(Lexer, CutsTextsIntoKindsPositionsAndTexts)
{
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    const struct {
        QString Text;
        std::vector<L> Expected;
    } Cases[] = {
        {"", {{ltEnd, 1}}},
        {"a<>b", {{ltIdentifier, 1, "a"}, {ltNotEqual, 2}, {ltIdentifier, 4, "b"}, {ltEnd, 5}}},
        {"a< >b",
         {{ltIdentifier, 1, "a"}, {ltLess, 2}, {ltGreater, 4}, {ltIdentifier, 5, "b"}, {ltEnd, 6}}},
        {"x>=1e-3",
         {{ltIdentifier, 1, "x"}, {ltGreaterOrEqual, 2}, {ltNumber, 4, "1e-3"}, {ltEnd, 8}}},
        {"a<=b=c>d<e",
         {{ltIdentifier, 1, "a"},
          {ltLessOrEqual, 2},
          {ltIdentifier, 4, "b"},
          {ltEqual, 5},
          {ltIdentifier, 6, "c"},
          {ltGreater, 7},
          {ltIdentifier, 8, "d"},
          {ltLess, 9},
          {ltIdentifier, 10, "e"},
          {ltEnd, 11}}},
        {"M=q*l^2/8",
         {{ltIdentifier, 1, "M"},
          {ltEqual, 2},
          {ltIdentifier, 3, "q"},
          {ltAsterisk, 4},
          {ltIdentifier, 5, "l"},
          {ltCap, 6},
          {ltNumber, 7, "2"},
          {ltSlash, 8},
          {ltNumber, 9, "8"},
          {ltEnd, 10}}},
        {"(-a+b)",
         {{ltLeftBracket, 1},
          {ltMinus, 2},
          {ltIdentifier, 3, "a"},
          {ltPlus, 4},
          {ltIdentifier, 5, "b"},
          {ltRightBracket, 6},
          {ltEnd, 7}}},
        // Numbers: the exponent only when a digit follows "E" and its sign.
        {"2e", {{ltNumber, 1, "2"}, {ltIdentifier, 2, "e"}, {ltEnd, 3}}},
        {"2e+", {{ltNumber, 1, "2"}, {ltIdentifier, 2, "e"}, {ltPlus, 3}, {ltEnd, 4}}},
        {"2E+05x", {{ltNumber, 1, "2E+05"}, {ltIdentifier, 6, "x"}, {ltEnd, 7}}},
        {"12.50e3", {{ltNumber, 1, "12.50e3"}, {ltEnd, 8}}},
        {"007", {{ltNumber, 1, "007"}, {ltEnd, 4}}},
        // Words: letters, "_" and digits after the first letter.
        {"R_b2 Мост_1", {{ltIdentifier, 1, "R_b2"}, {ltIdentifier, 6, "Мост_1"}, {ltEnd, 12}}},
        {"Sin(x)",
         {{ltSin, 1}, {ltLeftBracket, 4}, {ltIdentifier, 5, "x"}, {ltRightBracket, 6}, {ltEnd, 7}}},
        {"SIN cOs ABS tan Cot",
         {{ltSin, 1}, {ltCos, 5}, {ltAbs, 9}, {ltTan, 13}, {ltCot, 17}, {ltEnd, 20}}},
        {"Abs_1 sinx", {{ltIdentifier, 1, "Abs_1"}, {ltIdentifier, 7, "sinx"}, {ltEnd, 11}}},
        // White space and comments; the end stands past what was consumed.
        {"\t a\r\n ", {{ltIdentifier, 3, "a"}, {ltEnd, 7}}},
        {"a{comment}b", {{ltIdentifier, 1, "a"}, {ltIdentifier, 11, "b"}, {ltEnd, 12}}},
        {"{x}{y}", {{ltEnd, 7}}},
        {"a{{b}", {{ltIdentifier, 1, "a"}, {ltEnd, 6}}},
        // Strings: the text between quotes, positioned after the opening one.
        {"'abc", {{ltString, 2, "abc"}, {ltEnd, 5}}},
        {"Klas='A400'",
         {{ltIdentifier, 1, "Klas"}, {ltEqual, 5}, {ltString, 7, "A400"}, {ltEnd, 12}}},
        {"''x", {{ltString, 2, ""}, {ltIdentifier, 3, "x"}, {ltEnd, 4}}},
        {"'a{b}!'", {{ltString, 2, "a{b}!"}, {ltEnd, 8}}},
    };
    // Positions count from 1, so the end lexeme of an empty text sits at 1 and that of "M=q*l^2/8"
    // (9 characters) at 10; "a< >b" shows that a space splits "<" and ">" into two separate
    // comparisons.
    for (const auto &C : Cases)
        EXPECT_EQ(Cut(C.Text), C.Expected) << C.Text.toStdString();
}

TEST(Lexer, NumbersUseTheCurrentDecimalSeparator)
{
    {
        // With a comma as separator, "0.5" ends the number at "0", and the point at position 2 is
        // no valid character.
        TDecimalSeparatorScope Comma(QLatin1Char(','));
        EXPECT_EQ(Cut("0,5"), (std::vector<L>{{ltNumber, 1, "0,5"}, {ltEnd, 4}}));
        EXPECT_EQ(SyntaxErrorOf("0.5"), "Некоректний символ у позиції 2");
    }
    {
        TDecimalSeparatorScope Point(QLatin1Char('.'));
        EXPECT_EQ(Cut("0.5"), (std::vector<L>{{ltNumber, 1, "0.5"}, {ltEnd, 4}}));
        EXPECT_EQ(SyntaxErrorOf("0,5"), "Некоректний символ у позиції 2");
        // A separator without a digit after it is not part of the number.
        EXPECT_EQ(SyntaxErrorOf("2."), "Некоректний символ у позиції 2");
        // The point is rejected before any exponent is looked at, so the error still names
        // position 2.
        EXPECT_EQ(SyntaxErrorOf("2.e5"), "Некоректний символ у позиції 2");
    }
}

TEST(Lexer, BadCharactersAndUnfinishedCommentsAreSyntaxErrors)
{
    const struct {
        QString Text;
        QString Message;
    } Cases[] = {
        {"міст", "Некоректний символ у позиції 2"}, // Ukrainian і is no letter
        {"їжак", "Некоректний символ у позиції 1"},
        {"Ёж", "Некоректний символ у позиції 1"},
        {"a!b", "Некоректний символ у позиції 2"},
        {"  x[1]", "Некоректний символ у позиції 4"},
        {"x;y", "Некоректний символ у позиції 2"},
        {"a}b", "Некоректний символ у позиції 2"},
        {"{ok} \"", "Некоректний символ у позиції 6"},
        {"a{b", "Незавершений коментар"},
        {"a{b}{", "Незавершений коментар"},
    };
    // Messages give the 1-based position of the first offending character: in "  x[1]" the bracket
    // after two spaces and x sits at 4, and a closing brace with no opening one is just a bad
    // character.
    for (const auto &C : Cases)
        EXPECT_EQ(SyntaxErrorOf(C.Text), C.Message) << C.Text.toStdString();
}

TEST(Lexer, CursorStopsAtTheEndLexeme)
{
    TLexicalAnalyzer A("a+1");
    EXPECT_EQ(A.Index(), 0);
    EXPECT_EQ(A.Lexeme().LexemeType, ltIdentifier);
    A.Next();
    A.Next();
    EXPECT_EQ(A.GetLexeme().LexemeType, ltNumber);
    // Next on the end lexeme leaves the cursor there, so reads past the text keep seeing ltEnd at
    // position 4 (length 3 plus 1), and Index stays 3, the last of the four lexemes.
    A.Next();
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(A.Lexeme().LexemeType, ltEnd);
        EXPECT_EQ(A.Lexeme().Pos, 4);
        A.Next();
    }
    EXPECT_EQ(A.Index(), 3);
    A.SetIndex(0); // an evaluator reading the same formula again
    EXPECT_EQ(A.Lexeme().Lexeme, "a");
}

TEST(Lexer, CallbackSeesEveryLexemeAsItIsAdded)
{
    QStringList Seen;
    // The callback runs during construction, so Seen is complete once the constructor returns;
    // traced through "x=sin('t')", the expected kind numbers are 18 for the identifier, 0 for the
    // equal sign, 13 for sin, 11 and 12 for the brackets, 20 for the string and 21 for the end.
    TLexicalAnalyzer A("x=sin('t')", [&](TLexemeType T, const QString &S) {
        Seen << QString::number(int(T)) + ":" + S;
    });
    EXPECT_EQ(Seen, (QStringList{"18:x", "0:", "13:", "11:", "20:t", "12:", "21:"}));
    // One call per stored lexeme, the end lexeme included.
    EXPECT_EQ(A.Count(), Seen.size());
}

TEST(Lexer, ComparisonKindsComeFirst)
{
    // All six comparison kinds are recognised, while the arithmetic, word, string and end kinds
    // are not.
    for (TLexemeType T : {ltEqual, ltLess, ltGreater, ltLessOrEqual, ltGreaterOrEqual, ltNotEqual})
        EXPECT_TRUE(IsComparison(T)) << int(T);
    for (TLexemeType T : {ltPlus, ltIdentifier, ltString, ltEnd})
        EXPECT_FALSE(IsComparison(T)) << int(T);
}

TEST(Lexer, NumberTextsReadWithTheCurrentSeparator)
{
    long double V = 0;
    {
        TDecimalSeparatorScope Comma(QLatin1Char(','));
        // Under a comma, "2,5e-1" reads to 0.25, and a text with a point fails instead of being
        // misread.
        ASSERT_TRUE(NumberLexemeToExtended("2,5e-1", V));
        EXPECT_EQ(V, 0.25L);
        EXPECT_FALSE(NumberLexemeToExtended("2.5", V));
    }
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    ASSERT_TRUE(NumberLexemeToExtended("0.1", V));
    EXPECT_EQ(V, 0.1L);                                 // read as extended, not through double
    EXPECT_FALSE(NumberLexemeToExtended("1e99999", V)); // beyond the extended range
    // Below the normal range the number is still read, as a subnormal or 0.
    ASSERT_TRUE(NumberLexemeToExtended("1e-4940", V));
    // The value must be a positive subnormal, nonzero yet under 1e-4930.
    EXPECT_GT(V, 0.0L);
    EXPECT_LT(V, 1e-4930L);
    // This value is so far below range that it becomes zero, which still counts as a successful
    // read, unlike an overflow.
    ASSERT_TRUE(NumberLexemeToExtended("1e-99999", V));
    EXPECT_EQ(V, 0.0L);
    // Empty text and trailing letters both fail: the whole text must be a number.
    EXPECT_FALSE(NumberLexemeToExtended("", V));
    EXPECT_FALSE(NumberLexemeToExtended("1x", V));
}
