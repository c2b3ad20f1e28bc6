#pragma once

// Evaluators of formulas and conditions against the variable store.
//
// Values are computed in base units. A formula works in one force unit and
// one length unit: those of its result type's display unit, or, where that
// unit lacks one, of the first variable met that has one. Every variable the
// formula reads has its calculation unit switched to that pair in place, so
// the report shows the substituted values in the units of the result.
//
//   formula    = expression end
//   expression = term { ("+" | "-") term }       the left side keeps its unit
//   term       = factor { ("*" | "/") factor }   units multiply and divide
//   factor     = "+" factor | "-" factor | base [ "^" factor ]
//   base       = "(" expression ")" | function "(" expression ")"
//              | identifier | number
//   function   = "sin" | "cos" | "tan" | "cot" | "Abs"   (radians)
//
// So "^" binds tighter than a sign and groups from the right: -2^2 is -4,
// 2^3^2 is 512.

#include "Lexer.h"
#include "Roz.h"
#include "UnitSet.h"
#include "Vars.h"

#include <QString>
#include <QStringList>
#include <memory>

class TLexemeHolder;
class TConditionCache;

// A dimension while a formula is computed: the factors of TRoz with the same
// algebra, held inline. The working values of a formula never need more than
// one factor per kind.
struct TFormulaDim {
    // A factor as TSimpleRoz holds it, without default values: working
    // values are made by the dozen in every evaluation, and only the first
    // Count items are ever read.
    struct TFactor {
        TSimpleRozType FType;
        long double Cof;
        long double Pow;
    };
    static constexpr int Capacity = 3; // length, force, time
    TFactor Items[Capacity];
    int Count = 0;

    void MultiplayOn(const TFactor &AFactor);
    void MultiplayOn(const TFormulaDim &ADim);
    // Leaves ADim inverted, as TRoz::DivadeOn does.
    void DivadeOn(TFormulaDim &ADim);
    void Power(long double AExponent);
    TValType RozType() const;
    long double ConvertCof() const;

    // What ARoz reads back as from its unit text: numerator factors first,
    // then the denominator, and what has no unit word left out. Raises what
    // reading that text raises (a power that is no number).
    void AssignFromText(const TRoz &ARoz);
    void AssignTo(TRoz &ARoz) const;
    // Whether the unit text of this dimension reads back without surprises:
    // unit words only, one factor per kind, powers that are plain numbers.
    bool IsPlain() const;
};

// A working value: base value and dimension.
struct TFormulaValue {
    double Value = 0;
    TFormulaDim Dim;
};

// Copies ASource into ATarget through its unit text, as ATarget.SetStrRoz(
// ASource.GetStrRoz()) does, without writing and reading text where the
// result is known.
void CopyRozThroughText(TRoz &ATarget, const TRoz &ASource);

class TExpresion {
public:
    // Computes at once. With a block, the block keeps the formula's lexemes
    // and later evaluations reuse them (the text is then not read again).
    TExpresion(const QString &AExpr, TValType ARozType, TVars *AVars,
               TLexemeHolder *ALiveBlock = nullptr, TAddLexemeEvent AOnAddLexeme = {});
    virtual ~TExpresion();
    TExpresion(const TExpresion &) = delete;
    TExpresion &operator=(const TExpresion &) = delete;

    virtual void Calc(TLexemeHolder *ALiveBlock);

    // The result variable: the declared type, no name, precision 0, the
    // computed value and unit, its input unit made equal to its calculation
    // unit. It stays the evaluator's until taken.
    TVar *GetResult();
    TVar *ResultVar() { return GetResult(); }
    std::unique_ptr<TVar> TakeResult();

    TVars *Vars() const { return FVars; }
    void SetVars(TVars *AVars) { FVars = AVars; }
    const TAddLexemeEvent &OnAddLexeme() const { return FOnAddLexeme; }
    void SetOnAddLexeme(TAddLexemeEvent AEvent) { FOnAddLexeme = std::move(AEvent); }
    // The formula's units; -1 while undecided.
    long double ForseCof() const { return FForseCof; }
    long double LengthCof() const { return FLengthCof; }

protected:
    struct TNoCalc {};
    // For the conditions: stores the text and the store, units undecided.
    TExpresion(const QString &AExpr, TVars *AVars, TNoCalc);

    // Reads a whole formula from the lexemes into AResult and checks that
    // nothing follows.
    void CalcFormula(TLexemeHolder *ALiveBlock, TFormulaValue &AResult);

    TVars *FVars = nullptr;
    QString FExpr;
    TValType FRozType = vtUnType;
    long double FForseCof = -1;
    long double FLengthCof = -1;
    TAddLexemeEvent FOnAddLexeme;

private:
    friend class TVars;
    // The store's formula lines: the text is only read when the block has
    // no lexemes yet.
    TExpresion(QStringView AExpr, TValType ARozType, TVars *AVars, TLexemeHolder *ALiveBlock);
    void SetUnits(TLexemeHolder *ALiveBlock);
    // FVars->FindVar(AName), remembered by the block for the next run.
    TVar *FindLineTarget(QStringView AName) const;
    // Raises what GetResult would raise on copying the unit text.
    void CheckResultUnit() const;
    // Gives ATarget the unit the formula computed its value in, as
    // GetResult gives the result variable.
    void AssignResultUnit(TVar &ATarget) const;
    // A formula line into an existing variable computed from the form its
    // block keeps, without reading anything again; null where that form does
    // not apply to the line, type, units and store as they are now.
    static TVar *CalcKeptLine(const QString &ALine, TValType AType, TVars *AVars,
                              TLexemeHolder *ABlock);
    // After the line was computed into the existing ATarget: the block's form
    // serves the next passes of the same line.
    void KeepLine(const QString &ALine, TVar *ATarget) const;

