/*
 * Checks a tagged binary encoding of values: a type code followed by a payload. Every test goes
 * through an in-memory `QBuffer`, so no files are involved. Writing must produce exact bytes, and
 * reading them must give back an equal value and consume exactly those bytes. Further tests cover
 * conversions between kinds, codes the reader does not know (kept with their text and written back
 * unchanged), the wording of conversion errors, and truncated or inconsistent input, which must
 * raise `EStreamError`.
 */
#include "model/Errors.h"
#include "model/TaggedValue.h"

#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char *AHex)
{
    return QByteArray::fromHex(AHex);
}

// `Bytes` grows as `WriteVariant` writes through the buffer, so its content after the call is the
// whole encoding of one value.
QByteArray Write(const TVariant &V)
{
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    WriteVariant(Buf, V);
    return Bytes;
}

// Reads one value from the start of the bytes. When asked, it reports the buffer position
// afterwards, which is the number of bytes the reader consumed.
TVariant Read(const QByteArray &ABytes, qint64 *APosAfter = nullptr)
{
    QBuffer Buf;
    Buf.setData(ABytes);
    Buf.open(QIODevice::ReadOnly);
    TVariant V = ReadVariant(Buf);
    if (APosAfter)
        *APosAfter = Buf.pos();
    return V;
}

} // namespace

// Each row names its kind explicitly where the value alone would not pick it, for example
// `varShortInt` for -1. The exact bytes therefore depend on the kind, not just the number.
TEST(TaggedValue, EncodingOfEveryCodeRoundTrips)
{
    const struct {
        TVariant Value;
        const char *Bytes;
    } Cases[] = {
        {TVariant::Int(7), "030007000000"},
        {TVariant::Int(3), "030003000000"},         // a link to block 3
        {TVariant::Int(-1, varShortInt), "1000ff"}, // the no-link marker
        {TVariant::Int(-2, varSmallint), "0200feff"},
        {TVariant::Int(200, varByte), "1100c8"},
        {TVariant::Int(0xBEEF, varWord), "1200efbe"},
        {TVariant::Int(0xDEADBEEF, varLongWord), "1300efbeadde"},
        {TVariant::Int(-5, varInt64), "1400fbffffffffffffff"},
        {TVariant::Float(1.5, varSingle), "04000000c03f"},
        {TVariant::Float(15.0), "05000000000000002e40"},
        {TVariant::Float(0.5, varDate), "0700000000000000e03f"},
        {TVariant::Currency(25000), "0600a861000000000000"},
        {TVariant::Bool(true), "0b0001"},
        {TVariant::Bool(false), "0b0000"},
        {TVariant::Str("ABC"), "020103000000410042004300"},
        {TVariant::Str("Я", varString), "0001010000002f04"},
        {TVariant::Str("", varOleStr), "080000000000"},
    };
    for (const auto &C : Cases) {
        EXPECT_EQ(Write(C.Value).toHex(), QByteArray(C.Bytes)) << C.Bytes;
        qint64 Pos = 0;
        const TVariant Back = Read(Hex(C.Bytes), &Pos);
        EXPECT_TRUE(Back == C.Value) << C.Bytes;
        // Comparing the position with the length shows the reader stops exactly at the end of the
        // value, neither short of it nor beyond it.
        EXPECT_EQ(Pos, Hex(C.Bytes).size()) << C.Bytes;
    }
}

