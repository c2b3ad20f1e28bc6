#pragma once

// What the tests of every layer share: whole files read and written, the
// fuzzers' corpora, the shipped algorithms built from their JSON sources as
// the build builds them, and a program run to its end.

#include "model/AlgorithmFile.h"
#include "model/AlgorithmJson.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// The whole file; empty when it cannot be read.
inline QByteArray ReadFileBytes(const QString &AFile)
{
    QFile F(AFile);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// Writes the whole file anew; false when it cannot be written.
inline bool WriteFileBytes(const QString &AFile, const QByteArray &ABytes)
{
    QFile F(AFile);
    return F.open(QIODevice::WriteOnly | QIODevice::Truncate) && F.write(ABytes) == ABytes.size();
}

// The files of a fuzzer's corpus, fuzz/corpus/AName (its seeds and the
// reproducers kept beside them), in the order of their names.
inline QList<std::pair<QString, QByteArray>> FuzzCorpus(const QString &AName)
{
    const QDir Dir(QStringLiteral(KALCET_FUZZ_CORPUS_ROOT "/") + AName);
    QList<std::pair<QString, QByteArray>> Result;
    for (const QString &F : Dir.entryList(QDir::Files, QDir::Name)) {
        QFile File(Dir.filePath(F));
        EXPECT_TRUE(File.open(QIODevice::ReadOnly)) << File.fileName().toStdString();
        Result.append({F, File.readAll()});
    }
    return Result;
}

// A shipped algorithm read from its source, data/alg/BASE.json.
struct TShippedAlgorithm {
    QString Json; // the source's path
    QString Vac;  // "BASE.vac", its name in the program folder's "Alg/"
    QString Name;
    TBlockList Blocks;
};

// Every shipped algorithm, in no particular order.
inline std::vector<TShippedAlgorithm> ShippedAlgorithms()
{
    std::vector<TShippedAlgorithm> Result;
    QDirIterator It(QStringLiteral(KALCET_DATA_ALG_DIR), {QStringLiteral("*.json")});
    while (It.hasNext()) {
        TShippedAlgorithm A;
        A.Json = It.next();
        A.Vac = QFileInfo(A.Json).completeBaseName() + QStringLiteral(".vac");
        QFile F(A.Json);
        EXPECT_TRUE(F.open(QIODevice::ReadOnly)) << A.Json.toStdString();
        AlgorithmFromJson(F.readAll(), A.Blocks, A.Name);
        Result.push_back(std::move(A));
    }
    return Result;
}

// Every shipped algorithm saved into ADir under its Vac name, as the build
// lays out the program folder's "Alg/".
inline std::vector<TShippedAlgorithm> SaveShippedAlgorithms(const QString &ADir)
{
    std::vector<TShippedAlgorithm> Result = ShippedAlgorithms();
    for (const TShippedAlgorithm &A : Result)
        SaveAllBlocks(QDir(ADir).filePath(A.Vac), A.Blocks, A.Name);
    return Result;
}

// What a program run to its end left: the exit status (-1 when it crashed
// or did not end within a minute) and its two outputs as UTF-8 text.
struct TProgramRun {
    int Status = -1;
    QString Out, Err;
};

inline TProgramRun
RunProgram(const QString &AProgram, const QStringList &AArgs,
           const QProcessEnvironment &AEnv = QProcessEnvironment::systemEnvironment())
{
    QProcess P;
    P.setProcessEnvironment(AEnv);
    P.start(AProgram, AArgs);
    const bool Ended = P.waitForFinished(60000);
    EXPECT_TRUE(Ended) << AProgram.toStdString() << " did not end";
    TProgramRun R;
    R.Out = QString::fromUtf8(P.readAllStandardOutput());
    R.Err = QString::fromUtf8(P.readAllStandardError());
    if (Ended && P.exitStatus() == QProcess::NormalExit)
        R.Status = P.exitCode();
    return R;
}
