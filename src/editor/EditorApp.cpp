/*
 * Starts the editor from parsed command-line options. Error messages go to dialogs, or in a smoke
 * run to stderr with a count. Each file then opens in the frame and the event loop runs. A smoke
 * run reports its windows, closes the frame and returns its own exit status.
 */
#include "EditorApp.h"

#include "EditorClipboard.h"
#include "MDIBlockForm.h"
#include "RedagBlocksForm.h"
#include "model/ComonProcedures.h"
#include "model/LiveDocument.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace {

void PrintErr(const QString &AText)
{
    std::fprintf(stderr, "%s\n", AText.toUtf8().constData());
}

void InstallMessageBoxes(bool ASmoke, int &AErrors)
{
    if (ASmoke) {
        // In a smoke run every warning or error raises the caller's count, and any count makes the
        // run end with status 3.
        SetSoftErrorHandler([&AErrors](const QString &T) {
            ++AErrors;
            PrintErr(QStringLiteral("warning: ") + T);
        });
        SetErrorBoxHandler([&AErrors](const QString &T) {
            ++AErrors;
            PrintErr(QStringLiteral("error: ") + T);
        });
        return;
    }
    SetSoftErrorHandler([](const QString &T) {
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Skemator"), T);
    });
    SetErrorBoxHandler([](const QString &T) {
        QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Skemator"), T);
    });
}

} // namespace

TEditorOptions ParseEditorOptions(const QStringList &AArgs)
{
    TEditorOptions O;
    // Index 0, the program name, is skipped and other "--" words are ignored, so "app a.vac --x
    // --smoke b.vac" gives files a.vac and b.vac with Smoke set.
    for (qsizetype I = 1; I < AArgs.size(); ++I) {
        if (AArgs[I] == QLatin1String("--smoke"))
            O.Smoke = true;
        else if (!AArgs[I].startsWith(QLatin1String("--")))
            O.Files << AArgs[I];
    }
    return O;
}

int RunEditor(QApplication &AApp, const TEditorOptions &AOptions)
{
    AApp.setApplicationName(QStringLiteral("Skemator"));
    InitDecimalSeparatorFromLocale();
    int Errors = 0;
    // Handlers and the clipboard are installed before any file opens, so load errors already reach
    // them.
    InstallMessageBoxes(AOptions.Smoke, Errors);
    InstallEditorClipboard();

    TMDIBlockForm Frame;
    Frame.show();
    int Opened = 0;
    for (const QString &F : AOptions.Files)
        if (Frame.OpenFile(F))
            ++Opened;

    int SmokeResult = 0;
    if (AOptions.Smoke)
        QTimer::singleShot(0, &Frame, [&] {
            for (TRedagBlocksForm *W : Frame.Windows())
                std::printf("smoke: \"%s\", %d blocks\n",
                            W->Document().AlgorihmName().toUtf8().constData(),
                            W->Document().Count());
            std::fflush(stdout);
            Frame.close();
            // A window can refuse to close, so the frame's visibility tells whether it really
            // closed.
            const bool Closed = !Frame.isVisible();
            std::printf("smoke: opened %d of %d, closed %s\n", Opened, int(AOptions.Files.size()),
                        Closed ? "yes" : "no");
            std::fflush(stdout);
            // Exit 0 only when every file opened, the frame closed and no message was counted;
            // with one of two files failing, the run prints "opened 1 of 2" and gives 3.
            SmokeResult = Opened == AOptions.Files.size() && Closed && Errors == 0 ? 0 : 3;
            AApp.quit();
        });
    const int Result = AApp.exec();
    return AOptions.Smoke ? SmokeResult : Result;
}
