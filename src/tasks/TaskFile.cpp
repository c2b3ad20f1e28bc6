/*
 * Builds and reads saved task files. Saving assembles the whole file in memory (head, then the
 * task's own part) before the atomic write. Opening reads the head from an open QFile, checks the
 * named algorithm, creates the task and then reads the task's values from the same stream
 * position, so the head must always be read first.
 */
#include "TaskFile.h"

#include "ProgramFolder.h"
#include "TaskTypes.h"
#include "model/Errors.h"
#include "model/SafeFile.h"
#include "model/TaggedValue.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

void WriteTaskFileHead(QIODevice &AStream, const QString &AAlgorithmPath)
{
    WriteVariant(AStream, TVariant::Int(TaskFileFormatVer, varByte));
    WriteVariant(AStream, TVariant::Str(AAlgorithmPath, varUString));
}

QString ReadTaskFileHead(QIODevice &AStream)
{
    // The version record is read only to step past it; its value is discarded.
    ReadVariant(AStream);
    return ReadVariant(AStream).ToString();
}

QByteArray TaskFileToBytes(const QString &AAlgorithmPath, const TTask &ATask)
{
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    // Each record written to the QBuffer is appended to Bytes, which holds the finished file once
    // the task part is written.
    Buf.open(QIODevice::WriteOnly);
    WriteTaskFileHead(Buf, AAlgorithmPath);
    ATask.SaveToStream(Buf);
    return Bytes;
}

void SaveTaskFile(const QString &AFileName, const QString &AAlgorithmPath, const TTask &ATask)
{
    WriteFileAtomically(AFileName, TaskFileToBytes(AAlgorithmPath, ATask));
}

bool IsPaletteAlgorithm(const QString &AAlgorithmPath)
{
    // A task file names its algorithm; only one in the program's algorithm
    // folder may be opened from it, whatever "..", links or an absolute path
    // the name holds.
    const QFileInfo File(ResolveProgramPath(AAlgorithmPath));
    // canonicalFilePath gives an empty text for a path that does not exist, so a missing folder or
    // target fails the isEmpty checks below.
    const QString Folder = QFileInfo(ResolveProgramPath(QStringLiteral("Alg"))).canonicalFilePath();
    const QString Target = File.canonicalFilePath();
    // The added "/" keeps a sibling folder whose name merely starts with the folder's, such as
    // "Alg2", from passing.
    return File.isFile() && !Folder.isEmpty() && !Target.isEmpty() &&
           Target.startsWith(Folder + QLatin1Char('/'));
}

TOpenedTaskFile OpenTaskFile(const QString &AFileName, const std::function<void()> &ABeforeCreate)
{
    QFile F(AFileName);
    CheckRegularFile(F.fileName());
    if (!F.open(QIODevice::ReadOnly))
        throw EStreamError(
            QStringLiteral("Не вдалося відкрити файл \"%1\": %2").arg(AFileName, F.errorString()));
    TOpenedTaskFile Result;
    Result.AlgorithmPath = ReadTaskFileHead(F);
    // Nothing is created and ABeforeCreate is not called; the result carries only the path, with a
    // null Task.
    if (!IsPaletteAlgorithm(Result.AlgorithmPath))
        return Result;
    if (ABeforeCreate)
        ABeforeCreate();
    try {
        Result.Task = TAlgorithmTask::Open(Result.AlgorithmPath);
    } catch (const EKalcetError &E) {
        throw EStreamError(
            QStringLiteral("Алгоритм \"%1\" задачі \"%2\" не відкрито: %3")
                .arg(Result.AlgorithmPath, QFileInfo(AFileName).fileName(), E.Message()));
    }
    try {
        // A file that ends early sets EndedEarly as well as Error; any other task error sets only
        // Error. Either way the partly loaded task is returned.
        Result.Task->LoadFromStram(F);
    } catch (const ETaskFileEnded &E) {
        Result.Error = E.Message();
        Result.EndedEarly = true;
    } catch (const EKalcetError &E) {
        Result.Error = E.Message();
    }
    return Result;
}
