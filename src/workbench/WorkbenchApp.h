#pragma once

// The workbench's start: message channels, language, splash, the windows in
// their order, a task file given on the command line, and the event loop.

#include <QString>
#include <QStringList>

class QApplication;

struct TStartOptions {
    QString FileToOpen; // a ".ksv" given on the command line
    // A scripted run for tests: run the first palette task, check its report
    // page and end (exit status 0 when it worked). Message boxes go to stderr.
    bool Smoke = false;
    int SplashMs = 1000;
};

// "Kalcet [FILE.ksv] [--smoke]"; KALCET_SMOKE=1 in the environment also
// asks for the scripted run.
TStartOptions ParseStartOptions(const QStringList &AArgs);

// Lets the windows process their events during a run, at most every 20 ms
// (the progress window's stop button, repainting).
void InstallProcessMessages();

int RunWorkbench(QApplication &AApp, const TStartOptions &AOptions);
