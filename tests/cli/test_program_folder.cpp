// The program folder as the build lays it out: every palette tab holds
// algorithms, each runs, and each has the picture the workbench shows beside it.
#include "support/TestSupport.h"
#include "tasks/PaletteFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString Folder = QStringLiteral(KALCET_PROGRAM_DIR "/");

bool IsPng(const QString &AFile)
{
    QFile F(AFile);
    return F.open(QIODevice::ReadOnly) && F.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8) &&
           F.size() > 1000;
}

} // namespace

TEST(ProgramFolder, EveryTabHoldsAlgorithmsThatRunAndHaveTheirPictures)
{
    const TPalette Palette = LoadPalette(Folder + "Alg.act");
    ASSERT_EQ(Palette.Tabs.size(), size_t(PaletteTabCount));
    EXPECT_TRUE(IsPng(Folder + "Alg/Kalcet.png"));
    for (int Tab = 0; Tab < PaletteTabCount; ++Tab) {
        SCOPED_TRACE(Tab);
        EXPECT_NE(Palette.FirstButton(Tab), nullptr);
        for (const TPaletteCategory &C : Palette.Tabs[Tab].Categories)
            for (const TPaletteButton &B : C.Buttons) {
                const QString Vac = Folder + QString(B.Path).replace('\\', '/');
                SCOPED_TRACE(Vac.toStdString());
                ASSERT_TRUE(QFileInfo::exists(Vac));
                // The picture: the algorithm's file name without ".vac", then ".png".
                const QString Name = B.Path.mid(B.Path.lastIndexOf('\\') + 1);
                EXPECT_TRUE(IsPng(Folder + "Alg/" + Name.chopped(4) + ".png"));
                const TProgramRun Run =
                    RunProgram(Folder + "kalcet-cli", {"run", Vac, "--no-vars"});
                EXPECT_EQ(Run.Status, 0) << Run.Err.toStdString();
                const QString &Out = Run.Out;
                EXPECT_TRUE(Out.contains("РОЗВЯЗАННЯ:"));
                // Defaults are sound: every check shown holds, within its limit.
                EXPECT_FALSE(Out.contains("не забезпечена")) << Out.toStdString();
                const QRegularExpression Use(
                    QStringLiteral("\\( *([0-9.]+)% від граничного значення"));
                for (const auto &M : Use.globalMatch(Out))
                    EXPECT_LE(M.captured(1).toDouble(), 100) << M.captured(0).toStdString();
            }
    }
}
