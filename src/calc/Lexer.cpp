#include "Lexer.h"

#include "model/ComonProcedures.h"
#include "model/Errors.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace {

bool IsSpace(char16_t C)
{
    return C == 9 || C == 10 || C == 13 || C == 32;
}

bool IsDigit(char16_t C)
{
    return C >= u'0' && C <= u'9';
}

// Latin letters, the underscore and the Cyrillic block А..я. The Ukrainian
// і, ї, є, ґ lie outside that block and so cannot be part of a name.
bool IsLetter(char16_t C)
{
    return (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_' ||
           (C >= 0x0410 && C <= 0x044F);
}

const struct {
    const char *Name;
    TLexemeType Type;
} Functions[] = {
    {"sin", ltSin}, {"cos", ltCos}, {"Abs", ltAbs}, {"tan", ltTan}, {"cot", ltCot},
};

TLexemeType WordType(const QString &AWord)
{
    if (AWord.size() == 3)
        for (const auto &F : Functions)
            if (AWord.compare(QLatin1String(F.Name), Qt::CaseInsensitive) == 0)
                return F.Type;
    return ltIdentifier;
}

} // namespace

QStringList FunctionWords()
{
    QStringList Words;
    for (const auto &F : Functions)
        Words << QString::fromLatin1(F.Name);
    return Words;
}

bool IsValidName(QStringView AText)
{
    return IsNameText(AText) && WordType(AText.toString()) == ltIdentifier;
}

TLexicalAnalyzer::TLexicalAnalyzer(const QString &Expr, TAddLexemeEvent AOnAddLexeme)
    : FOnAddLexeme(std::move(AOnAddLexeme))
{
    const char16_t Sep = DecimalSeparator().unicode();
    const char16_t *S = reinterpret_cast<const char16_t *>(Expr.constData());
    const qsizetype N = Expr.size();
    // Characters past the end read as 0, which belongs to no class.
    auto At = [&](qsizetype I) -> char16_t { return I < N ? S[I] : char16_t(0); };

    qsizetype I = 0; // 0-based; positions reported are I + 1
    while (I < N) {
        // White space and comments; comments do not nest.
        if (IsSpace(S[I])) {
            ++I;
            continue;
        }
        if (S[I] == u'{') {
            const qsizetype Close = Expr.indexOf(QLatin1Char('}'), I + 1);
            if (Close < 0)
                throw ESyntaxError(QStringLiteral("Незавершений коментар"));
            I = Close + 1;
            continue;
        }

        const char16_t C = S[I];
        switch (C) {
        case u'\'': {
            // No escape for a quote inside; an unclosed string takes the rest.
            qsizetype Close = Expr.indexOf(QLatin1Char('\''), I + 1);
            if (Close < 0)
                Close = N;
            AddLexeme(ltString, I + 1, Expr.mid(I + 1, Close - I - 1));
            I = Close + 1;
            continue;
        }
        case u'(':
            AddLexeme(ltLeftBracket, I);
            ++I;
            continue;
        case u')':
            AddLexeme(ltRightBracket, I);
            ++I;
            continue;
        case u'*':
            AddLexeme(ltAsterisk, I);
            ++I;
            continue;
        case u'+':
            AddLexeme(ltPlus, I);
            ++I;
            continue;
        case u'-':
            AddLexeme(ltMinus, I);
            ++I;
            continue;
        case u'/':
            AddLexeme(ltSlash, I);
            ++I;
            continue;
        case u'^':
            AddLexeme(ltCap, I);
            ++I;
            continue;
        case u'=':
            AddLexeme(ltEqual, I);
            ++I;
            continue;
        case u'<':
            if (At(I + 1) == u'=') {
                AddLexeme(ltLessOrEqual, I);
                I += 2;
            } else if (At(I + 1) == u'>') {
                AddLexeme(ltNotEqual, I);
                I += 2;
            } else {
                AddLexeme(ltLess, I);
                ++I;
            }
            continue;
        case u'>':
            if (At(I + 1) == u'=') {
                AddLexeme(ltGreaterOrEqual, I);
                I += 2;
            } else {
                AddLexeme(ltGreater, I);
                ++I;
            }
            continue;
        default:
            break;
        }

        if (IsDigit(C)) {
            // Digits, then the separator only when a digit follows it, then an
            // exponent only when a digit follows "E" and its sign: otherwise
            // "2." and "2E" leave the separator or the "E" to be cut anew.
            qsizetype J = I;
            while (IsDigit(At(J)))
                ++J;
            if (At(J) == Sep && IsDigit(At(J + 1))) {
                J += 1;
                while (IsDigit(At(J)))
                    ++J;
            }
            if (At(J) == u'E' || At(J) == u'e') {
                qsizetype K = J + 1;
                if (At(K) == u'+' || At(K) == u'-')
                    ++K;
                if (IsDigit(At(K))) {
                    while (IsDigit(At(K)))
                        ++K;
                    J = K;
                }
            }
            AddLexeme(ltNumber, I, Expr.mid(I, J - I));
            I = J;
            continue;
        }

        if (IsLetter(C)) {
            qsizetype J = I + 1;
            while (IsLetter(At(J)) || IsDigit(At(J)))
                ++J;
            const QString Word = Expr.mid(I, J - I);
            const TLexemeType Type = WordType(Word);
            AddLexeme(Type, I, Type == ltIdentifier ? Word : QString());
            I = J;
            continue;
        }

        throw ESyntaxError(QStringLiteral("Некоректний символ у позиції %1").arg(I + 1));
    }
    // A string without its closing quote moves one past the end; the end
    // lexeme still stands one past the last character.
    AddLexeme(ltEnd, qMin(I, N));
    FIndex = 0;
}

