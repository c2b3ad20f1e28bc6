#pragma once

// The check the task-file fuzzer runs on every input, shared with the test
// that replays its corpus. A task with two inputs, one older-norm concrete
// and both kinds of reinforcement reads the bytes as a task file: reading
// either succeeds or stops with the program's own error, and what the task
// then holds writes and reads back to the same bytes.

#include "materials/ConClass.h"
#include "model/Errors.h"
#include "tasks/TaskFile.h"
#include "tasks/TaskTypes.h"

#include <QBuffer>
#include <cstdlib>

class TFuzzTask : public TTask {
public:
    TFuzzTask()
    {
        Vars().Add(std::make_unique<TVar>(0.3, _vtLinear, QStringLiteral("м"), QStringLiteral("b"),
                                          3, QString()));
        Vars().Add(std::make_unique<TVar>(25, vtForse, QStringLiteral("кН"), QStringLiteral("N"), 3,
                                          QString()));
        SetInputVarCount(2);
        Vars().AddConClass(QStringLiteral("B25"), ctHavy, htNatural, -1);
        Vars().AddArmClass(QStringLiteral("A-III"));
        Vars().AddDSTUConClass(QStringLiteral("C20/25"));
        Vars().AddDSTUArmClass(QStringLiteral("A400C"));
    }
    void DrawingGen() override {}

    QByteArray Bytes() const
    {
        QByteArray B;
        QBuffer Buf(&B);
        Buf.open(QIODevice::WriteOnly);
        WriteTaskFileHead(Buf, Path());
        SaveToStream(Buf);
        return B;
    }
};

// Returns false when the bytes were refused with the program's error.
inline bool CheckTaskFileBytes(const QByteArray &AData)
{
    TFuzzTask Task;
    QBuffer In;
    In.setData(AData);
    In.open(QIODevice::ReadOnly);
    bool Read = true;
    try {
        Task.SetPath(ReadTaskFileHead(In));
        Task.LoadFromStram(In);
    } catch (const EKalcetError &) {
        Read = false;
    }
    // Whatever was read before a fault, the task is whole: it writes, and
    // what it writes reads back to the very same bytes.
    const QByteArray Once = Task.Bytes();
    TFuzzTask Again;
    QBuffer Back;
    Back.setData(Once);
    Back.open(QIODevice::ReadOnly);
    try {
        Again.SetPath(ReadTaskFileHead(Back));
        Again.LoadFromStram(Back);
    } catch (const EKalcetError &) {
        std::abort();
    }
    if (Again.Bytes() != Once || !Back.atEnd())
        std::abort();
    return Read;
}
