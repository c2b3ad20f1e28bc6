// Replays the corpora of the task-file and INI fuzzers (seeds and kept
// reproducers) through the fuzzers' own checks.
#include "IniFuzzCheck.h"
#include "TaskFileFuzzCheck.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QList<QByteArray> Corpus(const char *AName)
{
    const QDir Dir(QStringLiteral(KALCET_FUZZ_CORPUS_ROOT "/") + QLatin1String(AName));
    QList<QByteArray> Result;
    for (const QString &F : Dir.entryList(QDir::Files, QDir::Name)) {
        QFile File(Dir.filePath(F));
        EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << F.toStdString();
        Result << File.readAll();
    }
    return Result;
}

} // namespace

TEST(TaskFileFuzzCorpus, EveryInputIsReadOrRefusedAndWritesBack)
{
    TMessageRecorder Quiet;
    const QList<QByteArray> Inputs = Corpus("taskfile");
    ASSERT_FALSE(Inputs.isEmpty());
    int Read = 0;
    for (const QByteArray &In : Inputs)
        Read += CheckTaskFileBytes(In);
    // The seeds hold whole files as well as damaged ones.
    EXPECT_GT(Read, 0);
    EXPECT_LT(Read, Inputs.size());
}

TEST(IniFuzzCorpus, EveryInputIsReadAndWritesBack)
{
    const QList<QByteArray> Inputs = Corpus("ini");
    ASSERT_FALSE(Inputs.isEmpty());
    for (const QByteArray &In : Inputs)
        CheckIniBytes(In);
}
