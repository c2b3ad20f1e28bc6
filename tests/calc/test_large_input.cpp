// Texts of a megabyte, shaped to hit every loop of the lexer and of the unit
// reader. A quadratic step anywhere would take minutes on them and run into
// the test's time-out; the speed itself is measured in bench_expresion.
#include "calc/Lexer.h"
#include "calc/Roz.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"

#include <gtest/gtest.h>

namespace {

constexpr qsizetype Megabyte = 1 << 20;

QString Repeat(const QString &APiece, qsizetype ASize = Megabyte)
{
    return APiece.repeated(ASize / APiece.size());
}

} // namespace

TEST(LargeInput, LexerCutsAMegabyteInLinearTime)
{
    TDecimalSeparatorScope Point(QLatin1Char('.'));
    const struct {
        const char *What;
        QString Text;
        bool Fails;
    } Cases[] = {
        {"formula", Repeat("a1+2.5e-3*(b)-"), false},
        {"comparisons", Repeat("<><=>=<>="), false},
        {"brackets", Repeat("("), false},
        {"one name", Repeat("x"), false},
        {"one number", Repeat("9") + ".5e+7", false},
        {"one comment", "{" + Repeat("x") + "}", false},
        {"many comments", Repeat("{}"), false},
        {"many strings", Repeat("'a'"), false},
        {"open string", "'" + Repeat("x{"), false},
        {"open comment", "x" + Repeat("{x"), true},
        {"open comment after many", Repeat("{}") + "{", true},
        {"bad character at the end", Repeat("a ") + "!", true},
    };
    for (const auto &C : Cases) {
        qint32 EndPos = 0;
        try {
            TLexicalAnalyzer L(C.Text);
            EndPos = L.Item(L.Count() - 1).Pos;
            EXPECT_FALSE(C.Fails) << C.What;
        } catch (const ESyntaxError &) {
            EXPECT_TRUE(C.Fails) << C.What;
        }
        if (!C.Fails) { // the whole text was consumed
            EXPECT_EQ(EndPos, C.Text.size() + 1) << C.What;
        }
    }
}

TEST(LargeInput, UnitReaderReadsAMegabyteInLinearTime)
{
    const qsizetype Factors = Megabyte / 2;
    EXPECT_EQ(TRoz(Repeat("м*") + "м").GetItem(0)->Pow, static_cast<long double>(Factors + 1));
    // One metre multiplied in, then Factors metres divided out.
    EXPECT_EQ(TRoz("кН*" + Repeat("м/") + "м").GetStrRoz(), "кН/м^" + QString::number(Factors - 1));
    EXPECT_EQ(TRoz("м^" + Repeat("-") + "2").GetItem(0)->Pow, 2.0L); // an even count of signs
    EXPECT_EQ(TRoz(Repeat("1*") + "1").ItemCount(), 0);
    EXPECT_THROW(TRoz(Repeat("(") + "м"), ESyntaxError);
    EXPECT_THROW(TRoz(Repeat("(м*") + "м"), ESyntaxError);
}
