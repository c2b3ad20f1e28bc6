/*
 * Reads and writes tagged values: a 16-bit little-endian type code followed by a payload chosen by
 * that code. Payloads are fixed-width little-endian integers, IEEE bit patterns, or a 32-bit count
 * of UTF-16 code units followed by the units. TVariant keeps the code with an integer, a double or
 * a string and converts between kinds, raising EStreamError with the code and value when it
 * cannot. WriteInt, ReadInt and their siblings route plain fields through it, so a reader accepts
 * any stored kind that converts to the field's type.
 */
#include "TaggedValue.h"

#include "ComonProcedures.h"
#include "Errors.h"

#include <QIODevice>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

qint64 BytesLeft(QIODevice &AStream)
{
    // For a sequential stream only the bytes available now are counted.
    if (AStream.isSequential())
        return AStream.bytesAvailable();
    return AStream.size() - AStream.pos();
}

void ReadExact(QIODevice &AStream, char *ABuffer, qint64 ACount)
{
    // The position is taken before reading, so the message names where the short read began; it is
    // -1 for sequential streams.
    const qint64 Pos = AStream.isSequential() ? -1 : AStream.pos();
    if (AStream.read(ABuffer, ACount) != ACount)
        throw EStreamError(
            QStringLiteral("Помилка читання даних: файл обрізаний або пошкоджений (позиція %1)")
                .arg(Pos));
}

template <typename T> T ReadLE(QIODevice &AStream)
{
    char Buf[sizeof(T)];
    ReadExact(AStream, Buf, sizeof(T));
    return qFromLittleEndian<T>(Buf);
}

void WriteExact(QIODevice &AStream, const char *AData, qint64 ACount)
{
    if (AStream.write(AData, ACount) != ACount)
        throw EStreamError(QStringLiteral("Помилка запису даних: %1").arg(AStream.errorString()));
}

template <typename T> void WriteLE(QIODevice &AStream, T AValue)
{
    char Buf[sizeof(T)];
    qToLittleEndian<T>(AValue, Buf);
    WriteExact(AStream, Buf, sizeof(T));
}

// The count is in UTF-16 code units, not bytes. For example, "ab" is written as 02 00 00 00 61 00
// 62 00.
void WriteUtf16(QIODevice &AStream, const QString &AText)
{
    WriteLE<qint32>(AStream, qint32(AText.size()));
    QByteArray Bytes(AText.size() * 2, Qt::Uninitialized);
    for (qsizetype I = 0; I < AText.size(); ++I)
        qToLittleEndian<quint16>(AText.at(I).unicode(), Bytes.data() + 2 * I);
    WriteExact(AStream, Bytes.constData(), Bytes.size());
}

QString ReadUtf16(QIODevice &AStream)
{
    const qint64 Pos = AStream.isSequential() ? -1 : AStream.pos();
    const qint32 N = ReadLE<qint32>(AStream);
    // A negative length or one beyond the remaining bytes is refused before anything is allocated,
    // so a corrupt count fails with a message.
    if (N < 0)
        throw EStreamError(
            QStringLiteral("Файл пошкоджено: від'ємна довжина рядка (%1) у позиції %2")
                .arg(N)
                .arg(Pos));
    const qint64 Left = BytesLeft(AStream);
    // Widening before doubling keeps N * 2 from overflowing 32 bits when N is near 0x7fffffff.
    if (qint64(N) * 2 > Left)
        throw EStreamError(QStringLiteral("Файл пошкоджено: довжина рядка %1 більша за решту "
                                          "даних (%2 байт) у позиції %3")
                               .arg(N)
                               .arg(Left)
                               .arg(Pos));
    QByteArray Bytes(qsizetype(N) * 2, Qt::Uninitialized);
    ReadExact(AStream, Bytes.data(), Bytes.size());
    QString Result(N, Qt::Uninitialized);
    for (qint32 I = 0; I < N; ++I)
        Result[I] = QChar(qFromLittleEndian<quint16>(Bytes.constData() + 2 * I));
    return Result;
}

