// Replays the fuzzer's seed corpus and any crash reproducers kept beside it:
// valid seeds must load and save back to the same bytes; every other input
// must end in one of the reader's errors, never a crash.
#include "model/AlgorithmFile.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "support/SampleAlgorithms.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(FuzzCorpus, SeedsLoadAndSaveBackIdentically)
{
    const QDir Dir(QStringLiteral(KALCET_CORPUS_DIR));
    const QStringList Files = Dir.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(Files.isEmpty()) << KALCET_CORPUS_DIR;
    for (const QString &F : Files) {
        QFile File(Dir.filePath(F));
        ASSERT_TRUE(File.open(QIODevice::ReadOnly));
        const QByteArray Bytes = File.readAll();
        TMessageRecorder Rec;
        if (F.endsWith(".vac")) {
            QString Name;
            const TBlockList L = LoadFromBytes(Bytes, &Name);
            EXPECT_EQ(SaveToBytes(L, Name), Bytes) << F.toStdString();
        } else {
            try {
                LoadFromBytes(Bytes);
            } catch (const EKalcetError &) {
            }
        }
    }
}
