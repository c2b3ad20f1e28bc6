#pragma once

#include <QStringList>

// The flowchart picture command: ALG.vac -o FILE.png [--scale N]. Needs a
// QGuiApplication; exit status 0 done, 1 file problem, 2 usage.
int FlowchartToolMain(const QStringList &AArgs);
// Call before the application object is made: selects the offscreen platform
// when none is chosen, so no display is needed.
void PrepareFlowchartApplication();
