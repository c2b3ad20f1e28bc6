// Feeds arbitrary bytes to the rich-text reader: it must never crash, hang or
// lose the plain text's agreement with its own paragraphs.
#include "tasks/RtfReader.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QByteArray In =
        QByteArray::fromRawData(reinterpret_cast<const char *>(Data), qsizetype(Size));
    const TRtfDocument Doc = ParseRtf(In);
    if (Doc.Paragraphs.empty())
        std::abort(); // there is always at least one paragraph
    qsizetype Chars = 0;
    for (const TRtfParagraph &P : Doc.Paragraphs)
        for (const TRtfRun &R : P.Runs) {
            if (R.Text.isEmpty())
                std::abort(); // empty runs are never kept
            Chars += R.Text.size();
        }
    if (Doc.PlainText().size() != Chars + qsizetype(Doc.Paragraphs.size()) - 1)
        std::abort();
    return 0;
}
