#include "Expresion.h"

#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/VisualObjects.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <typeinfo>

namespace {

[[noreturn]] void SyntaxError(const char16_t *AText, qint32 APos)
{
    throw ESyntaxError(QString::fromUtf16(AText) + QString::number(APos));
}

using TFactor = TFormulaDim::TFactor;

TFactor FactorOf(const TSimpleRoz &ARoz)
{
    return TFactor{ARoz.FType, ARoz.Cof, ARoz.Pow};
}

bool IsLengthWord(long double ACof)
{
    return ACof == 1.0L || ACof == 100.0L || ACof == 1000.0L;
}

bool IsForseWord(long double ACof)
{
    return ACof == 1.0L || ACof == 0.001L || ACof == 0.1L || ACof == 0.0001L;
}

// Subnormal powers may not read back from a unit text; infinities and NaNs do
// not read at all.
bool IsPlainPow(long double APow)
{
    const long double A = std::fabs(APow);
    return A == 0 || (A >= std::numeric_limits<long double>::min() &&
                      A <= std::numeric_limits<long double>::max());
}

// Whether a factor writes a unit word and a power that read back exactly:
// then the unit text need not be written and read to know what it gives.
template <class T> bool IsPlainFactor(const T &R)
{
    const bool Word = (R.FType == srtLength && IsLengthWord(R.Cof)) ||
                      (R.FType == srtForse && IsForseWord(R.Cof));
    return Word && IsPlainPow(R.Pow);
}

// Plain factors of a dimension, at most one per kind, copied out; false when
// the dimension has any other.
bool PlainFactors(const TRoz &ARoz, TFactor *AOut, int &ACount)
{
    ACount = ARoz.ItemCount();
    if (ACount > TFormulaDim::Capacity)
        return false;
    for (int I = 0; I < ACount; ++I) {
        const TSimpleRoz &R = *ARoz.GetItem(I);
        if (!IsPlainFactor(R))
            return false;
        for (int J = 0; J < I; ++J)
            if (AOut[J].FType == R.FType)
                return false;
        AOut[I] = FactorOf(R);
    }
    return true;
}

// A unit text lists the factors with positive powers first, then the others
// under "/", so reading it back puts them in that order, each with the sign
// its side gives.
int RereadOrder(const TFactor *AItems, int ACount, TFactor *AOut)
{
    int N = 0;
    for (int I = 0; I < ACount; ++I)
        if (AItems[I].Pow > 0)
            AOut[N++] = AItems[I];
    for (int I = 0; I < ACount; ++I)
        if (!(AItems[I].Pow > 0)) {
            AOut[N] = AItems[I];
            AOut[N++].Pow = -std::fabs(AItems[I].Pow);
        }
    return N;
}

// A square is computed as a product, correctly rounded, and a square root of
// a positive number as one; everything else by pow.
double PowerOf(double ABase, double AExponent)
{
    if (AExponent == 2)
        return ABase * ABase;
    if (AExponent == 0.5 && ABase > 0)
        return std::sqrt(ABase);
    return std::pow(ABase, AExponent);
}

// A number lexeme's text with the current decimal separator. Beyond the
// range of doubles a number is an infinity, below it zero, as arithmetic
// overflow and underflow give. False for a text that is no number now (cut
// with another separator).
bool ReadNumber(const QString &AText, double &AValue)
{
    std::string Text;
    if (!NumberLexemeToAscii(AText, Text))
        return false;
    const char *End = Text.data() + Text.size();
    double Value = 0;
    const auto [Ptr, Ec] = std::from_chars(Text.data(), End, Value);
    if (Ptr != End || (Ec != std::errc() && Ec != std::errc::result_out_of_range))
        return false;
    if (Ec == std::errc::result_out_of_range) {
        const size_t E = Text.find_first_of("eE");
        Value = E != std::string::npos && Text[E + 1] == '-' ? 0.0 : HUGE_VAL;
    }
    AValue = Value;
    return true;
}

// The same text: most often the very string seen last time.
bool SameText(const QString &A, const QString &B)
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

bool ReadsVar(TOpKind AKind)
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

    void Emit(TOpKind AKind, int AUse = 0, double AValue = 0)
    {
        // "x^2" is x*x whatever x is: no call to make.
        if (AKind == opPow && !Ops.empty() && Ops.back().Kind == opConst && Ops.back().Value == 2) {
            Ops.back() = TOp{opSqr, 0, 0};
            --Depth;
            return;
        }
        // The right operand of a two-operand operation was emitted last; a
        // lone variable or number joins the operation.
        if (AKind >= opAdd && AKind <= opPow && AKind != opNeg && !Ops.empty() &&
            (Ops.back().Kind == opVar || Ops.back().Kind == opConst)) {
            const int Base = Ops.back().Kind == opVar ? opAddVar : opAddConst;
            const int Offset = AKind == opPow ? 4 : AKind - opAdd;
            Ops.back().Kind = TOpKind(Base + Offset);
            --Depth;
            return;
        }
        Ops.push_back(TOp{AKind, AUse, AValue});
        switch (AKind) {
        case opVar:
        case opConst:
            MaxDepth = std::max(MaxDepth, ++Depth);
            break;
        case opAdd:
        case opSub:
        case opMul:
        case opDiv:
        case opPow:
            --Depth;
            break; // the two-operand operations
        default:
            break;
        }
    }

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

    bool StoreHolds(TVars *AVars) const
    {
        if (AVars != Vars || Stamp != VarsLayoutStamp() || Separator != DecimalSeparator())
            return false;
        for (const TVarUse &U : Uses) {
            const TRoz &Roz = U.Var->Roz();
            if (Roz.ItemCount() != U.Count)
                return false;
            const TSimpleRoz *Items = U.Count ? Roz.GetItem(0) : nullptr;
            U.FoundAsLeft = U.LeftAsKnown(Items);
            if (U.FoundAsLeft)
                continue;
            for (int I = 0; I < U.Count; ++I)
                if (Items[I].FType != U.Types[I] || Items[I].Pow != U.Pows[I])
                    return false;
            if ((U.DecidesForse && Items[U.ForseAt].Cof != EndForse) ||
                (U.DecidesLength && Items[U.LengthAt].Cof != EndLength))
                return false;
        }
        return true;
    }

