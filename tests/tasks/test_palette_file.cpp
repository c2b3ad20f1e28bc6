/*
 * Tests the palette file format by building palettes with AddButton, then saving, loading and
 * serialising them. A palette holds tabs, and each tab holds categories keyed by caption, each
 * with its buttons. A round trip through the file or through PaletteToBytes/PaletteFromBytes must
 * keep button order, icons and captions, and the byte layout is fixed exactly. Categories left
 * without buttons vanish on reading, and truncated or inconsistent input raises EStreamError with
 * a readable message. A fuzz corpus is replayed to check that whatever loads serialises to a fixed
 * point.
 */
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "support/TestSupport.h"
#include "tasks/PaletteFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Fields are path, icon, tab, caption. The first and third buttons share tab 1 and captions that
// differ only by case, so they end up in one category, while the second sits alone on tab 4.
TPalette Sample()
{
    TPalette P;
    P.AddButton({"Alg\\a1.vac", 3, 1, "A"});
    P.AddButton({"Alg\\b.vac", 0, 4, "B"});
    P.AddButton({"Alg\\a2.vac", 1, 1, "a"}); // joins "A", ignoring letter case
    return P;
}

} // namespace

TEST(PaletteFile, ButtonsComeBackWhereTheyStood)
{
    QTemporaryDir Dir;
    const QString Path = Dir.filePath("Alg.act");
    SavePalette(Path, Sample());
    // The loaded palette keeps the tabs that hold no buttons, giving five in all.
    const TPalette P = LoadPalette(Path);
    ASSERT_EQ(P.Tabs.size(), 5u);
    ASSERT_EQ(P.Tabs[1].Categories.size(), 1u);
    const auto &A = P.Tabs[1].Categories[0];
    EXPECT_EQ(A.Caption, QString("A"));
    ASSERT_EQ(A.Buttons.size(), 2u);
    // Within the merged category the later button follows the earlier one, and the caption stays
    // the first button's "A".
    EXPECT_EQ(A.Buttons[1].Path, QString("Alg\\a2.vac"));
    EXPECT_EQ(A.Buttons[0].Icon, 3);
    ASSERT_EQ(P.Tabs[4].Categories.size(), 1u);
    EXPECT_EQ(P.Tabs[4].Categories[0].Buttons[0].Path, QString("Alg\\b.vac"));
    // FirstButton(1) gives the first button of tab 1; tab 0 has no buttons, so FirstButton(0)
    // gives nullptr.
    EXPECT_EQ(P.FirstButton(1)->Path, QString("Alg\\a1.vac"));
    EXPECT_EQ(P.FirstButton(0), nullptr);
    // Saving and loading must not change a byte: the loaded palette serialises like the original.
    EXPECT_EQ(PaletteToBytes(P), PaletteToBytes(Sample()));
    // After saving, no file named as the palette plus "$" may remain beside it.
    EXPECT_FALSE(QFile::exists(Path + "$"));
}

TEST(PaletteFile, RecordLayout)
{
    TPalette P;
    P.AddButton({"x", 2, 0, "C"});
    // version byte 1; 5 tabs; tab 0: 1 category, 1 button: path, icon, tab, caption
    const QByteArray Expected = QByteArray::fromHex("110001"
                                                    "030005000000"
                                                    "030001000000"
                                                    "030001000000"
                                                    "0201010000007800"
                                                    "030002000000"
                                                    "030000000000"
                                                    "0201010000004300") +
                                QByteArray::fromHex("030000000000").repeated(4);
    // The hex forms are compared, so a mismatch prints as readable hex digits.
    EXPECT_EQ(PaletteToBytes(P).toHex(), Expected.toHex());
}

TEST(PaletteFile, EmptyCategoriesVanishAndBadTabsAreReported)
{
    TPalette P = Sample();
    // The category "B" now has no buttons; reading the bytes back drops it, leaving tab 4 with no
    // categories.
    P.Tabs[4].Categories[0].Buttons.clear(); // the only button of "B" deleted
    const TPalette Back = PaletteFromBytes(PaletteToBytes(P));
    EXPECT_TRUE(Back.Tabs[4].Categories.empty());

    TMessageRecorder Rec;
    TPalette Q;
    // Tab 7 lies beyond the five tabs, so AddButton reports one soft error to the recorder and
    // adds the button nowhere.
    Q.AddButton({"x", 0, 7, "C"});
    EXPECT_EQ(Rec.SoftErrors.size(), 1);
    for (const auto &T : Q.Tabs)
        EXPECT_TRUE(T.Categories.empty());
}

TEST(PaletteFile, DamagedFilesAreClearErrors)
{
    const QByteArray Good = PaletteToBytes(Sample());
    // Every proper prefix of a valid file, from the empty one up, must throw rather than give a
    // partial palette.
    for (int Cut = 0; Cut < Good.size(); ++Cut)
        EXPECT_THROW(PaletteFromBytes(Good.left(Cut)), EStreamError) << Cut;
    // Counts that claim more than the file holds, or are negative.
    for (const char *Count : {"ffffff7f", "ffffffff"}) {
        const QByteArray Bad = QByteArray::fromHex("110001030005000000") +
                               QByteArray::fromHex("0300") + QByteArray::fromHex(Count);
        EXPECT_THROW(PaletteFromBytes(Bad), EStreamError) << Count;
    }
}

TEST(PaletteFile, DamageIsNamedInReadableText)
{
    // The version, then a negative count of tabs; or a count that holds a
    // text.
    const QByteArray Head = QByteArray::fromHex("110001");
    // Each case pairs damaged bytes with the exact message, so both the wording and the reported
    // position are fixed by the test.
    const struct {
        QByteArray Bytes;
        const char *Message;
    } Cases[] = {
        {Head + QByteArray::fromHex("0300ffffffff"),
         "Файл палітри пошкоджено: кількість закладок (-1) у позиції 3 не відповідає розміру "
         "файлу"},
        {Head + QByteArray::fromHex("0201010000007800"),
         "Файл пошкоджено: значення з кодом типу 258 («x») не можна перетворити на ціле число"},
    };
    for (const auto &C : Cases) {
        try {
            PaletteFromBytes(C.Bytes);
            // Reached only when nothing was thrown; it prints the input as hex.
            ADD_FAILURE() << C.Bytes.toHex().constData();
        } catch (const EStreamError &E) {
            EXPECT_EQ(E.Message().toStdString(), std::string(C.Message));
        }
    }
}

TEST(PaletteFile, FuzzCorpusReplays)
{
    // Inputs that parse must reach a fixed point: serialise, read back, serialise again, and the
    // bytes are unchanged. Inputs that throw EStreamError are accepted as refused.
    const auto Files = FuzzCorpus("palette");
    ASSERT_FALSE(Files.isEmpty());
    TMessageRecorder Quiet;
    for (const auto &[F, Bytes] : Files) {
        try {
            const TPalette P = PaletteFromBytes(Bytes);
            EXPECT_EQ(PaletteToBytes(PaletteFromBytes(PaletteToBytes(P))), PaletteToBytes(P));
        } catch (const EStreamError &) {
        }
    }
}
