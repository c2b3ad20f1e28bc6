#include "SafeFile.h"

#include "Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Writes all of ABytes to the open descriptor; false with errno set when the
// system takes no more (a full disk, a quota, a file size limit).
bool WriteAll(int AFd, const QByteArray &ABytes)
{
    const char *Data = ABytes.constData();
    qint64 Left = ABytes.size();
    while (Left > 0) {
        const ssize_t N = ::write(AFd, Data, size_t(std::min<qint64>(Left, 1 << 20)));
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0) {
            if (N == 0)
                errno = EIO;
            return false;
        }
        Data += N;
        Left -= N;
    }
    return true;
}

} // namespace

QString WriteFailedText(const QString &ATarget, int AErrno, bool AKeptOld)
{
    QString Reason = QString::fromLocal8Bit(std::strerror(AErrno));
    if (AErrno == ENOSPC || AErrno == EDQUOT)
        Reason = QStringLiteral("на диску не вистачило місця (%1)").arg(Reason);
    else if (AErrno == EFBIG)
        Reason = QStringLiteral("файл перевищив дозволений розмір (%1)").arg(Reason);
    QString Text = QStringLiteral("Не вдалося записати файл \"%1\": %2").arg(ATarget, Reason);
    if (AKeptOld)
        Text += QStringLiteral("; попередній вміст файлу збережено");
    return Text;
}

QString SaveTarget(const QString &AFileName)
{
    // Each link of a chain is followed, relative to the folder it lies in.
    QString Path = AFileName;
    for (int Level = 0; Level < 40; ++Level) {
        const QByteArray Name = QFile::encodeName(Path);
        struct stat St;
        if (::lstat(Name.constData(), &St) != 0 || !S_ISLNK(St.st_mode))
            return Path;
        QByteArray Buf(qsizetype(PATH_MAX), '\0');
        const ssize_t N = ::readlink(Name.constData(), Buf.data(), size_t(Buf.size()));
        if (N < 0)
            return Path;
        const QString Link = QFile::decodeName(Buf.left(qsizetype(N)));
        Path = QFileInfo(Link).isAbsolute() ? Link : QFileInfo(Path).dir().filePath(Link);
    }
    throw EStreamError(
        QStringLiteral("Не вдалося записати файл \"%1\": символьні посилання утворюють коло")
            .arg(AFileName));
}

QString TempNameFor(const QString &ATarget)
{
    return ATarget + QLatin1Char('$');
}

bool IsSpecialTarget(const QString &ATarget)
{
    struct stat St;
    return ::stat(QFile::encodeName(ATarget).constData(), &St) == 0 && !S_ISREG(St.st_mode) &&
           !S_ISDIR(St.st_mode);
}

void CheckWritableTarget(const QString &ATarget)
{
    const QByteArray Name = QFile::encodeName(ATarget);
    struct stat St;
    if (::stat(Name.constData(), &St) != 0)
        return; // a new file
    if (S_ISDIR(St.st_mode))
        throw EStreamError(
            QStringLiteral("Не вдалося записати файл \"%1\": це папка").arg(ATarget));
    // Replacing needs only the folder's permission; a file its owner made
    // read-only is still not to be overwritten (nor by root).
    if (S_ISREG(St.st_mode) && ((St.st_mode & 0222) == 0 || ::access(Name.constData(), W_OK) != 0))
        throw EStreamError(QStringLiteral("Не вдалося записати файл \"%1\": файл лише для "
                                          "читання")
                               .arg(ATarget));
}

void OpenTempFile(const QString &ATarget, QFile &ATemp)
{
    CheckWritableTarget(ATarget);
    const QString TempName = TempNameFor(ATarget);
    QFile::remove(TempName);
    ATemp.setFileName(TempName);
    if (!ATemp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // The user knows the target, not the temporary name beside it.
        const QFileInfo Info(ATarget);
        const QString Reason =
            Info.absoluteDir().exists()
                ? ATemp.errorString()
                : QStringLiteral("теки \"%1\" не існує").arg(Info.absolutePath());
        QFile::remove(TempName);
        throw EStreamError(
            QStringLiteral("Не вдалося записати файл \"%1\": %2").arg(ATarget, Reason));
    }
}

void ReplaceWithTemp(const QString &ATempName, const QString &ATarget)
{
    if (QFile::exists(ATarget))
        QFile::setPermissions(ATempName, QFile::permissions(ATarget));
    if (std::rename(QFile::encodeName(ATempName).constData(),
                    QFile::encodeName(ATarget).constData()) != 0) {
        const QString Reason = SystemReason();
        QFile::remove(ATempName);
        throw EStreamError(
            QStringLiteral("Не вдалося замінити файл \"%1\": %2").arg(ATarget, Reason));
    }
}

namespace {

// A device or a pipe takes the bytes as they come; there is nothing to
// replace and nothing a temporary file could protect.
void WriteSpecial(const QString &ATarget, const QByteArray &ABytes)
{
    QFile F(ATarget);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EStreamError(
            QStringLiteral("Не вдалося записати файл \"%1\": %2").arg(ATarget, F.errorString()));
    if (!WriteAll(F.handle(), ABytes))
        throw EStreamError(WriteFailedText(ATarget, errno, false));
}

} // namespace

void WriteFileAtomically(const QString &AFileName, const QByteArray &ABytes)
{
    const QString Target = SaveTarget(AFileName);
    if (IsSpecialTarget(Target)) {
        WriteSpecial(Target, ABytes);
        return;
    }
    QFile Temp;
    OpenTempFile(Target, Temp);
    FinishTempFile(Temp, Target, ABytes);
}

void FinishTempFile(QFile &ATemp, const QString &ATarget, const QByteArray &ABytes)
{
    try {
        // The bytes go to the descriptor directly: a write that stops part
        // way (the disk is full) tells why through errno, and the message
        // names the file the user saves, not the temporary one.
        if (!WriteAll(ATemp.handle(), ABytes) || ::fsync(ATemp.handle()) != 0)
            throw EStreamError(WriteFailedText(ATarget, errno, QFile::exists(ATarget)));
        ATemp.close();
        ReplaceWithTemp(ATemp.fileName(), ATarget);
    } catch (...) {
        ATemp.close();
        QFile::remove(ATemp.fileName());
        throw;
    }
}

void CheckRegularFile(const QString &AFileName)
{
    struct stat St;
    if (::stat(QFile::encodeName(AFileName).constData(), &St) == 0 && !S_ISREG(St.st_mode))
        throw EStreamError(QStringLiteral("Не вдалося відкрити файл \"%1\": це не звичайний "
                                          "файл (папка, пристрій або канал)")
                               .arg(AFileName));
}