// Numbers in texts may use either separator.
bool ParseNumber(QString AText, double &AOut)
{
    // For example, " 3,5 " becomes "3.5", which parses as 3.5.
    AText = AText.trimmed();
    AText.replace(QLatin1Char(','), QLatin1Char('.'));
    bool Ok = false;
    AOut = AText.toDouble(&Ok);
    return Ok;
}

// AKind is UTF-8, as every literal of ours.
[[noreturn]] void CastError(const TVariant &AValue, const char *AKind)
{
    // Text and empty values are quoted, so an empty one shows as «».
    const QString Value = AValue.IsString() || AValue.IsEmpty()
                              ? QStringLiteral("«%1»").arg(AValue.ToString())
                              : AValue.ToString();
    throw EStreamError(QStringLiteral("Файл пошкоджено: значення з кодом типу %1 (%2) не можна "
                                      "перетворити на %3")
                           .arg(AValue.VType())
                           .arg(Value, QString::fromUtf8(AKind)));
}

} // namespace

TVariant TVariant::Int(qint64 AValue, quint16 ACode)
{
    TVariant V;
    V.FVType = ACode;
    V.FInt = AValue;
    return V;
}

TVariant TVariant::Float(double AValue, quint16 ACode)
{
    TVariant V;
    V.FVType = ACode;
    // A single is rounded to float precision at construction, so the held value equals what
    // WriteVariant stores and what reading it back gives.
    V.FFloat = ACode == varSingle ? double(float(AValue)) : AValue;
    return V;
}

TVariant TVariant::Bool(bool AValue)
{
    TVariant V;
    V.FVType = varBoolean;
    V.FInt = AValue ? 1 : 0;
    return V;
}

TVariant TVariant::Str(const QString &AValue, quint16 ACode)
{
    TVariant V;
    V.FVType = ACode;
    V.FStr = AValue;
    return V;
}

// ARaw is fixed-point in ten-thousandths: 12345 stands for 1.2345.
TVariant TVariant::Currency(qint64 ARaw)
{
    TVariant V;
    V.FVType = varCurrency;
    V.FInt = ARaw;
    return V;
}

bool TVariant::IsInteger() const
{
    switch (FVType) {
    case varSmallint:
    case varInteger:
    case varShortInt:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
        return true;
    default:
        return false;
    }
}

bool TVariant::IsFloat() const
{
    return FVType == varSingle || FVType == varDouble || FVType == varDate;
}

// Any code that is not empty, integer, float, boolean or currency counts as text, including
// unknown codes read by ReadVariant.
bool TVariant::IsString() const
{
    return !IsEmpty() && !IsInteger() && !IsFloat() && FVType != varBoolean &&
           FVType != varCurrency;
}

qint64 TVariant::ToInt64() const
{
    if (IsInteger() || FVType == varBoolean)
        return FVType == varBoolean ? (FInt ? -1 : 0) : FInt;
    if (FVType == varCurrency)
        return std::llround(double(FInt) / 10000.0);
    double D = 0;
    if (IsFloat())
        D = FFloat;
    else if (IsString()) {
        bool Ok = false;
        // Whole-integer text is tried first, which stays exact beyond double precision. Otherwise
        // ParseNumber accepts a comma, so "12,5" goes on to be rounded.
        const qint64 I = FStr.trimmed().toLongLong(&Ok);
        if (Ok)
            return I;
        if (!ParseNumber(FStr, D))
            CastError(*this, "ціле число");
    } else
        CastError(*this, "ціле число");
    // Round to nearest, ties to even, as variant conversions do.
    if (!std::isfinite(D) || std::fabs(D) > 9.2e18)
        CastError(*this, "ціле число");
    return qint64(std::nearbyint(D));
}

