/*
 * Keeps the report's text styles: a name in two languages and a default font, size, style and
 * colour for each text kind. DefaultReportSet builds one entry per kind, with the vector index
 * equal to the kind's value. ReportSetUser holds one shared copy, made from those defaults on its
 * first call. GetTextElStyle turns a value's type and two flags into a kind and returns that
 * kind's entry from a given set.
 */
#include "TextStyles.h"

namespace {

struct TKindNames {
    const char16_t *Ukr;
    const char *Eng;
};

// Indexed by the kind's numeric value, so the rows must stay in the enum's order.
const TKindNames KindNames[TextElementTypeCount] = {
    {u"Змінна задана користувачем", "Input Var"},
    {u"Змінна розрахована програмою", "Var calculated by program"},
    {u"Коефіцієнт", "Coefficient"},
    {u"Значення, підставленне в формулу", "Value in formula"},
    {u"Значення коефіцієнта", "Coefficient Values"},
    {u"Коефіцієнт переведення", "Convert Coefficient"},
    {u"Коментар до формул", "Comment"},
    {u"Посилання на нормативний документ", "Link to regulations"},
};

} // namespace

void TTextElement::SetTextElement(TTextElementType AType, qint32 ASize, TFontStyles AStyle,
                                  TColor AColor, const QString &AFont)
{
    FType = AType;
    FSize = ASize;
    FStyle = AStyle;
    FColor = AColor;
    FFont = AFont;
}

QString TTextElement::GetStrTypeName(const QString &ALanguage) const
{
    // A kind outside the table gives an empty name rather than reading past the array.
    if (FType < 0 || FType >= TextElementTypeCount)
        return QString();
    if (ALanguage == QLatin1String("UKR"))
        return QString::fromUtf16(KindNames[FType].Ukr);
    if (ALanguage == QLatin1String("ENG"))
        return QString::fromLatin1(KindNames[FType].Eng);
    return QString();
}

TTextElements DefaultReportSet()
{
    const struct {
        TFontStyles Style;
        TColor Color;
    } Defaults[TextElementTypeCount] = {
        {fsBold, RGBToTColor(128, 0, 0)}, // maroon
        {fsBold, RGBToTColor(0, 0, 128)}, // navy
        {fsBold, RGBToTColor(0, 128, 0)}, // green
        {0, RGBToTColor(0, 0, 255)},      // blue
        {0, RGBToTColor(0, 255, 0)},      // lime
        {0, RGBToTColor(128, 128, 128)},  // grey
        {0, RGBToTColor(0, 0, 0)},        // black
        {0, RGBToTColor(166, 202, 240)},  // sky blue
    };
    // Sized to the kind count first, so each SetTextElement below fills the slot whose index
    // equals its kind.
    TTextElements Set(TextElementTypeCount);
    for (int I = 0; I < TextElementTypeCount; ++I)
        Set[size_t(I)].SetTextElement(TTextElementType(I), 12, Defaults[I].Style, Defaults[I].Color,
                                      QStringLiteral("Arial"));
    return Set;
}

TTextElements &ReportSetUser()
{
    // Built once, from the defaults, on the first call; every later caller gets the same object,
    // so edits through the reference persist while the program runs.
    static TTextElements Set = DefaultReportSet();
    return Set;
}

TTextElement GetTextElement(TTextElementType TextElType, const TTextElements &AReportSetUser)
{
    // at() throws std::out_of_range when the set holds fewer entries than the kind's index.
    return AReportSetUser.at(size_t(TextElType));
}

// fConvertCof outranks fName. For example, fName true with a vtCof type gives etCofNVal; both
// flags false with any other type gives etVal.
TTextElement GetTextElStyle(TValType FType, const TTextElements &AReportSetUser, bool fName,
                            bool fConvertCof)
{
    if (fConvertCof)
        return GetTextElement(etConvertCof, AReportSetUser);
    if (fName)
        return GetTextElement(FType == vtCof ? etCofNVal : etInNVal, AReportSetUser);
    return GetTextElement(FType == vtCof ? etCof : etVal, AReportSetUser);
}
