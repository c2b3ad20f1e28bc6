#pragma once

// What the expression fuzzer checks on every input, shared with the test that
// replays its corpus. The evaluators keep a block's lexemes, remember what
// names found and compute units without writing and reading unit texts; here
// every input is also computed by a plain reading of the rules (every working
// value a TVar, every unit carried through its text, a fresh lexer each time)
// on a twin store, and the two must agree on everything that can be seen:
// results, units, messages and the store afterwards.
//
// Input: byte 0 chooses the run, byte 1 the result type, the rest is the text
// in UTF-8.
//   byte 0, bits 0-1  0 formula line, 1 numeric condition, 2 text condition,
//                     3 self-referring formula line
//           bit 2     decimal comma instead of point
//           bit 3     between the formula line's first and second run, "a" is
//                     replaced by a coefficient and "b" renamed "bb" (what
//                     the block's lexemes found must be looked up again)
//   byte 1            result type ordinal modulo 16; 15 is no type at all
// Returns the first disagreement or the empty text.

#include "calc/Expresion.h"
#include "calc/Lexer.h"
#include "calc/UnitSet.h"
#include "calc/Vars.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/VisualObjects.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace expr_fuzz {

// The variables of the store, read from their unit texts once; every input
// gets copies.
inline const std::vector<std::unique_ptr<TVar>> &Prototypes()
{
    static const std::vector<std::unique_ptr<TVar>> Vars = [] {
        std::vector<std::unique_ptr<TVar>> Result;
        auto Add = [&](long double AValue, TValType AType, const char *ARoz, const char *AName) {
            Result.push_back(std::make_unique<TVar>(AValue, AType, QString::fromUtf8(ARoz),
                                                    QString::fromUtf8(AName), 3, QString()));
        };
        Add(2, _vtLinear, "м", "a");
        Add(300, _vtLinear, "мм", "b");
        Add(50, vtCrossSection, "см", "h");
        Add(12, vtForse, "кН", "F");
        Add(3, vtForse, "т", "G");
        Add(5, vtDestrebutedForse, "кН/м", "q");
        Add(2, vtPresser, "МПа", "p");
        Add(4, vtMoment, "т*м", "M");
        Add(12, vtArea, "см^2", "A");
        Add(1000, vtIMoment, "см^4", "I");
        Add(1.5, vtCof, "", "k");
        Add(0, vtCof, "", "z");
        Add(-2, vtCof, "", "n");
        Add(1e300L, vtUnType, "", "big");
        Add(1e-300L, vtUnType, "", "tiny");
        Add(0.5, vtCurvature, "1/м", "c");
        Add(3, vtForse, "кг", "m");
        Result.push_back(std::make_unique<TVar>(1, vtCof, QString(), QStringLiteral("Klas"), 0,
                                                QString(), QStringList{"A240", "A400", "a400"},
                                                dtString));
        Result.push_back(std::make_unique<TVar>(0, vtCof, QString(), QStringLiteral("Тип"), 0,
                                                QString(), QStringList{"Так", "Ні"}, dtString));
        // Units no text gives: a denominator listed first, two factors of a
        // kind, a time factor and a coefficient without a unit word.
        auto Odd = [&](const char *AName, std::initializer_list<TSimpleRoz> AFactors) {
            Add(2, vtUnType, "", AName);
            for (const TSimpleRoz &F : AFactors) {
                Result.back()->Roz().Add(F);
                Result.back()->_InRoz().Add(F);
            }
        };
        Odd("w", {{srtLength, 1, -1}, {srtForse, 0.001L, 1}});
        Odd("u", {{srtLength, 100, 1}, {srtLength, 1000, 1}});
        Odd("t5", {{srtTime, 1, 1}, {srtLength, 5, 2}});
        // The property variables of a material: R_b and gam.
        Add(14.5, vtPresser, "МПа", "R_b");
        Add(2.5, vtUnitWeight, "т/м^3", "gam");
        return Result;
    }();
    return Vars;
}

constexpr int PlainVarCount = 17; // then the two text variables, three odd units, a material's two

