#pragma once

#include <QStringList>

// "run" and "inputs" of the command-line tool; return the exit status.
int RunCommand(const QStringList &AArgs);
int InputsCommand(const QStringList &AArgs);