    // Shows every variable read in the formula's units, as reading does.
    void SwitchUnits() const
    {
        for (const TVarUse &U : Uses) {
            if (U.FoundAsLeft) {
                U.FoundAsLeft = false;
                continue;
            }
            TRoz &Roz = U.Var->Roz();
            if (U.ForseAt >= 0)
                Roz.GetItem(U.ForseAt)->Cof = EndForse;
            if (U.LengthAt >= 0)
                Roz.GetItem(U.LengthAt)->Cof = EndLength;
            if (U.Count)
                U.KeepLeft(Roz.GetItem(0));
        }
    }

    // The value of the operations [AFrom, ATo): the same arithmetic, in the
    // same order, as reading the formula.
    double Run(int AFrom, int ATo) const
    {
        // The top of the stack is held apart; below it, Stack[0, N). The
        // first push puts the unset top into Stack[0], where nothing reads it.
        double Stack[MaxCompiledDepth + 1];
        double Top = 0;
        int N = 0;
        const TVarUse *Used = Uses.data();
        const auto VarValue = [Used](const TOp *AOp) { return Used[AOp->Use].Var->ValueCi(); };
        const TOp *Op = Ops.data() + AFrom;
        const TOp *const End = Ops.data() + ATo;
        // Each operation jumps to the next one's code itself: one jump site
        // per operation is told apart by the processor far better than one
        // shared by all.
        static const void *const Labels[] = {
            &&LVar,    &&LConst,    &&LAdd,      &&LSub,      &&LMul,      &&LDiv,
            &&LNeg,    &&LPow,      &&LSin,      &&LCos,      &&LTan,      &&LCot,
            &&LAbs,    &&LSqr,      &&LAddVar,   &&LSubVar,   &&LMulVar,   &&LDivVar,
            &&LPowVar, &&LAddConst, &&LSubConst, &&LMulConst, &&LDivConst, &&LPowConst};
        static_assert(std::size(Labels) == opPowConst + 1);
#define KALCET_NEXT                                                                                \
    if (++Op == End)                                                                               \
        return Top;                                                                                \
    goto *Labels[Op->Kind]
        if (Op == End)
            return Top;
        goto *Labels[Op->Kind];
    LVar:
        Stack[N++] = Top;
        Top = VarValue(Op);
        KALCET_NEXT;
    LConst:
        Stack[N++] = Top;
        Top = Op->Value;
        KALCET_NEXT;
    LAdd:
        Top = Stack[--N] + Top;
        KALCET_NEXT;
    LSub:
        Top = Stack[--N] - Top;
        KALCET_NEXT;
    LMul:
        Top = Stack[--N] * Top;
        KALCET_NEXT;
    LDiv:
        Top = Stack[--N] / Top;
        KALCET_NEXT;
    LNeg:
        Top = -Top;
        KALCET_NEXT;
    LPow:
        Top = PowerOf(Stack[--N], Top);
        KALCET_NEXT;
    LSin:
        Top = std::sin(Top);
        KALCET_NEXT;
    LCos:
        Top = std::cos(Top);
        KALCET_NEXT;
    LTan:
        Top = std::tan(Top);
        KALCET_NEXT;
    LCot:
        Top = 1 / std::tan(Top);
        KALCET_NEXT;
    LAbs:
        Top = std::fabs(Top);
        KALCET_NEXT;
    LSqr:
        Top = Top * Top;
        KALCET_NEXT;
    LAddVar:
        Top = Top + VarValue(Op);
        KALCET_NEXT;
    LSubVar:
        Top = Top - VarValue(Op);
        KALCET_NEXT;
    LMulVar:
        Top = Top * VarValue(Op);
        KALCET_NEXT;
    LDivVar:
        Top = Top / VarValue(Op);
        KALCET_NEXT;
    LPowVar:
        Top = PowerOf(Top, VarValue(Op));
        KALCET_NEXT;
    LAddConst:
        Top = Top + Op->Value;
        KALCET_NEXT;
    LSubConst:
        Top = Top - Op->Value;
        KALCET_NEXT;
    LMulConst:
        Top = Top * Op->Value;
        KALCET_NEXT;
    LDivConst:
        Top = Top / Op->Value;
        KALCET_NEXT;
    LPowConst:
        Top = PowerOf(Top, Op->Value);
        KALCET_NEXT;
#undef KALCET_NEXT
    }

    // Marks the reading done against this store and text; false when it
    // cannot be reused.
    bool Finish(QStringView AText, TVars *AVars)
    {
        Ok = Ok && MaxDepth <= MaxCompiledDepth && Depth == (Split ? 2 : 1);
        Text = AText.toString();
        Vars = AVars;
        Stamp = VarsLayoutStamp();
        Separator = DecimalSeparator();
        return Ok;
    }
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

TFormulaCache *CacheOf(TLiveBlock *ABlock)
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

    void Expression(TFormulaValue &ATarget)
    {
        Term(ATarget);
        for (;;) {
            const TLexemeType Oper = Cur().LexemeType;
            if (Oper != ltPlus && Oper != ltMinus)
                return;
            Next();
            // The other side's unit is dropped: sums keep the left one.
            TFormulaValue Other;
            Term(Other);
            if (Oper == ltPlus)
                ATarget.Value += Other.Value;
            else
                ATarget.Value -= Other.Value;
            Emit(Oper == ltPlus ? opAdd : opSub);
        }
    }

private:
    void Term(TFormulaValue &ATarget)
    {
        Factor(ATarget);
        for (;;) {
            const TLexemeType Oper = Cur().LexemeType;
            if (Oper != ltAsterisk && Oper != ltSlash)
                return;
            Next();
            TFormulaValue Other;
            Factor(Other);
            if (Oper == ltAsterisk) {
                ATarget.Value *= Other.Value;
                ATarget.Dim.MultiplayOn(Other.Dim);
            } else {
                ATarget.Value /= Other.Value;
                ATarget.Dim.DivadeOn(Other.Dim);
            }
            Emit(Oper == ltAsterisk ? opMul : opDiv);
        }
    }

