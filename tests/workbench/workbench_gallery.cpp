// Screenshots of the workbench's windows, for a person to look at:
//     workbench_gallery OUT_DIR
// The splash, the main window with the palette on "Залізобетон" (shipped
// algorithms, norm lines in bold), the add-task dialog, the about box, report
// pages (the flowchart, a grid with its chart, the checks), the progress
// window and two PDF exports (look at them through pdftoppm), the data
// inspector of two shipped algorithms and a refused value with its balloons,
// and both pages of the options dialog. Works on a copy of the program folder.

#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "tasks/ProgramFolder.h"
#include "workbench/AboutBox.h"
#include "workbench/CalcProgressForm.h"
#include "workbench/CurrentTask.h"
#include "workbench/CustomTaskForm.h"
#include "workbench/DataInspectorForm.h"
#include "workbench/MainForm.h"
#include "workbench/OptionsForm.h"
#include "workbench/SplashForm.h"
#include "workbench/TasksForm.h"
#include "workbench/report/ReportExport.h"
#include "workbench/report/ReportForm.h"
#include "workbench/report/ReportPage.h"

#include "support/GalleryShots.h"

#include "tasks/TaskTypes.h"
#include "widgets/APIBalloon.h"
#include "widgets/PropertyGrid.h"
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeWidget>
#include <cstdio>

