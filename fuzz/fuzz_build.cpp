// Feeds arbitrary bytes to "build", the JSON reader of algorithms
// (BuildFuzzCheck.h).
#include "BuildFuzzCheck.h"

#include "model/ComonProcedures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    static const bool Quiet = [] {
        SetSoftErrorHandler([](const QString &) {});
        SetErrorBoxHandler([](const QString &) {});
        return true;
    }();
    (void)Quiet;
    CheckBuildJson(QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size)));
    return 0;
}
