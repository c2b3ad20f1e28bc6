#pragma once

// The editor's start: message channels, the clipboard, the frame, the files
// given on the command line, and the event loop.

#include <QStringList>

class QApplication;

struct TEditorOptions {
    QStringList Files; // ".vac" files to open, each in a window
    // A scripted run for tests: open the files, report them and end cleanly
    // (exit status 0 when every file opened). Message boxes go to stderr.
    bool Smoke = false;
};

// "Skemator [FILE.vac]... [--smoke]".
TEditorOptions ParseEditorOptions(const QStringList &AArgs);

int RunEditor(QApplication &AApp, const TEditorOptions &AOptions);
