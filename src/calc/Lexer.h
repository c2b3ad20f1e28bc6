#pragma once

// The formula lexer. Formulas, conditions, text comparisons and unit texts are
// all cut by it; the evaluators then read the lexemes through a cursor and the
// report walks the same list to typeset a formula.

#include "model/LexemeCache.h" // a block keeps its formula's lexer

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

// The ordinals are fixed: comparisons come first, so a kind is a comparison
// exactly when it is at most ltNotEqual.
enum TLexemeType : quint8 {
    ltEqual,
    ltLess,
    ltGreater,
    ltLessOrEqual,
    ltGreaterOrEqual,
    ltNotEqual,
    ltPlus,
    ltMinus,
    ltAsterisk,
    ltSlash,
    ltCap,
    ltLeftBracket,
    ltRightBracket,
    ltSin,
    ltCos,
    ltTan,
    ltCot,
    ltAbs,
    ltIdentifier,
    ltNumber,
    ltString,
    ltEnd,
};

inline bool IsComparison(TLexemeType AType)
{
    return AType <= ltNotEqual;
}

struct TLexeme {
    TLexemeType LexemeType = ltEnd;
    // 1-based position of the first character; for a string the first
    // character after the quote, for the end lexeme one past the text consumed.
    qint32 Pos = 1;
    // Names, numbers as written and string contents; empty for the rest.
    QString Lexeme;
};

// Called for every lexeme as it is added, the end lexeme included. The report
// uses it to collect the names a formula mentions.
using TAddLexemeEvent = std::function<void(TLexemeType AType, const QString &ALexeme)>;

class TLexicalAnalyzer : public TLexemeCache {
public:
    // Cuts the whole text at once with the decimal separator in force now.
    // Raises ESyntaxError at the first bad character or unfinished comment.
    explicit TLexicalAnalyzer(const QString &Expr, TAddLexemeEvent AOnAddLexeme = {});

    // The lexeme under the cursor; at the end it stays on the end lexeme.
    const TLexeme &GetLexeme() const { return FLexemeList[size_t(FIndex)]; }
    const TLexeme &Lexeme() const { return GetLexeme(); }
    void Next();

    // The cursor. An evaluator that reuses a block's lexer sets it back to 0.
    int Index() const { return FIndex; }
    void SetIndex(int AIndex);

    // The whole list, for the report and for scans; the last item is ltEnd.
    int Count() const { return int(FLexemeList.size()); }
    const TLexeme &Item(int AIndex) const { return FLexemeList.at(size_t(AIndex)); }

private:
    void AddLexeme(TLexemeType AType, qsizetype AIndex, const QString &AText = QString());

    std::vector<TLexeme> FLexemeList;
    int FIndex = 0;
    TAddLexemeEvent FOnAddLexeme;
};

// Recursive readers of lexemes (unit texts, formulas) count their bracket
// depth with this guard, so that a text nested thousands of brackets deep ends
// in a syntax error instead of exhausting the stack. Real texts stay within a
// handful of levels.
constexpr int MaxBracketDepth = 256;

class TBracketDepthGuard {
public:
    // APos is the position of the bracket that opens the new level.
    TBracketDepthGuard(int &ADepth, qint32 APos);
    ~TBracketDepthGuard() { --FDepth; }
    TBracketDepthGuard(const TBracketDepthGuard &) = delete;
    TBracketDepthGuard &operator=(const TBracketDepthGuard &) = delete;

private:
    int &FDepth;
};

// The text of a number lexeme in plain ASCII with "." as its separator, for
// from_chars. False when it is no number under the current separator (a point
// is no separator where the comma is).
// A name as the lexer cuts one: a letter (Latin, "_" or А..я), then letters
// and digits; not a function's name.
bool IsValidName(QStringView AText);
// The words of the functions formulas know, matched in any letter case.
QStringList FunctionWords();

bool NumberLexemeToAscii(const QString &AText, std::string &AAscii);

// Reads the text of a number lexeme, written with the current decimal
// separator, as an extended float. False when the text is no number or its
// value lies outside the range of the type.
bool NumberLexemeToExtended(const QString &AText, long double &AValue);
