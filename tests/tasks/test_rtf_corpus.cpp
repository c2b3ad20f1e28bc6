// Replays the rich-text fuzzer's corpus (seeds and kept reproducers).
#include "tasks/RtfReader.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(RtfFuzzCorpus, EveryInputIsRead)
{
    const QDir Dir(QStringLiteral(KALCET_RTF_CORPUS_DIR));
    const QStringList Files = Dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(Files.isEmpty());
    for (const QString &F : Files) {
        QFile File(Dir.filePath(F));
        ASSERT_TRUE(File.open(QIODevice::ReadOnly));
        const TRtfDocument Doc = ParseRtf(File.readAll());
        EXPECT_FALSE(Doc.Paragraphs.empty()) << F.toStdString();
    }
}