// Text converts to numbers, and a comma is accepted as the decimal point ("0,25" gives 0.25). Text
// that is not a number, or an integer beyond 32 bits such as 2^40, raises `EStreamError` rather
// than yielding a truncated value.
TEST(TaggedValue, ReadersConvertBetweenKinds)
{
    EXPECT_EQ(Read(Hex("1000ff")).ToInt32(), -1);
    EXPECT_EQ(Read(Hex("0200feff")).ToInt32(), -2);
    EXPECT_EQ(TVariant::Str("12").ToInt32(), 12);
    EXPECT_DOUBLE_EQ(TVariant::Str("0,25").ToDouble(), 0.25);
    EXPECT_DOUBLE_EQ(TVariant::Int(3).ToDouble(), 3.0);
    EXPECT_TRUE(TVariant::Int(2).ToBool());
    EXPECT_EQ(TVariant::Int(42).ToString(), QString("42"));
    EXPECT_THROW(TVariant::Str("abc").ToInt32(), EStreamError);
    EXPECT_THROW(TVariant::Int(qint64(1) << 40, varInt64).ToInt32(), EStreamError);
}

TEST(TaggedValue, UnknownCodeIsReadAsItsTextAndConvertedByTheField)
{
    // Code 0x0101 followed by the text "12": the text form, converted for
    // the field like any text; the stream is past it, so the next value reads.
    const QByteArray Unknown = Hex("01010200000031003200");
    QBuffer Buf;
    Buf.setData(Unknown + Hex("030005000000"));
    Buf.open(QIODevice::ReadOnly);
    const TVariant V = ReadVariant(Buf);
    // The unknown code is kept as read, which is what lets `Write(V)` reproduce the original
    // bytes.
    EXPECT_EQ(V.VType(), 0x0101);
    EXPECT_EQ(V.ToString(), QString("12"));
    EXPECT_EQ(V.ToInt32(), 12);
    // Reading 5 here proves the first read consumed exactly the unknown value and left the stream
    // at the next one.
    EXPECT_EQ(ReadVariant(Buf).ToInt32(), 5);
    EXPECT_EQ(Write(V), Unknown);
}

// Each row reads a value and applies a conversion it cannot survive. The message must match in
// full: the code in decimal, text shown in «» and numbers bare, then the target kind.
TEST(TaggedValue, ConversionErrorsNameTheRealCodeInReadableText)
{
    const struct {
        const char *Bytes;
        std::function<void(const TVariant &)> Convert;
        const char *Message;
    } Cases[] = {
        {"0101010000007800", [](const TVariant &V) { V.ToInt32(); },
         "Файл пошкоджено: значення з кодом типу 257 («x») не можна перетворити на ціле число"},
        {"020103000000610062006300", [](const TVariant &V) { V.ToDouble(); },
         "Файл пошкоджено: значення з кодом типу 258 («abc») не можна перетворити на дійсне "
         "число"},
        {"000100000000", [](const TVariant &V) { V.ToBool(); },
         "Файл пошкоджено: значення з кодом типу 256 («») не можна перетворити на логічне "
         "значення"},
        {"14000000000001000000", [](const TVariant &V) { V.ToInt32(); },
         "Файл пошкоджено: значення з кодом типу 20 (4294967296) не можна перетворити на "
         "32-бітне ціле число"},
    };
    for (const auto &C : Cases) {
        try {
            C.Convert(Read(Hex(C.Bytes)));
            // Reached only if the conversion returned, which counts as a failure for that row.
            ADD_FAILURE() << C.Bytes;
        } catch (const EStreamError &E) {
            EXPECT_EQ(E.Message().toStdString(), std::string(C.Message)) << C.Bytes;
        }
    }
}

// Each entry ends or contradicts itself before a value is complete. The reader must throw rather
// than return a partial value, read past the end, or allocate for a length the remaining bytes
// cannot hold.
TEST(TaggedValue, DamagedDataRaisesStreamErrors)
{
    const char *Damaged[] = {
        "",                  // nothing at all
        "03",                // half a type code
        "030007",            // truncated int32
        "0500000000",        // truncated double
        "0201ffffffff",      // negative string length
        "0201ffffff7f4100",  // length 2^31-1 with two bytes left: no allocation
        "020102000000410042" // one byte short of the second character
    };
    for (const char *H : Damaged)
        EXPECT_THROW(Read(Hex(H)), EStreamError) << H;
}