    void Factor(TFormulaValue &ATarget)
    {
        // Every nesting (brackets, functions, signs, powers) passes here.
        if (FDepth >= MaxBracketDepth)
            SyntaxError(u"Занадто глибока вкладеність формули на позиції ", Cur().Pos);
        ++FDepth;
        switch (Cur().LexemeType) {
        case ltPlus:
            Next();
            Factor(ATarget);
            break;
        case ltMinus:
            Next();
            Factor(ATarget);
            ATarget.Value = -ATarget.Value;
            Emit(opNeg);
            break;
        default:
            Base(ATarget);
            if (Cur().LexemeType == ltCap) {
                Next();
                const size_t From = FRec ? FRec->Ops.size() : 0;
                TFormulaValue Exponent;
                Factor(Exponent);
                // A unit raised to a variable's value has a power that
                // changes with the value: read such a formula in full.
                if (FRec && ATarget.Dim.Count > 0)
                    for (size_t I = From; I < FRec->Ops.size(); ++I)
                        if (ReadsVar(FRec->Ops[I].Kind))
                            FRec->Ok = false;
                ATarget.Value = PowerOf(ATarget.Value, Exponent.Value);
                ATarget.Dim.Power(Exponent.Value);
                Emit(opPow);
            }
        }
        --FDepth;
    }

    void Base(TFormulaValue &ATarget)
    {
        const TLexeme &L = Cur();
        switch (L.LexemeType) {
        case ltLeftBracket:
            Next();
            Expression(ATarget);
            if (Cur().LexemeType != ltRightBracket)
                SyntaxError(u"Очікується \")\" на позиції ", Cur().Pos);
            Next();
            return;
        case ltSin:
        case ltCos:
        case ltTan:
        case ltCot:
        case ltAbs:
            Function(ATarget, L.LexemeType);
            return;
        case ltIdentifier:
            Identifier(ATarget, L);
            Next();
            return;
        case ltNumber: {
            double Value = 0;
            const bool Read = FCache ? FCache->Number(FIndex, Value) : ReadNumber(L.Lexeme, Value);
            if (!Read)
                SyntaxError(u"Некоректне число на позиції ", L.Pos);
            ATarget.Value = Value;
            Emit(opConst, 0, Value);
            Next();
            return;
        }
        default:
            SyntaxError(u"Неправильний символ на позиції ", L.Pos);
        }
    }

    void Function(TFormulaValue &ATarget, TLexemeType AFunction)
    {
        Next();
        if (Cur().LexemeType != ltLeftBracket)
            SyntaxError(u"Очікується \"(\" у позиції ", Cur().Pos);
        Next();
        // Angles have no unit: the trigonometric functions give plain numbers.
        TFormulaValue Arg;
        Expression(Arg);
        if (Cur().LexemeType != ltRightBracket)
            SyntaxError(u"Очікується \")\" у позиції ", Cur().Pos);
        Next();
        const double X = Arg.Value;
        switch (AFunction) {
        case ltSin:
            ATarget.Value = std::sin(X);
            break;
        case ltCos:
            ATarget.Value = std::cos(X);
            break;
        case ltTan:
            ATarget.Value = std::tan(X);
            break;
        case ltCot:
            ATarget.Value = 1 / std::tan(X);
            break;
        default:
            // |M| is a moment still: dropping its unit would show the base
            // value where the report expects one in display units.
            ATarget.Value = std::fabs(X);
            ATarget.Dim = Arg.Dim;
            break;
        }
        static constexpr TOpKind Ops[] = {opSin, opCos, opTan, opCot, opAbs};
        Emit(Ops[AFunction - ltSin]);
    }

    void Identifier(TFormulaValue &ATarget, const TLexeme &L)
    {
        TVar *V;
        if (FSlots) {
            TVar *&Slot = FSlots[FIndex];
            if (!Slot)
                Slot = FindVar(L.Lexeme);
            V = Slot;
        } else {
            V = FindVar(L.Lexeme);
        }
        ATarget.Value = V->ValueCi();
        // The first variable with a force (length) unit decides the formula's
        // where the result type has none; then every variable read is shown
        // in the formula's units from now on, and the target takes that unit
        // as the unit text would give it.
        TRoz &Roz = V->Roz();
        const int N = Roz.ItemCount();
        TSimpleRoz *Items[TFormulaDim::Capacity];
        TSimpleRoz *Length = nullptr, *Forse = nullptr;
        bool Plain = N <= TFormulaDim::Capacity; // nothing but one length and one force
        for (int I = 0; I < N; ++I) {
            TSimpleRoz *R = Roz.GetItem(I);
            if (I < TFormulaDim::Capacity)
                Items[I] = R;
            TSimpleRoz *&Kind = R->FType == srtLength ? Length : Forse;
            if (R->FType != srtLength && R->FType != srtForse)
                Plain = false;
            else if (Kind)
                Plain = false; // a second factor of a kind: not the first one's
            else
                Kind = R;
        }
        if (FRec)
            Record(V, Plain, Items, N, Length, Forse);
        if (FForseCof == -1 && Forse) {
            FForseCof = Forse->Cof;
            FForseWord = IsForseWord(FForseCof);
        }
        if (FLengthCof == -1 && Length) {
            FLengthCof = Length->Cof;
            FLengthWord = IsLengthWord(FLengthCof);
        }
        if ((Length && FLengthCof == -1) || (Forse && FForseCof == -1)) {
            // A factor to remove: only a factor whose own coefficient is -1
            // gets here.
            Roz.SetLengthCof(FLengthCof);
            Roz.SetForseCof(FForseCof);
            Plain = false;
        } else {
            if (Length)
                Length->Cof = FLengthCof;
            if (Forse)
                Forse->Cof = FForseCof;
        }
        // The switched factors carry the formula's coefficients.
        if (!Plain || (Length && !(FLengthWord && IsPlainPow(Length->Pow))) ||
            (Forse && !(FForseWord && IsPlainPow(Forse->Pow)))) {
            if (FRec)
                FRec->Ok = false; // the unit went through its text
            ATarget.Dim.AssignFromText(Roz);
            return;
        }
        // As the unit text reads back: numerator first, then the denominator.
        TFormulaDim &Dim = ATarget.Dim;
        Dim.Count = 0;
        for (int I = 0; I < N; ++I)
            if (Items[I]->Pow > 0)
                Dim.Items[Dim.Count++] = FactorOf(*Items[I]);
        for (int I = 0; I < N; ++I)
            if (!(Items[I]->Pow > 0)) {
                Dim.Items[Dim.Count] = FactorOf(*Items[I]);
                Dim.Items[Dim.Count++].Pow = -std::fabs(Items[I]->Pow);
            }
    }

