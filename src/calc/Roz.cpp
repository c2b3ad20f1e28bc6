#include "Roz.h"

#include "Lexer.h"
#include "RozExpresion.h"
#include "model/ComonProcedures.h"

#include <cfloat>
#include <charconv>
#include <cmath>

namespace {

// The unit words. Force units named after masses are fixed at 10 N per "кг"
// and 10 000 N per "т", as the norms' tables count them, not 1/9.81.
const struct {
    const char16_t *Word;
    TSimpleRozType Type;
    long double Cof;
} UnitWords[] = {
    {u"м", srtLength, 1.0L},   {u"см", srtLength, 100.0L}, {u"мм", srtLength, 1000.0L},
    {u"Н", srtForse, 1.0L},    {u"кН", srtForse, 0.001L},  {u"кг", srtForse, 0.1L},
    {u"т", srtForse, 0.0001L}, {u"1", srtOne, 1.0L},
};

const struct {
    const char16_t *Short;
    const char16_t *Full;
} PressureMasks[] = {
    {u"МПа", u"Н/мм^2"},
    {u"кПа", u"кН/м^2"},
    {u"Па", u"Н/м^2"},
};

// Significant digits of a number text: those of the mantissa from the first
// non-zero one on.
int SignificantDigits(const char *AFirst, const char *ALast)
{
    int Count = 0;
    for (const char *P = AFirst; P != ALast && *P != 'e' && *P != 'E'; ++P)
        if (*P >= '0' && *P <= '9' && (Count > 0 || *P != '0'))
            ++Count;
    return Count;
}

bool IsNormalDouble(double AValue)
{
    return AValue == 0 || (std::isfinite(AValue) && std::fabs(AValue) >= DBL_MIN);
}

} // namespace

QString PowerToStr(long double APow)
{
    char Buf[64];
    const double D = double(APow);
    std::to_chars_result Res;
    if (IsNormalDouble(D) && (long double)D == APow) {
        Res = std::to_chars(Buf, Buf + sizeof Buf, D);
    } else {
        Res = std::to_chars(Buf, Buf + sizeof Buf, APow);
        // A short text would read as a double: write the same value with
        // 18 significant digits.
        if (Res.ec == std::errc() && SignificantDigits(Buf, Res.ptr) <= 17)
            Res = std::to_chars(Buf, Buf + sizeof Buf, APow, std::chars_format::scientific, 17);
    }
    if (Res.ec != std::errc())
        return QStringLiteral("?");
    QString Result = QString::fromLatin1(Buf, Res.ptr - Buf);
    Result.replace(QLatin1Char('.'), DecimalSeparator());
    return Result;
}

bool PowerTextToExtended(const QString &AText, long double &APow)
{
    long double Value = 0;
    if (!NumberLexemeToExtended(AText, Value))
        return false;
    std::string Text;
    NumberLexemeToAscii(AText, Text);
    if (SignificantDigits(Text.data(), Text.data() + Text.size()) <= 17) {
        double D = 0;
        const auto [End, Ec] = std::from_chars(Text.data(), Text.data() + Text.size(), D);
        if (Ec == std::errc() && End == Text.data() + Text.size() && IsNormalDouble(D))
            Value = D;
    }
    APow = Value;
    return true;
}

bool UnitWordToSimpleRoz(const QString &AWord, TSimpleRoz &ARoz)
{
    for (const auto &W : UnitWords)
        if (AWord.compare(QString::fromUtf16(W.Word), Qt::CaseInsensitive) == 0) {
            ARoz = TSimpleRoz{W.Type, W.Cof, 1.0L};
            return true;
        }
    return false;
}

TRoz::TRoz(const QString &AStrRoz)
{
    SetStrRoz(AStrRoz);
}

void TRoz::Add(const TSimpleRoz &ARoz)
{
    FSimpleRozs.push_back(ARoz);
}

void TRoz::MultiplayOn(const TSimpleRoz &ARoz)
{
    if (ARoz.FType == srtOne)
        return;
    int Index;
    if (HasRozType(ARoz.FType, Index)) {
        // The existing factor keeps its own unit.
        TSimpleRoz &Own = FSimpleRozs[size_t(Index)];
        Own.Pow += ARoz.Pow;
        if (Own.Pow == 0)
            FSimpleRozs.erase(FSimpleRozs.begin() + Index);
    } else {
        FSimpleRozs.push_back(ARoz);
    }
}

void TRoz::MultiplayOn(const TRoz &ARoz)
{
    // A copy, so that multiplying a dimension by itself walks a stable list.
    const std::vector<TSimpleRoz> Items = ARoz.FSimpleRozs;
    for (const TSimpleRoz &R : Items)
        MultiplayOn(R);
}

void TRoz::DivadeOn(const TSimpleRoz &ARoz)
{
    TSimpleRoz Inverse = ARoz;
    Inverse.Pow = -Inverse.Pow;
    MultiplayOn(Inverse);
}

void TRoz::DivadeOn(TRoz &ARoz)
{
    ARoz.Power(-1);
    MultiplayOn(ARoz);
}

void TRoz::Power(long double AExponent)
{
    for (TSimpleRoz &R : FSimpleRozs)
        R.Pow *= AExponent;
}

bool TRoz::HasRozType(TSimpleRozType AType, int &AIndex) const
{
    for (size_t I = 0; I < FSimpleRozs.size(); ++I)
        if (FSimpleRozs[I].FType == AType) {
            AIndex = int(I);
            return true;
        }
    return false;
}

