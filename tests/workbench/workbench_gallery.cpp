// Screenshots of the workbench's windows, for a person to look at:
//     workbench_gallery OUT_DIR
// The splash, the main window with the palette on "Залізобетон" (shipped
// algorithms, norm lines in bold), the add-task dialog, the about box, report
// pages (the flowchart, a grid with its chart, the checks), the progress
// window and the PDF export (report.pdf: look at it through pdftoppm). Works
// on a copy of the program folder.

#include "model/ComonProcedures.h"
#include "tasks/ProgramFolder.h"
#include "workbench/AboutBox.h"
#include "workbench/CalcProgressForm.h"
#include "workbench/CustomTaskForm.h"
#include "workbench/MainForm.h"
#include "workbench/report/ReportForm.h"
#include "workbench/SplashForm.h"
#include "workbench/TasksForm.h"
#include "workbench/CurrentTask.h"
#include "workbench/report/ReportPage.h"
#include "workbench/report/ReportExport.h"
#include "model/ComonProcedures.h"
#include "model/Errors.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void Save(QWidget &AWidget, const QDir &AOut, const QString &AName)
{
    AWidget.show();
    QApplication::processEvents();
    const QString F = AOut.filePath(AName);
    if (!AWidget.grab().save(F))
        std::fprintf(stderr, "could not write %s\n", qPrintable(F));
    else
        std::printf("%s\n", qPrintable(F));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication App(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "workbench_gallery OUT_DIR\n");
        return 2;
    }
    QDir Out(QString::fromLocal8Bit(argv[1]));
    Out.mkpath(".");
    SetSoftErrorHandler([](const QString &T) { std::fprintf(stderr, "%s\n", qPrintable(T)); });
    SetErrorBoxHandler([](const QString &T) { std::fprintf(stderr, "%s\n", qPrintable(T)); });

    QTemporaryDir Folder;
    QProcess::execute("cp", {"-r", QStringLiteral(KALCET_PROGRAM_DIR "/."), Folder.path()});
    QFile::remove(Folder.filePath("Kalcet.ini"));
    QFile::remove(Folder.filePath("Vars.ini"));
    SetProgramFolder(Folder.path());

    TSplashForm Splash;
    Save(Splash, Out, "splash.png");
    Splash.hide();

    TMainForm Main;
    Main.CreatePalette();
    Main.TasksForm().pcMain->setCurrentIndex(TTasksForm::ZBetonTab);
    Save(Main, Out, "main_window.png");
    Main.resize(1100, 640);
    Save(Main, Out, "main_window_large.png");

    TCustomTaskForm Add(Main.TasksForm(), &Main);
    Add.SetTaskFile(QStringLiteral("/home/engineer/Алгоритми/колона.vac"));
    Save(Add, Out, "add_dialog.png");
    Add.hide();

    TAboutBox About(&Main);
    Save(About, Out, "about_box.png");
    About.hide();

    if (Main.Calculate() && Main.ReportForm())
        Save(*Main.ReportForm(), Out, "report_page.png");
    Main.Progress().hide();

    // A run with tables and charts: its flowchart, its grid and chart.
    Main.CurrentTask().Create(QStringLiteral("Alg\\beam.vac"));
    if (Main.Calculate() && Main.ReportForm()) {
        TReportForm &R = *Main.ReportForm();
        R.resize(1200, 700);
        TReportPage &P = *R.CurrentPage();
        P.Tabs()->setCurrentIndex(0);
        Save(R, Out, "report_flowchart.png");
        P.Tabs()->setCurrentIndex(1);
        Save(R, Out, "report_grid_chart.png");
        const QString Pdf = Out.filePath("report_beam.pdf");
        try {
            SaveReport(P.Report(), Pdf, TReportFormat::Pdf, {});
            std::printf("%s\n", qPrintable(Pdf));
        } catch (const EKalcetError &E) {
            std::fprintf(stderr, "%s\n", qPrintable(E.Message()));
        }
    }
    // A run with checks that hold and checks that fail.
    Main.CurrentTask().Create(QStringLiteral("Alg\\snip_check.vac"));
    if (Main.Calculate() && Main.ReportForm()) {
        TReportForm &R = *Main.ReportForm();
        TReportPage &P = *R.CurrentPage();
        P.Tabs()->setCurrentIndex(P.Tabs()->count() - 1);
        Save(R, Out, "report_checks.png");
        const QString Pdf = Out.filePath("report_checks.pdf");
        try {
            SaveReport(P.Report(), Pdf, TReportFormat::Pdf, {});
            std::printf("%s\n", qPrintable(Pdf));
        } catch (const EKalcetError &E) {
            std::fprintf(stderr, "%s\n", qPrintable(E.Message()));
        }
        R.hide();
    }
    Main.Progress().StartTimer();
    Save(Main.Progress(), Out, "progress.png");
    Main.Progress().StopTimer();

    Main.SetLanguage(QStringLiteral("ENG"));
    Save(Main, Out, "main_window_english.png");
    return 0;
}
