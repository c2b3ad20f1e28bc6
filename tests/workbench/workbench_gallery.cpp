// Screenshots of the workbench's windows, for a person to look at:
//     workbench_gallery OUT_DIR
// The splash, the main window with the palette on "Залізобетон" (shipped
// algorithms, norm lines in bold), the add-task dialog, the about box, report
// pages (the flowchart, a grid with its chart, the checks), the charts alone
// (the beam's in the window with a point's tool tip, as the HTML export's
// picture and as the SVG every HTML page has, drawn here through QtSvg; one
// of 600,000 points; a small one of tiny values), the progress
// window and two PDF exports (look at them through pdftoppm), the data
// inspector of two shipped algorithms and a refused value with its balloons,
// and both pages of the options dialog. Works on a copy of the program folder.

#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "tasks/ChartSvg.h"
#include "tasks/ProgramFolder.h"
#include "tasks/ReportHtml.h"
#include "workbench/AboutBox.h"
#include "workbench/CalcProgressForm.h"
#include "workbench/CurrentTask.h"
#include "workbench/CustomTaskForm.h"
#include "workbench/DataInspectorForm.h"
#include "workbench/MainForm.h"
#include "workbench/OptionsForm.h"
#include "workbench/SplashForm.h"
#include "workbench/TasksForm.h"
#include "workbench/report/ChartView.h"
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
#include <QSvgRenderer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolTip>
#include <QTreeWidget>
#include <cmath>
#include <cstdio>

namespace {

void Saved(const QImage &AImage, const QDir &AOut, const QString &AName)
{
    const QString F = AOut.filePath(AName);
    if (AImage.save(F))
        std::printf("%s\n", qPrintable(F));
    else
        std::fprintf(stderr, "could not write %s\n", qPrintable(F));
}

// A run's chart in the window (with the tool tip of its highest point), as
// the exported picture, as the HTML page's SVG; then one of 600,000 points
// and a small one of tiny negative values.
void SaveCharts(const TChartViewData &AChart, const QDir &AOut)
{
    TChartView View(AChart);
    View.resize(900, 520);
    SaveShot(View, AOut, "chart_window.png");
    const TChartLayout L = View.Layout();
    QPointF Top(0, 1e300);
    for (const QList<QPointF> &S : AChart.Series)
        for (const QPointF &P : S)
            if (L.ToPicture(P).y() < Top.y())
                Top = L.ToPicture(P);
    QToolTip::showText(View.mapToGlobal(Top.toPoint()), View.PointTip(Top), &View);
    QApplication::processEvents();
    QImage Tip = View.grab().toImage();
    for (QWidget *W : QApplication::topLevelWidgets())
        if (W->inherits("QTipLabel") && W->isVisible()) {
            QPainter P(&Tip);
            P.drawPixmap(W->pos() - View.mapToGlobal(QPoint(0, 0)), W->grab());
        }
    QToolTip::hideText();
    Saved(Tip, AOut, "chart_window_tooltip.png");
    Saved(RenderChartImage(AChart, ReportChartSize, 2), AOut, "chart_export.png");
    QSvgRenderer Svg(ChartSvg(AChart, ReportChartSize).toUtf8());
    QImage SvgImage((ReportChartSize * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    SvgImage.fill(Qt::white);
    {
        QPainter P(&SvgImage);
        Svg.render(&P);
    }
    Saved(SvgImage, AOut, "chart_html_svg.png");

    TChartViewData Huge;
    Huge.XTitle = QStringLiteral("t (с)");
    Huge.YTitle = QStringLiteral("u (мм)");
    QList<QPointF> S;
    for (int I = 0; I < 600000; ++I) {
        const double X = 60.0 * I / 600000;
        // A slow swing, a ripple, a little noise, one spike up and one down.
        const double Spike = I == 123457 ? 6 : I == 456789 ? -5.5 : 0;
        S.append({X, std::sin(X / 3) * 3 + std::sin(X * 2) * 0.3 +
                         (qint64(I) * 7919 % 1000) * 0.0004 + Spike});
    }
    Huge.Series = {S};
    TChartView HugeView(Huge);
    HugeView.resize(900, 420);
    SaveShot(HugeView, AOut, "chart_huge_window.png");
    QSvgRenderer HugeSvg(ChartSvg(Huge, ReportChartSize).toUtf8());
    QImage HugeSvgImage((ReportChartSize * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    HugeSvgImage.fill(Qt::white);
    {
        QPainter P(&HugeSvgImage);
        HugeSvg.render(&P);
    }
    Saved(HugeSvgImage, AOut, "chart_huge_html_svg.png");

    TChartViewData Tiny;
    Tiny.XTitle = QStringLiteral("ε");
    Tiny.YTitle = QStringLiteral("σ (МПа)");
    Tiny.Series = {
        {{0, 0}, {0.0005, -0.00012}, {0.001, -0.00031}, {0.0015, -0.00034}, {0.002, -0.00029}}};
    TChartView TinyView(Tiny);
    TinyView.resize(260, 170);
    SaveShot(TinyView, AOut, "chart_tiny_window.png");
}

} // namespace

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
        if (!P.Report().Charts.empty())
            SaveCharts(P.Report().Charts.front(), Out);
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