    QStringView FExprView; // the text while the constructor runs
    TFormulaValue FValue;
    bool FValueWritten = true; // FResult holds FValue
    std::unique_ptr<TVar> FResult;
    TLexemeCache *FBlockCache = nullptr; // the block's lexemes the last Calc read
};

// A variable of no declared kind takes the unit of every formula assigned
// to it: the unit it had may be none (a maximum set to 0 before a loop) or
// another formula's, and its value would show in base units or in a unit it
// was not computed in.
inline bool TakesComputedUnit(const TVar &AVar)
{
    return AVar.ValType() == vtUnType && AVar.DataType() == dtFloat;
}

// Relative difference below which the two sides of a condition count as
// equal.
inline constexpr double ConditionTolerance = 1e-12;

// One side of a condition as a report line shows it. A side is made into a
// variable only when asked for: a loop that keeps only its last pass in the
// report shows the sides of its other passes never.
class TConditionSide {
public:
    TConditionSide() = default;
    // A side that is a variable already: a copy of it.
    explicit TConditionSide(const TVar *AVar);
    TConditionSide(TConditionSide &&) = default;
    TConditionSide &operator=(TConditionSide &&) = default;

    // Whether there is a side (text conditions have none).
    explicit operator bool() const { return FPending || FMade; }
    // The side as TBoolExpresion::LeftResult (RightResult) gives it.
    std::unique_ptr<TVar> Make() const;

private:
    friend class TBoolExpresion;
    bool FPending = false;
    double FValue = 0; // in base units
    TValType FType = vtUnType;
    TFormulaDim FDim;
    qint32 FPrecision = 0;
    std::unique_ptr<TVar> FMade;
};

// A numeric condition: two formulas joined by one comparison. Both sides are
// computed in the condition's units, which the first variables read decide by
// the units of their own input or formula lines, and are kept in those units
// for the report: the units their values were substituted in.
class TBoolExpresion : public TExpresion {
public:
    TBoolExpresion(const QString &AExpr, TUnitSet *AUSU, TVars *AVars,
                   TLexemeHolder *ALiveBlock = nullptr);
    ~TBoolExpresion() override;

    void Calc(TLexemeHolder *ALiveBlock) override;

    bool Result() const { return FResult; }
    // The sign that holds between the computed sides: "<=" for a false ">".
    const QString &Oper() const { return FOper; }
    // Each side in the condition's units, named "Res", with the precision of
    // its type in the unit set as it is now. Null until computed.
    TVar *LeftResult() const;
    TVar *RightResult() const;
    // A side (0 left, 1 right) to be made later, as LeftResult (RightResult)
    // would make it now.
    TConditionSide Side(int ASide) const;
    // False when side ASide (0 left, 1 right) came out infinite or no number
    // at all: a comparison with it holds or fails at random. Makes no side
    // variable.
    bool SideFinite(int ASide) const;

    TUnitSet *USU() const { return FUSU; }
    void SetUSU(TUnitSet *AUSU) { FUSU = AUSU; }

protected:
    struct TNoCalc {};
    TBoolExpresion(const QString &AExpr, TUnitSet *AUSU, TVars *AVars, TNoCalc);

    TUnitSet *FUSU = nullptr;
    bool FResult = false;
    // The sides are made when first asked for: a loop's check reported only
    // on its last pass needs them once.
    mutable std::unique_ptr<TVar> FLeftResult;
    mutable std::unique_ptr<TVar> FRightResult;
    QString FOper;

private:
    // A side as computed, until it is made into a variable.
    struct TPendingSide {
        bool Pending = false;
        double Value = 0; // the base value
        TValType Type = vtUnType;
        TFormulaDim Dim; // the unit it was compared in
    };

    // ASlots: what each name found, by lexeme, kept by the block.
    void DecideUnits(const TLexicalAnalyzer &ALexer, TVar **ASlots);
    // The verdict and the sign that holds, from the two sides' values.
    void Compare(double L, double R, TLexemeType ASign);
    // Keeps a side for the report; raises now what making it would raise.
    void PrepareSide(int ASide, const TFormulaValue &AValue, TValType AType);
    std::unique_ptr<TVar> MakeSide(const TPendingSide &ASide) const;

    TPendingSide FSides[2];
};

// A text condition: a text variable's chosen value or a quoted text, "=" or
// "<>", and another such. Latin letters compare without regard to case, all
// other characters exactly. No side results.
class TStrBoolExpresion : public TBoolExpresion {
public:
    TStrBoolExpresion(const QString &AExpr, TUnitSet *AUSU, TVars *AVars,
                      TLexemeHolder *ALiveBlock = nullptr);

    void Calc(TLexemeHolder *ALiveBlock) override;

private:
    QString SideText(const TLexeme &ALexeme) const;
};

// The operand names of a condition: the text cut at "*+-/;<=>^" with the
// brackets removed; pieces that start with a digit are left out, the rest are
// added as they stand (spaces, quotes and repeats kept). Callers choose the
// text comparison when a piece starts with "'" or names a text variable.
void GetVarsNames(const QString &Ex, QStringList &ExprNames);

// Arithmetic on variables in place: the base values combine, and the first
// variable's calculation unit follows (sums keep it as it is).
void _VarAdd(TVar &A, const TVar &B);
void _VarSubstract(TVar &A, const TVar &B);
void _VarMult(TVar &A, const TVar &B);
// Leaves B's calculation unit inverted.
void _VarDivade(TVar &A, TVar &B);
void _VarPower(TVar &A, double X);
