// Feeds arbitrary bytes to the palette reader: it either reads a palette that
// writes and reads back to the same bytes, or raises its stream error.
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "tasks/PaletteFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    static const bool Quiet = [] {
        SetSoftErrorHandler([](const QString &) {});
        return true;
    }();
    (void)Quiet;
    TPalette P;
    try {
        P = PaletteFromBytes(QByteArray(reinterpret_cast<const char *>(Data), qsizetype(Size)));
    } catch (const EKalcetError &) {
        return 0;
    }
    const QByteArray Once = PaletteToBytes(P);
    if (PaletteToBytes(PaletteFromBytes(Once)) != Once)
        std::abort();
    return 0;
}
