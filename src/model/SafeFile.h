#pragma once

// Writing files so that a failure never leaves a half-written file behind:
// the data go to a temporary file beside the target (its name + "$"), are
// flushed to the disk, and the temporary file then replaces the target in one
// step. Readers see the old file or the new one, never a mix.

#include <QByteArray>
#include <QString>

class QFile;

// The file actually written for AFileName: a symbolic link is followed, so the
// link stays a link.
QString SaveTarget(const QString &AFileName);
QString TempNameFor(const QString &ATarget);

// Opens ATemp (named TempNameFor(ATarget)) anew for writing, removing an old
// one; raises EStreamError when it cannot be created.
void OpenTempFile(const QString &ATarget, QFile &ATemp);
// Flushes the open temporary file to the disk; raises EStreamError.
void SyncFile(QFile &AFile);
// Replaces ATarget with the closed temporary file, keeping the target's
// permissions. Raises EStreamError with the system's reason; the target is
// then unchanged and the temporary file stays.
void ReplaceWithTemp(const QString &ATempName, const QString &ATarget);

// All of the above for data already in memory; raises EStreamError.
void WriteFileAtomically(const QString &AFileName, const QByteArray &ABytes);
