// kalcet-flowchart ALG.vac -o FILE.png [--scale N]
#include "FlowchartTool.h"

#include "model/ComonProcedures.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // This call must come before the application object, which reads the platform choice when it
    // is created.
    PrepareFlowchartApplication();
    QGuiApplication App(argc, argv);
    InitDecimalSeparatorFromLocale();
    auto Print = [](const QString &AText) {
        std::fprintf(stderr, "%s\n", AText.toLocal8Bit().constData());
    };
    // With no windows to show them, soft errors and error boxes become lines on stderr.
    SetSoftErrorHandler(Print);
    SetErrorBoxHandler(Print);
    return FlowchartToolMain(App.arguments().mid(1));
}
