/*
 * Tests the shared helpers: conversion between QString and CP1251 bytes in both directions, the
 * global decimal-separator setting and the scope that changes it, the reader of typed numbers with
 * its refusal reasons, the number formatter, and the soft-error handler with its recorder. Tests
 * that read or format numbers set the separator through TDecimalSeparatorScope, so each leaves the
 * global setting as it found it. The soft-error test installs its own handler and puts the
 * previous one back at the end, so later tests see the handler they started with.
 */
#include "model/ComonProcedures.h"

#include <gtest/gtest.h>

TEST(CP1251, KnownLettersMapToTheirBytes)
{
    // Ukrainian letters outside the А..я run are the ones a table gets wrong.
    const struct {
        QString Text;
        QByteArray Bytes;
    } Cases[] = {
        {QStringLiteral("Ґґ"), QByteArray("\xA5\xB4")},
        {QStringLiteral("Єє"), QByteArray("\xAA\xBA")},
        {QStringLiteral("Іі"), QByteArray("\xB2\xB3")},
        {QStringLiteral("Її"), QByteArray("\xAF\xBF")},
        {QStringLiteral("Аая"), QByteArray("\xC0\xE0\xFF")},
        {QStringLiteral("№°±«»—"), QByteArray("\xB9\xB0\xB1\xAB\xBB\x97")},
        {QStringLiteral("кН*м"), QByteArray("\xEA\xCD*\xEC")},
    };
    for (const auto &C : Cases) {
        EXPECT_EQ(ToCP1251(C.Text), C.Bytes) << C.Text.toStdString();
        // The reverse direction must give back the same text, so each of these mappings has to
        // work both ways.
        EXPECT_EQ(FromCP1251(C.Bytes), C.Text);
    }
}

TEST(CP1251, EveryAssignedByteRoundTrips)
{
    // Every byte value except the one skipped below is wrapped as a one-byte array and must
    // survive decoding and re-encoding unchanged.
    for (int B = 0; B < 256; ++B) {
        if (B == 0x98) // unassigned in the code page
            continue;
        const QByteArray One(1, char(B));
        EXPECT_EQ(ToCP1251(FromCP1251(One)), One) << B;
    }
}

TEST(CP1251, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    // Each character missing from the code page turns into one '?' byte, so two such characters
    // give exactly two bytes.
    EXPECT_EQ(ToCP1251(QStringLiteral("α≤")), QByteArray("??"));
}

TEST(DecimalSeparator, ScopeSetsAndRestores)
{
    const QChar Before = DecimalSeparator();
    {
        TDecimalSeparatorScope Comma(QLatin1Char(','));
        EXPECT_EQ(DecimalSeparator(), QLatin1Char(','));
    }
    // Leaving the inner block destroys the scope, which must put back whatever separator was set
    // before it.
    EXPECT_EQ(DecimalSeparator(), Before);
}

// Every window and picker reads typed numbers with this one reader, under
// either separator setting alike.
TEST(TypedNumber, BothSeparatorsReadAndARefusalSaysWhy)
{
    struct TCase {
        const char *Text;
        double Value;
        const char *Reason; // empty: read
    };
    const TCase Cases[] = {
        {"14,5", 14.5, ""},
        {"14.5", 14.5, ""},
        {" 14.5 ", 14.5, ""},
        {"2,5", 2.5, ""},
        {"-2", -2, ""},
        {"1e3", 1000, ""},
        {"1e400", 0, "число поза межами"},
        {"-1e400", 0, "число поза межами"},
        {"abc", 0, "не число"},
        {"", 0, "порожнє значення"},
        {"   ", 0, "порожнє значення"},
        {"1,5,3", 0, "не число"},
        {"1.2.3", 0, "не число"},
        {"1.5,3", 0, "не число"},
        {"inf", 0, "не число"},
        {"nan", 0, "не число"},
        {"0x10", 0, "не число"},
        {"5 мм", 0, "не число"},
    };
    // Every case runs under both settings, so "14,5" and "14.5" must read alike whichever
    // separator is current.
    for (QChar Sep : {QLatin1Char('.'), QLatin1Char(',')}) {
        // The scope ends with each pass, restoring the separator the test began with.
        const TDecimalSeparatorScope Scope(Sep);
        for (const TCase &C : Cases) {
            const TTypedNumber N = ReadTypedNumber(QString::fromUtf8(C.Text));
            const QString Where = QStringLiteral("\"%1\" under '%2'").arg(C.Text).arg(Sep);
            EXPECT_EQ(N.Reason(), QString::fromUtf8(C.Reason)) << Where.toStdString();
            // Ok must be true exactly when the expected reason is empty, i.e. the text was read.
            EXPECT_EQ(N.Ok(), *C.Reason == 0) << Where.toStdString();
            // A refused text must still leave Value at 0, not at a partly parsed number.
            EXPECT_DOUBLE_EQ(N.Value, C.Value) << Where.toStdString();
        }
    }
}

