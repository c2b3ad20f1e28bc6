// Replays the corpora of the run and "build" fuzzers (seeds and kept
// reproducers) through the fuzzers' own checks.
#include "BuildFuzzCheck.h"
#include "RunFuzzCheck.h"
#include "TaskTestSupport.h"

namespace {

using TRunFuzzCorpus = TTaskFixture;

} // namespace

// The values CheckRunBytes returns are summed, and at least one corpus input must give a non-zero
// result.
TEST_F(TRunFuzzCorpus, EveryInputRunsOrIsRefusedAndLeavesAWholeReport)
{
    const auto Inputs = FuzzCorpus("run");
    ASSERT_FALSE(Inputs.isEmpty());
    int Ran = 0;
    for (const auto &[Name, Bytes] : Inputs)
        Ran += CheckRunBytes(Bytes, Dir.path());
    EXPECT_GT(Ran, 0);
}

// Inputs whose names start with "repro_" must be refused by CheckBuildJson, and every other input
// must build.
TEST(BuildFuzzCorpus, EveryInputBuildsAndComesBackOrIsRefused)
{
    TMessageRecorder Quiet;
    const auto Inputs = FuzzCorpus("build");
    ASSERT_FALSE(Inputs.isEmpty());
    for (const auto &[Name, Json] : Inputs)
        EXPECT_EQ(CheckBuildJson(Json), !Name.startsWith(QLatin1String("repro_")))
            << Name.toStdString();
}

// Balanced means the outer group closes exactly at the last byte. Escaped braces don't count,
// while an extra closing brace, trailing text, an unclosed group or no group at all each fail.
TEST(RtfGroups, BalancedOnlyWhenTheDocumentEndsAtItsLastByte)
{
    EXPECT_TRUE(RtfGroupsBalanced("{\\rtf1 a\\{b\\}{c}}"));
    EXPECT_FALSE(RtfGroupsBalanced("{\\rtf1 a}}"));
    EXPECT_FALSE(RtfGroupsBalanced("{\\rtf1 a} b"));
    EXPECT_FALSE(RtfGroupsBalanced("{\\rtf1 {a}"));
    EXPECT_FALSE(RtfGroupsBalanced("a"));
}
