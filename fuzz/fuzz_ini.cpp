// Feeds arbitrary bytes to the INI reader (IniFuzzCheck.h).
#include "IniFuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    CheckIniBytes(QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size)));
    return 0;
}
