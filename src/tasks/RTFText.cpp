/*
 * Builds an RTF document in two parts: a body that callers append or insert as CP1251 bytes, and a
 * head that GetText makes each time from the font and color tables. RunPrefix fills those tables
 * and caches the prefix for each font, color and style. A prefix refers to a table index, so
 * GetText lists every font and color added up to that call.
 */
#include "RTFText.h"

#include "model/ComonProcedures.h"

void TColorToRGB(TColor C, qint32 &R, qint32 &G, qint32 &B)
{
    // Red sits in the low byte, then green, then blue: 0x0000FF gives R=255, G=0, B=0.
    R = qint32(C & 0xFF);
    G = qint32((C >> 8) & 0xFF);
    B = qint32((C >> 16) & 0xFF);
}

QByteArray GetStyleText(TFontStyles AStyle)
{
    switch (AStyle) {
    case fsBold:
        return "\\b";
    case fsItalic:
        return "\\i";
    case fsUnderline:
        return "\\ul";
    case fsBold | fsItalic | fsUnderline:
        return "\\b\\i\\ul";
    case fsBold | fsItalic:
        return "\\b\\i";
    case fsBold | fsUnderline:
        return "\\b\\ul";
    // Any set not listed above, including the empty set, gives the codes that turn bold, italic
    // and underline off.
    default:
        return "\\b0\\i0\\ul0";
    }
}

void TRTFText::InsertText(const QByteArray &s, int AIndex)
{
    // A negative index or one past the end appends. Otherwise the text goes in at AIndex - 1, so
    // AIndex 1 and AIndex 0 both insert at the start.
    if (AIndex < 0 || AIndex > FBodyText.size())
        FBodyText.append(s);
    else
        FBodyText.insert(qMax(AIndex - 1, 0), s);
}

void TRTFText::InsertText(const QString &s, int AIndex)
{
    InsertText(ToCP1251(s), AIndex);
}

QByteArray TRTFText::GetColorName(TColor AColor)
{
    TRTFColor C;
    TColorToRGB(AColor, C.R, C.G, C.B);
    // Color numbers start at 1 because the color table opens with an empty entry, so the first
    // color added becomes \cf1.
    for (size_t I = 0; I < arColors.size(); ++I)
        if (arColors[I] == C)
            return "\\cf" + QByteArray::number(qulonglong(I + 1));
    arColors.push_back(C);
    return "\\cf" + QByteArray::number(qulonglong(arColors.size()));
}

QByteArray TRTFText::GetFontName(const QString &AFont)
{
    // Font numbers start at 0, matching the font table, and \deff0 makes the first font added the
    // default.
    for (size_t I = 0; I < arFonts.size(); ++I)
        if (arFonts[I] == AFont)
            return "\\f" + QByteArray::number(qulonglong(I));
    arFonts.push_back(AFont);
    return "\\f" + QByteArray::number(qulonglong(arFonts.size() - 1));
}

const QByteArray &TRTFText::RunPrefix(const QString &AFont, TColor AColor, TFontStyles AStyle)
{
    for (const TRunPrefix &P : FRunPrefixes)
        if (P.Color == AColor && P.Style == AStyle && P.Font == AFont)
            return P.Text;
    QByteArray Text = GetFontName(AFont) + GetColorName(AColor) + GetStyleText(AStyle);
    FRunPrefixes.push_back(TRunPrefix{AFont, AColor, AStyle, std::move(Text)});
    return FRunPrefixes.back().Text;
}

void TRTFText::RTFHeadCreate()
{
    // Code page 1251 and \fcharset204 match the CP1251 bytes that the body and the font names are
    // written in.
    QByteArray H = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049";
    H += "{\\fonttbl{";
    for (size_t I = 0; I < arFonts.size(); ++I)
        H += "\\f" + QByteArray::number(qulonglong(I)) + "\\fnil\\fcharset204" +
             ToCP1251(arFonts[I]) + ";";
    H += "}}";
    H += "{\\colortbl ;";
    for (const TRTFColor &C : arColors)
        H += "\\red" + QByteArray::number(C.R) + "\\green" + QByteArray::number(C.G) + "\\blue" +
             QByteArray::number(C.B) + ";";
    H += "}";
    H += "{\\*\\generator Kalcet by Quillon}";
    H += "\\viewkind4\\uc1\\pard\\fs20";
    FHeadText = H;
}

QByteArray TRTFText::GetText()
{
    RTFHeadCreate();
    FText.clear();
    FText.reserve(FHeadText.size() + FBodyText.size() + 1);
    FText += FHeadText;
    FText += FBodyText;
    FText += '}';
    return FText;
}

void TRTFText::Claer()
{
    // The font, color and prefix tables are kept, so text added later uses the same numbers as
    // before.
    FText.clear();
    FBodyText.clear();
}
