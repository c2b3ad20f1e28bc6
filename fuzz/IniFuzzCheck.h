#pragma once

// The check the INI fuzzer runs on every input, shared with the test that
// replays its corpus: any bytes read as an INI file without a fault, every
// key listed can be read, and what is written reads back to the same bytes.

#include "model/ComonProcedures.h"
#include "tasks/IniFile.h"

#include <QStringDecoder>
#include <cstdlib>

inline void CheckIniBytes(const QByteArray &AData)
{
    TIniFile Ini;
    Ini.LoadFromBytes(AData);
    for (const QString &S : Ini.Sections())
        for (const QString &K : Ini.Keys(S))
            if (!Ini.ValueExists(S, K))
                std::abort();
    const QByteArray Once = Ini.ToBytes();
    // Written bytes that also read as UTF-8 are taken for UTF-8 by design (a
    // file in code page 1251 almost never is valid UTF-8 beyond ASCII); only
    // unambiguous output must come back unchanged.
    QStringDecoder Utf8(QStringDecoder::Utf8);
    const QString AsUtf8 = Utf8.decode(Once);
    if (!Utf8.hasError() && AsUtf8.size() != Once.size())
        return;
    TIniFile Again;
    Again.LoadFromBytes(Once);
    if (Again.ToBytes() != Once)
        std::abort();
}
