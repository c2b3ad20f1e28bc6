#pragma once

// What the evaluators share inside the calculator: a formula's compiled form
// (its operations in postfix order, run again while the units it decided
// still hold), the cache a block keeps for its formula, and the reader of the
// formula grammar, which computes a formula and compiles it on the way.

#include "Expresion.h"
#include "Lexer.h"
#include "Roz.h"
#include "Vars.h"
#include "model/ComonProcedures.h"
#include "model/LexemeCache.h"

#include <QString>
#include <QStringView>
#include <algorithm>
#include <cstring>
#include <limits>
#include <typeinfo>
#include <vector>

namespace formula {

[[noreturn]] void SyntaxError(const char16_t *AText, qint32 APos);

using TFactor = TFormulaDim::TFactor;

TFactor FactorOf(const TSimpleRoz &ARoz);
// The coefficients a unit word has: of a length (m, cm, mm) and of a force.
bool IsLengthWord(long double ACof);
bool IsForseWord(long double ACof);
// A power a unit text can hold: zero or a normal number.
bool IsPlainPow(long double APow);
double PowerOf(double ABase, double AExponent);
// A number lexeme's value; false when it does not read.
bool ReadNumber(const QString &AText, double &AValue);

// The same text: most often the very string seen last time.
inline bool SameText(const QString &A, const QString &B)
{
    return A.size() == B.size() && (A.constData() == B.constData() || A == B);
}

// A formula (or a condition's two sides) as it was last read in full: its
// operations in postfix order over the variables' base values, and what its
// units decided. The decisions depend only on the units the variables carry
// (their kinds and powers; the coefficient of whichever variable decided
// the formula's own unit) and on constant exponents, never on values, so the
// form is reused while those still hold and read in full again otherwise.
enum TOpKind : quint8 {
    opVar,
    opConst,
    opAdd,
    opSub,
    opMul,
    opDiv,
    opNeg,
    opPow,
    opSin,
    opCos,
    opTan,
    opCot,
    opAbs,
    opSqr, // "^2": PowerOf squares by a product
    // A two-operand operation whose right operand is a variable (a number):
    // the operand is not pushed first.
    opAddVar,
    opSubVar,
    opMulVar,
    opDivVar,
    opPowVar,
    opAddConst,
    opSubConst,
    opMulConst,
    opDivConst,
    opPowConst,
};

inline bool ReadsVar(TOpKind AKind)
{
    return AKind == opVar || (AKind >= opAddVar && AKind <= opPowVar);
}

struct TOp {
    TOpKind Kind;
    int Use;      // opVar: the variable's entry in Uses
    double Value; // opConst
};

// A factor's meaningful bytes (no padding), as SwitchUnits leaves it.
struct TFactorBits {
    TSimpleRozType Type;
    unsigned char Cof[10];
    unsigned char Pow[10];
};
static_assert(std::numeric_limits<long double>::digits == 64,
              "the factors' coefficients and powers are x87 extended numbers");

// A variable the formula reads, with the calculation unit it found: it must
// find the same kinds and powers again, and where it decided one of the
// formula's units, the same coefficient.
struct TVarUse {
    TVar *Var = nullptr;
    int Count = 0;
    TSimpleRozType Types[TFormulaDim::Capacity] = {};
    long double Pows[TFormulaDim::Capacity] = {};
    int ForseAt = -1; // the factors the formula switches to its units
    int LengthAt = -1;
    bool DecidesForse = false;
    bool DecidesLength = false;
    // The factors exactly as the last SwitchUnits left them. Found so again,
    // they hold what the checks above ask for (they held it then), which is
    // cheaper to see from their bytes than from their extended numbers.
    mutable bool Known = false;
    mutable TFactorBits Left[TFormulaDim::Capacity];
    // Set by StoreHolds when found so: switching them again writes what
    // they hold.
    mutable bool FoundAsLeft = false;

    bool LeftAsKnown(const TSimpleRoz *AItems) const
    {
        if (!Known)
            return false;
        for (int I = 0; I < Count; ++I)
            if (AItems[I].FType != Left[I].Type ||
                std::memcmp(&AItems[I].Cof, Left[I].Cof, 10) != 0 ||
                std::memcmp(&AItems[I].Pow, Left[I].Pow, 10) != 0)
                return false;
        return true;
    }