void TLexicalAnalyzer::AddLexeme(TLexemeType AType, qsizetype AIndex, const QString &AText)
{
    FLexemeList.push_back(TLexeme{AType, qint32(AIndex + 1), AText});
    if (FOnAddLexeme)
        FOnAddLexeme(AType, AText);
}

void TLexicalAnalyzer::Next()
{
    if (FIndex + 1 < Count())
        ++FIndex;
}

void TLexicalAnalyzer::SetIndex(int AIndex)
{
    FIndex = qBound(0, AIndex, Count() - 1);
}

TBracketDepthGuard::TBracketDepthGuard(int &ADepth, qint32 APos) : FDepth(ADepth)
{
    if (FDepth >= MaxBracketDepth)
        throw ESyntaxError(
            QStringLiteral("Занадто глибока вкладеність дужок на позиції %1").arg(APos));
    ++FDepth;
}

bool NumberLexemeToAscii(const QString &AText, std::string &AAscii)
{
    AAscii.clear();
    AAscii.reserve(size_t(AText.size()));
    const QChar Sep = DecimalSeparator();
    for (QChar C : AText) {
        if (C == Sep)
            C = QLatin1Char('.');
        else if (C == QLatin1Char('.') || C.unicode() > 127)
            return false;
        AAscii.push_back(char(C.unicode()));
    }
    return true;
}

bool NumberLexemeToExtended(const QString &AText, long double &AValue)
{
    // from_chars ignores the C locale, so a program running under a locale
    // with a decimal comma reads the same numbers.
    std::string Text;
    if (!NumberLexemeToAscii(AText, Text))
        return false;
    if (Text.empty())
        return false;
    long double Value = 0;
    const auto [End, Ec] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    if (End != Text.data() + Text.size())
        return false;
    if (Ec == std::errc::result_out_of_range) {
        // from_chars gives no value on underflow; a tiny number is still that
        // number (or 0), so that any power written with to_chars reads back.
        static const locale_t CLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        Value = strtold_l(Text.c_str(), nullptr, CLocale);
        if (!std::isfinite(Value))
            return false;
    } else if (Ec != std::errc()) {
        return false;
    }
    AValue = Value;
    return true;
}
