#pragma once

// A temporary program folder with "Alg/" and a small builder of algorithms
// that are saved there and opened as tasks.

#include "model/AlgorithmFile.h"
#include "model/ComonProcedures.h"
#include "support/SampleAlgorithms.h"
#include "support/TestSupport.h"
#include "tasks/ProgramFolder.h"
#include "tasks/RtfReader.h"
#include "tasks/TaskTypes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Readable failures: texts in UTF-8, lists one entry a line.
inline void PrintTo(const QString &AText, std::ostream *AOut)
{
    *AOut << '"' << AText.toStdString() << '"';
}
inline void PrintTo(const QStringList &AList, std::ostream *AOut)
{
    *AOut << "{\n";
    for (const QString &S : AList)
        *AOut << "  \"" << S.toStdString() << "\"\n";
    *AOut << "}";
}

// Begin -> input -> input condition -> the blocks added -> end.
class TAlgBuilder {
public:
    TAlgBuilder() : L(MakeStandardStart()), Last(L[3].get()) {}

    TLiveInBlock *In() const { return static_cast<TLiveInBlock *>(L[2].get()); }
    TLiveBlock *InCond() const { return L[3].get(); }
    TLiveBlock *End() const { return L[1].get(); }

    void Input(const QString &AName, const QString &AValue, const QString &ARoz,
               const QString &AType, const QString &ADescript = QStringLiteral("Опис"),
               const QString &AValueList = QString(), qint32 ADataType = 0)
    {
        In()->AddVar(AName, AValue, ARoz, AType, ADescript, AValueList, ADataType);
    }

    template <typename T> T *Append(qint32 AType, const QString &AText)
    {
        L.push_back(CreateBlockByIndex(AType));
        auto *B = static_cast<T *>(L.back().get());
        B->SetText(AText);
        return B;
    }

    // A block that runs in the flow after the last one (first in a branch or
    // a loop body when one was just opened).
    template <typename T> T *Chain(qint32 AType, const QString &AText)
    {
        T *B = Append<T>(AType, AText);
        if (FOpen) {
            FOpen(B);
            FOpen = nullptr;
        } else {
            Last->SetNext(B);
        }
        Last = B;
        return B;
    }

    // A loop: the blocks ABody chains run, then its end block leads back to
    // the test, until ATest holds; the flow goes on after the loop.
    TLiveLoopBlock *Loop(const QString &ATest, const std::function<void()> &ABody)
    {
        auto *L = Chain<TLiveLoopBlock>(btLoop, ATest);
        FOpen = [L](TLiveBlock *B) { L->SetNextFalse(B); };
        ABody();
        auto *EndLoop = Chain<TLiveEndLoopBlock>(btEndLoop, QString());
        EndLoop->SetNext(L);
        Last = L;
        return L;
    }

    // A condition with the blocks AThen and AElse chain in its branches (an
    // empty one goes straight on); both join where the flow goes on.
    TLiveConditionBlock *If(const QString &ACondition, const std::function<void()> &AThen,
                            const std::function<void()> &AElse = {})
    {
        auto *C = Chain<TLiveConditionBlock>(btCondition, ACondition);
        FOpen = [C](TLiveBlock *B) { C->SetNextTrue(B); };
        if (AThen)
            AThen();
        FOpen = [C](TLiveBlock *B) { C->SetNextFalse(B); };
        if (AElse)
            AElse();
        FOpen = nullptr;
        Last = C;
        return C;
    }

    TLiveActionBlock *Action(const QString &AFormula, const QString &AType = QString(),
                             const QString &ADescript = QString())
    {
        auto *B = Chain<TLiveActionBlock>(btAction, AFormula);
        B->SetVarType(AType);
        B->SetDescript(ADescript);
        return B;
    }

    // A material block among the declarations (before any working block).
    void Material(qint32 AMat)
    {
        auto *B = Chain<TLiveMaterialBlock>(btMaterial, QString());
        B->SetMaterial(AMat);
    }

    // Writes the algorithm to the program folder as "Alg/" + AFile.
    void Save(const QString &AFile, const QString &AName = QStringLiteral("Задача"))
    {
        Last->SetNext(End());
        SaveAllBlocks(ResolveProgramPath(QStringLiteral("Alg/") + AFile), L, AName);
    }

    TBlockList L;
    TLiveBlock *Last;

private:
    // Links the next chained block into a branch or body just opened.
    std::function<void(TLiveBlock *)> FOpen;
};

struct TTaskFixture : ::testing::Test {
    QTemporaryDir Dir;
    TMessageRecorder Messages;

    TTaskFixture()
    {
        SetProgramFolder(Dir.path());
        QDir(Dir.path()).mkpath(QStringLiteral("Alg"));
    }
    ~TTaskFixture() override { SetProgramFolder(QString()); }

    static std::unique_ptr<TAlgorithmTask> Open(const QString &AFile)
    {
        return TAlgorithmTask::Open(QStringLiteral("Alg\\") + AFile);
    }

    // What the main window does for "Розрахувати".
    static void Run(TAlgorithmTask &ATask)
    {
        ATask.SaveInVars();
        ATask.ResetTask();
        ATask.Calc();
    }

    static QString Plain(TAlgorithmTask &ATask)
    {
        return RtfToPlainText(ATask.CalcReport().GetRTFText());
    }

    static QStringList Lines(TAlgorithmTask &ATask)
    {
        return Plain(ATask).split(QLatin1Char('\n'));
    }

    QByteArray VarsIni() const { return ReadFileBytes(VarsIniFileName()); }
};
