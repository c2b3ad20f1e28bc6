// Replays the expression fuzzer's seed corpus and the reproducers kept beside
// it through the same comparison the fuzzer makes.
#include "ExprFuzzCheck.h"
#include "support/TestSupport.h"

TEST(ExprFuzzCorpus, EvaluatorsAgreeWithThePlainRulesOnEveryInput)
{
    const auto Files = FuzzCorpus("expr");
    ASSERT_FALSE(Files.isEmpty()) << KALCET_FUZZ_CORPUS_ROOT "/expr";
    for (const auto &[F, Bytes] : Files)
        EXPECT_EQ(expr_fuzz::CheckInput(Bytes).toStdString(), "") << F.toStdString();
}
