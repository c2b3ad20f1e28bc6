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
    ReadVariant(AStream);
    return ReadVariant(AStream).ToString();
}

QByteArray TaskFileToBytes(const QString &AAlgorithmPath, const TTask &ATask)
{
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    WriteTaskFileHead(Buf, AAlgorithmPath);
    ATask.SaveToStream(Buf);
    return Bytes;
}

void SaveTaskFile(const QString &AFileName, const QString &AAlgorithmPath, const TTask &ATask)
{
    WriteFileAtomically(AFileName, TaskFileToBytes(AAlgorithmPath, ATask));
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
    if (!QFileInfo(ResolveProgramPath(Result.AlgorithmPath)).isFile())
        return Result;
    if (ABeforeCreate)
        ABeforeCreate();
    Result.Task = TAlgorithmTask::Open(Result.AlgorithmPath);
    try {
        Result.Task->LoadFromStram(F);
    } catch (const ETaskFileEnded &E) {
        Result.Error = E.Message();
        Result.EndedEarly = true;
    } catch (const EKalcetError &E) {
        Result.Error = E.Message();
    }
    return Result;
}
