// Replays the expression fuzzer's seed corpus and the reproducers kept beside
// it through the same comparison the fuzzer makes.
#include "ExprFuzzCheck.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(ExprFuzzCorpus, EvaluatorsAgreeWithThePlainRulesOnEveryInput)
{
    const QDir Dir(QStringLiteral(KALCET_FUZZ_CORPUS_ROOT "/expr"));
    const QStringList Files = Dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(Files.isEmpty()) << Dir.path().toStdString();
    for (const QString &F : Files) {
        QFile File(Dir.filePath(F));
        ASSERT_TRUE(File.open(QIODevice::ReadOnly)) << F.toStdString();
        EXPECT_EQ(expr_fuzz::CheckInput(File.readAll()).toStdString(), "") << F.toStdString();
    }
}
