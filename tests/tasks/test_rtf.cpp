/*
 * Tests the RTF writer TRTFText, the style-word and colour helpers, the default report text styles
 * and the RtfReader that parses the writer's output. The writer tests check the fixed header, that
 * the font and colour tables give each value one index and keep it after Claer, and where
 * InsertText places bytes. The reader tests feed ParseRtf and RtfToPlainText the writer's own
 * runs, hand-written escapes, malformed input and very deep or long documents.
 */
#include "model/ComonProcedures.h"
#include "tasks/RTFText.h"
#include "tasks/RtfReader.h"
#include "tasks/TextStyles.h"

#include <array>

#include <gtest/gtest.h>

namespace {

// The header the writer emits while its font and colour tables are empty; GetText appends the
// closing brace after the body.
const QByteArray EmptyHeader = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{}}"
                               "{\\colortbl ;}{\\*\\generator Kalcet by Quillon}"
                               "\\viewkind4\\uc1\\pard\\fs20";

// A run as the report writes it: font, colour, style, one space, the text.
QByteArray StyledRun(TRTFText &W, const TTextElement &E, const QString &AText)
{
    // GetFontName and GetColorName register the font or colour in the writer's tables as they
    // answer, so the header written later lists them.
    return W.GetFontName(E.FFont) + W.GetColorName(E.FColor) + W.GetStyleText(E.FStyle) + " " +
           ToCP1251(AText);
}

} // namespace

TEST(RTFText, EmptyWriterGivesHeaderAndClosingBrace)
{
    TRTFText W;
    EXPECT_EQ(W.GetText(), EmptyHeader + "}");
}

TEST(RTFText, ColourAndFontTablesOnlyGrow)
{
    TRTFText W;
    const TColor Red = RGBToTColor(255, 0, 0);
    // Colour indices start at 1, because the table opens with an empty entry (the ";" right after
    // colortbl). Asking for the same colour again gives the same index.
    EXPECT_EQ(W.GetColorName(Red), QByteArray("\\cf1"));
    EXPECT_EQ(W.GetColorName(Red), QByteArray("\\cf1"));
    EXPECT_EQ(W.GetColorName(RGBToTColor(0, 0, 255)), QByteArray("\\cf2"));
    // Font indices start at 0, and a repeated name keeps its first index.
    EXPECT_EQ(W.GetFontName("Arial"), QByteArray("\\f0"));
    EXPECT_EQ(W.GetFontName("Tahoma"), QByteArray("\\f1"));
    EXPECT_EQ(W.GetFontName("Arial"), QByteArray("\\f0"));
    W.InsertText(QByteArray("x"));
    // Claer empties the body but keeps both tables: blue keeps index 2, and the header still lists
    // every font and colour requested before.
    W.Claer();
    EXPECT_EQ(W.GetColorName(RGBToTColor(0, 0, 255)), QByteArray("\\cf2"));
    EXPECT_EQ(W.GetText(),
              "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
              "{\\fonttbl{\\f0\\fnil\\fcharset204Arial;\\f1\\fnil\\fcharset204Tahoma;}}"
              "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
              "{\\*\\generator Kalcet by Quillon}\\viewkind4\\uc1\\pard\\fs20}");
}

TEST(RTFText, StyleWordsAndColourBytes)
{
    const struct {
        TFontStyles Style;
        const char *Text;
    } Cases[] = {
        {fsBold, "\\b"},
        {fsItalic, "\\i"},
        {fsUnderline, "\\ul"},
        {fsBold | fsItalic | fsUnderline, "\\b\\i\\ul"},
        {fsBold | fsItalic, "\\b\\i"},
        {fsBold | fsUnderline, "\\b\\ul"},
        {fsItalic | fsUnderline, "\\b0\\i0\\ul0"},
        {fsBold | fsStrikeOut, "\\b0\\i0\\ul0"},
        {0, "\\b0\\i0\\ul0"},
    };
    for (const auto &C : Cases)
        EXPECT_EQ(GetStyleText(C.Style), QByteArray(C.Text)) << int(C.Style);
    qint32 R, G, B;
    // TColor keeps red in the low byte: 0x00F0CAA6 gives red 0xA6 = 166, green 0xCA = 202 and blue
    // 0xF0 = 240.
    TColorToRGB(0x00F0CAA6, R, G, B);
    EXPECT_EQ((std::array<qint32, 3>{R, G, B}), (std::array<qint32, 3>{166, 202, 240}));
}

TEST(RTFText, InsertTextPositions)
{
    TRTFText W;
    W.InsertText(QByteArray("ace"));
    W.InsertText(QByteArray("b"), 2); // 1-based: before the second byte
    // After "b" at 2 the body is "abce"; 4 inserts before the fourth byte "e", giving "abcde", and
    // -1 then appends "f".
    W.InsertText(QByteArray("d"), 4);
    W.InsertText(QByteArray("f"), -1);
    // A QString is converted to CP1251 before insertion, so "є" arrives as the single byte 0xBA.
    W.InsertText(QString("є"));
    EXPECT_EQ(W.BodyText(), QByteArray("abcdef\xBA"));
}

