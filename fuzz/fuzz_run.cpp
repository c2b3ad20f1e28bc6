// Runs arbitrary bytes as an algorithm, a few hundred steps at most
// (RunFuzzCheck.h).
#include "RunFuzzCheck.h"

#include "model/ComonProcedures.h"

#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    static QTemporaryDir Dir;
    static const bool Ready = [] {
        SetSoftErrorHandler([](const QString &) {});
        SetErrorBoxHandler([](const QString &) {});
        SetProgramFolder(Dir.path());
        return true;
    }();
    (void)Ready;
    CheckRunBytes(QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size)), Dir.path());
    return 0;
}
