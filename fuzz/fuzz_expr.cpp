// Evaluates arbitrary formula lines and conditions against a small store of
// typed variables. Besides crashes, hangs and stack overflows it stops where
// the evaluators disagree with a plain reading of their rules (see
// ExprFuzzCheck.h): a cache that remembered too much, a unit computed without
// its text that its text would not give, a message at another position.
#include "ExprFuzzCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QString Fault = expr_fuzz::CheckInput(
        QByteArray::fromRawData(reinterpret_cast<const char *>(Data), qsizetype(Size)));
    if (!Fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", Fault.toUtf8().constData());
        std::abort();
    }
    return 0;
}