    void KeepLeft(const TSimpleRoz *AItems) const
    {
        Known = true;
        for (int I = 0; I < Count; ++I) {
            // A number that equals nothing would pass here where the checks
            // fail it.
            if (std::isnan(AItems[I].Cof) || std::isnan(AItems[I].Pow))
                Known = false;
            Left[I].Type = AItems[I].FType;
            std::memcpy(Left[I].Cof, &AItems[I].Cof, 10);
            std::memcpy(Left[I].Pow, &AItems[I].Pow, 10);
        }
    }
};

// The values stack of the longest formula read this way; deeper ones are
// always read in full.
constexpr int MaxCompiledDepth = 64;

struct TCompiledCode {
    bool Ok = false;
    std::vector<TOp> Ops;
    std::vector<TVarUse> Uses;
    int Split = 0; // a condition's right side starts here
    int Depth = 0;
    int MaxDepth = 0;
    // The formula's units when reading began, and once read.
    long double StartForse = -1, StartLength = -1;
    long double EndForse = -1, EndLength = -1;
    TFormulaDim Dims[2]; // the result; a condition's two sides
    // What the reading was done against.
    QString Text;
    TVars *Vars = nullptr;
    quint64 Stamp = 0;
    QChar Separator;
    // A store's formula line "name=formula" into an existing variable: the
    // whole line, the result type with its display unit's text, and the
    // variable assigned.
    QString Line;
    TValType Type = vtUnType;
    QString UnitText;
    TVar *Target = nullptr;

    void Emit(TOpKind AKind, int AUse = 0, double AValue = 0);

    int UseOf(TVar *AVar) const
    {
        for (size_t I = 0; I < Uses.size(); ++I)
            if (Uses[I].Var == AVar)
                return int(I);
        return -1;
    }

    // Whether the reading applies to this text, store and units as they are.
    bool Holds(QStringView AText, TVars *AVars, long double AForse, long double ALength) const
    {
        return Ok && AForse == StartForse && ALength == StartLength && AText == QStringView(Text) &&
               StoreHolds(AVars);
    }

    bool StoreHolds(TVars *AVars) const;

    // Shows every variable read in the formula's units, as reading does.
    void SwitchUnits() const;

    // The value of the operations [AFrom, ATo): the same arithmetic, in the
    // same order, as reading the formula.
    double Run(int AFrom, int ATo) const;

    // Marks the reading done against this store and text; false when it
    // cannot be reused.
    bool Finish(QStringView AText, TVars *AVars);
};

// The lexemes a block keeps for its formula, with what evaluating them
// learned: which variable each name found (valid while the store and its
// layout stay the same), the numbers read (valid while the decimal separator
// stays), and the units of the result type (valid while its display unit
// text stays).
class TFormulaCache final : public TLexicalAnalyzer {
public:
    TFormulaCache(const QString &AExpr, TAddLexemeEvent AOnAddLexeme)
        : TLexicalAnalyzer(AExpr, std::move(AOnAddLexeme))
    {
        Init();
    }
    // Takes over a lexer that the block already holds.
    explicit TFormulaCache(TLexicalAnalyzer &&ALexer) : TLexicalAnalyzer(std::move(ALexer))
    {
        Init();
    }

    TVar **Slots(TVars *AVars)
    {
        const quint64 Stamp = VarsLayoutStamp();
        if (AVars != FSlotVars || Stamp != FSlotStamp) {
            std::fill(FSlots.begin(), FSlots.end(), nullptr);
            FSlotVars = AVars;
            FSlotStamp = Stamp;
        }
        return FSlots.data();
    }

    // The value of the number at AIndex; false when it does not read.
    bool Number(int AIndex, double &AValue)
    {
        if (FNumberSep != DecimalSeparator()) {
            FNumberSep = DecimalSeparator();
            for (int I = 0; I < Count(); ++I)
                if (Item(I).LexemeType == ltNumber)
                    FNumberRead[size_t(I)] = ReadNumber(Item(I).Lexeme, FNumbers[size_t(I)]);
        }
        AValue = FNumbers[size_t(AIndex)];
        return FNumberRead[size_t(AIndex)];
    }

    // The force and length coefficients of the display unit AText.
    void UnitCofs(const QString &AText, long double &AForse, long double &ALength)
    {
        // The unit set's text is usually the very string seen last time.
        const bool Same = FUnitKnown && AText.size() == FUnitText.size() &&
                          (AText.constData() == FUnitText.constData() || AText == FUnitText);
        if (!Same) {
            const TRoz Roz(AText);
            FUnitForse = Roz.GetForseCof();
            FUnitLength = Roz.GetLengthCof();
            FUnitText = AText;
            FUnitKnown = true;
        }
        AForse = FUnitForse;
        ALength = FUnitLength;
    }