TEST(TextStyles, DefaultsAndNames)
{
    const TTextElements Set = DefaultReportSet();
    // Eight elements, indexed by the et constants; every one uses Arial at size 12.
    ASSERT_EQ(Set.size(), 8u);
    EXPECT_EQ(Set[etInNVal].FStyle, fsBold);
    EXPECT_EQ(Set[etInNVal].FColor, RGBToTColor(128, 0, 0));
    EXPECT_EQ(Set[etCof].FColor, RGBToTColor(0, 255, 0));
    EXPECT_EQ(Set[etSNiP].FColor, RGBToTColor(166, 202, 240));
    EXPECT_EQ(Set[etVal].FStyle, 0);
    for (const TTextElement &E : Set) {
        EXPECT_EQ(E.FFont, QString("Arial"));
        EXPECT_EQ(E.FSize, 12);
    }
    EXPECT_EQ(Set[etConvertCof].GetStrTypeName("UKR"), QString("Коефіцієнт переведення"));
    EXPECT_EQ(Set[etSNiP].GetStrTypeName("ENG"), QString("Link to regulations"));
    // GetStrTypeName takes a language code; a code it has no name for gives an empty string.
    EXPECT_EQ(Set[etSNiP].GetStrTypeName("DEU"), QString());
    EXPECT_EQ(GetTextElement(etComment, Set).FType, etComment);
}

// The writer's own runs are read back: "\par" splits paragraphs, "\tab" becomes a tab character in
// PlainText, and each run carries its own font, colour and bold flag.
TEST(RtfReader, ReadsTheWritersRunsWithTheirStyles)
{
    TRTFText W;
    const TTextElements Set = DefaultReportSet();
    QByteArray Body =
        StyledRun(W, Set[etInNVal], "M") + StyledRun(W, Set[etVal], "=150") + "\\par ";
    Body += StyledRun(W, Set[etComment], "Умова виконується") + "\\tab " +
            StyledRun(W, Set[etConvertCof], "0,001");
    W.InsertText(Body);
    const TRtfDocument Doc = ParseRtf(W.GetText());
    ASSERT_EQ(Doc.Paragraphs.size(), 2u);
    const auto &P0 = Doc.Paragraphs[0].Runs;
    ASSERT_EQ(P0.size(), 2u);
    EXPECT_EQ(P0[0].Text, QString("M"));
    EXPECT_TRUE(P0[0].Bold);
    EXPECT_EQ(P0[0].Font, QString("Arial"));
    EXPECT_TRUE(P0[0].HasColor);
    EXPECT_EQ((std::array<int, 3>{P0[0].R, P0[0].G, P0[0].B}), (std::array<int, 3>{128, 0, 0}));
    // No run sets a size, so HalfPoints comes from the "\fs20" in the header.
    EXPECT_EQ(P0[0].HalfPoints, 20);
    EXPECT_EQ(P0[1].Text, QString("=150"));
    EXPECT_FALSE(P0[1].Bold);
    EXPECT_EQ(P0[1].B, 255);
    EXPECT_EQ(Doc.PlainText(), QString("M=150\nУмова виконується\t0,001"));
}

TEST(RtfReader, EscapesAndUnknownWords)
{
    const struct {
        const char *Rtf;
        QString Text;
    } Cases[] = {
        {"{\\rtf1 \\u966?\\c _b2}", QString::fromUtf8("φ_b2")},
        {"{\\rtf1 \\u966?\\c 1}", QString::fromUtf8("φ1")},
        {"{\\rtf1 \\u966?\\c1}", QString::fromUtf8("φ")}, // a parameter eats the digit
        {"{\\rtf1 \\u-3913?x}", QString(QChar(char16_t(61623))) + "x"},
        {"{\\rtf1\\uc2 \\u916\\'3f\\'3fA}", QString::fromUtf8("ΔA")},
        {"{\\rtf1 \\'ea\\'cd*\\'ec}", QString::fromUtf8("кН*м")},
        {"{\\rtf1 a\\\\b\\{c\\}d}", "a\\b{c}d"},
        {"{\\rtf1 a\\zzz b\\%c}", "abc"},
        {"{\\rtf1 {\\*\\unknown skip}{\\info{\\title t}}ok}", "ok"},
        {"{\\rtf1 a}}}b", "ab"},      // unbalanced closing braces
        {"{\\rtf1 a\\", "a"},         // ends inside a control word
        {"{\\rtf1 \\'zz\\'4", "zz4"}, // bad hex escapes: the text after them stays
    };
    for (const auto &C : Cases)
        EXPECT_EQ(RtfToPlainText(C.Rtf), C.Text) << C.Rtf;
}

TEST(RtfReader, DeepNestingAndLargeInputsAreRead)
{
    // A hundred thousand nested groups must still read back as the single letter.
    const QByteArray Deep = "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}');
    EXPECT_EQ(RtfToPlainText(Deep), QString("x"));
    QByteArray Big = "{\\rtf1 ";
    for (int I = 0; I < 20000; ++I)
        Big += "\\b line\\b0  text\\par ";
    const TRtfDocument Doc = ParseRtf(Big + "}");
    ASSERT_EQ(Doc.Paragraphs.size(), 20000u);
    EXPECT_EQ(Doc.Paragraphs[19999].PlainText(), QString("line text"));
}
