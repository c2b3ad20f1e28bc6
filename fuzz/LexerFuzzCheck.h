/*
 * CheckInput splits off the flag byte, sets the decimal separator for its checks and decodes the
 * rest. It then runs the checks in turn, each only while the one before has found nothing.
 * CheckLexer compares what the lexer's callback saw with the list the lexer keeps and with the
 * text itself, and it accepts only syntax errors it can place. CheckUnitText reads the text as a
 * unit, writes it, and reads that back. The small helpers give the plain rules these checks
 * compare against.
 */
#pragma once

// The properties the lexer fuzzer checks on every input, shared with the test
// that replays its corpus. The first byte of an input chooses the settings:
//   bit 0  decimal comma instead of point
//   bit 1  pressure masks off
//   bit 2  text in code page 1251 instead of UTF-8
// and the rest is the text, given both to the lexer and to the unit reader.
// Returns the first property that does not hold, or the empty text.

#include "calc/Lexer.h"
#include "calc/Roz.h"
#include "calc/TypesUnit.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstring>
#include <vector>

namespace lexer_fuzz {

// True for every character the lexer has some reading for: whitespace, comment and string openers,
// operator signs, digits, Latin letters, underscore and the Cyrillic letters U+0410 to U+044F.
inline bool StartsLexeme(char16_t C)
{
    // C > 0 keeps NUL out, because strchr also matches the string's terminating zero; C < 128
    // keeps char(C) from wrapping.
    return C == 9 || C == 10 || C == 13 || C == 32 || C == u'{' || C == u'\'' ||
           (C > 0 && C < 128 && std::strchr("()*+-/^=<>", char(C)) != nullptr) ||
           (C >= u'0' && C <= u'9') || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') ||
           C == u'_' || (C >= 0x0410 && C <= 0x044F);
}

// digits [separator digits] [("E" | "e") ["+" | "-"] digits]
inline bool IsNumberText(const QString &AText)
{
    qsizetype I = 0;
    const qsizetype N = AText.size();
    auto Digits = [&] {
        const qsizetype From = I;
        while (I < N && AText.at(I).unicode() >= u'0' && AText.at(I).unicode() <= u'9')
            ++I;
        return I > From;
    };
    if (!Digits())
        return false;
    // The separator is the one in force, so with a comma "12,5E-3" is a number, while "12." and
    // "1E" are not.
    if (I < N && AText.at(I) == DecimalSeparator()) {
        ++I;
        if (!Digits())
            return false;
    }
    if (I < N && (AText.at(I) == QLatin1Char('e') || AText.at(I) == QLatin1Char('E'))) {
        ++I;
        if (I < N && (AText.at(I) == QLatin1Char('+') || AText.at(I) == QLatin1Char('-')))
            ++I;
        if (!Digits())
            return false;
    }
    // Anything left over after the exponent makes the text no number.
    return I == N;
}

inline QString CheckLexer(const QString &AText)
{
    // Every lexeme handed to the callback, in order, so it can be checked against the analyzer's
    // own list.
    std::vector<std::pair<TLexemeType, QString>> Seen;
    const auto Record = [&](TLexemeType T, const QString &S) { Seen.emplace_back(T, S); };
    try {
        TLexicalAnalyzer L(AText, Record);
        const int N = L.Count();
        if (N < 1 || L.Item(N - 1).LexemeType != ltEnd)
            return "the list does not end with the end lexeme";
        if (int(Seen.size()) != N)
            return "the callback missed lexemes";
        // Positions are 1-based, and PrevEnd is the first place the next lexeme may start.
        qint32 PrevEnd = 1; // positions only grow
        for (int I = 0; I < N; ++I) {
            const TLexeme &X = L.Item(I);
            if (Seen[size_t(I)].first != X.LexemeType || Seen[size_t(I)].second != X.Lexeme)
                return "the callback saw another lexeme";
            if (X.LexemeType == ltEnd && I != N - 1)
                return "an end lexeme inside the list";
            // Pos may be one past the text, where the end lexeme sits.
            if (X.Pos < PrevEnd || X.Pos > AText.size() + 1)
                return QStringLiteral("position %1 out of order").arg(X.Pos);
            const QString Here = AText.mid(X.Pos - 1, X.Lexeme.size());
            switch (X.LexemeType) {
            case ltIdentifier:
            case ltNumber: {
                if (X.Lexeme.isEmpty() || Here != X.Lexeme)
                    return "a name or number differs from the text";
                if (X.LexemeType == ltNumber && !IsNumberText(X.Lexeme))
                    return "a number lexeme that is no number";
                PrevEnd = X.Pos + qint32(X.Lexeme.size());
                break;
            }
            case ltString:
                // A string lexeme holds the text between its quotes, so the quote is just before
                // Pos: for "'ab'", Pos is 2 and AText.at(0) is the quote.
                if (X.Pos < 2 || AText.at(X.Pos - 2) != QLatin1Char('\'') || Here != X.Lexeme)
                    return "a string differs from the text";
                PrevEnd = X.Pos + qint32(X.Lexeme.size());
                break;
            case ltEnd:
                break;
            default:
                // Operators carry no text and take exactly one character.
                if (!X.Lexeme.isEmpty())
                    return "an operator with text";
                PrevEnd = X.Pos + 1;
                break;
            }
        }
        // Stepping two past the end must leave the cursor on the end lexeme.
        for (int I = 0; I < N + 2; ++I)
            L.Next();
        if (L.Index() != N - 1 || L.Lexeme().LexemeType != ltEnd)
            return "the cursor passed the end";
    } catch (const ESyntaxError &E) {
        const QString Prefix = QStringLiteral("Некоректний символ у позиції ");
        // An unclosed comment is only possible when the text has "{".
        if (E.Message() == QStringLiteral("Незавершений коментар"))
            return AText.contains(QLatin1Char('{')) ? QString() : "a comment error without \"{\"";
        if (!E.Message().startsWith(Prefix))
            return "unexpected lexer message: " + E.Message();
        bool Ok = false;
        // The number after the prefix is the 1-based place: 7 points at AText.at(6).
        const int Pos = E.Message().mid(Prefix.size()).toInt(&Ok);
        if (!Ok || Pos < 1 || Pos > AText.size())
            return "bad error position: " + E.Message();
        // The lexer must not refuse a character it could start a lexeme with.
        if (StartsLexeme(AText.at(Pos - 1).unicode()))
            return "an error at a character that starts a lexeme: " + E.Message();
    }
    return QString();
}

inline bool AllPowersFinite(const TRoz &R)
{
    for (int I = 0; I < R.ItemCount(); ++I)
        if (!std::isfinite(R.GetItem(I)->Pow))
            return false;
    return true;
}

inline bool SameExtended(long double A, long double B)
{
    // NaN never equals itself, so two NaN coefficients count as the same.
    return A == B || (std::isnan(A) && std::isnan(B));
}

inline QString CheckUnitText(const QString &AText, bool AMask)
{
    TRoz R;
    R.SetRozMask(AMask);
    try {
        R.SetStrRoz(AText);
    } catch (const ESyntaxError &) {
        // Text that is no unit leaves nothing to write back.
        return QString();
    }
    int Index;
    for (int I = 0; I < R.ItemCount(); ++I) {
        const TSimpleRoz *F = R.GetItem(I);
        // Each kind of factor appears once: HasRozType must find it at its own index.
        if (F->FType == srtOne || (R.HasRozType(F->FType, Index) && Index != I))
            return "a dimension with \"1\" or two factors of a kind";
    }
    if (!AllPowersFinite(R))
        return QString(); // no unit text can hold such a power
    const QString Written = R.GetStrRoz();
    TRoz Back;
    Back.SetRozMask(AMask);
    try {
        Back.SetStrRoz(Written);
    } catch (const ESyntaxError &E) {
        return "the written text \"" + Written + "\" does not read back: " + E.Message();
    }
    if (Back.GetStrRoz() != Written)
        return "\"" + Written + "\" reads back as \"" + Back.GetStrRoz() + "\"";
    if (Back.GetRozType() != R.GetRozType())
        return "\"" + Written + "\" reads back as another value type";
    if (!SameExtended(Back.GetConvertCof(), R.GetConvertCof()))
        return "\"" + Written + "\" reads back with another coefficient";
    return QString();
}

inline QString CheckInput(const QByteArray &AInput)
{
    // Without a flag byte there are no settings and no text.
    if (AInput.isEmpty())
        return QString();
    const char Flags = AInput.at(0);
    const QByteArray Body = AInput.mid(1);
    TDecimalSeparatorScope Sep((Flags & 1) ? QLatin1Char(',') : QLatin1Char('.'));
    const QString Text = (Flags & 4) ? FromCP1251(Body) : QString::fromUtf8(Body);

    QString Fault = CheckLexer(Text);
    if (Fault.isEmpty())
        Fault = CheckUnitText(Text, !(Flags & 2));
    if (Fault.isEmpty()) {
        // The report's escapes must stay single-byte text.
        const QString Report = ConvertToUnicodeSymbols_(Text);
        // Text that does not survive a trip through code page 1251 has escapes outside it.
        if (FromCP1251(ToCP1251(Report)) != Report)
            Fault = "the report text leaves the code page";
        // Its result is not checked; it runs here only so that the fuzzer exercises it.
        CaptionReplaceGreekSymbol(Text);
    }
    return Fault;
}

} // namespace lexer_fuzz