// A material with two property variables, so lookups go inside materials.
class TFuzzMaterial : public TMaterial {
public:
    TFuzzMaterial(qint32 AIndex) : TMaterial(QStringLiteral("B25"), AIndex)
    {
        for (int I = 0; I < 2; ++I) {
            auto V = std::make_unique<TVar>(*Prototypes()[size_t(PlainVarCount + 5 + I)]);
            V->SetName(SuffixedName(V->Name()));
            SetVar(I, std::move(V));
        }
    }
    void Reset() override {}
    bool IsKind(TMaterialKind AKind) const override { return AKind == mkConClass; }
};

inline void FillStore(TVars &AVars)
{
    const auto &P = Prototypes();
    for (int I = 0; I < PlainVarCount; ++I)
        AVars.Add(std::make_unique<TVar>(*P[size_t(I)]));
    AVars.AddMaterial(std::make_unique<TFuzzMaterial>(0));
    AVars.Add(std::make_unique<TVar>(*P[size_t(PlainVarCount)]));
    AVars.Add(std::make_unique<TVar>(*P[size_t(PlainVarCount + 1)]));
    for (int I = 2; I < 5; ++I)
        AVars.Add(std::make_unique<TVar>(*P[size_t(PlainVarCount + I)]));
    AVars.AddMaterial(std::make_unique<TFuzzMaterial>(1));
}

// ---------------------------------------------------------------------------
// The rules read plainly.

class TPlainFormula {
public:
    TPlainFormula(const QString &AText, TVars *AVars, long double AForse, long double ALength)
        : FLexer(AText), FVars(AVars), FForse(AForse), FLength(ALength)
    {}

    void Formula(TVar &ATarget)
    {
        Expression(ATarget);
        if (Lex().LexemeType != ltEnd)
            Fail("Недопустимам лексема на позиції ");
    }

    TLexicalAnalyzer FLexer;

    void Expression(TVar &ATarget)
    {
        Term(ATarget);
        while (Lex().LexemeType == ltPlus || Lex().LexemeType == ltMinus) {
            const bool Plus = Lex().LexemeType == ltPlus;
            FLexer.Next();
            TVar Other(0, vtUnType, QString(), QString(), 0, QString());
            Term(Other);
            if (Plus)
                _VarAdd(ATarget, Other);
            else
                _VarSubstract(ATarget, Other);
        }
    }

private:
    const TLexeme &Lex() const { return FLexer.Lexeme(); }
    [[noreturn]] void Fail(const char *AText)
    {
        throw ESyntaxError(QString::fromUtf8(AText) + QString::number(Lex().Pos));
    }

    void Term(TVar &ATarget)
    {
        Factor(ATarget);
        while (Lex().LexemeType == ltAsterisk || Lex().LexemeType == ltSlash) {
            const bool Mult = Lex().LexemeType == ltAsterisk;
            FLexer.Next();
            TVar Other(0, vtUnType, QString(), QString(), 0, QString());
            Factor(Other);
            if (Mult)
                _VarMult(ATarget, Other);
            else
                _VarDivade(ATarget, Other);
        }
    }

    void Factor(TVar &ATarget)
    {
        if (FDepth >= MaxBracketDepth)
            Fail("Занадто глибока вкладеність формули на позиції ");
        ++FDepth;
        if (Lex().LexemeType == ltPlus) {
            FLexer.Next();
            Factor(ATarget);
        } else if (Lex().LexemeType == ltMinus) {
            FLexer.Next();
            Factor(ATarget);
            ATarget.SetValueCi(-ATarget.ValueCi());
        } else {
            Base(ATarget);
            if (Lex().LexemeType == ltCap) {
                FLexer.Next();
                TVar Exponent(0, vtUnType, QString(), QString(), 0, QString());
                Factor(Exponent);
                _VarPower(ATarget, Exponent.ValueCi());
            }
        }
        --FDepth;
    }

