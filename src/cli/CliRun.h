#pragma once

#include "CliArgs.h"

#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class EKalcetError;
class TAlgorithmTask;

// "run" and "inputs"; return the exit status, raise EUsage.
int RunCommand(const TCliArgs &AArgs);
int InputsCommand(const TCliArgs &AArgs);

// What the commands that calculate share.
// The display units and report options: "--settings FILE", else the program
// folder's "Kalcet.ini" as the workbench reads it (defaults without it).
void LoadSettings(const TCliArgs &AArgs);
// The task of an algorithm file, with its stored inputs when asked; a file
// that is not an algorithm is said to be what it looks like.
std::unique_ptr<TAlgorithmTask> CreateTask(const QString &AFile, bool AStoredValues);
// "--set" texts as name and value.
std::vector<std::pair<QString, QString>> SetAssignments(const QStringList &ASets);
qint64 MaxSteps(const TCliArgs &AArgs);
// "--max-report-mb" in bytes (the report's default bound without it).
qint64 MaxReportBytes(const TCliArgs &AArgs);
// The message for an algorithm whose reading dropped parts of it (ALoadWarnings
// not empty): such a run is no success, whatever it printed.
QString DamagedAlgorithmText(const QStringList &ALoadWarnings);
// The message of an error that ended a run, naming the block it came from.
QString RunErrorText(const TAlgorithmTask &ATask, const EKalcetError &AError);
