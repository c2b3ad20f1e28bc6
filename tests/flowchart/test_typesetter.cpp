// The formula typesetter: how texts are read, what fails, sizes, the cache.

#include "flowchart/FormulaTypesetter.h"
#include "flowchart/QtCanvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Writes an expression tree as text so a whole parse can be compared with one string. Containers
// list their children, joined by commas; a null child prints as "-". So "h_0" gives
// script(name:h,up:0,-), because its missing superscript is null.
QString Dump(const TExprClass *N)
{
    if (!N)
        return "-";
    // Dumps each child of N recursively. Only the container kinds (row, script, fraction, radical,
    // fence) call it; leaves print their own Text.
    const auto Kids = [&] {
        QStringList Parts;
        for (const auto &C : N->Children)
            Parts << Dump(C.get());
        return Parts.join(',');
    };
    switch (N->Kind) {
    case TExprClass::ekRow:
        return "row[" + Kids() + "]";
    case TExprClass::ekName:
        return "name:" + N->Text;
    case TExprClass::ekUpright:
        return "up:" + N->Text;
    case TExprClass::ekOperator:
        return "op:" + N->Text;
    case TExprClass::ekPunct:
        return "punct:" + N->Text;
    case TExprClass::ekScript:
        return "script(" + Kids() + ")";
    case TExprClass::ekFraction:
        return "frac(" + Kids() + ")";
    case TExprClass::ekRadical:
        return "sqrt(" + Kids() + ")";
    case TExprClass::ekFence:
        return "fence" + N->Text + "(" + Kids() + ")";
    }
    // Reached only for a Kind the switch does not list, which makes a failing case show "?".
    return "?";
}

// Uses a fresh builder for each text. SafeBuildExpr throws EIncorrectExpr on text it cannot read,
// and Read lets that propagate.
QString Read(const QString &AText)
{
    TExprBuilder B;
    return Dump(B.SafeBuildExpr(AText).get());
}

// Measures text the way the canvas and cache are expected to, at the default font height of 23.
// The tests below use it as the reference size.
QSize SizeOf(const QString &AText, int AHeight = 23)
{
    TExprBuilder B;
    TExprChain C(B.SafeBuildExpr(AText));
    C.SetFontHeight(AHeight);
    return QSize(C.GetWidth(), C.GetHeight());
}

} // namespace

TEST(FormulaNotation, ReadsTheAlgorithmsFormulas)
{
    // Each text is paired with its expected dump. The pairs show precedence and the symbols the
    // parser substitutes: "a*b/c" puts the product over c, while "a/b*c" keeps a/b as a factor.
    // "-" becomes "−", "*" becomes "·", "<=" becomes "≤" and "<>" becomes "≠".
    const struct {
        const char *Text, *Tree;
    } Cases[] = {
        {"h_0=h-a", "row[script(name:h,up:0,-),op:=,row[name:h,op:−,name:a]]"},
        {"alpha_m<=alpha_R", "row[script(up:α,up:m,-),op:≤,script(up:α,up:R,-)]"},
        {"(a+b)/(c-d)", "frac(row[name:a,op:+,name:b],row[name:c,op:−,name:d])"},
        {"a*b/c", "frac(row[name:a,op:·,name:b],name:c)"},
        {"a/b*c", "row[frac(name:a,name:b),op:·,name:c]"},
        {"x^(1/3)", "script(name:x,-,frac(up:1,up:3))"},
        {"h_0^2", "script(name:h,up:0,up:2)"},
        {"a^b^c", "script(name:a,-,script(name:b,-,name:c))"},
        {"-x^2", "row[up:−,script(name:x,-,up:2)]"},
        {"SQRT(a)", "sqrt(name:a)"},
        {"abs(x-1)", "fence||(row[name:x,op:−,up:1])"},
        {"sin(x)", "row[up:sin,fence()(name:x)]"},
        {"f(x)", "row[name:f,fence()(name:x)]"},
        {"alpha+Alpha+MJU+mju+NJU+nju+XSI+xsi",
         "row[row[row[row[row[row[row[up:α,op:+,up:Α],op:+,up:Μ],op:+,up:μ],op:+,up:Ν],op:+,up:ν],"
         "op:+,up:Ξ],op:+,up:ξ]"},
        {"phi2", "up:φ2"},
        {"alphabet", "name:alphabet"},
        {"R_b,ser", "script(name:R,up:b,ser,-)"},
        {"R_b,ser1, R_bt1", "row[script(name:R,up:b,ser1,-),punct:,,script(name:R,up:bt1,-)]"},
        {"e_s,tot/h_0", "frac(script(name:e,up:s,tot,-),script(name:h,up:0,-))"},
        {"max(a_1,b)", "row[up:max,fence()(row[script(name:a,up:1,-),punct:,,name:b])]"},
        {"min(x_1,x_2)",
         "row[up:min,fence()(row[script(name:x,up:1,-),punct:,,script(name:x,up:2,-)])]"},
        {"epsilon_c_1_ck", "script(up:ε,up:c,1,ck,-)"},
        {"f_ctk_0.05", "script(name:f,up:ctk,0.05,-)"},
        {"a_crc.ult", "script(name:a,up:crc.ult,-)"},
        {"a, b;", "row[name:a,punct:,,name:b,punct:;]"},
        {"M>0;Klas<>''", "row[row[name:M,op:>,up:0],punct:;,row[name:Klas,op:≠,up:'']]"},
        {"A_s'+a''", "row[row[script(name:A,up:s,-),up:′],op:+,row[name:a,up:′′]]"},
        {"3,5*x", "row[up:3,5,op:·,name:x]"},
        {"a_i, i=1...5", "row[script(name:a,up:i,-),punct:,,row[row[name:i,op:=,up:1],op:…,up:5]]"},
        {"x>0 and not y", "row[row[name:x,op:>,up:0],op:and,row[op:not,name:y]]"},
        {"", "row[]"},
    };
    // A failing case names its input text.
    for (const auto &C : Cases)
        EXPECT_EQ(Read(QString::fromUtf8(C.Text)), QString::fromUtf8(C.Tree)) << C.Text;
}

