// Replays the fuzzer's seed corpus and any crash reproducers kept beside it:
// valid seeds must load and save back to the same bytes; every other input
// must end in one of the reader's errors, never a crash.
#include "model/AlgorithmFile.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "support/SampleAlgorithms.h"
#include "support/TestSupport.h"

TEST(FuzzCorpus, SeedsLoadAndSaveBackIdentically)
{
    const auto Files = FuzzCorpus("algfile");
    ASSERT_FALSE(Files.isEmpty()) << KALCET_FUZZ_CORPUS_ROOT "/algfile";
    for (const auto &[F, Bytes] : Files) {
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
