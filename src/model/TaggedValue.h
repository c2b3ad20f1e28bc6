#pragma once

// Tagged values: a 16-bit type code followed by its payload. Algorithm files,
// saved task files and the palette file are flat sequences of them.

#include <QString>
#include <QtGlobal>

class QIODevice;

// Type codes (the variant type codes of the format, plus two string codes).
enum TVarTypeCode : quint16 {
    varEmpty = 0x0000,
    varSmallint = 0x0002, // int16
    varInteger = 0x0003,  // int32
    varSingle = 0x0004,   // float32
    varDouble = 0x0005,   // float64
    varCurrency = 0x0006, // int64 in units of 1/10000
    varDate = 0x0007,     // float64
    varOleStr = 0x0008,   // wide string
    varBoolean = 0x000B,
    varShortInt = 0x0010, // int8
    varByte = 0x0011,     // uint8
    varWord = 0x0012,     // uint16
    varLongWord = 0x0013, // uint32
    varInt64 = 0x0014,
    varString = 0x0100,  // 8-bit string, stored as UTF-16 on disk
    varUString = 0x0102, // Unicode string
};

// One tagged value. Integers of every width live in an int64, floats in a
// double, texts in a QString; the code decides how it is written.
class TVariant {
public:
    TVariant() = default;
    static TVariant Int(qint64 AValue, quint16 ACode = varInteger);
    static TVariant Float(double AValue, quint16 ACode = varDouble);
    static TVariant Bool(bool AValue);
    static TVariant Str(const QString &AValue, quint16 ACode = varUString);
    // Currency held as its raw int64 (units of 1/10000).
    static TVariant Currency(qint64 ARaw);

    quint16 VType() const { return FVType; }
    bool IsEmpty() const { return FVType == varEmpty; }
    bool IsInteger() const;
    bool IsFloat() const;
    bool IsString() const;

    // Conversions to a field's type, as a reader needs them: any integer code
    // where an integer is expected, any string code where a text is expected.
    // A value that cannot be converted raises EStreamError.
    qint64 ToInt64() const;
    qint32 ToInt32() const;
    double ToDouble() const;
    bool ToBool() const;
    QString ToString() const;

    bool operator==(const TVariant &AOther) const;

private:
    quint16 FVType = varEmpty;
    qint64 FInt = 0;
    double FFloat = 0;
    QString FStr;
};

// Write one tagged value; a device that refuses the bytes raises EStreamError.
void WriteVariant(QIODevice &AStream, const TVariant &AValue);

// Read one tagged value. Reading past the end, a negative string length or a
// length beyond the bytes left raises EStreamError; nothing is allocated for a
// length the data cannot hold.
void ReadVariant(QIODevice &AStream, TVariant &AValue);
TVariant ReadVariant(QIODevice &AStream);

// Shorthands used by the record readers and writers.
void WriteInt(QIODevice &AStream, qint32 AValue);
void WriteFloat(QIODevice &AStream, long double AValue);
void WriteBool(QIODevice &AStream, bool AValue);
void WriteText(QIODevice &AStream, const QString &AValue, quint16 ACode = varUString);
qint32 ReadInt(QIODevice &AStream);
long double ReadFloat(QIODevice &AStream);
bool ReadBool(QIODevice &AStream);
QString ReadText(QIODevice &AStream);
