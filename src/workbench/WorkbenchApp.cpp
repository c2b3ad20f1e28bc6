/*
 * Starts the workbench and runs its event loop. RunWorkbench first routes warnings and errors to
 * stderr in smoke mode or to message boxes otherwise, and installs the throttled event hook. It
 * then builds the splash, the language, the main form and its palette inside a try block, so a
 * failed start reports why and returns 1. After the main window shows and the command-line file is
 * opened, smoke mode queues SmokeRun to run once the loop starts, and its status replaces the
 * loop's. The Errors counter lives in RunWorkbench and is shared by reference with the error
 * handler and with SmokeRun.
 */
#include "WorkbenchApp.h"

#include "Language.h"
#include "MainForm.h"
#include "SplashForm.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "report/ReportForm.h"
#include "tasks/KalcetIni.h"
#include "tasks/TaskTypes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

void PrintErr(const QString &AText)
{
    std::fprintf(stderr, "%s\n", AText.toUtf8().constData());
}

void InstallMessageBoxes(bool ASmoke, int &AErrors)
{
    if (ASmoke) {
        SetSoftErrorHandler([](const QString &T) { PrintErr(QStringLiteral("warning: ") + T); });
        // Each error is counted in the caller's counter, which SmokeRun reads to fail the run.
        SetErrorBoxHandler([&AErrors](const QString &T) {
            ++AErrors;
            PrintErr(QStringLiteral("error: ") + T);
        });
        return;
    }
    SetSoftErrorHandler([](const QString &T) {
        QMessageBox::warning(QApplication::activeWindow(), QStringLiteral("Kalcet"), T);
    });
    SetErrorBoxHandler([](const QString &T) {
        QMessageBox::critical(QApplication::activeWindow(), QStringLiteral("Kalcet"), T);
    });
}

// A nested event loop, so the splash keeps painting while it waits; it ends after AMs
// milliseconds.
void Wait(int AMs)
{
    QEventLoop Loop;
    QTimer::singleShot(AMs, &Loop, &QEventLoop::quit);
    Loop.exec();
}

// Returns 0 only when the run finished, the report window has exactly one page, that page's text
// contains the task's name and no error was raised; 3 otherwise, including when there is no task.
int SmokeRun(TMainForm &AMain, int &AErrors)
{
    TAlgorithmTask *Task = AMain.Task();
    if (!Task) {
        PrintErr(QStringLiteral("smoke: no task after start-up"));
        return 3;
    }
    const QString Name = Task->Name();
    const bool Ran = AMain.Calculate();
    const TReportForm *Report = AMain.ReportForm();
    const int Pages = Report ? Report->PageCount() : 0;
    // Pages is 0 when there is no report window, so the short-circuit keeps Report from being read
    // when it is null.
    const bool Shown = Pages == 1 && Report->PageText(0).contains(Name);
    std::printf("smoke: \"%s\", run %s, report pages %d\n", Name.toUtf8().constData(),
                Ran ? "finished" : "failed", Pages);
    // Flushed so the result line is out before the window closes and the loop quits.
    std::fflush(stdout);
    AMain.close();
    return Ran && Shown && AErrors == 0 ? 0 : 3;
}

} // namespace

// The window stays alive during a long run without paying for the event
// loop after every block.
void InstallProcessMessages()
{
    SetProcessMessagesHook([] {
        // The timer is shared by every call. The first call always processes events, and after
        // that at most one call in 20 ms does: calls at 5 and 19 ms return at once, and the call
        // at 20 ms processes and restarts the timer.
        static QElapsedTimer Since;
        if (!Since.isValid() || Since.elapsed() >= 20) {
            QCoreApplication::processEvents();
            Since.restart();
        }
    });
}

TStartOptions ParseStartOptions(const QStringList &AArgs)
{
    TStartOptions O;
    // The environment sets the starting value; "--smoke" can only switch it on, never off.
    O.Smoke = qEnvironmentVariable("KALCET_SMOKE") == QLatin1String("1");
    // Starts at 1 to skip the program's own name. The first argument not starting with "--"
    // becomes the file, later ones are ignored, and any other "--" option is ignored too.
    for (qsizetype I = 1; I < AArgs.size(); ++I) {
        if (AArgs[I] == QLatin1String("--smoke"))
            O.Smoke = true;
        else if (!AArgs[I].startsWith(QLatin1String("--")) && O.FileToOpen.isEmpty())
            O.FileToOpen = AArgs[I];
    }
    return O;
}

int RunWorkbench(QApplication &AApp, const TStartOptions &AOptions)
{
    AApp.setApplicationName(QStringLiteral("Kalcet"));
    InitDecimalSeparatorFromLocale();
    int Errors = 0;
    InstallMessageBoxes(AOptions.Smoke, Errors);
    InstallProcessMessages();

    auto Splash = std::make_unique<TSplashForm>();
    std::unique_ptr<TMainForm> Main;
    try {
        Language::Apply(LoadWorkbenchSettings().Language);
        Splash->ShowNow();
        QElapsedTimer Shown;
        Shown.start();
        Main = std::make_unique<TMainForm>();
        Main->CreatePalette();
        // Holds the splash for what is left of SplashMs. With 1000 and a start taking 300 ms it
        // waits 700; a start taking 1200 ms gives -200, which qMax turns into 0.
        Wait(qMax<int>(0, AOptions.SplashMs - int(Shown.elapsed())));
    } catch (const EKalcetError &E) {
        // A start that fails says why before the program ends.
        Splash.reset();
        // The splash goes first so the error box is not hidden behind it.
        ErrorBox(E.Message());
        return 1;
    } catch (const std::exception &E) {
        Splash.reset();
        ErrorBox(QString::fromLocal8Bit(E.what()));
        return 1;
    }
    Splash.reset();
    Main->show();
    if (!AOptions.FileToOpen.isEmpty())
        Main->OpenTaskFile(AOptions.FileToOpen);

    int SmokeResult = 0;
    if (AOptions.Smoke)
        QTimer::singleShot(0, Main.get(), [&] {
            SmokeResult = SmokeRun(*Main, Errors);
            AApp.quit();
        });
    const int Result = AApp.exec();
    return AOptions.Smoke ? SmokeResult : Result;
}
