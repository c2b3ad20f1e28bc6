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