TEST(FormulaNotation, TextItCannotReadFailsWithThePosition)
{
    // Messages are compared word for word, and positions count from 1. "x=#" reports 3, the '#'
    // itself. "(a+b" reports 1, where the unclosed bracket opens. "a+" reports 3, one past the
    // last character.
    const struct {
        const char *Text, *Message;
    } Cases[] = {
        {"x=#", "Недопустимий символ у позиції 3"},
        {"k=\"a\"", "Недопустимий символ у позиції 3"},
        {"(a+b", "Незакрита дужка у позиції 1"},
        {"a)", "Зайва закривна дужка у позиції 2"},
        {"(a]", "Невідповідність дужок у позиції 3"},
        {"a+", "Несподіваний кінець виразу у позиції 3"},
        {"a+*b", "Очікується операнд у позиції 3"},
        {"a b", "Синтаксична помилка у позиції 3"},
        {"x='abc", "Незакритий рядок у позиції 3"},
        {"a_=1", "Очікується індекс у позиції 3"},
        {"1...", "Несподіваний кінець виразу у позиції 5"},
    };
    // A new builder for each case keeps any state from carrying over. A text that parses without
    // throwing counts as a failure.
    for (const auto &C : Cases) {
        TExprBuilder B;
        try {
            B.SafeBuildExpr(QString::fromUtf8(C.Text));
            ADD_FAILURE() << C.Text << " was read";
        } catch (const EIncorrectExpr &E) {
            EXPECT_EQ(E.Message(), QString::fromUtf8(C.Message)) << C.Text;
        }
    }
}

TEST(FormulaLayout, SizesFollowTheStructureAndTheFontHeight)
{
    const QSize Plain = SizeOf("x=a");
    EXPECT_GT(Plain.width(), 0);
    EXPECT_GE(Plain.height(), 23);
    // At a font height of 23, one plain line should measure between 23 and 30 pixels high.
    EXPECT_LE(Plain.height(), 30);
    // A fraction stands about two lines high; an index adds depth and width.
    EXPECT_GT(SizeOf("x=a/b").height(), Plain.height() * 3 / 2);
    EXPECT_GT(SizeOf("x=a_1").height(), Plain.height());
    EXPECT_GT(SizeOf("x=a_1").width(), Plain.width());
    EXPECT_GT(SizeOf("x=a^2").height(), Plain.height());
    EXPECT_GT(SizeOf("x=sqrt(a/b)").height(), SizeOf("x=a/b").height());
    EXPECT_GT(SizeOf("x=a+b+c").width(), SizeOf("x=a+b").width());
    // Twice the font, about twice the size.
    const QSize Big = SizeOf("x=a/b", 46);
    // Four pixels of tolerance leave room for rounding when everything is doubled.
    EXPECT_NEAR(Big.height(), 2 * SizeOf("x=a/b").height(), 4);
    EXPECT_NEAR(Big.width(), 2 * SizeOf("x=a/b").width(), 4);
    // Empty text and blank text both measure as zero by zero.
    EXPECT_EQ(SizeOf(""), QSize(0, 0));
    EXPECT_EQ(SizeOf("   "), QSize(0, 0));
}

