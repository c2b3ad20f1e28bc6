#include "SafeFile.h"

#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

QString SaveTarget(const QString &AFileName)
{
    const QFileInfo Info(AFileName);
    if (Info.isSymLink() && !Info.symLinkTarget().isEmpty())
        return Info.symLinkTarget();
    return AFileName;
}

QString TempNameFor(const QString &ATarget)
{
    return ATarget + QLatin1Char('$');
}

void OpenTempFile(const QString &ATarget, QFile &ATemp)
{
    const QString TempName = TempNameFor(ATarget);
    QFile::remove(TempName);
    ATemp.setFileName(TempName);
    if (!ATemp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // The user knows the target, not the temporary name beside it.
        const QFileInfo Info(ATarget);
        const QString Reason = Info.absoluteDir().exists()
                                   ? ATemp.errorString()
                                   : QStringLiteral("теки \"%1\" не існує").arg(Info.absolutePath());
        throw EStreamError(QStringLiteral("Не вдалося записати файл \"%1\": %2").arg(ATarget, Reason));
    }
}

void SyncFile(QFile &AFile)
{
    if (!AFile.flush() || ::fsync(AFile.handle()) != 0)
        throw EStreamError(QStringLiteral("Не вдалося записати файл \"%1\": %2")
                               .arg(AFile.fileName(), AFile.errorString()));
}

void ReplaceWithTemp(const QString &ATempName, const QString &ATarget)
{
    if (QFile::exists(ATarget))
        QFile::setPermissions(ATempName, QFile::permissions(ATarget));
    if (std::rename(QFile::encodeName(ATempName).constData(),
                    QFile::encodeName(ATarget).constData()) != 0)
        throw EStreamError(QStringLiteral("Не вдалося замінити файл \"%1\": %2")
                               .arg(ATarget, QString::fromLocal8Bit(std::strerror(errno))));
}

void WriteFileAtomically(const QString &AFileName, const QByteArray &ABytes)
{
    const QString Target = SaveTarget(AFileName);
    QFile Temp;
    OpenTempFile(Target, Temp);
    if (Temp.write(ABytes) != ABytes.size())
        throw EStreamError(QStringLiteral("Не вдалося записати файл \"%1\": %2")
                               .arg(Temp.fileName(), Temp.errorString()));
    SyncFile(Temp);
    Temp.close();
    ReplaceWithTemp(Temp.fileName(), Target);
}