int main(int argc, char *argv[])
{
    GalleryDefaultPlatform();
    QApplication App(argc, argv);
    QDir Out;
    if (!GalleryOutDir(argc, argv, "workbench_gallery", Out))
        return 2;
    SetSoftErrorHandler([](const QString &T) { std::fprintf(stderr, "%s\n", qPrintable(T)); });
    SetErrorBoxHandler([](const QString &T) { std::fprintf(stderr, "%s\n", qPrintable(T)); });

    QTemporaryDir Folder;
    QProcess::execute("cp", {"-r", QStringLiteral(KALCET_PROGRAM_DIR "/."), Folder.path()});
    QFile::remove(Folder.filePath("Kalcet.ini"));
    QFile::remove(Folder.filePath("Vars.ini"));
    SetProgramFolder(Folder.path());

    TSplashForm Splash;
    SaveShot(Splash, Out, "splash.png");
    Splash.hide();

    TMainForm Main;
    Main.CreatePalette();
    Main.TasksForm().pcMain->setCurrentIndex(TTasksForm::ZBetonTab);
    SaveShot(Main, Out, "main_window.png");
    Main.resize(1100, 640);
    SaveShot(Main, Out, "main_window_large.png");

    TCustomTaskForm Add(Main.TasksForm(), &Main);
    Add.SetTaskFile(QStringLiteral("/home/engineer/Алгоритми/колона.vac"));
    SaveShot(Add, Out, "add_dialog.png");
    Add.hide();

    TAboutBox About(&Main);
    SaveShot(About, Out, "about_box.png");
    About.hide();

    if (Main.Calculate() && Main.ReportForm())
        SaveShot(*Main.ReportForm(), Out, "report_page.png");
    Main.Progress().hide();

    // A run with tables and charts: its flowchart, its grid and chart.
    Main.CurrentTask().Create(QStringLiteral("Alg\\beam.vac"));
    if (Main.Calculate() && Main.ReportForm()) {
        TReportForm &R = *Main.ReportForm();
        R.resize(1200, 700);
        TReportPage &P = *R.CurrentPage();
        P.Tabs()->setCurrentIndex(0);
        SaveShot(R, Out, "report_flowchart.png");
        P.Tabs()->setCurrentIndex(1);
        SaveShot(R, Out, "report_grid_chart.png");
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
        SaveShot(R, Out, "report_checks.png");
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
    SaveShot(Main.Progress(), Out, "progress.png");
    Main.Progress().StopTimer();

    // The data inspector of two shipped algorithms, in a window wide enough
    // for its captions.
    Main.resize(1100, 700);
    for (const char *Alg : {"snip_bending", "dstu_bending"}) {
        Main.TasksForm().ChangeTask(QStringLiteral("Alg\\%1.vac").arg(QLatin1String(Alg)));
        SaveShot(Main, Out, QStringLiteral("inspector_%1.png").arg(QLatin1String(Alg)));
    }
    // A value the input checks refuse: the window with both balloons over it.
    Main.TasksForm().ChangeTask(QStringLiteral("Alg\\snip_bending.vac"));
    Main.show();
    QApplication::processEvents();
    TDataInspectorForm &I = Main.DataInspector();
    I.DataInspector->EditValue(I.RowOfVar(Main.Task()->Vars().GetVar("a")), "70");
    QApplication::processEvents();
    QImage Shot = Main.grab().toImage();
    {
        QPainter P(&Shot);
        for (TAPIBalloon *B : {I.BalloonHint1, I.LastErrorBalloon()})
            if (B && B->Showing())
                P.drawPixmap(B->pos() - Main.geometry().topLeft(), B->grab());
    }
    Shot.save(Out.filePath("inspector_refused.png"));
    std::printf("%s\n", qPrintable(Out.filePath("inspector_refused.png")));

    // A value that is no number: the old one stays and the balloons say why.
    I.BalloonHint1->Close();
    if (I.LastErrorBalloon())
        I.LastErrorBalloon()->Close();
    I.DataInspector->EditValue(I.RowOfVar(Main.Task()->Vars().GetVar("a")), "1,2,5");
    QApplication::processEvents();
    QImage Unreadable = Main.grab().toImage();
    {
        QPainter P(&Unreadable);
        for (TAPIBalloon *B : {I.BalloonHint1, I.LastErrorBalloon()})
            if (B && B->Showing())
                P.drawPixmap(B->pos() - Main.geometry().topLeft(), B->grab());
    }
    Unreadable.save(Out.filePath("inspector_unreadable.png"));
    std::printf("%s\n", qPrintable(Out.filePath("inspector_unreadable.png")));

    // A value row's tool tip: the value in every unit of its kind.
    I.BalloonHint1->Close();
    if (I.LastErrorBalloon())
        I.LastErrorBalloon()->Close();
    TGridRow *H = I.RowOfVar(Main.Task()->Vars().GetVar("h"));
    QTreeWidget *View = I.DataInspector->View();
    const QRect HRect = View->visualItemRect(H);
    QToolTip::showText(View->viewport()->mapToGlobal(HRect.center()), H->Hint(), View);
    QApplication::processEvents();
    for (QWidget *W : QApplication::topLevelWidgets())
        if (W->inherits("QTipLabel") && W->isVisible()) {
            QImage Tip = Main.grab().toImage();
            QPainter P(&Tip);
            P.drawPixmap(W->pos() - Main.geometry().topLeft(), W->grab());
            P.end();
            Tip.save(Out.filePath("inspector_tooltip.png"));
            std::printf("%s\n", qPrintable(Out.filePath("inspector_tooltip.png")));
        }
    QToolTip::hideText();

    TOptionsForm Options(&Main);
    Options.show();
    for (int Page = 0; Page < 2; ++Page) {
        Options.PageControl->setCurrentIndex(Page);
        SaveShot(Options, Out, QStringLiteral("options_page%1.png").arg(Page + 1));
    }
    Options.reject();
    {
        // The report sample under a "," separator.
        const TDecimalSeparatorScope Comma(QLatin1Char(','));
        TOptionsForm CommaOptions(&Main);
        CommaOptions.PageControl->setCurrentIndex(1);
        SaveShot(CommaOptions, Out, "options_report_comma.png");
        CommaOptions.reject();
    }

    Main.SetLanguage(QStringLiteral("ENG"));
    SaveShot(Main, Out, "main_window_english.png");
    TOptionsForm English(&Main);
    English.PageControl->setCurrentIndex(1);
    SaveShot(English, Out, "options_english.png");
    English.reject();
    return 0;
}
