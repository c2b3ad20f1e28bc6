#include "Vars.h"

#include "Lexer.h"

#include "Expresion.h"
#include "model/ComonProcedures.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

std::atomic<quint64> GLayoutStamp{1};

// The value with at most ADecimals decimals, trailing zeros dropped, no
// separator when no decimal remains, the current decimal separator. The digits
// are the value's first 18 significant ones rounded half away from zero at the
// last decimal kept, the way report numbers have always been rounded (2.5
// shows as 3, not 2).
QString FormatDecimals(double AValue, int ADecimals)
{
    if (std::isnan(AValue))
        return QStringLiteral("NAN");
    if (std::isinf(AValue))
        return AValue < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (AValue == 0)
        return QStringLiteral("0");

    char Buf[64];
    const auto Res =
        std::to_chars(Buf, Buf + sizeof Buf, std::fabs(AValue), std::chars_format::scientific, 17);
    // "d.ddddddddddddddddde±XX": 18 digits, one more room for a carry.
    char Digits[20];
    int Count = 0;
    const char *P = Buf;
    for (; P < Res.ptr && *P != 'e'; ++P)
        if (*P != '.')
            Digits[Count++] = *P;
    int Exp = 0;
    std::from_chars(P + 1 + (P[1] == '+' ? 1 : 0), Res.ptr, Exp);

    // Digits[i] stands at the decimal place 10^(Exp - i); keep those at
    // 10^-ADecimals and above.
    const long long Kept = (long long)Exp + ADecimals + 1;
    if (Kept < 0 || (Kept == 0 && Digits[0] < '5'))
        return QStringLiteral("0");
    if (Kept == 0) {
        Digits[0] = '1';
        Count = 1;
        Exp = -ADecimals;
    } else if (Kept < Count) {
        const bool Up = Digits[Kept] >= '5';
        Count = int(Kept);
        for (int I = Count; Up && I-- > 0;) {
            if (Digits[I] != '9') {
                ++Digits[I];
                break;
            }
            Digits[I] = '0';
            if (I == 0) { // 9.99 became 10.0
                std::memmove(Digits + 1, Digits, size_t(Count));
                Digits[0] = '1';
                ++Count;
                ++Exp;
            }
        }
    }

    QString Int, Frac;
    if (Exp >= 0) {
        for (int I = 0; I <= Exp; ++I)
            Int += QLatin1Char(I < Count ? Digits[I] : '0');
        for (int I = Exp + 1; I < Count; ++I)
            Frac += QLatin1Char(Digits[I]);
    } else {
        Int = QStringLiteral("0");
        Frac = QString(-Exp - 1, QLatin1Char('0')) + QLatin1String(Digits, Count);
    }
    while (Frac.endsWith(QLatin1Char('0')))
        Frac.chop(1);
    QString Result = AValue < 0 ? QStringLiteral("-") + Int : Int;
    if (!Frac.isEmpty())
        Result += DecimalSeparator() + Frac;
    return Result;
}

bool ReadsAsZero(double AValue, int ADecimals)
{
    return FormatDecimals(AValue, ADecimals) == QLatin1String("0");
}

// Precision counts the decimals after the first decimal place at which the
// number stops reading as zero: 0.000123456 with precision 3 is "0.0001235".
QString ValueText(double AValue, qint32 APrecision)
{
    int Decimals = 0;
    // A value shown as zero in its unit (a base value that underflowed in the
    // conversion) or not finite needs no search for its first digit; every
    // other double shows a digit within 330 decimals.
    if (AValue != 0 && std::isfinite(AValue))
        while (ReadsAsZero(AValue, Decimals))
            ++Decimals;
    // Beyond 18 significant digits there is nothing more to show.
    return FormatDecimals(AValue, Decimals + qBound(0, APrecision, 400));
}

// The power of ten of the value's first significant digit.
int DecimalExponent(double AValue)
{
    char Buf[64];
    const auto Res =
        std::to_chars(Buf, Buf + sizeof Buf, std::fabs(AValue), std::chars_format::scientific, 17);
    const char *E = std::find(Buf, Res.ptr, 'e');
    int Exp = 0;
    if (E != Res.ptr)
        std::from_chars(E + 1 + (E[1] == '+' ? 1 : 0), Res.ptr, Exp);
    return Exp;
}

