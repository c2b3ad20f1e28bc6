// Skemator, the algorithm editor.
//
//   Skemator [FILE.vac]... [--smoke]
#include "EditorApp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication App(argc, argv);
    return RunEditor(App, ParseEditorOptions(QCoreApplication::arguments()));
}
