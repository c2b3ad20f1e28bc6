// Replays the corpora of the task-file and INI fuzzers (seeds and kept
// reproducers) through the fuzzers' own checks.
#include "IniFuzzCheck.h"
#include "TaskFileFuzzCheck.h"
#include "support/TestSupport.h"

TEST(TaskFileFuzzCorpus, EveryInputIsReadOrRefusedAndWritesBack)
{
    TMessageRecorder Quiet;
    const auto Inputs = FuzzCorpus("taskfile");
    ASSERT_FALSE(Inputs.isEmpty());
    int Read = 0;
    for (const auto &[Name, In] : Inputs)
        Read += CheckTaskFileBytes(In);
    // The seeds hold whole files as well as damaged ones.
    EXPECT_GT(Read, 0);
    EXPECT_LT(Read, Inputs.size());
}

TEST(IniFuzzCorpus, EveryInputIsReadAndWritesBack)
{
    const auto Inputs = FuzzCorpus("ini");
    ASSERT_FALSE(Inputs.isEmpty());
    for (const auto &[Name, In] : Inputs)
        CheckIniBytes(In);
}
