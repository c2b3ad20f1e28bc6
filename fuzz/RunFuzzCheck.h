#pragma once

// The check the run fuzzer makes of every input, shared with the test that
// replays its corpus. The bytes are an algorithm file in a program folder of
// its own; whatever reading makes of them runs for a few hundred steps at
// most. Reading, preparing and running either succeed or stop with the
// program's own error, and the report written up to there is a whole
// document: every group closed where it ends, and our reader reads it.

#include "model/Errors.h"
#include "tasks/CalcReport.h"
#include "tasks/ProgramFolder.h"
#include "tasks/RtfReader.h"
#include "tasks/TaskTypes.h"

#include <QDir>
#include <QFile>
#include <cstdlib>

// True when every "{" is closed by its "}" and the last one closes the
// document at its last byte; escaped braces do not count.
inline bool RtfGroupsBalanced(const QByteArray &ARtf)
{
    if (!ARtf.startsWith("{\\rtf1"))
        return false;
    int Depth = 0;
    for (qsizetype I = 0; I < ARtf.size(); ++I) {
        const char C = ARtf[I];
        if (C == '\\') {
            ++I; // "\{", "\}", "\\" and the first letter of a control word
            continue;
        }
        if (C == '{')
            ++Depth;
        else if (C == '}' && --Depth == 0)
            return I == ARtf.size() - 1;
        if (Depth < 0)
            return false;
    }
    return false;
}

// Returns false when the bytes were refused as an algorithm. AFolder is the
// program folder in force (its "Alg/fuzz.vac" is written).
inline bool CheckRunBytes(const QByteArray &AData, const QString &AFolder)
{
    QDir(AFolder).mkpath(QStringLiteral("Alg"));
    const QString File = AFolder + QStringLiteral("/Alg/fuzz.vac");
    {
        QFile F(File);
        if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) || F.write(AData) != AData.size())
            std::abort();
    }
    std::unique_ptr<TAlgorithmTask> Task;
    try {
        Task = std::make_unique<TAlgorithmTask>(File);
        Task->Prepare();
    } catch (const EKalcetError &) {
        return false;
    }
    Task->RunControl().SetStepLimit(300);
    Task->CalcReport().SetSizeLimit(1 << 20);
    try {
        Task->Calc();
    } catch (const EKalcetError &) {
        // The report up to the fault is what the user gets: checked below.
    }
    if (Task->Running())
        std::abort();
    const QByteArray Rtf = Task->CalcReport().GetRTFText();
    if (!RtfGroupsBalanced(Rtf))
        std::abort();
    try {
        (void)RtfToPlainText(Rtf);
    } catch (const EKalcetError &) {
        std::abort();
    }
    return true;
}
