// Feeds arbitrary bytes to the algorithm-file reader. A file that loads must
// save to bytes that load again and save to the very same bytes.
#include "model/AlgorithmFile.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"

#include <QBuffer>
#include <cstdlib>

namespace {

bool Load(const QByteArray &ABytes, TBlockList &AObjects, QString &AName)
{
    QBuffer Buf;
    Buf.setData(ABytes);
    Buf.open(QIODevice::ReadOnly);
    try {
        LoadAllBlocksFromStream(Buf, AObjects, nullptr, AName, nullptr);
        return true;
    } catch (const EKalcetError &) {
        return false;
    }
}

QByteArray Save(const TBlockList &AObjects, const QString &AName)
{
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    SaveAllBlocksToStream(Buf, AObjects, AName);
    return Bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    static const bool Quiet = [] {
        SetSoftErrorHandler([](const QString &) {});
        SetErrorBoxHandler([](const QString &) {});
        return true;
    }();
    (void)Quiet;

    TBlockList L;
    QString Name;
    if (!Load(QByteArray::fromRawData(reinterpret_cast<const char *>(Data), qsizetype(Size)), L,
              Name))
        return 0;
    const QByteArray First = Save(L, Name);
    TBlockList L2;
    QString Name2;
    if (!Load(First, L2, Name2))
        std::abort(); // what we wrote must load
    if (Save(L2, Name2) != First)
        std::abort(); // and must be stable
    return 0;
}