qint32 TVariant::ToInt32() const
{
    const qint64 V = ToInt64();
    // Values outside the 32-bit range are refused, not truncated.
    if (V < std::numeric_limits<qint32>::min() || V > std::numeric_limits<qint32>::max())
        CastError(*this, "32-бітне ціле число");
    return qint32(V);
}

double TVariant::ToDouble() const
{
    if (IsFloat())
        return FFloat;
    if (IsInteger())
        return double(FInt);
    if (FVType == varBoolean)
        return FInt ? -1.0 : 0.0;
    if (FVType == varCurrency)
        return double(FInt) / 10000.0;
    double D = 0;
    if (IsString() && ParseNumber(FStr, D))
        return D;
    CastError(*this, "дійсне число");
}

bool TVariant::ToBool() const
{
    // Text may be "true" or "false" in any case, or a number, so "0,0" is false.
    if (FVType == varBoolean || IsInteger() || FVType == varCurrency)
        return FInt != 0;
    if (IsFloat())
        return FFloat != 0;
    if (IsString()) {
        const QString T = FStr.trimmed();
        if (T.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (T.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        double D = 0;
        if (ParseNumber(T, D))
            return D != 0;
    }
    CastError(*this, "логічне значення");
}

QString TVariant::ToString() const
{
    if (IsEmpty())
        return QString();
    if (IsString())
        return FStr;
    if (FVType == varBoolean)
        return FInt ? QStringLiteral("True") : QStringLiteral("False");
    if (IsInteger())
        return QString::number(FInt);
    // Floats and currency are formatted by NumberText.
    return NumberText(ToDouble());
}

bool TVariant::operator==(const TVariant &AOther) const
{
    // Different codes are never equal, even for the same number. NaN equals NaN, so a value read
    // back compares equal to the one written.
    if (FVType != AOther.FVType)
        return false;
    if (IsString())
        return FStr == AOther.FStr;
    if (IsFloat())
        return FFloat == AOther.FFloat || (std::isnan(FFloat) && std::isnan(AOther.FFloat));
    return FInt == AOther.FInt;
}

void WriteVariant(QIODevice &AStream, const TVariant &AValue)
{
    // The narrowing casts below keep only the low bits; the held value is not range-checked
    // against its code.
    WriteLE<quint16>(AStream, AValue.VType());
    switch (AValue.VType()) {
    case varEmpty:
        // An empty value has no payload of its own; the text form is empty.
        WriteUtf16(AStream, QString());
        break;
    case varSmallint:
        WriteLE<qint16>(AStream, qint16(AValue.ToInt64()));
        break;
    case varInteger:
        WriteLE<qint32>(AStream, qint32(AValue.ToInt64()));
        break;
    case varSingle: {
        const float F = float(AValue.ToDouble());
        quint32 Bits;
        std::memcpy(&Bits, &F, 4);
        WriteLE<quint32>(AStream, Bits);
        break;
    }
    case varDouble:
    case varDate: {
        const double D = AValue.ToDouble();
        quint64 Bits;
        std::memcpy(&Bits, &D, 8);
        WriteLE<quint64>(AStream, Bits);
        break;
    }
    case varCurrency:
    case varInt64:
        WriteLE<qint64>(AStream, AValue.VType() == varCurrency
                                     ? qint64(std::llround(AValue.ToDouble() * 10000.0))
                                     : AValue.ToInt64());
        break;
    case varBoolean:
        WriteLE<quint8>(AStream, AValue.ToBool() ? 1 : 0);
        break;
    case varShortInt:
        WriteLE<qint8>(AStream, qint8(AValue.ToInt64()));
        break;
    case varByte:
        WriteLE<quint8>(AStream, quint8(AValue.ToInt64()));
        break;
    case varWord:
        WriteLE<quint16>(AStream, quint16(AValue.ToInt64()));
        break;
    case varLongWord:
        WriteLE<quint32>(AStream, quint32(AValue.ToInt64()));
        break;
    default: // varOleStr, varString, varUString and any other code: the text form
        WriteUtf16(AStream, AValue.ToString());
        break;
    }
}

void ReadVariant(QIODevice &AStream, TVariant &AValue)
{
    // Each case reads exactly the payload WriteVariant writes for that code.
    const quint16 Code = ReadLE<quint16>(AStream);
    switch (Code) {
    case varSmallint:
        AValue = TVariant::Int(ReadLE<qint16>(AStream), Code);
        break;
    case varInteger:
        AValue = TVariant::Int(ReadLE<qint32>(AStream), Code);
        break;
    case varSingle: {
        const quint32 Bits = ReadLE<quint32>(AStream);
        float F;
        std::memcpy(&F, &Bits, 4);
        AValue = TVariant::Float(F, Code);
        break;
    }
    case varDouble:
    case varDate: {
        const quint64 Bits = ReadLE<quint64>(AStream);
        double D;
        std::memcpy(&D, &Bits, 8);
        AValue = TVariant::Float(D, Code);
        break;
    }
    case varCurrency:
        AValue = TVariant::Currency(ReadLE<qint64>(AStream));
        break;
    case varInt64:
        AValue = TVariant::Int(ReadLE<qint64>(AStream), Code);
        break;
    case varBoolean:
        AValue = TVariant::Bool(ReadLE<quint8>(AStream) != 0);
        break;
    case varShortInt:
        AValue = TVariant::Int(ReadLE<qint8>(AStream), Code);
        break;
    case varByte:
        AValue = TVariant::Int(ReadLE<quint8>(AStream), Code);
        break;
    case varWord:
        AValue = TVariant::Int(ReadLE<quint16>(AStream), Code);
        break;
    case varLongWord:
        AValue = TVariant::Int(ReadLE<quint32>(AStream), Code);
        break;
    case varOleStr:
    case varString:
    case varUString:
        AValue = TVariant::Str(ReadUtf16(AStream), Code);
        break;
    case varEmpty:
        // The writer puts an empty text after an empty value.
        ReadUtf16(AStream);
        AValue = TVariant();
        break;
    default:
        // The text form of a kind this reader does not know: the value is its
        // text under its own code, and the field it is read for converts the
        // text as it converts any text (a number for an integer field).
        AValue = TVariant::Str(ReadUtf16(AStream), Code);
        break;
    }
}

// Convenience form that returns the value read instead of filling one in.
TVariant ReadVariant(QIODevice &AStream)
{
    TVariant V;
    ReadVariant(AStream, V);
    return V;
}

void WriteInt(QIODevice &AStream, qint32 AValue)
{
    // The integer goes out tagged with its code, so the reader gets that code with it.
    WriteVariant(AStream, TVariant::Int(AValue));
}

void WriteFloat(QIODevice &AStream, long double AValue)
{
    WriteVariant(AStream, TVariant::Float(double(AValue)));
}

void WriteBool(QIODevice &AStream, bool AValue)
{
    WriteVariant(AStream, TVariant::Bool(AValue));
}

void WriteText(QIODevice &AStream, const QString &AValue, quint16 ACode)
{
    WriteVariant(AStream, TVariant::Str(AValue, ACode));
}

qint32 ReadInt(QIODevice &AStream)
{
    // Accepts any stored kind ToInt32 can convert: the double 2.5 reads as 2, the text "7" as 7,
    // and a true boolean as -1.
    return ReadVariant(AStream).ToInt32();
}

long double ReadFloat(QIODevice &AStream)
{
    return ReadVariant(AStream).ToDouble();
}

bool ReadBool(QIODevice &AStream)
{
    return ReadVariant(AStream).ToBool();
}

QString ReadText(QIODevice &AStream)
{
    // Numbers stored under other codes come back as their text form.
    return ReadVariant(AStream).ToString();
}
