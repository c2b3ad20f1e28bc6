// Replays the lexer fuzzer's seed corpus and the reproducers kept beside it
// through the same checks the fuzzer makes.
#include "LexerFuzzCheck.h"
#include "support/TestSupport.h"

TEST(LexerFuzzCorpus, EveryInputKeepsTheFuzzerProperties)
{
    const auto Files = FuzzCorpus("lexer");
    ASSERT_FALSE(Files.isEmpty()) << KALCET_FUZZ_CORPUS_ROOT "/lexer";
    for (const auto &[F, Bytes] : Files)
        EXPECT_EQ(lexer_fuzz::CheckInput(Bytes), QString()) << F.toStdString();
}
