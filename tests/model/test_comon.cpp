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
        EXPECT_EQ(FromCP1251(C.Bytes), C.Text);
    }
}

TEST(CP1251, EveryAssignedByteRoundTrips)
{
    for (int B = 0; B < 256; ++B) {
        if (B == 0x98) // unassigned in the code page
            continue;
        const QByteArray One(1, char(B));
        EXPECT_EQ(ToCP1251(FromCP1251(One)), One) << B;
    }
}

TEST(CP1251, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(ToCP1251(QStringLiteral("α≤")), QByteArray("??"));
}

TEST(DecimalSeparator, ScopeSetsAndRestores)
{
    const QChar Before = DecimalSeparator();
    {
        TDecimalSeparatorScope Comma(QLatin1Char(','));
        EXPECT_EQ(DecimalSeparator(), QLatin1Char(','));
    }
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
    for (QChar Sep : {QLatin1Char('.'), QLatin1Char(',')}) {
        const TDecimalSeparatorScope Scope(Sep);
        for (const TCase &C : Cases) {
            const TTypedNumber N = ReadTypedNumber(QString::fromUtf8(C.Text));
            const QString Where = QStringLiteral("\"%1\" under '%2'").arg(C.Text).arg(Sep);
            EXPECT_EQ(N.Reason(), QString::fromUtf8(C.Reason)) << Where.toStdString();
            EXPECT_EQ(N.Ok(), *C.Reason == 0) << Where.toStdString();
            EXPECT_DOUBLE_EQ(N.Value, C.Value) << Where.toStdString();
        }
    }
}

TEST(SoftError, RecorderCollectsMessagesAndRestoresTheHandler)
{
    QStringList Outer;
    TMessageHandler Old = SetSoftErrorHandler([&](const QString &T) { Outer << T; });
    {
        TMessageRecorder Rec;
        SoftError("перше");
        ErrorBox("друге");
        EXPECT_EQ(Rec.SoftErrors, QStringList{"перше"});
        EXPECT_EQ(Rec.ErrorBoxes, QStringList{"друге"});
    }
    SoftError("третє");
    EXPECT_EQ(Outer, QStringList{"третє"});
    SetSoftErrorHandler(std::move(Old));
}
