// Feeds arbitrary text to the formula lexer and the unit-text reader (and the
// Greek name replacements). Besides crashes and hangs it stops on any broken
// property of LexerFuzzCheck.h: lexemes that do not match the text, error
// positions that point at a sound character, unit texts that do not read
// back as written.
#include "LexerFuzzCheck.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QString Fault = lexer_fuzz::CheckInput(
        QByteArray::fromRawData(reinterpret_cast<const char *>(Data), qsizetype(Size)));
    if (!Fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", Fault.toUtf8().constData());
        std::abort();
    }
    return 0;
}
