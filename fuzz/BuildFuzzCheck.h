#pragma once

// The check the JSON fuzzer makes of every input, shared with the test that
// replays its corpus: "build" either makes an algorithm or stops with the
// program's own error (never another exception), and what it made writes an
// algorithm file that reads back, whose JSON builds the very same bytes.

#include "model/AlgorithmFile.h"
#include "model/AlgorithmJson.h"
#include "model/Errors.h"

#include <QBuffer>
#include <cstdlib>

inline QByteArray BuildFuzzSave(const TBlockList &AObjects, const QString &AName)
{
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    SaveAllBlocksToStream(Buf, AObjects, AName);
    return Bytes;
}

// Returns false when the JSON was refused.
inline bool CheckBuildJson(const QByteArray &AJson)
{
    TBlockList L;
    QString Name;
    try {
        AlgorithmFromJson(AJson, L, Name);
    } catch (const EKalcetError &) {
        return false;
    }
    const QByteArray Bytes = BuildFuzzSave(L, Name);
    TBlockList Read;
    QString ReadName;
    QByteArray Json;
    try {
        // As "dump" reads: texts as they stand in the file.
        TRawTextLoading Raw;
        QBuffer Buf;
        Buf.setData(Bytes);
        Buf.open(QIODevice::ReadOnly);
        LoadAllBlocksFromStream(Buf, Read, nullptr, ReadName, nullptr);
        Json = AlgorithmToJson(Read, ReadName);
    } catch (const EKalcetError &) {
        std::abort(); // what "build" wrote must read
    }
    TBlockList Again;
    QString AgainName;
    try {
        AlgorithmFromJson(Json, Again, AgainName);
    } catch (const EKalcetError &) {
        std::abort(); // what "dump" wrote must build
    }
    if (BuildFuzzSave(Again, AgainName) != Bytes)
        std::abort(); // and give the same bytes
    return true;
}