TEST(FormulaCache, KeepsSizesFailuresAndPicturesByColour)
{
    // The cache is a single shared instance, so it is cleared first to make Count start from zero.
    TFormulaCache &Cache = TFormulaCache::Instance();
    Cache.Clear();
    EXPECT_EQ(Cache.Size("x=a/b", 23), SizeOf("x=a/b"));
    EXPECT_EQ(Cache.Size("x=a/b", 23), SizeOf("x=a/b"));
    EXPECT_EQ(Cache.Count(), 1);
    EXPECT_THROW(Cache.Size("x=#", 23), EIncorrectExpr);
    // A failure is cached as an entry too: the second call throws again without adding one, and
    // the count is 2.
    EXPECT_THROW(Cache.Size("x=#", 23), EIncorrectExpr); // remembered, same answer
    EXPECT_EQ(Cache.Count(), 2);

    const QImage &Red = Cache.Picture("x=a/b", 23, Qt::red, 1.0);
    // Only fully opaque pixels are counted. Anti-aliased edges with partial alpha are ignored, so
    // Other staying 0 means every solid pixel is pure red.
    int RedPixels = 0, Other = 0;
    for (int Y = 0; Y < Red.height(); ++Y)
        for (int X = 0; X < Red.width(); ++X) {
            const QColor C = Red.pixelColor(X, Y);
            if (C.alpha() == 255)
                (C.red() == 255 && C.green() == 0 && C.blue() == 0 ? RedPixels : Other)++;
        }
    EXPECT_GT(RedPixels, 30);
    EXPECT_EQ(Other, 0);
    const QImage &Hi = Cache.Picture("x=a/b", 23, Qt::black, 2.0);
    EXPECT_EQ(Hi.devicePixelRatio(), 2.0);
    // At a device pixel ratio of 2, the picture holds at least twice the logical width in pixels.
    EXPECT_GE(Hi.width(), 2 * SizeOf("x=a/b").width());
}

TEST(QtCanvas, FormulaIsCentredOnItsPointAndBadTextDrawsNothing)
{
    QImage Img(400, 100, QImage::Format_RGB32);
    Img.fill(Qt::white);
    {
        QPainter P(&Img);
        TQtPlatformCanvas Canvas(&P);
        Canvas.SetFontColor(clBlack);
        const TPixelPoint Size = Canvas.Formula(200, 10, 23, "x=a+b");
        EXPECT_EQ(Size.X, SizeOf("x=a+b").width());
        EXPECT_THROW(Canvas.Formula(200, 60, 23, "x=#"), EIncorrectExpr);
    }
    // Finds the bounding box of the dark pixels, those with grey below 128. Right stays -1 when
    // nothing was drawn, which the assertion below catches.
    int Left = Img.width(), Right = -1, Top = Img.height(), Bottom = -1;
    for (int Y = 0; Y < Img.height(); ++Y)
        for (int X = 0; X < Img.width(); ++X)
            if (qGray(Img.pixel(X, Y)) < 128) {
                Left = std::min(Left, X);
                Right = std::max(Right, X);
                Top = std::min(Top, Y);
                Bottom = std::max(Bottom, Y);
            }
    ASSERT_GE(Right, 0);
    // The centre of the box must lie within 4 pixels of x=200, the point the formula was given.
    EXPECT_NEAR((Left + Right) / 2.0, 200, 4);
    EXPECT_GE(Top, 10);
    // The rejected text was placed at y=60, so a Bottom under 50 shows it drew nothing.
    EXPECT_LT(Bottom, 50); // nothing from the rejected text further down
}

TEST(QtCanvas, MeasuringCanvasTypesetsWithoutAPainter)
{
    // With no painter the canvas only measures; Formula still returns the typeset size.
    TQtPlatformCanvas Canvas(nullptr);
    const TPixelPoint Size = Canvas.Formula(0, 0, 23, "x=a/b");
    EXPECT_EQ(Size.X, SizeOf("x=a/b").width());
    EXPECT_EQ(Size.Y, SizeOf("x=a/b").height());
    // A width of 40 forces the same words onto more lines than a width of 400, so the wrapped
    // height is greater.
    EXPECT_GT(Canvas.WrappedTextHeight(40, 15, "one two three four five six seven"),
              Canvas.WrappedTextHeight(400, 15, "one two three four five six seven"));
    Canvas.Line({0, 0}, {10, 10}, 2); // no painter: nothing to do, no crash
}
