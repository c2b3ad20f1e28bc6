// Replays the rich-text fuzzer's corpus (seeds and kept reproducers).
#include "support/TestSupport.h"
#include "tasks/RtfReader.h"

TEST(RtfFuzzCorpus, EveryInputIsRead)
{
    const auto Files = FuzzCorpus("rtf");
    ASSERT_FALSE(Files.isEmpty());
    for (const auto &[F, Bytes] : Files) {
        const TRtfDocument Doc = ParseRtf(Bytes);
        EXPECT_FALSE(Doc.Paragraphs.empty()) << F.toStdString();
    }
}
