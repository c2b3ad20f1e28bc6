#pragma once

// Saved task files (".ksv"): which algorithm a task runs, its input values and
// its chosen material classes, as a flat sequence of tagged values with no
// counts. The head (format version, algorithm path) is followed by the task's
// own part (TTask::SaveToStream), whose length the algorithm decides.

#include <QString>
#include <functional>
#include <memory>

class QIODevice;
class TTask;
class TAlgorithmTask;

constexpr quint8 TaskFileFormatVer = 3;

// Record 1, the format version, and record 2, the algorithm path relative to
// the program folder ("Alg\beam.vac").
void WriteTaskFileHead(QIODevice &AStream, const QString &AAlgorithmPath);
// Reads both and returns the path; the version is not checked. A missing or
// damaged record raises EStreamError.
QString ReadTaskFileHead(QIODevice &AStream);

// Writes the whole file through a temporary file that replaces AFileName only
// when everything was written (an existing file is replaced completely).
// Raises EStreamError; the old file then stays as it was.
void SaveTaskFile(const QString &AFileName, const QString &AAlgorithmPath, const TTask &ATask);
QByteArray TaskFileToBytes(const QString &AAlgorithmPath, const TTask &ATask);

// What opening a task file gives.
struct TOpenedTaskFile {
    QString AlgorithmPath;
    // Null when the algorithm file is not in the program folder: the caller
    // warns and keeps its current task.
    std::unique_ptr<TAlgorithmTask> Task;
    // Why reading the task's values stopped; the task then holds the values
    // read before the fault.
    QString Error;
    // Reading stopped because the file ended: it was written when the
    // algorithm had fewer inputs or materials, and what it lacks keeps the
    // values the new task started with.
    bool EndedEarly = false;
};

// Whether a task file may open this algorithm: a file inside the program's
// algorithm folder ("..", links and absolute paths resolved).
bool IsPaletteAlgorithm(const QString &AAlgorithmPath);

// Opens a task file: reads the head and, when the algorithm is one of the
// algorithm folder's, calls ABeforeCreate (the caller stores its current
// task's inputs there, and keeps the task until this one has loaded),
// creates the task as the palette does (stored values from "Vars.ini"
// included) and reads the task's values over them. A file that cannot be
// opened or whose head is damaged raises EStreamError before anything is
// created; so does an algorithm file that cannot be read.
TOpenedTaskFile OpenTaskFile(const QString &AFileName,
                             const std::function<void()> &ABeforeCreate = {});
