// The compiled form of a formula and how it runs; the dimension algebra of
// the working values.

#include "FormulaCode.h"

#include "model/Errors.h"

#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

namespace formula {

[[noreturn]] void SyntaxError(const char16_t *AText, qint32 APos)
{
    throw ESyntaxError(QString::fromUtf16(AText) + QString::number(APos));
}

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

void TCompiledCode::Emit(TOpKind AKind, int AUse, double AValue)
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

bool TCompiledCode::StoreHolds(TVars *AVars) const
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

void TCompiledCode::SwitchUnits() const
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

double TCompiledCode::Run(int AFrom, int ATo) const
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

bool TCompiledCode::Finish(QStringView AText, TVars *AVars)
{
    Ok = Ok && MaxDepth <= MaxCompiledDepth && Depth == (Split ? 2 : 1);
    Text = AText.toString();
    Vars = AVars;
    Stamp = VarsLayoutStamp();
    Separator = DecimalSeparator();
    return Ok;
}

} // namespace formula

using namespace formula;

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