void TRoz::SetStrRoz(const QString &AText)
{
    // A run sets the same few unit texts over and over (every formula result
    // and condition side takes its display unit): the last texts read are
    // kept with their factors. Numbers in a text read with the separator in
    // force, so the kept texts belong to one separator; a text that fails is
    // never kept. A short list beats hashing for a handful of short texts.
    struct TKept {
        QString Text;
        bool Mask;
        std::vector<TSimpleRoz> Factors;
    };
    thread_local std::vector<TKept> Kept;
    thread_local QChar KeptSeparator;
    if (KeptSeparator != DecimalSeparator()) {
        Kept.clear();
        KeptSeparator = DecimalSeparator();
    }
    for (const TKept &K : Kept)
        if (K.Mask == fShowRozMask && K.Text == AText) {
            FSimpleRozs = K.Factors;
            return;
        }

    QString Text = CheckRozMask(AText);
    FSimpleRozs.clear();
    if (Text.isEmpty())
        Text = QStringLiteral("1");
    TRozExpresion(Text, *this);
    constexpr size_t KeptCount = 32;
    if (Kept.size() >= KeptCount)
        Kept.erase(Kept.begin());
    Kept.push_back(TKept{AText, fShowRozMask, FSimpleRozs});
}

QString TRoz::GetSimpleRozStr(const TSimpleRoz &ARoz)
{
    // Exact comparison: every coefficient comes from the table of unit words.
    QString Word;
    if (ARoz.FType == srtLength) {
        if (ARoz.Cof == 1000.0L)
            Word = QStringLiteral("мм");
        else if (ARoz.Cof == 100.0L)
            Word = QStringLiteral("см");
        else if (ARoz.Cof == 1.0L)
            Word = QStringLiteral("м");
    } else if (ARoz.FType == srtForse) {
        if (ARoz.Cof == 0.1L)
            Word = QStringLiteral("кг");
        else if (ARoz.Cof == 0.0001L)
            Word = QStringLiteral("т");
        else if (ARoz.Cof == 0.001L)
            Word = QStringLiteral("кН");
        else if (ARoz.Cof == 1.0L)
            Word = QStringLiteral("Н");
    }
    const long double AbsPow = std::fabs(ARoz.Pow);
    if (!Word.isEmpty() && AbsPow != 1.0L)
        Word += QLatin1Char('^') + PowerToStr(AbsPow);
    return Word;
}

QString TRoz::GetStrRoz() const
{
    // A factor without a unit word is left out rather than written as an
    // empty text between two "*", which would not read back.
    QStringList Numerator, Denominator;
    for (const TSimpleRoz &R : FSimpleRozs) {
        const QString S = GetSimpleRozStr(R);
        if (S.isEmpty())
            continue;
        (R.Pow > 0 ? Numerator : Denominator) << S;
    }
    QString Result = Numerator.join(QLatin1Char('*'));
    if (!Denominator.isEmpty()) {
        if (Result.isEmpty())
            Result = QStringLiteral("1");
        QString Den = Denominator.join(QLatin1Char('*'));
        if (Denominator.size() > 1)
            Den = QLatin1Char('(') + Den + QLatin1Char(')');
        Result += QLatin1Char('/') + Den;
    }
    return GetRozMask(Result);
}

long double TRoz::GetConvertCof() const
{
    long double Result = 1.0L;
    for (const TSimpleRoz &R : FSimpleRozs)
        Result *= std::pow(R.Cof, R.Pow);
    return Result;
}

long double TRoz::GetCof(TSimpleRozType AType) const
{
    int Index;
    return HasRozType(AType, Index) ? FSimpleRozs[size_t(Index)].Cof : -1.0L;
}

void TRoz::SetCof(TSimpleRozType AType, long double ACof)
{
    int Index;
    if (!HasRozType(AType, Index))
        return;
    if (ACof == -1.0L)
        FSimpleRozs.erase(FSimpleRozs.begin() + Index);
    else
        FSimpleRozs[size_t(Index)].Cof = ACof;
}

TValType TRoz::GetRozType() const
{
    int F, L;
    const bool HasF = HasRozType(srtForse, F);
    const bool HasL = HasRozType(srtLength, L);
    const long double FPow = HasF ? FSimpleRozs[size_t(F)].Pow : 0;
    const long double LPow = HasL ? FSimpleRozs[size_t(L)].Pow : 0;
    if (!HasF) {
        if (!HasL)
            return vtCof;
        if (LPow == 1)
            return _vtLinear;
        if (LPow == 2)
            return vtArea;
        if (LPow == 3)
            return vtVolume;
        if (LPow == 4)
            return vtIMoment;
        if (LPow == -1)
            return vtCurvature;
        return vtUnType;
    }
    if (FPow != 1)
        return vtUnType;
    if (!HasL)
        return vtForse;
    if (LPow == 1)
        return vtMoment;
    if (LPow == -1)
        return vtDestrebutedForse;
    if (LPow == -2)
        return vtPresser;
    if (LPow == -3)
        return vtUnitWeight;
    return vtUnType;
}

QString TRoz::CheckRozMask(const QString &AText) const
{
    if (fShowRozMask)
        for (const auto &M : PressureMasks)
            if (AText == QString::fromUtf16(M.Short))
                return QString::fromUtf16(M.Full);
    return AText;
}

QString TRoz::GetRozMask(const QString &AText) const
{
    if (fShowRozMask)
        for (const auto &M : PressureMasks)
            if (AText == QString::fromUtf16(M.Full))
                return QString::fromUtf16(M.Short);
    return AText;
}
