// The formula grammar read over a list of lexemes: the working values with
// their dimensions, and the compiled form recorded on the way.

#include "FormulaCode.h"

#include "model/Errors.h"

#include <cmath>

namespace formula {

void TFormulaReader::Expression(TFormulaValue &ATarget)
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

void TFormulaReader::Term(TFormulaValue &ATarget)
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

void TFormulaReader::Factor(TFormulaValue &ATarget)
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

void TFormulaReader::Base(TFormulaValue &ATarget)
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

void TFormulaReader::Function(TFormulaValue &ATarget, TLexemeType AFunction)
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

void TFormulaReader::Identifier(TFormulaValue &ATarget, const TLexeme &L)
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

void TFormulaReader::Record(TVar *V, bool APlain, TSimpleRoz *const *AItems, int N,
                            const TSimpleRoz *ALength, const TSimpleRoz *AForse)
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

} // namespace formula