// As ValueText, with at least AMinDigits significant digits where the
// precision leaves fewer (trailing zeros are still dropped).
QString ValueText(double AValue, qint32 APrecision, int AMinDigits)
{
    QString Text = ValueText(AValue, APrecision);
    if (AMinDigits <= 0 || AValue == 0 || !std::isfinite(AValue) ||
        SignificantDigits(Text) >= AMinDigits)
        return Text;
    const int Decimals = qBound(0, AMinDigits - 1 - DecimalExponent(AValue), 400);
    QString More = FormatDecimals(AValue, Decimals);
    return More.size() > Text.size() ? More : Text;
}

// Whether two texts are one and the same block of characters.
bool SameTextData(const QString &A, const QString &B)
{
    return A.isSharedWith(B) && A.constData() == B.constData() && A.size() == B.size();
}

} // namespace

quint64 VarsLayoutStamp()
{
    return GLayoutStamp.load(std::memory_order_relaxed);
}

void VarsLayoutChanged()
{
    GLayoutStamp.fetch_add(1, std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------

TVar::TVar(long double AValue, TValType AType, const QString &ARoz, const QString &AName,
           qint32 APrec, const QString &ADescript)
    : FType(AType), FName(AName), FPrecision(APrec), FDescript(ADescript)
{
    // Formula results start without a unit: no text to read for them.
    if (!ARoz.isEmpty())
        FInRoz.SetStrRoz(ARoz);
    FRoz = FInRoz;
    FValue = double(AValue / FInRoz.GetConvertCof());
}

TVar::TVar(long double AValue, TValType AType, const QString &ARoz, const QString &AName,
           qint32 APrec, const QString &ADescript, const QStringList &APosibleVal,
           TDataType ADataType)
    : TVar(AValue, AType, ARoz, AName, APrec, ADescript)
{
    FDataType = ADataType;
    FPosibleVal = std::make_unique<QStringList>(APosibleVal);
}

TVar::TVar(const TVar &AOther)
    : FValue(AOther.FValue), FType(AOther.FType), FDataType(AOther.FDataType), FName(AOther.FName),
      FPrecision(AOther.FPrecision), FDescript(AOther.FDescript), FInRoz(AOther.FInRoz),
      FRoz(AOther.FRoz)
{
    if (AOther.FPosibleVal)
        FPosibleVal = std::make_unique<QStringList>(*AOther.FPosibleVal);
}

void TVar::AssignCopy(const TVar &AOther)
{
    if (&AOther == this)
        return;
    FValue = AOther.FValue;
    FType = AOther.FType;
    FDataType = AOther.FDataType;
    // Texts shared already (the same variable copied again) are left be:
    // taking a reference costs more than the rest of the copy.
    // What lookups found may change with the name or the data type.
    if (FListed)
        VarsLayoutChanged();
    if (!SameTextData(FName, AOther.FName))
        FName = AOther.FName;
    FPrecision = AOther.FPrecision;
    if (!SameTextData(FDescript, AOther.FDescript))
        FDescript = AOther.FDescript;
    FInRoz = AOther.FInRoz;
    FRoz = AOther.FRoz;
    if (!AOther.FPosibleVal)
        FPosibleVal.reset();
    else if (FPosibleVal)
        *FPosibleVal = *AOther.FPosibleVal;
    else
        FPosibleVal = std::make_unique<QStringList>(*AOther.FPosibleVal);
}

void TVar::SetName(const QString &AName)
{
    if (AName == FName)
        return;
    FName = AName;
    if (FListed)
        VarsLayoutChanged();
}

double TVar::GetValue() const
{
    return double(FValue * FRoz.GetConvertCof());
}

void TVar::SetValue(double AValue)
{
    FValue = double(AValue / FRoz.GetConvertCof());
    Changed();
}

double TVar::GetInValue() const
{
    return double(FValue * FInRoz.GetConvertCof());
}

void TVar::SetInValue(double AValue)
{
    FValue = double(AValue / FInRoz.GetConvertCof());
    Changed();
}

void TVar::Changed()
{
    if (FOnChange)
        FOnChange(this, 1);
}

QString TVar::GetValueStr() const
{
    return ValueText(GetValue(), FPrecision);
}

QString TVar::GetInValueStr() const
{
    return ValueText(GetInValue(), FPrecision);
}

QString TVar::ValueStr(int AMinDigits) const
{
    return ValueText(GetValue(), FPrecision, AMinDigits);
}

QString TVar::InValueStr(int AMinDigits) const
{
    return ValueText(GetInValue(), FPrecision, AMinDigits);
}

int SignificantDigits(QStringView AText)
{
    // Digits from the first one that is not zero; an exponent ends them.
    int Count = 0;
    for (QChar C : AText) {
        if (C == QLatin1Char('e') || C == QLatin1Char('E'))
            break;
        if (!C.isDigit())
            continue;
        if (Count > 0 || C != QLatin1Char('0'))
            ++Count;
    }
    return Count;
}

QString TVar::GetConvertCofStr() const
{
    const double A = double(FRoz.GetConvertCof() / FInRoz.GetConvertCof());
    if (A == 1)
        return QString();
    // A factor of zero or beyond the range of doubles has no decimal exponent
    // to search for; it is shown as it is.
    if (!(A > 0) || std::isinf(A))
        return QLatin1Char('*') + FormatDecimals(A, 2);
    // The decimal exponent and mantissa come from the shortest text of the
    // factor, which names it exactly: stepping by tens in binary drifts, and
    // 10^-12 would come out as "*10*10^-13".
    char Buf[64];
    const auto Res = std::to_chars(Buf, Buf + sizeof Buf, A, std::chars_format::scientific);
    const char *E = std::find(Buf, Res.ptr, 'e');
    int I = 0;
    std::from_chars(E + 1 + (E[1] == '+' ? 1 : 0), Res.ptr, I);
    std::string Digits;
    for (const char *P = Buf; P < E; ++P)
        if (*P != '.')
            Digits += *P;
    // A factor up to 1 has its mantissa in [1, 10); a larger one in (0.1, 1],
    // so that a power of ten above 1 is "1" times it.
    std::string Mantissa = Digits.substr(0, 1) + "." + Digits.substr(1);
    if (A > 1 && Digits != "1") {
        Mantissa = "0." + Digits;
        ++I;
    }
    double B = 0;
    std::from_chars(Mantissa.data(), Mantissa.data() + Mantissa.size(), B);
    QString BText = FormatDecimals(B, 2);
    if (BText == QLatin1String("10")) { // 9.999 shown with two decimals
        BText = QStringLiteral("1");
        ++I;
    }
    if (BText == QLatin1String("1")) {
        if (I == 0)
            return QString();
        return I == 1 ? QStringLiteral("*10") : QStringLiteral("*10^%1").arg(I);
    }
    if (I == 1)
        return QStringLiteral("*%1*10").arg(BText);
    return QStringLiteral("*%1*10^%2").arg(BText).arg(I);
}

QStringList TVar::GetPosibleRoz() const
{
    // One unit a line, each line ended: the last break closes the last line
    // and starts no empty one, but a lone break is one empty entry.
    QStringList Result = PosibleRozByType(FType, FRoz.RozMask()).split(QLatin1Char('\n'));
    Result.removeLast();
    return Result;
}

// ---------------------------------------------------------------------------

TMaterial::TMaterial(const QString &AName, qint32 AIndex) : FName(AName), FIndex(AIndex)
{}

TMaterial::~TMaterial()
{
    VarsLayoutChanged();
}

TVar *TMaterial::GetVar(int AIndex) const
{
    if (AIndex < 0 || AIndex >= VarCount())
        throw ECalcError(QStringLiteral("Індекс змінної відсутній"));
    return FVars[size_t(AIndex)].get();
}

void TMaterial::SetVar(int AIndex, std::unique_ptr<TVar> AVar)
{
    AVar->FListed = true;
    if (AIndex >= 0 && AIndex < VarCount())
        FVars[size_t(AIndex)] = std::move(AVar);
    else
        FVars.push_back(std::move(AVar));
    VarsLayoutChanged();
}

QString TMaterial::GetRTFName() const
{
    return QStringLiteral("\\b\\ ") + FName + QStringLiteral("\\b0\\");
}

QString TMaterial::SuffixedName(const QString &ABaseName) const
{
    return FIndex > 0 ? ABaseName + QLatin1Char('_') + QString::number(FIndex) : ABaseName;
}

// ---------------------------------------------------------------------------

TVars::~TVars()
{
    // Before the entries go, so that no cache can match a freed variable.
    VarsLayoutChanged();
}

int TVars::VarCount() const
{
    return int(VarPositions().size());
}

void TVars::SetVarCount(int ANewCount)
{
    int Seen = 0;
    bool Removed = false;
    for (auto It = FVars.begin(); It != FVars.end();) {
        if (It->Var && Seen++ >= ANewCount) {
            It = FVars.erase(It);
            Removed = true;
        } else {
            ++It;
        }
    }
    if (Removed)
        VarsLayoutChanged();
}

int TVars::MaterialCount(TMaterialKind AKind) const
{
    int Result = 0;
    for (const TEntry &E : FVars)
        Result += E.Material && E.Material->IsKind(AKind);
    return Result;
}

TVar *TVars::Add(std::unique_ptr<TVar> AVar)
{
    TVar *Result = AVar.get();
    Result->FListed = true;
    FVars.push_back(TEntry{std::move(AVar), nullptr});
    VarsLayoutChanged();
    return Result;
}

TMaterial *TVars::AddMaterial(std::unique_ptr<TMaterial> AMaterial)
{
    TMaterial *Result = AMaterial.get();
    FVars.push_back(TEntry{nullptr, std::move(AMaterial)});
    VarsLayoutChanged();
    return Result;
}

TVar *TVars::FindVar(QStringView AName) const
{
    const quint64 Stamp = VarsLayoutStamp();
    if (FNameIndexStamp != Stamp) {
        FNameIndex.clear();
        for (const TEntry &E : FVars) {
            if (E.Var) {
                FNameIndex.emplace(E.Var->Name(), E.Var.get()); // the first of a name wins
            } else {
                for (int I = 0; I < E.Material->VarCount(); ++I) {
                    TVar *V = E.Material->GetVar(I);
                    FNameIndex.emplace(V->Name(), V);
                }
            }
        }
        FNameIndexStamp = Stamp;
    }
    const auto It = FNameIndex.find(AName);
    return It == FNameIndex.end() ? nullptr : It->second;
}

TVar *TVars::GetVar(const QString &AName) const
{
    TVar *Result = FindVar(AName);
    if (!Result)
        throw ECalcError(QStringLiteral("Змінна \" ") + AName + QStringLiteral(" \" не знайдена!"));
    return Result;
}

const std::vector<int> &TVars::VarPositions() const
{
    const quint64 Stamp = VarsLayoutStamp();
    if (!FVarPositionsValid || FVarPositionsStamp != Stamp) {
        FVarPositions.clear();
        for (size_t I = 0; I < FVars.size(); ++I)
            if (FVars[I].Var)
                FVarPositions.push_back(int(I));
        FVarPositionsStamp = Stamp;
        FVarPositionsValid = true;
    }
    return FVarPositions;
}

int TVars::GetIndexOfVar(int AIndex) const
{
    const std::vector<int> &Positions = VarPositions();
    if (AIndex >= 0 && size_t(AIndex) < Positions.size())
        return Positions[size_t(AIndex)];
    throw ECalcError(QStringLiteral("Індекс змінної відсутній"));
}

int TVars::GetIndexOfMaterial(int AIndex, TMaterialKind AKind) const
{
    if (AIndex >= 0) {
        int Seen = 0;
        for (size_t I = 0; I < FVars.size(); ++I)
            if (FVars[I].Material && FVars[I].Material->IsKind(AKind) && Seen++ == AIndex)
                return int(I);
    }
    throw ECalcError(QStringLiteral("Індекс матеріалу відсутній"));
}

TVar *TVars::GetVar(int AIndex) const
{
    return FVars[size_t(GetIndexOfVar(AIndex))].Var.get();
}

void TVars::SetVar(int AIndex, std::unique_ptr<TVar> AVar)
{
    AVar->FListed = true;
    FVars[size_t(GetIndexOfVar(AIndex))].Var = std::move(AVar);
    VarsLayoutChanged();
}

TMaterial *TVars::GetMaterial(int AIndex, TMaterialKind AKind) const
{
    return FVars[size_t(GetIndexOfMaterial(AIndex, AKind))].Material.get();
}

void TVars::SetMaterial(int AIndex, TMaterialKind AKind, std::unique_ptr<TMaterial> AMaterial)
{
    FVars[size_t(GetIndexOfMaterial(AIndex, AKind))].Material = std::move(AMaterial);
    VarsLayoutChanged();
}

namespace {

// "name=formula": the name is the text before the first "=", the formula the
// text after it, both as they stand ("x =2" names "x "). Without "=" the
// name is empty and the whole text is the formula.
// The name must be one a formula can read back (spaces around it aside):
// anything else would only be text that reaches the report as it stands.
void SplitFormulaLine(const QString &ALine, QStringView &AName, QStringView &AFormula)
{
    const qsizetype Eq = ALine.indexOf(QLatin1Char('='));
    AName = QStringView(ALine).left(qMax<qsizetype>(Eq, 0));
    AFormula = QStringView(ALine).mid(Eq + 1);
    if (!IsValidName(AName.trimmed()))
        throw ECalcError(QStringLiteral("Формула \"%1\": ліворуч від \"=\" має стояти ім'я "
                                        "результату (латинські літери, літери А..я, цифри і "
                                        "\"_\", першою — літера), а не \"%2\"")
                             .arg(ALine, AName.toString()));
}

} // namespace

TVar *TVars::CalcAndAddVar(const QString &Expresion, const QString &ADescript, TValType AType,
                           TLexemeHolder *ALexeme)
{
    // The passes of a loop after the first compute from what the block keeps.
    if (ALexeme)
        if (TVar *Kept = TExpresion::CalcKeptLine(Expresion, AType, this, ALexeme))
            return Kept;
    QStringView Name, Formula;
    SplitFormulaLine(Expresion, Name, Formula);
    TExpresion Calc(Formula, AType, this, ALexeme);
    // An existing variable only takes the value: its type, units, precision
    // and description stay, and the result variable is never needed.
    if (TVar *Existing = Calc.FindLineTarget(Name)) {
        Calc.CheckResultUnit();
        Existing->SetValueCi(Calc.FValue.Value);
        if (TakesComputedUnit(*Existing))
            Calc.AssignResultUnit(*Existing);
        Calc.KeepLine(Expresion, Existing);
        return Existing;
    }
    std::unique_ptr<TVar> Result = Calc.TakeResult();
    Result->SetName(Name.toString());
    Result->SetDescript(ADescript);
    return Add(std::move(Result));
}

std::unique_ptr<TVar> TVars::RecursiveCalcAndAddVar(const QString &Expresion,
                                                    const QString &ADescript, TValType AType,
                                                    TLexemeHolder *ALexeme)
{
    QStringView Name, Formula;
    SplitFormulaLine(Expresion, Name, Formula);
    TExpresion Calc(Formula, AType, this, ALexeme);
    std::unique_ptr<TVar> Result = Calc.TakeResult();
    Result->SetName(Name.toString());
    Result->SetDescript(ADescript);
    if (!FindVar(Name)) {
        SoftError(QStringLiteral("Внутрішня помилка! Рекурсивна формула містить змінну якої не "
                                 "існує (TVars.RecursiveCalcAndAddVar)"));
        return nullptr;
    }
    return Result;
}
