#pragma once

// The program folder: where the palette's algorithm paths ("Alg\beam.vac"),
// "Vars.ini" and the task files' algorithm paths are resolved. It is the
// folder of the running program unless set (tests use a temporary folder).

#include <QString>

QString ProgramFolder();
// An empty text goes back to the folder of the running program.
void SetProgramFolder(const QString &AFolder);

// A path as the files store it ("Alg\beam.vac", "\" or "/") turned into a
// file name in the program folder; an absolute path stays as it is.
QString ResolveProgramPath(const QString &APath);