    void Emit(TOpKind AKind, int AUse = 0, double AValue = 0)
    {
        if (FRec)
            FRec->Emit(AKind, AUse, AValue);
    }

    // A variable read, before its unit is switched: what must hold for the
    // formula's units to come out the same.
    void Record(TVar *V, bool APlain, TSimpleRoz *const *AItems, int N, const TSimpleRoz *ALength,
                const TSimpleRoz *AForse)
    {
        int Use = FRec->UseOf(V);
        if (Use < 0) {
            if (!APlain) {
                FRec->Ok = false;
                return;
            }
            TVarUse U;
            U.Var = V;
            U.Count = N;
            for (int I = 0; I < N; ++I) {
                U.Types[I] = AItems[I]->FType;
                U.Pows[I] = AItems[I]->Pow;
                if (AItems[I] == ALength)
                    U.LengthAt = I;
                if (AItems[I] == AForse)
                    U.ForseAt = I;
            }
            U.DecidesForse = AForse && FForseCof == -1;
            U.DecidesLength = ALength && FLengthCof == -1;
            // A factor that carries -1 itself is removed, not switched.
            if ((AForse && AForse->Cof == -1) || (ALength && ALength->Cof == -1))
                FRec->Ok = false;
            Use = int(FRec->Uses.size());
            FRec->Uses.push_back(U);
        }
        Emit(opVar, Use);
    }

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

// Latin letters a to z without regard to case, everything else exactly.
bool SameTextLatin(const QString &A, const QString &B)
{
    if (A.size() != B.size())
        return false;
    auto Fold = [](char16_t C) -> char16_t { return C >= u'A' && C <= u'Z' ? C + 32 : C; };
    for (qsizetype I = 0; I < A.size(); ++I)
        if (Fold(A.at(I).unicode()) != Fold(B.at(I).unicode()))
            return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------

void TFormulaDim::MultiplayOn(const TFactor &AFactor)
{
    if (AFactor.FType == srtOne)
        return;
    for (int I = 0; I < Count; ++I)
        if (Items[I].FType == AFactor.FType) {
            // The existing factor keeps its own unit.
            Items[I].Pow += AFactor.Pow;
            if (Items[I].Pow == 0) {
                for (int J = I + 1; J < Count; ++J)
                    Items[J - 1] = Items[J];
                --Count;
            }
            return;
        }
    // One factor per kind, and there are only Capacity kinds besides "1".
    Items[Count++] = AFactor;
}

void TFormulaDim::MultiplayOn(const TFormulaDim &ADim)
{
    if (&ADim == this) {
        const TFormulaDim Copy = ADim;
        MultiplayOn(Copy);
        return;
    }
    for (int I = 0; I < ADim.Count; ++I)
        MultiplayOn(ADim.Items[I]);
}

void TFormulaDim::DivadeOn(TFormulaDim &ADim)
{
    ADim.Power(-1);
    MultiplayOn(ADim);
}

void TFormulaDim::Power(long double AExponent)
{
    for (int I = 0; I < Count; ++I)
        Items[I].Pow *= AExponent;
}

TValType TFormulaDim::RozType() const
{
    TRoz Roz;
    AssignTo(Roz);
    return Roz.GetRozType();
}

long double TFormulaDim::ConvertCof() const
{
    TRoz Roz;
    AssignTo(Roz);
    return Roz.GetConvertCof();
}

bool TFormulaDim::IsPlain() const
{
    for (int I = 0; I < Count; ++I)
        if (!IsPlainFactor(Items[I]))
            return false;
    return true; // one factor per kind by construction
}

void TFormulaDim::AssignFromText(const TRoz &ARoz)
{
    TFactor Plain[Capacity];
    int N;
    if (PlainFactors(ARoz, Plain, N)) {
        Count = RereadOrder(Plain, N, Items);
        return;
    }
    const TRoz Read(ARoz.GetStrRoz());
    // Read by multiplication: one factor per kind, and only length and force
    // have unit words.
    Count = 0;
    for (int I = 0; I < Read.ItemCount() && I < Capacity; ++I)
        Items[Count++] = FactorOf(*Read.GetItem(I));
}

void TFormulaDim::AssignTo(TRoz &ARoz) const
{
    ARoz.Clear();
    for (int I = 0; I < Count; ++I)
        ARoz.Add(TSimpleRoz{Items[I].FType, Items[I].Cof, Items[I].Pow});
}

void CopyRozThroughText(TRoz &ATarget, const TRoz &ASource)
{
    // A target without pressure masks cannot read the short names a masked
    // source writes; let the text show what then happens.
    TFactor Plain[TFormulaDim::Capacity];
    int N;
    if ((ATarget.RozMask() || !ASource.RozMask()) && PlainFactors(ASource, Plain, N)) {
        TFactor Read[TFormulaDim::Capacity];
        N = RereadOrder(Plain, N, Read);
        ATarget.Clear();
        for (int I = 0; I < N; ++I)
            ATarget.Add(TSimpleRoz{Read[I].FType, Read[I].Cof, Read[I].Pow});
        return;
    }
    ATarget.SetStrRoz(ASource.GetStrRoz());
}

// ---------------------------------------------------------------------------

TExpresion::TExpresion(const QString &AExpr, TValType ARozType, TVars *AVars,
                       TLiveBlock *ALiveBlock, TAddLexemeEvent AOnAddLexeme)
    : FVars(AVars), FExpr(AExpr), FRozType(ARozType), FOnAddLexeme(std::move(AOnAddLexeme))
{
    SetUnits(ALiveBlock);
    TExpresion::Calc(ALiveBlock);
}

TExpresion::TExpresion(QStringView AExpr, TValType ARozType, TVars *AVars, TLiveBlock *ALiveBlock)
    : FVars(AVars), FRozType(ARozType), FExprView(AExpr)
{
    SetUnits(ALiveBlock);
    TExpresion::Calc(ALiveBlock);
    FExprView = QStringView(); // the caller's text is gone after this
}

TExpresion::TExpresion(const QString &AExpr, TVars *AVars, TNoCalc) : FVars(AVars), FExpr(AExpr)
{}

TExpresion::~TExpresion() = default;

void TExpresion::SetUnits(TLiveBlock *ALiveBlock)
{
    // The display unit of the result type; a block remembers its
    // coefficients while the unit's text stays the same.
    if (FRozType == vtUnType) {
        // Untyped results have the empty unit: neither factor.
        FForseCof = -1;
        FLengthCof = -1;
        return;
    }
    const int Entry = TUnitSet::EntryOfType(FRozType);
    if (Entry >= 0) {
        const QString &Text = USU.arRoz[size_t(Entry)];
        if (TFormulaCache *Cache = CacheOf(ALiveBlock)) {
            Cache->UnitCofs(Text, FForseCof, FLengthCof);
            return;
        }
    }
    FForseCof = GetForceCofByRozType(FRozType);
    FLengthCof = GetLengthCofByRozType(FRozType);
}

void TExpresion::Calc(TLiveBlock *ALiveBlock)
{
    CalcFormula(ALiveBlock, FValue);
    FValueWritten = false;
}

void TExpresion::CalcFormula(TLiveBlock *ALiveBlock, TFormulaValue &AResult)
{
    auto Text = [this] { return FExprView.isNull() ? FExpr : FExprView.toString(); };
    const QStringView View = FExprView.isNull() ? QStringView(FExpr) : FExprView;
    TFormulaCache *Cache = CacheOf(ALiveBlock);
    if (Cache && Cache->Compiled.Holds(View, FVars, FForseCof, FLengthCof)) {
        const TCompiledCode &Code = Cache->Compiled;
        FBlockCache = Cache;
        Code.SwitchUnits();
        FForseCof = Code.EndForse;
        FLengthCof = Code.EndLength;
        AResult.Value = Code.Run(0, int(Code.Ops.size()));
        AResult.Dim = Code.Dims[0];
        return;
    }
    std::optional<TLexicalAnalyzer> Own;
    if (ALiveBlock && !Cache) {
        // The block keeps the lexemes from its first evaluation on; a lexer
        // it already holds is taken over rather than cut again.
        std::unique_ptr<TFormulaCache> New;
        if (auto *Lexer = dynamic_cast<TLexicalAnalyzer *>(ALiveBlock->Lexemes()))
            New = std::make_unique<TFormulaCache>(std::move(*Lexer));
        else
            New = std::make_unique<TFormulaCache>(Text(), FOnAddLexeme);
        Cache = New.get();
        ALiveBlock->SetLexemes(std::move(New));
    } else if (!Cache) {
        Own.emplace(Text(), FOnAddLexeme);
    }
    FBlockCache = Cache;
    TLexicalAnalyzer &Lexer = Cache ? *Cache : *Own;
    Lexer.SetIndex(0);

    // Reading in full records the formula for the next pass; an error leaves
    // nothing to reuse.
    TCompiledCode *Record = Cache ? &Cache->Compiled : nullptr;
    TFormulaReader Reader(Lexer, FVars, FForseCof, FLengthCof, Cache, nullptr, Record);
    TRecordGuard Guard{Record};
    // The block's lexer is left where reading stopped, also on an error.
    struct TCursor {
        TLexicalAnalyzer &Lexer;
        const TFormulaReader &Reader;
        ~TCursor() { Lexer.SetIndex(Reader.Index()); }
    } Cursor{Lexer, Reader};

    AResult.Value = 0;
    AResult.Dim.Count = 0;
    Reader.Expression(AResult);
    if (Reader.Cur().LexemeType != ltEnd)
        SyntaxError(u"Недопустимам лексема на позиції ", Reader.Cur().Pos);
    if (Record) {
        Guard.Done = true;
        Record->EndForse = FForseCof;
        Record->EndLength = FLengthCof;
        Record->Dims[0] = AResult.Dim;
        Record->Finish(View, FVars);
    }
}

TVar *TExpresion::GetResult()
{
    if (!FValueWritten) {
        if (!FResult)
            FResult = std::make_unique<TVar>(0, FRozType, QString(), QString(), 0, QString());
        FResult->SetValueCi(FValue.Value);
        FValue.Dim.AssignTo(FResult->Roz());
        FValueWritten = true;
    }
    if (FResult)
        CopyRozThroughText(FResult->_InRoz(), FResult->Roz());
    return FResult.get();
}

std::unique_ptr<TVar> TExpresion::TakeResult()
{
    GetResult();
    return std::move(FResult);
}

TVar *TExpresion::FindLineTarget(QStringView AName) const
{
    if (FBlockCache)
        return static_cast<TFormulaCache *>(FBlockCache)->Target(FVars, AName);
    return FVars->FindVar(AName);
}

TVar *TExpresion::CalcKeptLine(const QString &ALine, TValType AType, TVars *AVars,
                               TLiveBlock *ABlock)
{
    TFormulaCache *Cache = CacheOf(ABlock);
    if (!Cache)
        return nullptr;
    const TCompiledCode &Code = Cache->Compiled;
    if (!Code.Target || AType != Code.Type || !SameText(ALine, Code.Line))
        return nullptr;
    // The formula's units come from the display unit of its result type.
    if (AType != vtUnType &&
        !SameText(USU.arRoz[size_t(TUnitSet::EntryOfType(AType))], Code.UnitText))
        return nullptr;
    if (!Code.StoreHolds(AVars))
        return nullptr;
    Code.SwitchUnits();
    Code.Target->SetValueCi(Code.Run(0, int(Code.Ops.size())));
    if (TakesComputedUnit(*Code.Target)) {
        Code.Dims[0].AssignTo(Code.Target->Roz());
        CopyRozThroughText(Code.Target->_InRoz(), Code.Target->Roz());
    }
    return Code.Target;
}

void TExpresion::KeepLine(const QString &ALine, TVar *ATarget) const
{
    if (!FBlockCache || !IsValType(FRozType))
        return;
    TCompiledCode &Code = static_cast<TFormulaCache *>(FBlockCache)->Compiled;
    if (!Code.Ok)
        return;
    Code.Line = ALine;
    Code.Type = FRozType;
    Code.UnitText =
        FRozType == vtUnType ? QString() : USU.arRoz[size_t(TUnitSet::EntryOfType(FRozType))];
    Code.Target = ATarget;
}

void TExpresion::AssignResultUnit(TVar &ATarget) const
{
    FValue.Dim.AssignTo(ATarget.Roz());
    CopyRozThroughText(ATarget._InRoz(), ATarget.Roz());
}

void TExpresion::CheckResultUnit() const
{
    if (FValue.Dim.IsPlain())
        return;
    TRoz Roz;
    FValue.Dim.AssignTo(Roz);
    TRoz Copy;
    CopyRozThroughText(Copy, Roz);
}

// ---------------------------------------------------------------------------

TBoolExpresion::TBoolExpresion(const QString &AExpr, TUnitSet *AUSU, TVars *AVars,
                               TLiveBlock *ALiveBlock)
    : TBoolExpresion(AExpr, AUSU, AVars, TNoCalc{})
{
    TBoolExpresion::Calc(ALiveBlock);
}

TBoolExpresion::TBoolExpresion(const QString &AExpr, TUnitSet *AUSU, TVars *AVars, TNoCalc)
    : TExpresion(AExpr, AVars, TExpresion::TNoCalc{}), FUSU(AUSU ? AUSU : &::USU)
{}

TBoolExpresion::~TBoolExpresion() = default;

// What a block keeps for its condition: the lexemes of the text (valid while
// the text and the decimal separator stay), which variable each name found,
// and the condition as last read in full with what it decided.
class TConditionCache final : public TLexemeCache {
public:
    explicit TConditionCache(const QString &AText)
        : Text(AText), Separator(DecimalSeparator()), Lexer(AText)
    {}

    TVar **Slots(TVars *AVars)
    {
        const quint64 Stamp = VarsLayoutStamp();
        if (AVars != FSlotVars || Stamp != FSlotStamp || FSlots.empty()) {
            FSlots.assign(size_t(Lexer.Count()), nullptr);
            FSlotVars = AVars;
            FSlotStamp = Stamp;
        }
        return FSlots.data();
    }

    const QString Text;
    const QChar Separator;
    TLexicalAnalyzer Lexer;
    TCompiledCode Compiled;
    // What the comparison needs once both sides are read.
    TLexemeType Sign = ltEnd;
    long double Conv[2] = {1, 1};
    TValType SideType[2] = {vtUnType, vtUnType};

private:
    std::vector<TVar *> FSlots;
    TVars *FSlotVars = nullptr;
    quint64 FSlotStamp = 0;
};

namespace {

// The block's condition cache for AText, made (the text cut) where there is
// none for this text and separator; null without a block.
TConditionCache *ConditionCacheOf(TLiveBlock *ABlock, const QString &AText)
{
    if (!ABlock)
        return nullptr;
    TLexemeCache *Kept = ABlock->ConditionLexemes();
    auto *Cache = Kept && typeid(*Kept) == typeid(TConditionCache)
                      ? static_cast<TConditionCache *>(Kept)
                      : nullptr;
    if (Cache && Cache->Separator == DecimalSeparator() && SameText(AText, Cache->Text))
        return Cache;
    auto New = std::make_unique<TConditionCache>(AText);
    Cache = New.get();
    ABlock->SetConditionLexemes(std::move(New));
    return Cache;
}

} // namespace

void TBoolExpresion::Calc(TLiveBlock *ALiveBlock)
{
    // Cut afresh unless the block keeps this text's lexemes (a caller that
    // watches the lexemes being added sees them every time).
    TConditionCache *Cache = FOnAddLexeme ? nullptr : ConditionCacheOf(ALiveBlock, FExpr);
    std::optional<TLexicalAnalyzer> Own;
    if (!Cache)
        Own.emplace(FExpr, FOnAddLexeme);
    const TLexicalAnalyzer &Lexer = Cache ? Cache->Lexer : *Own;
    TVar **Slots = Cache ? Cache->Slots(FVars) : nullptr;
    DecideUnits(Lexer, Slots);

    if (Cache && Cache->Compiled.Holds(FExpr, FVars, FForseCof, FLengthCof)) {
        const TCompiledCode &Code = Cache->Compiled;
        Code.SwitchUnits();
        FForseCof = Code.EndForse;
        FLengthCof = Code.EndLength;
        const int End = int(Code.Ops.size());
        const double Left = Code.Run(0, Code.Split), Right = Code.Run(Code.Split, End);
        Compare(double(Left * Cache->Conv[0]), double(Right * Cache->Conv[1]), Cache->Sign);
        PrepareSide(0, TFormulaValue{Left, Code.Dims[0]}, Cache->SideType[0]);
        PrepareSide(1, TFormulaValue{Right, Code.Dims[1]}, Cache->SideType[1]);
        return;
    }

    TCompiledCode *Record = Cache ? &Cache->Compiled : nullptr;
    TFormulaReader Reader(Lexer, FVars, FForseCof, FLengthCof, nullptr, Slots, Record);
    TRecordGuard Guard{Record};

    TFormulaValue Left, Right;
    Reader.Expression(Left);
    const TLexemeType Sign = Reader.Cur().LexemeType;
    if (!IsComparison(Sign)) {
        // Without a sign there is no right side to compare with.
        if (Sign == ltEnd)
            SyntaxError(u"Очікується знак порівняння на позиції ", Reader.Cur().Pos);
        SyntaxError(u"Недопустимам лексема на позиції ", Reader.Cur().Pos);
    }
    if (Record)
        Record->Split = int(Record->Ops.size());
    Reader.Next();
    Reader.Expression(Right);

    // Both sides are in the condition's units; compare what they show.
    const long double LeftConv = Left.Dim.ConvertCof(), RightConv = Right.Dim.ConvertCof();
    Compare(double(Left.Value * LeftConv), double(Right.Value * RightConv), Sign);

    // Each side shows in the units its values were substituted in: those of
    // the first variable's own line, so a lone variable on the left reads as
    // on its line, and a right side of the same kind in the same unit.
    const TValType LeftType = Left.Dim.RozType(), RightType = Right.Dim.RozType();
    PrepareSide(0, Left, LeftType);
    PrepareSide(1, Right, RightType);
    if (Reader.Cur().LexemeType != ltEnd)
        SyntaxError(u"Недопустимам лексема на позиції ", Reader.Cur().Pos);
    if (Record) {
        Guard.Done = true;
        Record->EndForse = FForseCof;
        Record->EndLength = FLengthCof;
        Record->Dims[0] = Left.Dim;
        Record->Dims[1] = Right.Dim;
        if (Record->Finish(FExpr, FVars)) {
            Cache->Sign = Sign;
            Cache->Conv[0] = LeftConv;
            Cache->Conv[1] = RightConv;
            Cache->SideType[0] = LeftType;
            Cache->SideType[1] = RightType;
        }
    }
}

void TBoolExpresion::Compare(double L, double R, TLexemeType ASign)
{
    // Values computed by different roads to the same number (a check at its
    // limit) differ in their last digits; such values count as equal.
    const bool Equal =
        L == R || std::fabs(L - R) <= ConditionTolerance * std::max(std::fabs(L), std::fabs(R));
    // A failed strict sign is named by its negation, which holds as written;
    // a failed "<=" or ">=" by the mirrored sign, which holds too.
    static const struct {
        const char *IfTrue;
        const char *IfFalse;
    } Signs[] = {{"=", "<>"}, {"<", ">="}, {">", "<="}, {"<=", ">="}, {">=", "<="}, {"<>", "="}};
    switch (ASign) {
    case ltEqual:
        FResult = Equal;
        break;
    case ltLess:
        FResult = !Equal && L < R;
        break;
    case ltGreater:
        FResult = !Equal && L > R;
        break;
    case ltLessOrEqual:
        FResult = Equal || L < R;
        break;
    case ltGreaterOrEqual:
        FResult = Equal || L > R;
        break;
    default:
        FResult = !Equal;
        break;
    }
    FOper = QLatin1String(FResult ? Signs[ASign].IfTrue : Signs[ASign].IfFalse);
}

void TBoolExpresion::DecideUnits(const TLexicalAnalyzer &ALexer, TVar **ASlots)
{
    // The first variable read with a force (length) unit decides the
    // condition's, by the unit of its own input or formula line: that unit
    // stays through a run, while the calculation unit is whatever the
    // formula that read the variable last left it in. So a check against a
    // bare number ("h>25", h typed in см) counts in the unit the engineer
    // typed and reads, whichever blocks ran before.
    if (!FVars)
        return; // the reader raises the missing variable
    for (int I = 0; I < ALexer.Count() && (FForseCof == -1 || FLengthCof == -1); ++I) {
        const TLexeme &L = ALexer.Item(I);
        if (L.LexemeType != ltIdentifier)
            continue;
        const TVar *V = ASlots && ASlots[I] ? ASlots[I] : FVars->FindVar(L.Lexeme);
        if (!V)
            return;
        if (ASlots)
            ASlots[I] = const_cast<TVar *>(V);
        if (FForseCof == -1)
            FForseCof = V->_InRoz().GetForseCof();
        if (FLengthCof == -1)
            FLengthCof = V->_InRoz().GetLengthCof();
    }
}

void TBoolExpresion::PrepareSide(int ASide, const TFormulaValue &AValue, TValType AType)
{
    TPendingSide &P = FSides[ASide];
    std::unique_ptr<TVar> &Made = ASide == 0 ? FLeftResult : FRightResult;
    Made.reset();
    P.Type = AType;
    P.Dim = AValue.Dim;
    P.Pending = true;
    // The side as it was compared: in the condition's units. A unit of plain
    // words reads back from its text; any other is made now, so that what
    // reading its text raises is raised here.
    P.Value = AValue.Value;
    if (!AValue.Dim.IsPlain()) {
        Made = MakeSide(P);
        P.Pending = false;
    }
}

std::unique_ptr<TVar> TBoolExpresion::MakeSide(const TPendingSide &P) const
{
    TRoz Roz;
    P.Dim.AssignTo(Roz);
    auto Side = std::make_unique<TVar>(0, P.Type, Roz.GetStrRoz(), QStringLiteral("Res"),
                                       FUSU->GetPrecByType(P.Type), QString());
    Side->SetValueCi(P.Value);
    return Side;
}

TConditionSide TBoolExpresion::Side(int ASide) const
{
    const TPendingSide &P = FSides[ASide];
    const std::unique_ptr<TVar> &Made = ASide == 0 ? FLeftResult : FRightResult;
    if (Made || !P.Pending)
        return TConditionSide(ASide == 0 ? LeftResult() : RightResult());
    TConditionSide S;
    S.FPending = true;
    S.FValue = P.Value;
    S.FType = P.Type;
    S.FDim = P.Dim;
    S.FPrecision = FUSU->GetPrecByType(P.Type);
    return S;
}

TConditionSide::TConditionSide(const TVar *AVar)
    : FMade(AVar ? std::make_unique<TVar>(*AVar) : nullptr)
{}

std::unique_ptr<TVar> TConditionSide::Make() const
{
    if (FMade)
        return std::make_unique<TVar>(*FMade);
    if (!FPending)
        return nullptr;
    TRoz Roz;
    FDim.AssignTo(Roz);
    auto Side = std::make_unique<TVar>(0, FType, Roz.GetStrRoz(), QStringLiteral("Res"), FPrecision,
                                       QString());
    Side->SetValueCi(FValue);
    return Side;
}

bool TBoolExpresion::SideFinite(int ASide) const
{
    // A side made at once keeps its value as computed beside it; a text
    // condition has no sides and this stays 0.
    return std::isfinite(FSides[ASide].Value);
}

TVar *TBoolExpresion::LeftResult() const
{
    if (!FLeftResult && FSides[0].Pending)
        FLeftResult = MakeSide(FSides[0]);
    if (FLeftResult)
        FLeftResult->Set_CIPrecision(FUSU->GetPrecByType(FLeftResult->ValType()));
    return FLeftResult.get();
}

TVar *TBoolExpresion::RightResult() const
{
    if (!FRightResult && FSides[1].Pending)
        FRightResult = MakeSide(FSides[1]);
    if (FRightResult)
        FRightResult->Set_CIPrecision(FUSU->GetPrecByType(FRightResult->ValType()));
    return FRightResult.get();
}

// ---------------------------------------------------------------------------

TStrBoolExpresion::TStrBoolExpresion(const QString &AExpr, TUnitSet *AUSU, TVars *AVars,
                                     TLiveBlock *ALiveBlock)
    : TBoolExpresion(AExpr, AUSU, AVars, TNoCalc{})
{
    TStrBoolExpresion::Calc(ALiveBlock);
}

void TStrBoolExpresion::Calc(TLiveBlock *)
{
    TLexicalAnalyzer Lexer(FExpr, FOnAddLexeme);
    if (Lexer.Count() > 4)
        throw ESyntaxError(QStringLiteral("Недопустима кількість лексем в текстовому порівнянні"));
    const QString Left = SideText(Lexer.Lexeme());
    Lexer.Next();
    const TLexemeType Sign = Lexer.Lexeme().LexemeType;
    Lexer.Next();
    const QString Right = SideText(Lexer.Lexeme());
    if (Sign == ltEqual)
        FResult = SameTextLatin(Left, Right);
    else if (Sign == ltNotEqual)
        FResult = !SameTextLatin(Left, Right);
    else
        FResult = false;
}

QString TStrBoolExpresion::SideText(const TLexeme &ALexeme) const
{
    if (ALexeme.LexemeType == ltString)
        return ALexeme.Lexeme;
    if (ALexeme.LexemeType != ltIdentifier)
        return QString();
    if (!FVars)
        throw ECalcError(QStringLiteral("Змінна \" ") + ALexeme.Lexeme +
                         QStringLiteral(" \" не знайдена!"));
    const TVar *V = FVars->GetVar(ALexeme.Lexeme);
    // The chosen text is the entry at the value's whole part. A number
    // variable has no list, and a value that is no whole number within
    // range has no entry: both are the list's index error.
    const double Value = std::trunc(V->GetValue());
    const int Index = std::isfinite(Value) && std::fabs(Value) < 2147483647.0 ? int(Value) : -1;
    const QStringList *List = V->PosibleVal();
    if (!List || Index < 0 || Index >= List->size())
        throw EListError(Index);
    return List->at(Index);
}

// ---------------------------------------------------------------------------

void GetVarsNames(const QString &Ex, QStringList &ExprNames)
{
    QString Text = Ex + QLatin1Char(';');
    Text.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    qsizetype From = 0;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const char16_t C = Text.at(I).unicode();
        if (C != u'*' && C != u'+' && C != u'-' && C != u'/' && C != u';' && C != u'<' &&
            C != u'=' && C != u'>' && C != u'^')
            continue;
        if (I > From) {
            const char16_t First = Text.at(From).unicode();
            if (First < u'0' || First > u'9')
                ExprNames << Text.mid(From, I - From);
        }
        From = I + 1;
    }
}

void _VarAdd(TVar &A, const TVar &B)
{
    A.SetValueCi(A.ValueCi() + B.ValueCi());
}

void _VarSubstract(TVar &A, const TVar &B)
{
    A.SetValueCi(A.ValueCi() - B.ValueCi());
}

void _VarMult(TVar &A, const TVar &B)
{
    A.SetValueCi(A.ValueCi() * B.ValueCi());
    A.Roz().MultiplayOn(B.Roz());
}

void _VarDivade(TVar &A, TVar &B)
{
    A.SetValueCi(A.ValueCi() / B.ValueCi());
    A.Roz().DivadeOn(B.Roz());
}

void _VarPower(TVar &A, double X)
{
    A.SetValueCi(PowerOf(A.ValueCi(), X));
    A.Roz().Power(X);
}
