#pragma once

// The small rich-text writer behind the calculation report: a body with
// inline control words, a font table and a colour table that only grow, and a
// fixed header. Everything it holds is single-byte text in code page 1251.

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

// A colour as the platform holds it: 0x00BBGGRR.
using TColor = quint32;

constexpr TColor RGBToTColor(int AR, int AG, int AB)
{
    return TColor(AR & 0xFF) | (TColor(AG & 0xFF) << 8) | (TColor(AB & 0xFF) << 16);
}

struct TRTFColor {
    qint32 R = 0;
    qint32 G = 0;
    qint32 B = 0;
    void SetColor(qint32 AR, qint32 AG, qint32 AB)
    {
        R = AR;
        G = AG;
        B = AB;
    }
    bool operator==(const TRTFColor &) const = default;
};

// Font style set.
enum TFontStyle : quint8 {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};
using TFontStyles = quint8;

// Splits a colour into its bytes, taken literally.
void TColorToRGB(TColor C, qint32 &R, qint32 &G, qint32 &B);

// The control words of a style set (only the exact sets the report uses
// switch styles on; anything else switches them all off).
QByteArray GetStyleText(TFontStyles AStyle);

class TRTFText {
public:
    // Inserts s into the body at the 1-based position AIndex; a negative
    // index appends.
    void InsertText(const QByteArray &s, int AIndex = -1);
    void InsertText(const QString &s, int AIndex = -1);
    void AddColor(const TRTFColor &AColor) { arColors.push_back(AColor); }
    void AddFont(const QString &AFont) { arFonts.push_back(AFont); }

    // "\cf" + the colour's 1-based number, the colour added when new.
    QByteArray GetColorName(TColor AColor);
    // "\f" + the font's 0-based number, the font added when new.
    QByteArray GetFontName(const QString &AFont);
    QByteArray GetStyleText(TFontStyles AStyle) const { return ::GetStyleText(AStyle); }
    // Font, colour and style words together, as every run of the report
    // starts; kept once made, since the numbers never change.
    const QByteArray &RunPrefix(const QString &AFont, TColor AColor, TFontStyles AStyle);

    void RTFHeadCreate();
    // Header, body and the closing brace.
    QByteArray GetText();
    QByteArray Text() const { return FText; }
    const QByteArray &BodyText() const { return FBodyText; }
    // Empties the body and the document; the tables stay, so numbers handed
    // out before stay valid.
    void Claer();

    const std::vector<TRTFColor> &Colors() const { return arColors; }
    const std::vector<QString> &Fonts() const { return arFonts; }

private:
    QByteArray FHeadText;
    QByteArray FBodyText;
    QByteArray FText;
    std::vector<TRTFColor> arColors;
    std::vector<QString> arFonts;
    struct TRunPrefix {
        QString Font;
        TColor Color;
        TFontStyles Style;
        QByteArray Text;
    };
    std::vector<TRunPrefix> FRunPrefixes;
};
