#pragma once

// Value types of quantities and the helpers around them: the persisted type
// names, the units offered for each type, the display unit coefficients and
// the Greek letter names in variable names.

#include <QString>
#include <QStringList>

// The ordinals are fixed: tables of unit sets and precisions are indexed by
// them, and algorithm files store the names below.
enum TValType : int {
    _vtLinear = 0,
    vtCrossSection = 1, // a length used for section sizes
    vtArea = 2,
    vtForse = 3,
    vtPresser = 4,
    vtMoment = 5,
    vtDisplasment = 6, // a length used for deflections
    vtDestrebutedForse = 7,
    vtUnitWeight = 8,
    vtCof = 9,
    vtUnType = 10,
    vtIMoment = 11,
    vtVolume = 12,
    vtCurvature = 13,
    vtArmArea = 14, // an area with its own display unit
};

constexpr int ValTypeCount = 15;

// What GetVarType returns for a text that names no type: it equals no
// variable's type, so callers comparing types skip such entries.
constexpr TValType vtNoType = static_cast<TValType>(-1);

inline bool IsValType(int AType)
{
    return AType >= 0 && AType < ValTypeCount;
}

// The type whose name equals the text exactly, or vtNoType.
TValType GetVarType(const QString &AName);
// The type's name; an ordinal outside the table is reported through SoftError
// and gives the empty text.
QString GetStrVarType(TValType AType);
// The names in the order the algorithm editor offers them.
QStringList VarTypeNamesForEditor();

// The units offered for a type, one a line, each line ended by "\n". With the
// mask the three pressure units appear under their short names.
QString PosibleRozByType(TValType ValType, bool fShowRozMask);

// Coefficients of the force and the length unit of the type's display unit
// in USU; -1 when that unit has no such factor.
long double GetForceCofByRozType(TValType AType);
long double GetLengthCofByRozType(TValType AType);

// Latin names of Greek letters ("alpha", "phi", ...) in a variable name, as
// rich-text escapes for the report. The result is single-byte text: what code
// page 1251 lacks comes out as "?".
QString ConvertToUnicodeSymbols_(const QString &AText);
// The same names as Greek letters, for captions on screen.
QString CaptionReplaceGreekSymbol(const QString &AText);
