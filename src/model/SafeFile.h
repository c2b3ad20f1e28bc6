#pragma once

// Writing files so that a failure never leaves a half-written file behind:
// the data go to a temporary file beside the target (its name + "$"), are
// flushed to the disk, and the temporary file then replaces the target in one
// step. Readers see the old file or the new one, never a mix.

#include <QByteArray>
#include <QString>

class QFile;

// The file actually written for AFileName: symbolic links are followed to
// the end of their chain, so every link stays a link. A chain that does not
// end (a loop) raises EStreamError.
QString SaveTarget(const QString &AFileName);
QString TempNameFor(const QString &ATarget);

// Opens ATemp (named TempNameFor(ATarget)) anew for writing, removing an old
// one; raises EStreamError when it cannot be created.
void OpenTempFile(const QString &ATarget, QFile &ATemp);
// Replaces ATarget with the closed temporary file, keeping the target's
// permissions. Raises EStreamError with the system's reason; the target is
// then unchanged and the temporary file is removed.
void ReplaceWithTemp(const QString &ATempName, const QString &ATarget);

// Refuses, with EStreamError, a target that must not be replaced: a folder,
// or a file without write permission (even where its folder would let a
// new file take its place).
void CheckWritableTarget(const QString &ATarget);
// True for an existing target that is no regular file (a device such as
// /dev/null, a pipe): such a target is written into, not replaced.
bool IsSpecialTarget(const QString &ATarget);

// "Не вдалося записати файл ...: на диску не вистачило місця (...)": the
// message of a write into ATarget that failed with the system error AErrno;
// AKeptOld adds that the target keeps what it held.
QString WriteFailedText(const QString &ATarget, int AErrno, bool AKeptOld);

// Writes ABytes into ATemp, opened by OpenTempFile for ATarget, flushes them
// to the disk and replaces ATarget. Raises EStreamError naming ATarget; the
// target is then unchanged and the temporary file is removed.
void FinishTempFile(QFile &ATemp, const QString &ATarget, const QByteArray &ABytes);

// All of the above for data already in memory; raises EStreamError and
// leaves no temporary file behind.
void WriteFileAtomically(const QString &AFileName, const QByteArray &ABytes);

// Refuses, with EStreamError, an existing path that is no regular file where
// a file is to be read: a pipe would block the program for ever, a device
// never ends.
void CheckRegularFile(const QString &AFileName);
