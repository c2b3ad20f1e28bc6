// Kalcet, the calculation workbench.
//
//   Kalcet [FILE.ksv] [--smoke]
#include "WorkbenchApp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication App(argc, argv);
    return RunWorkbench(App, ParseStartOptions(QCoreApplication::arguments()));
}
