// Feeds arbitrary bytes to the saved-task reader (TaskFileFuzzCheck.h).
#include "TaskFileFuzzCheck.h"

#include "model/ComonProcedures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    // Set once per process by the static's initializer, so soft errors stay silent for every
    // input.
    static const bool Quiet = [] {
        SetSoftErrorHandler([](const QString &) {});
        return true;
    }();
    (void)Quiet;
    // The read result is ignored, and a broken property aborts inside.
    CheckTaskFileBytes(QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size)));
    return 0;
}