// The one number formatter, in the two shapes the program shows numbers in:
// up to 15 significant digits (the inspectors, the pickers' captions, the
// values file, variants as text) and a fixed count of decimals (the
// reinforcement table's cells). Rounding ties, tiny and huge numbers and a
// negative zero read as these texts always have.
TEST(NumberText, SignificantDigitsAndFixedDecimalsUnderEitherSeparator)
{
    const struct {
        double Value;
        const char *Dot, *Comma;
    } Digits[] = {
        {0.0, "0", "0"},
        {-0.0, "0", "0"},
        {1.5, "1.5", "1,5"},
        {-2.25, "-2.25", "-2,25"},
        {0.1 + 0.2, "0.3", "0,3"},
        {78.5 * 0.01, "0.785", "0,785"},
        {1.0 / 3.0, "0.333333333333333", "0,333333333333333"},
        {9.999999999999995, "9.99999999999999", "9,99999999999999"},
        {1.0000000000000005, "1", "1"},
        {1e-7, "1e-07", "1e-07"},
        {-3.5e-12, "-3.5e-12", "-3,5e-12"},
        {0.000628, "0.000628", "0,000628"},
        {123456789012345.0, "123456789012345", "123456789012345"},
        {1234567890123456.0, "1.23456789012346e+15", "1,23456789012346e+15"},
        {-1.23456789012345678e20, "-1.23456789012346e+20", "-1,23456789012346e+20"},
        {1e300, "1e+300", "1e+300"},
        {4.9406564584124654e-324, "4.94065645841247e-324", "4,94065645841247e-324"},
    };
    const struct {
        double Value;
        int Decimals;
        const char *Dot, *Comma;
    } Fixed[] = {
        {0.0, 3, "0.000", "0,000"},
        {0.785, 1, "0.8", "0,8"},
        {0.125, 1, "0.1", "0,1"},
        {2.5, 0, "3", "3"},
        {-1.25, 1, "-1.3", "-1,3"},
        {1e-7, 3, "0.000", "0,000"},
        {12345.6789, 3, "12345.679", "12345,679"},
        {1.0005, 3, "1.000", "1,000"},
    };
    // The same tables run under both settings; the two expected columns differ only in the
    // separator character, and exponents such as "1e-07" look the same in both.
    for (const bool Comma : {false, true}) {
        const TDecimalSeparatorScope Scope(Comma ? QLatin1Char(',') : QLatin1Char('.'));
        for (const auto &C : Digits)
            EXPECT_EQ(NumberText(C.Value), QString::fromLatin1(Comma ? C.Comma : C.Dot)) << C.Dot;
        // The expected texts fix how rounding behaves at the cut-off: 2.5 with 0 decimals gives
        // "3", 0.125 with 1 decimal gives "0.1", and 1e-7 with 3 decimals gives "0.000".
        for (const auto &C : Fixed)
            EXPECT_EQ(NumberText(C.Value, 'f', C.Decimals),
                      QString::fromLatin1(Comma ? C.Comma : C.Dot))
                << C.Dot;
    }
    // The editor's sizes are long doubles, shown as their nearest double.
    const TDecimalSeparatorScope Dot(QLatin1Char('.'));
    // The quotient is computed in long double and converted to double before formatting, so the
    // result is the double's 15 significant digits.
    EXPECT_EQ(NumberText(double(1.0L / 3.0L)), "0.333333333333333");
}

TEST(SoftError, RecorderCollectsMessagesAndRestoresTheHandler)
{
    QStringList Outer;
    // The previous handler is kept in Old; while it is replaced, any message not captured by a
    // recorder lands in Outer.
    TMessageHandler Old = SetSoftErrorHandler([&](const QString &T) { Outer << T; });
    {
        // While Rec lives, soft errors and error boxes go into its two lists instead of reaching
        // Outer.
        TMessageRecorder Rec;
        SoftError("перше");
        ErrorBox("друге");
        EXPECT_EQ(Rec.SoftErrors, QStringList{"перше"});
        EXPECT_EQ(Rec.ErrorBoxes, QStringList{"друге"});
    }
    // With the recorder gone, the handler set above receives messages again.
    SoftError("третє");
    EXPECT_EQ(Outer, QStringList{"третє"});
    // Putting back the original handler keeps this test from affecting later ones.
    SetSoftErrorHandler(std::move(Old));
}
