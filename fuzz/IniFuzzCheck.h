#pragma once

// The check the INI fuzzer runs on every input, shared with the test that
// replays its corpus: any bytes without a NUL read as an INI file, every
// key listed can be read, and what is written reads back to the same content.

#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "tasks/IniFile.h"

#include <QStringDecoder>
#include <cstdlib>

// Sections, keys and values, as code page 1251 can hold them.
inline QStringList IniContent(const TIniFile &AIni)
{
    QStringList Result;
    for (const QString &S : AIni.Sections())
        for (const QString &K : AIni.Keys(S))
            Result << FromCP1251(ToCP1251(S)) + QLatin1Char('\n') + FromCP1251(ToCP1251(K)) +
                          QLatin1Char('\n') + FromCP1251(ToCP1251(AIni.ReadString(S, K)));
    return Result;
}

inline void CheckIniBytes(const QByteArray &AData)
{
    TIniFile Ini;
    // A NUL byte makes the file damaged (reading on past it would be a guess,
    // stopping at it would lose the rest); nothing else may be refused.
    try {
        Ini.LoadFromBytes(AData);
    } catch (const EStreamError &) {
        if (!AData.contains('\0'))
            std::abort();
        return;
    }
    for (const QString &S : Ini.Sections())
        for (const QString &K : Ini.Keys(S))
            if (!Ini.ValueExists(S, K))
                std::abort();
    const QByteArray Once = Ini.ToBytes();
    // Written bytes that also read as UTF-8 are taken for UTF-8 by design (a
    // file in code page 1251 almost never is valid UTF-8 beyond ASCII); only
    // unambiguous output must come back with the same content. Blank lines
    // and spaces around "=" may differ.
    QStringDecoder Utf8(QStringDecoder::Utf8);
    const QString AsUtf8 = Utf8.decode(Once);
    if (!Utf8.hasError() && AsUtf8.size() != Once.size())
        return;
    TIniFile Again;
    Again.LoadFromBytes(Once);
    // Keys before any section line belong to the section without a name,
    // which is written first: compare the content, not its order.
    QStringList Before = IniContent(Ini), After = IniContent(Again);
    Before.sort();
    After.sort();
    if (After != Before)
        std::abort();
}