    void Base(TVar &ATarget)
    {
        const TLexeme L = Lex();
        if (L.LexemeType == ltLeftBracket) {
            FLexer.Next();
            Expression(ATarget);
            if (Lex().LexemeType != ltRightBracket)
                Fail("Очікується \")\" на позиції ");
            FLexer.Next();
        } else if (L.LexemeType >= ltSin && L.LexemeType <= ltAbs) {
            FLexer.Next();
            if (Lex().LexemeType != ltLeftBracket)
                Fail("Очікується \"(\" у позиції ");
            FLexer.Next();
            TVar Arg(0, vtCof, QString(), QString(), 0, QString());
            Expression(Arg);
            if (Lex().LexemeType != ltRightBracket)
                Fail("Очікується \")\" у позиції ");
            FLexer.Next();
            const double X = Arg.ValueCi();
            const double Value = L.LexemeType == ltSin   ? std::sin(X)
                                 : L.LexemeType == ltCos ? std::cos(X)
                                 : L.LexemeType == ltTan ? std::tan(X)
                                 : L.LexemeType == ltCot ? 1 / std::tan(X)
                                                         : std::fabs(X);
            ATarget.SetValueCi(Value);
            // An absolute value keeps the unit of its argument.
            if (L.LexemeType == ltAbs)
                ATarget.Roz().SetStrRoz(Arg.Roz().GetStrRoz());
        } else if (L.LexemeType == ltIdentifier) {
            TVar *V = FVars->GetVar(L.Lexeme);
            ATarget.SetValueCi(V->ValueCi());
            if (FForse == -1)
                FForse = V->Roz().GetForseCof();
            if (FLength == -1)
                FLength = V->Roz().GetLengthCof();
            V->Roz().SetLengthCof(FLength);
            V->Roz().SetForseCof(FForse);
            ATarget.Roz().SetStrRoz(V->Roz().GetStrRoz());
            FLexer.Next();
        } else if (L.LexemeType == ltNumber) {
            // strtod in the C locale: overflow gives an infinity, underflow
            // zero or a subnormal.
            std::string Text = L.Lexeme.toStdString();
            for (char &C : Text)
                if (C == DecimalSeparator().toLatin1())
                    C = '.';
            ATarget.SetValueCi(std::strtod(Text.c_str(), nullptr));
            FLexer.Next();
        } else {
            Fail("Неправильний символ на позиції ");
        }
    }

public:
    TVars *FVars;
    long double FForse;
    long double FLength;
    int FDepth = 0;
};