    // The variable a formula line assigns, as the store finds it by name.
    TVar *Target(TVars *AVars, QStringView AName)
    {
        const quint64 Stamp = VarsLayoutStamp();
        if (AVars != FTargetVars || Stamp != FTargetStamp || AName != FTargetName) {
            FTarget = AVars->FindVar(AName);
            FTargetVars = AVars;
            FTargetStamp = Stamp;
            FTargetName = AName.toString();
        }
        return FTarget;
    }

    // The formula as last read in full, for the passes after it.
    TCompiledCode Compiled;

private:
    void Init()
    {
        FSlots.assign(size_t(Count()), nullptr);
        FNumbers.assign(size_t(Count()), 0);
        FNumberRead.assign(size_t(Count()), 0);
    }

    std::vector<TVar *> FSlots;
    TVars *FSlotVars = nullptr;
    quint64 FSlotStamp = 0;
    std::vector<double> FNumbers;
    std::vector<char> FNumberRead;
    QChar FNumberSep; // none yet: the first read fills the numbers
    bool FUnitKnown = false;
    QString FUnitText;
    long double FUnitForse = -1;
    long double FUnitLength = -1;
    TVar *FTarget = nullptr;
    TVars *FTargetVars = nullptr;
    quint64 FTargetStamp = 0;
    QString FTargetName;
};

// Leaves a recording unusable unless the reading it belongs to ended well.
struct TRecordGuard {
    TCompiledCode *Record;
    bool Done = false;
    ~TRecordGuard()
    {
        if (Record && !Done)
            Record->Ok = false;
    }
};

inline TFormulaCache *CacheOf(TLexemeHolder *ABlock)
{
    // The class is final: comparing the type is enough, and cheaper than a cast.
    TLexemeCache *Cache = ABlock ? ABlock->Lexemes() : nullptr;
    return Cache && typeid(*Cache) == typeid(TFormulaCache) ? static_cast<TFormulaCache *>(Cache)
                                                            : nullptr;
}

// Reads the formula grammar over a list of lexemes into working values.
class TFormulaReader {
public:
    // With ARecord, the operations read are written there as well (see
    // TCompiledCode), and it is marked unusable where they do not tell the
    // whole story.
    TFormulaReader(const TLexicalAnalyzer &ALexer, TVars *AVars, long double &AForseCof,
                   long double &ALengthCof, TFormulaCache *ACache, TVar **ASlots = nullptr,
                   TCompiledCode *ARecord = nullptr)
        : FLex(&ALexer.Item(0)), FCount(ALexer.Count()), FIndex(ALexer.Index()), FVars(AVars),
          FForseCof(AForseCof), FLengthCof(ALengthCof), FForseWord(IsForseWord(AForseCof)),
          FLengthWord(IsLengthWord(ALengthCof)), FCache(ACache),
          FSlots(ACache ? ACache->Slots(AVars) : ASlots), FRec(ARecord)
    {
        if (FRec) {
            *FRec = TCompiledCode();
            FRec->Ok = true;
            FRec->StartForse = AForseCof;
            FRec->StartLength = ALengthCof;
        }
    }

    const TLexeme &Cur() const { return FLex[FIndex]; }
    void Next()
    {
        if (FIndex + 1 < FCount)
            ++FIndex;
    }
    int Index() const { return FIndex; }

    void Expression(TFormulaValue &ATarget);

private:
    void Term(TFormulaValue &ATarget);

    void Factor(TFormulaValue &ATarget);

    void Base(TFormulaValue &ATarget);

    void Function(TFormulaValue &ATarget, TLexemeType AFunction);

    void Identifier(TFormulaValue &ATarget, const TLexeme &L);

    void Emit(TOpKind AKind, int AUse = 0, double AValue = 0)
    {
        if (FRec)
            FRec->Emit(AKind, AUse, AValue);
    }

    // A variable read, before its unit is switched: what must hold for the
    // formula's units to come out the same.
    void Record(TVar *V, bool APlain, TSimpleRoz *const *AItems, int N, const TSimpleRoz *ALength,
                const TSimpleRoz *AForse);

    TVar *FindVar(const QString &AName) const
    {
        if (!FVars)
            throw ECalcError(QStringLiteral("Змінна \" ") + AName +
                             QStringLiteral(" \" не знайдена!"));
        return FVars->GetVar(AName);
    }

    const TLexeme *FLex;
    int FCount;
    int FIndex;
    TVars *FVars;
    long double &FForseCof;
    long double &FLengthCof;
    bool FForseWord;  // the formula's force coefficient is a unit word's
    bool FLengthWord; // likewise its length coefficient
    TFormulaCache *FCache;
    TVar **FSlots;
    TCompiledCode *FRec;
    int FDepth = 0;
};

} // namespace formula
