// Replays the lexer fuzzer's seed corpus and the reproducers kept beside it
// through the same checks the fuzzer makes.
#include "LexerFuzzCheck.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(LexerFuzzCorpus, EveryInputKeepsTheFuzzerProperties)
{
    const QDir Dir(QStringLiteral(KALCET_LEXER_CORPUS_DIR));
    const QStringList Files = Dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(Files.isEmpty()) << KALCET_LEXER_CORPUS_DIR;
    for (const QString &F : Files) {
        QFile File(Dir.filePath(F));
        ASSERT_TRUE(File.open(QIODevice::ReadOnly)) << F.toStdString();
        EXPECT_EQ(lexer_fuzz::CheckInput(File.readAll()), QString()) << F.toStdString();
    }
}