// CalcAndAddVar and RecursiveCalcAndAddVar as the rules tell them.
inline TVar *PlainLine(TVars &AVars, const QString &ALine, TValType AType, bool ARecursive,
                       std::unique_ptr<TVar> &ATemporary)
{
    const qsizetype Eq = ALine.indexOf(QLatin1Char('='));
    const QString Name = ALine.left(qMax<qsizetype>(Eq, 0));
    const QString Formula = ALine.mid(Eq + 1);
    // The result is named by a name the lexer would cut (spaces round it
    // aside), never by an empty or any other text.
    const QString Bare = Name.trimmed();
    bool NameOk = !Bare.isEmpty() && Bare.compare(QLatin1String("sin"), Qt::CaseInsensitive) &&
                  Bare.compare(QLatin1String("cos"), Qt::CaseInsensitive) &&
                  Bare.compare(QLatin1String("tan"), Qt::CaseInsensitive) &&
                  Bare.compare(QLatin1String("cot"), Qt::CaseInsensitive) &&
                  Bare.compare(QLatin1String("abs"), Qt::CaseInsensitive);
    for (qsizetype I = 0; NameOk && I < Bare.size(); ++I) {
        const char16_t C = Bare.at(I).unicode();
        const bool Letter = (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z') || C == u'_' ||
                            (C >= 0x0410 && C <= 0x044F);
        NameOk = Letter || (I > 0 && C >= u'0' && C <= u'9');
    }
    if (!NameOk)
        throw ECalcError(QStringLiteral("Формула \"%1\": ліворуч від \"=\" має стояти ім'я "
                                        "результату (латинські літери, літери А..я, цифри і "
                                        "\"_\", першою — літера), а не \"%2\"")
                             .arg(ALine, Name));
    TPlainFormula F(Formula, &AVars, GetForceCofByRozType(AType), GetLengthCofByRozType(AType));
    auto Result = std::make_unique<TVar>(0, AType, QString(), QString(), 0, QString());
    F.Formula(*Result);
    Result->_InRoz().SetStrRoz(Result->Roz().GetStrRoz());
    Result->SetName(Name);
    Result->SetDescript(QStringLiteral("d"));
    TVar *Existing = AVars.FindVar(Name);
    if (ARecursive) {
        if (!Existing) {
            SoftError(QStringLiteral("Внутрішня помилка! Рекурсивна формула містить змінну якої не "
                                     "існує (TVars.RecursiveCalcAndAddVar)"));
            return nullptr;
        }
        ATemporary = std::move(Result);
        return ATemporary.get();
    }
    if (Existing) {
        Existing->SetValueCi(Result->ValueCi());
        return Existing;
    }
    return AVars.Add(std::move(Result));
}

// ---------------------------------------------------------------------------

inline QString Bits(double AValue)
{
    if (std::isnan(AValue))
        return QStringLiteral("nan");
    quint64 B;
    std::memcpy(&B, &AValue, sizeof B);
    return QString::number(B, 16);
}

inline QString Describe(const TVar *V)
{
    if (!V)
        return QStringLiteral("none");
    const QChar Sep(u':');
    return V->Name() + Sep + Bits(V->ValueCi()) + Sep + V->RozStr() + Sep + V->InRozStr() + Sep +
           QString::number(int(V->ValType())) + Sep + QString::number(V->_CIPrecision()) + Sep +
           V->Descript();
}

// Every variable of the store, materials' included, in list order.
inline QString DescribeStore(const TVars &AVars)
{
    QString Result;
    for (int I = 0; I < AVars.VarCount(); ++I)
        Result += Describe(AVars.GetVar(I)) + QLatin1Char(' ');
    for (int I = 0; I < AVars.ConCount(); ++I) {
        const TMaterial *M = AVars.GetMaterial(I, mkConClass);
        for (int J = 0; J < M->VarCount(); ++J)
            Result += Describe(M->GetVar(J)) + QLatin1Char(' ');
    }
    return Result;
}

inline bool SameExtended(long double A, long double B)
{
    return A == B || (std::isnan(A) && std::isnan(B));
}

inline bool SameRoz(const TRoz &A, const TRoz &B)
{
    if (A.ItemCount() != B.ItemCount())
        return false;
    for (int I = 0; I < A.ItemCount(); ++I) {
        const TSimpleRoz &X = *A.GetItem(I), &Y = *B.GetItem(I);
        if (X.FType != Y.FType || !SameExtended(X.Cof, Y.Cof) || !SameExtended(X.Pow, Y.Pow))
            return false;
    }
    return true;
}

inline bool SameVar(const TVar &A, const TVar &B)
{
    return A.Name() == B.Name() && Bits(A.ValueCi()) == Bits(B.ValueCi()) &&
           A.ValType() == B.ValType() && A._CIPrecision() == B._CIPrecision() &&
           A.Descript() == B.Descript() && SameRoz(A.Roz(), B.Roz()) &&
           SameRoz(A._InRoz(), B._InRoz());
}

// The stores hold the same variables with the same values and units, factor
// by factor (compared without writing texts: most inputs agree).
inline bool SameStore(const TVars &A, const TVars &B)
{
    if (A.VarCount() != B.VarCount() || A.ConCount() != B.ConCount())
        return false;
    for (int I = 0; I < A.VarCount(); ++I)
        if (!SameVar(*A.GetVar(I), *B.GetVar(I)))
            return false;
    for (int I = 0; I < A.ConCount(); ++I) {
        const TMaterial *X = A.GetMaterial(I, mkConClass), *Y = B.GetMaterial(I, mkConClass);
        for (int J = 0; J < X->VarCount(); ++J)
            if (!SameVar(*X->GetVar(J), *Y->GetVar(J)))
                return false;
    }
    return true;
}

// Runs an action and writes what it gave or what it raised, and the
// messages it showed.
inline QString Trace(const std::function<QString()> &AAction)
{
    TMessageRecorder Messages;
    QString Result;
    try {
        Result = AAction();
    } catch (const EKalcetError &E) {
        Result = QStringLiteral("error ") + E.Message();
    }
    return Result + QStringLiteral(" | ") + Messages.SoftErrors.join(QLatin1Char('/'));
}

inline QString Compare(const char *AWhat, const QString &AOurs, const QString &APlain,
                       const TVars &AOursVars, const TVars &APlainVars)
{
    if (AOurs == APlain && SameStore(AOursVars, APlainVars))
        return QString();
    return QString::fromUtf8(AWhat) + QStringLiteral("\n ours:  ") + AOurs + QStringLiteral(" | ") +
           DescribeStore(AOursVars) + QStringLiteral("\n plain: ") + APlain +
           QStringLiteral(" | ") + DescribeStore(APlainVars);
}

// The same change on either store.
inline void ChangeLayout(TVars &AVars)
{
    AVars.SetVar(0, std::make_unique<TVar>(7, vtCof, QString(), QStringLiteral("a"), 3, QString()));
    AVars.GetVar(1)->SetName(QStringLiteral("bb"));
}

inline QString CheckLine(const QString &AText, TValType AType, bool ARecursive, bool AChange)
{
    TVars Ours, Plain;
    FillStore(Ours);
    FillStore(Plain);
    TLiveActionBlock Block;
    auto Run = [&](TVars &V, bool AOurs, TLiveBlock *ABlock) {
        return Trace([&] {
            std::unique_ptr<TVar> Temporary;
            const TVar *R;
            if (!AOurs)
                R = PlainLine(V, AText, AType, ARecursive, Temporary);
            else if (ARecursive)
                R = (Temporary = V.RecursiveCalcAndAddVar(AText, "d", AType, ABlock)).get();
            else
                R = V.CalcAndAddVar(AText, "d", AType, ABlock);
            // A recursive line's caller copies the value over.
            if (R && ARecursive)
                V.GetVar(R->Name())->SetValueCi(R->ValueCi());
            return Describe(R);
        });
    };
    // The block's first run cuts the lexemes, the second reuses them and
    // what their names found (the first may have added a variable), or what
    // the first reading decided; the third computes from what the block
    // kept, the last runs without a block.
    QString Fault =
        Compare("first run", Run(Ours, true, &Block), Run(Plain, false, nullptr), Ours, Plain);
    if (AChange) {
        ChangeLayout(Ours);
        ChangeLayout(Plain);
    }
    if (Fault.isEmpty())
        Fault =
            Compare("second run", Run(Ours, true, &Block), Run(Plain, false, nullptr), Ours, Plain);
    if (Fault.isEmpty())
        Fault =
            Compare("third run", Run(Ours, true, &Block), Run(Plain, false, nullptr), Ours, Plain);
    if (Fault.isEmpty())
        Fault = Compare("without a block", Run(Ours, true, nullptr), Run(Plain, false, nullptr),
                        Ours, Plain);
    return Fault;
}

inline QString CheckCondition(const QString &AText)
{
    TVars Ours, Plain;
    FillStore(Ours);
    FillStore(Plain);
    auto A = [&](TLiveBlock *ABlock) {
        return Trace([&] {
            TBoolExpresion E(AText, &USU, &Ours, ABlock);
            return QStringLiteral("%1 %2 %3 %4")
                .arg(E.Result())
                .arg(E.Oper(), Describe(E.LeftResult()), Describe(E.RightResult()));
        });
    };
    auto B = [&] {
        return Trace([&] {
            // The first variables with a force and a length unit decide, by
            // their input units.
            long double Forse = -1, Length = -1;
            const TLexicalAnalyzer Names(AText);
            for (int I = 0; I < Names.Count(); ++I) {
                if (Names.Item(I).LexemeType != ltIdentifier)
                    continue;
                const TVar *V = Plain.FindVar(Names.Item(I).Lexeme);
                if (!V)
                    break;
                if (Forse == -1)
                    Forse = V->_InRoz().GetForseCof();
                if (Length == -1)
                    Length = V->_InRoz().GetLengthCof();
            }
            TPlainFormula F(AText, &Plain, Forse, Length);
            TVar Left(0, vtCof, QString(), QStringLiteral("Res"), 5, QString());
            F.Expression(Left);
            const TLexemeType Sign = F.FLexer.Lexeme().LexemeType;
            if (!IsComparison(Sign)) {
                throw ESyntaxError(QString::fromUtf8(Sign == ltEnd
                                                         ? "Очікується знак порівняння на позиції "
                                                         : "Недопустимам лексема на позиції ") +
                                   QString::number(F.FLexer.Lexeme().Pos));
            }
            F.FLexer.Next();
            TVar Right(0, vtCof, QString(), QStringLiteral("Res1"), 5, QString());
            F.Expression(Right);
            const double L = Left._Value(), R = Right._Value();
            const bool Eq =
                std::fabs(L - R) <= 1e-12 * std::max(std::fabs(L), std::fabs(R)) || L == R;
            const bool Results[] = {Eq, !Eq && L < R, !Eq && L > R, Eq || L < R, Eq || L > R, !Eq};
            const char *IfTrue[] = {"=", "<", ">", "<=", ">=", "<>"};
            const char *IfFalse[] = {"<>", ">=", "<=", ">=", "<=", "="};
            const bool Result = Results[Sign];
            // Each side in the condition's units, which its values were
            // substituted in.
            auto Side = [&](TVar &S) {
                const TValType T = S.Roz().GetRozType();
                auto V = std::make_unique<TVar>(0, T, S.Roz().GetStrRoz(), QStringLiteral("Res"),
                                                USU.GetPrecByType(T), QString());
                V->SetValueCi(S.ValueCi());
                return V;
            };
            const auto LeftSide = Side(Left);
            const auto RightSide = Side(Right);
            if (F.FLexer.Lexeme().LexemeType != ltEnd)
                throw ESyntaxError(QStringLiteral("Недопустимам лексема на позиції ") +
                                   QString::number(F.FLexer.Lexeme().Pos));
            return QStringLiteral("%1 %2 %3 %4")
                .arg(Result)
                .arg(QString::fromUtf8(Result ? IfTrue[Sign] : IfFalse[Sign]),
                     Describe(LeftSide.get()), Describe(RightSide.get()));
        });
    };
    // A block reads the condition in full once and computes the next pass
    // from what it kept; without a block it is read every time.
    TLiveActionBlock Block;
    QString Fault = Compare("numeric condition", A(&Block), B(), Ours, Plain);
    if (Fault.isEmpty())
        Fault = Compare("numeric condition, second run", A(&Block), B(), Ours, Plain);
    if (Fault.isEmpty())
        Fault = Compare("numeric condition without a block", A(nullptr), B(), Ours, Plain);
    return Fault;
}

inline QString CheckTextCondition(const QString &AText)
{
    TVars Ours, Plain;
    FillStore(Ours);
    FillStore(Plain);
    const QString A = Trace([&] {
        TStrBoolExpresion E(AText, &USU, &Ours);
        if (E.LeftResult() || E.RightResult())
            return QStringLiteral("side results");
        return QString::number(E.Result());
    });
    const QString B = Trace([&] {
        TLexicalAnalyzer L(AText);
        if (L.Count() > 4)
            throw ESyntaxError(
                QStringLiteral("Недопустима кількість лексем в текстовому порівнянні"));
        auto Text = [&](const TLexeme &X) -> QString {
            if (X.LexemeType == ltString)
                return X.Lexeme;
            if (X.LexemeType != ltIdentifier)
                return QString();
            const TVar *V = Plain.GetVar(X.Lexeme);
            const double I = std::trunc(V->_Value());
            if (!V->PosibleVal() || !(I >= 0) || I >= V->PosibleVal()->size())
                throw EListError(std::isfinite(I) && std::fabs(I) < 2147483647.0 ? int(I) : -1);
            return V->PosibleVal()->at(int(I));
        };
        const QString Left = Text(L.Lexeme());
        L.Next();
        const TLexemeType Sign = L.Lexeme().LexemeType;
        L.Next();
        const QString Right = Text(L.Lexeme());
        // Latin letters fold, nothing else does.
        auto Fold = [](QString S) {
            for (QChar &C : S)
                if (C.unicode() >= 'A' && C.unicode() <= 'Z')
                    C = QChar(C.unicode() + 32);
            return S;
        };
        const bool Same = Fold(Left) == Fold(Right);
        return QString::number(Sign == ltEqual ? Same : Sign == ltNotEqual ? !Same : false);
    });
    return Compare("text condition", A, B, Ours, Plain);
}

inline QString CheckInput(const QByteArray &AInput)
{
    if (AInput.size() < 2)
        return QString();
    const int Run = AInput.at(0) & 3;
    const bool Change = AInput.at(0) & 8;
    TDecimalSeparatorScope Sep((AInput.at(0) & 4) ? QLatin1Char(',') : QLatin1Char('.'));
    const int TypeByte = quint8(AInput.at(1)) % 16;
    const TValType Type = TypeByte == 15 ? vtNoType : TValType(TypeByte);
    const QString Text = QString::fromUtf8(AInput.mid(2));
    switch (Run) {
    case 0:
        return CheckLine(Text, Type, false, Change);
    case 1:
        return CheckCondition(Text);
    case 2:
        return CheckTextCondition(Text);
    default:
        return CheckLine(Text, Type, true, Change);
    }
}

} // namespace expr_fuzz
