#include "Expresion.h"

#include "FormulaCode.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/LexemeCache.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <typeinfo>

using namespace formula;

namespace {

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

TExpresion::TExpresion(const QString &AExpr, TValType ARozType, TVars *AVars,
                       TLexemeHolder *ALiveBlock, TAddLexemeEvent AOnAddLexeme)
    : FVars(AVars), FExpr(AExpr), FRozType(ARozType), FOnAddLexeme(std::move(AOnAddLexeme))
{
    SetUnits(ALiveBlock);
    TExpresion::Calc(ALiveBlock);
}

TExpresion::TExpresion(QStringView AExpr, TValType ARozType, TVars *AVars,
                       TLexemeHolder *ALiveBlock)
    : FVars(AVars), FRozType(ARozType), FExprView(AExpr)
{
    SetUnits(ALiveBlock);
    TExpresion::Calc(ALiveBlock);
    FExprView = QStringView(); // the caller's text is gone after this
}

TExpresion::TExpresion(const QString &AExpr, TVars *AVars, TNoCalc) : FVars(AVars), FExpr(AExpr)
{}

TExpresion::~TExpresion() = default;

void TExpresion::SetUnits(TLexemeHolder *ALiveBlock)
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

void TExpresion::Calc(TLexemeHolder *ALiveBlock)
{
    CalcFormula(ALiveBlock, FValue);
    FValueWritten = false;
}

void TExpresion::CalcFormula(TLexemeHolder *ALiveBlock, TFormulaValue &AResult)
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
                               TLexemeHolder *ABlock)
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
                               TLexemeHolder *ALiveBlock)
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
TConditionCache *ConditionCacheOf(TLexemeHolder *ABlock, const QString &AText)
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

void TBoolExpresion::Calc(TLexemeHolder *ALiveBlock)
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
                                     TLexemeHolder *ALiveBlock)
    : TBoolExpresion(AExpr, AUSU, AVars, TNoCalc{})
{
    TStrBoolExpresion::Calc(ALiveBlock);
}

void TStrBoolExpresion::Calc(TLexemeHolder *)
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
