#pragma once

// The report's text styles: eight kinds of text, each with a font, size,
// style and colour, held in one program-wide set that the options dialog edits.

#include "RTFText.h"
#include "calc/TypesUnit.h"

#include <QString>
#include <vector>

enum TTextElementType : int {
    etInNVal = 0,     // name of a variable the user entered
    etCalcNVal = 1,   // name of a variable the program computed
    etCofNVal = 2,    // name of a coefficient
    etVal = 3,        // value put into a formula
    etCof = 4,        // value of a coefficient
    etConvertCof = 5, // unit conversion coefficient
    etComment = 6,    // comment to the formulas
    etSNiP = 7,       // reference to a norm
};
constexpr int TextElementTypeCount = 8;

struct TTextElement {
    TTextElementType FType = etInNVal;
    QString FFont;
    qint32 FSize = 12;
    TFontStyles FStyle = 0;
    TColor FColor = 0;

    void SetTextElement(TTextElementType AType, qint32 ASize, TFontStyles AStyle, TColor AColor,
                        const QString &AFont);
    // The kind's name in "UKR" or "ENG"; empty for any other language code.
    QString GetStrTypeName(const QString &ALanguage) const;
};

using TTextElements = std::vector<TTextElement>;

// The eight styles with their defaults, index = kind.
TTextElements DefaultReportSet();

// The program-wide style set the report is written with.
TTextElements &ReportSetUser();

TTextElement GetTextElement(TTextElementType TextElType, const TTextElements &AReportSetUser);

// The style of a variable's piece of report text: the conversion coefficient
// style, else the name style or the value style, each for a coefficient or
// for any other type.
TTextElement GetTextElStyle(TValType FType, const TTextElements &AReportSetUser, bool fName,
                            bool fConvertCof);
