// The report window: its pages, grids, charts and checks, the run command
// around it (errors and stops keep what ran), exports, printing and copying.

#include "WorkbenchTestSupport.h"

#include "flowchart/VisualContainer.h"
#include "support/RecordingChartSurface.h"
#include "tasks/ChartSvg.h"
#include "tasks/ReportHtml.h"
#include "tasks/ResTabel.h"
#include "widgets/ArmCalcForm.h"
#include "workbench/CalcCommand.h"
#include "workbench/CalcProgressForm.h"
#include "workbench/WorkbenchApp.h"
#include "workbench/report/ChartView.h"
#include "workbench/report/ReportExport.h"
#include "workbench/report/ReportForm.h"
#include "workbench/report/ReportPage.h"
#include "workbench/report/ResultWidgets.h"
#include "workbench/report/RtfTextDocument.h"

#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QXmlStreamReader>

namespace {

// Collects every tab caption in order.
QStringList TabTexts(const QTabWidget &ATabs)
{
    QStringList L;
    for (int I = 0; I < ATabs.count(); ++I)
        L << ATabs.tabText(I);
    return L;
}

// A column without a header item gives an empty string, so the list always has one entry per
// column.
QStringList HeaderTexts(const QTableWidget &AGrid)
{
    QStringList L;
    for (int C = 0; C < AGrid.columnCount(); ++C)
        L << (AGrid.horizontalHeaderItem(C) ? AGrid.horizontalHeaderItem(C)->text() : QString());
    return L;
}

struct TReportTest : TWorkbenchFixture {
    // h, then a table "Епюри" of three rows (x and M), a check that holds
    // and one that fails, a chart of the table and one of a table the run
    // never fills.
    TMainForm &StartWithTables()
    {
        // The loop writes rows 0 to 2 with x=0, 0.5, 1. In the end x=1 and h=0.5, so x<=2*h holds
        // at 100 % and x<=h fails at 200 %.
        TAlgBuilder A;
        A.Input("h", "0.5", "м", "Довжина");
        A.Action("i=0", "Коефіцієнт");
        A.Loop("i>2", [&] {
            A.Action("x=i*h", "Довжина")->SetTabelVarFormula("Епюри[0,i]");
            A.Action("M=x*2*kH", "Момент")->SetTabelVarFormula("Епюри[1,i]");
            A.Action("i=i+1", "Коефіцієнт");
        });
        // Both branches of each condition are wired to the next block by hand, and A.Last is moved
        // on, so both checks run whatever their outcome.
        auto *Ok = A.Chain<TLiveConditionBlock>(btCondition, "x<=2*h");
        Ok->SetShowOverloadCof(true);
        A.Last = Ok;
        auto *Bad = A.Append<TLiveConditionBlock>(btCondition, "x<=h");
        Bad->SetShowOverloadCof(true);
        Ok->SetNextTrue(Bad);
        Ok->SetNextFalse(Bad);
        A.Last = Bad;
        auto *Tail = A.Append<TLiveActionBlock>(btAction, "y=1");
        Tail->SetVarType("Коефіцієнт");
        Bad->SetNextTrue(Tail);
        Bad->SetNextFalse(Tail);
        A.Last = Tail;
        auto *Chart = A.Append<TChartBlock>(btChart, QString());
        Chart->SetTabelName("Епюри");
        Chart->SetXAxesIndex(0);
        Chart->SetYAxesIndex(1);
        // Names a table the run never fills, so the report must leave this chart out.
        auto *Orphan = A.Append<TChartBlock>(btChart, QString());
        Orphan->SetTabelName("Немає");
        A.Save("t.vac", "Таблиці");
        WritePalette({Button("t.vac", 1, "A")});
        return Start();
    }
};

} // namespace

TEST(ReportWidgets, GridsAndChartsShowWhatTheRunLeft)
{
    TResTabel T("T");
    // Largest indices 2 and 1 give three columns and two rows. Only cell (row 1, column 2) gets a
    // value, and every other cell shows "-".
    T.SetTabelLength(2, 1);
    T.AddVar(2, 1, TVar(60, vtCrossSection, "см", "x", 3, ""));
    QTableWidget Grid;
    FillResTabel(Grid, ResTabelGridData(T));
    ASSERT_EQ(Grid.columnCount(), 3);
    ASSERT_EQ(Grid.rowCount(), 2);
    EXPECT_EQ(HeaderTexts(Grid), QStringList({"", "", "x, см"}));
    EXPECT_EQ(Grid.item(0, 0)->text(), "-");
    EXPECT_EQ(Grid.item(1, 2)->text(), "60");
    EXPECT_FALSE(Grid.item(1, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(Grid.horizontalHeader()->stretchLastSection());

    TChartViewData D;
    D.TabelName = "T";
    D.XTitle = "x (м)";
    D.YTitle = "σ (МПа)";
    // Two series, of 2 and 3 points.
    D.Series = {{{0, 1.25}, {1, 2.75}}, {{0, 3}, {1, 4}, {2, 5}}};
    // The view draws what the painter lays out, at its size.
    TChartView View(D);
    View.resize(480, 300);
    TRecordingChartSurface S;
    const TChartLayout L = PaintChart(D, S, QSizeF(480, 300));
    const auto Lines = S.Of(TChartOp::Polyline);
    ASSERT_EQ(Lines.size(), 2u);
    EXPECT_EQ(Lines[0]->Points.size(), 2u);
    EXPECT_EQ(Lines[1]->Points.size(), 3u);
    EXPECT_NE(Lines[0]->Color, Lines[1]->Color) << "lines told apart by colour";
    // Value labels appear only on the last series: its "5" is shown, while the first series'
    // "2.75" is not.
    EXPECT_FALSE(S.Texts().contains("2.75")) << "only the last series is marked";
    EXPECT_TRUE(S.Texts().contains("5"));
    EXPECT_TRUE(S.Texts().contains("x (м)"));
    EXPECT_TRUE(S.Texts().contains("σ (МПа)"));
    // The widget lays out its chart the same way PaintChart does at the same size, so the ticks
    // match.
    EXPECT_EQ(View.Layout().X.Ticks, L.X.Ticks);

    // Resting the mouse on a point tells its values; away from the lines,
    // nothing.
    const TChartLayout VL = View.Layout();
    // A spot 3 px right and 2 px up from the point still finds it. A spot between the lines finds
    // nothing.
    EXPECT_EQ(View.PointTip(VL.ToPicture({2, 5}) + QPointF(3, -2)), "x (м) = 2\nσ (МПа) = 5");
    EXPECT_EQ(View.PointTip(VL.ToPicture({1, 2.75})), "x (м) = 1\nσ (МПа) = 2.75");
    EXPECT_TRUE(View.PointTip(VL.ToPicture({0.5, 4.5})).isEmpty());
    // It draws at any size.
    for (QSize Size : {QSize(480, 300), QSize(200, 120), QSize(1400, 900)}) {
        View.resize(Size);
        const QImage Shot = View.grab().toImage();
        // The grab is in device pixels, so its size is the widget size times the pixel ratio.
        EXPECT_EQ(Shot.size(), Size * Shot.devicePixelRatio());
        int Coloured = 0;
        for (int Y = 0; Y < Shot.height(); Y += 2)
            for (int X = 0; X < Shot.width(); X += 2) {
                const QColor C = Shot.pixelColor(X, Y);
                Coloured += C.saturation() > 100;
            }
        EXPECT_GT(Coloured, 20) << "the lines are drawn at " << Size.width() << "x"
                                << Size.height();
    }
}

// The width the SVG's texts are placed by is never less than the text takes
// in the faces the window draws with.
TEST(ReportWidgets, TheSvgMeasuresItsTextsNoNarrowerThanTheScreenFont)
{
    TSvgChartSurface Svg;
    QFont F(QStringLiteral("Arial"));
    F.setStyleHint(QFont::SansSerif);
    F.setPixelSize(12);
    const QFontMetricsF M(F);
    // The texts mix digits, Cyrillic, Greek, wide and narrow glyphs at a pixel size of 12.
    for (const char *T : {"0", "-12.5", "1.25e-9", "9.27", "M_x (т*м)", "x (м)", "σ (МПа)",
                          "Частка граничного значення", "WWW ШЩЖ", "111111", "0.0002"}) {
        const QString S = QString::fromUtf8(T);
        EXPECT_GE(Svg.TextWidth(S, 12), M.horizontalAdvance(S)) << T;
    }
}

TEST_F(TReportTest, PagesHoldTheTextFlowchartTablesChartsAndChecks)
{
    TMainForm &M = StartWithTables();
    // Two runs give two pages, captioned "0" and "1", with the newer one in front.
    ASSERT_TRUE(M.Calculate()) << Messages.ErrorBoxes.join("\n").toStdString();
    ASSERT_TRUE(M.Calculate());
    TReportForm &R = *M.ReportForm();
    EXPECT_EQ(TabTexts(*R.PageControl), QStringList({"0", "1"}));
    EXPECT_EQ(R.PageControl->currentIndex(), 1);
    EXPECT_EQ(R.PageControl->tabPosition(), QTabWidget::South);

    TReportPage &P = *R.CurrentPage();
    EXPECT_EQ(TabTexts(*P.Tabs()), QStringList({"Алгоритм", "Таблиця Епюри", "Перевірки"}));
    EXPECT_EQ(P.Tabs()->currentIndex(), 1) << "the last table's tab is in front";
    EXPECT_TRUE(P.RichEdit()->isReadOnly());
    EXPECT_TRUE(P.RichEdit()->toPlainText().contains("\tx=i*h=2*0.5=1(м);"));

    TLiveVisualContainer &F = *P.VisualContainer();
    EXPECT_FALSE(F.CanSelect());
    // The report's flowchart starts at scale 50 on a logical page of 1000×5000, with one block per
    // algorithm object.
    EXPECT_EQ(F.Scale(), 50);
    EXPECT_EQ(F.LogicalWidth(), 1000);
    EXPECT_EQ(F.LogicalHeight(), 5000);
    EXPECT_EQ(F.Count(), int(M.Task()->Algorithm().Objects().size()));

    QTableWidget *Grid = P.Grid(1);
    ASSERT_TRUE(Grid);
    EXPECT_EQ(HeaderTexts(*Grid), QStringList({"x, м", "M, т*м"}));
    ASSERT_EQ(Grid->rowCount(), 3);
    EXPECT_EQ(Grid->item(2, 0)->text(), "1");
    // Row 2 is the last loop pass: x=1 and its moment.
    EXPECT_EQ(Grid->item(2, 1)->text(), "0.2");
    // The chart of "Епюри" only: the one naming a table the run never filled
    // is nowhere.
    const QList<TChartView *> Charts = P.Charts(1);
    ASSERT_EQ(Charts.size(), 1);
    // The chart sits two widget levels below a tab widget that has only the tab "Графік 0".
    auto *Tabs = Charts[0]->parentWidget()->parentWidget();
    EXPECT_EQ(TabTexts(*qobject_cast<QTabWidget *>(Tabs)), QStringList({"Графік 0"}));
    EXPECT_EQ(Charts[0]->Data().Series.size(), 1u);
    int AllCharts = 0;
    for (int I = 0; I < P.Tabs()->count(); ++I)
        AllCharts += P.Charts(I).size();
    EXPECT_EQ(AllCharts, 1);

    // Checks: the failing one first, in red; the largest share above the page.
    QTableWidget &C = *P.ChecksTable();
    ASSERT_EQ(C.rowCount(), 2);
    EXPECT_EQ(C.item(0, 0)->text(), "x<=h");
    EXPECT_EQ(C.item(0, 3)->text(), "Не виконано");
    // x=1 against a limit of h=0.5 gives 200 %, which is why this row sorts first.
    EXPECT_EQ(C.item(0, 4)->text(), "200 %");
    EXPECT_EQ(C.item(0, 0)->foreground().color(), QColor(200, 0, 0));
    EXPECT_EQ(C.item(1, 0)->text(), "x<=2*h");
    // x=1 against 2*h=1, both shown in м, gives 100 %.
    EXPECT_EQ(C.item(1, 1)->text(), "1 м");
    EXPECT_EQ(C.item(1, 2)->text(), "1 м");
    EXPECT_EQ(C.item(1, 4)->text(), "100 %");
    EXPECT_NE(C.item(1, 0)->foreground().color(), QColor(200, 0, 0));
    EXPECT_EQ(P.CaptionText(), "Найбільша частка граничного значення: 200 % (x<=h) — Не виконано");

    // The reinforcement selection table opens beside the report.
    R.bFindArmCount->click();
    // The selection form is a child of the report window, and the report stays open beside it.
    const auto *Arm = R.findChild<TArmCalcForm *>();
    ASSERT_TRUE(Arm);
    EXPECT_TRUE(Arm->isVisible());
    EXPECT_TRUE(R.isVisible());
}

TEST_F(TReportTest, TheLastPageStaysTheScaleActsOnTheActivePageAndClosingResets)
{
    TMainForm &M = StartWithTables();
    ASSERT_TRUE(M.Calculate());
    TReportForm &R = *M.ReportForm();
    // The only page cannot be closed, whether directly or through its tab's close request.
    EXPECT_FALSE(R.ClosePage(0)) << "the only page stays";
    EXPECT_EQ(R.PageCount(), 1);
    Q_EMIT R.PageControl->tabCloseRequested(0);
    EXPECT_EQ(R.PageCount(), 1);
    ASSERT_TRUE(M.Calculate());
    ASSERT_TRUE(M.Calculate());
    ASSERT_EQ(R.PageCount(), 3);

    // ChooseScale takes an index into this list, not a percentage.
    const QList<int> &S = TReportForm::Scales();
    EXPECT_EQ(R.cbScale->currentText(), "50%");
    R.PageControl->setCurrentIndex(0);
    // 200 is set on page 0. Page 1, once in front, still shows its own 50. It is then set to 50
    // and to 75, and page 2 is never touched.
    R.ChooseScale(S.indexOf(200));
    R.PageControl->setCurrentIndex(1);
    EXPECT_EQ(R.cbScale->currentText(), "50%") << "the list follows the page in front";
    R.ChooseScale(S.indexOf(50));
    R.ChooseScale(S.indexOf(75));
    EXPECT_EQ(R.Page(0)->VisualContainer()->Scale(), 200);
    EXPECT_EQ(R.Page(1)->VisualContainer()->Scale(), 75);
    EXPECT_EQ(R.Page(2)->VisualContainer()->Scale(), 50);

    // A middle page closes; the others keep their captions.
    EXPECT_TRUE(R.ClosePage(1));
    // Captions keep their run numbers rather than being renumbered.
    EXPECT_EQ(TabTexts(*R.PageControl), QStringList({"0", "2"}));

    // Closing the window drops the run's results but keeps the pages, and an
    // input edited since the run is not lost to the reset.
    ASSERT_TRUE(M.Task()->HasResTabel());
    M.Task()->Vars().GetVar("h")->SetValueCi(0.75);
    // Closing clears the result tables and report items but keeps h at its newer 0.75 and both
    // pages with their grids.
    R.close();
    EXPECT_FALSE(M.Task()->HasResTabel());
    EXPECT_EQ(M.Task()->CalcReport().ItemCount(), 0);
    EXPECT_DOUBLE_EQ(M.Task()->Vars().GetVar("h")->ValueCi(), 0.75);
    EXPECT_EQ(R.PageCount(), 2);
    EXPECT_EQ(R.Page(0)->Grid(1)->rowCount(), 3) << "the page keeps what it showed";
    EXPECT_TRUE(Messages.ErrorBoxes.isEmpty()) << Messages.ErrorBoxes.join("\n").toStdString();
}

TEST(ReportWidgets, AFormWithoutPagesAnswersWithTheInternalErrors)
{
    TMessageRecorder Rec;
    TReportForm R;
    EXPECT_EQ(R.GetCurentRichEdit(), nullptr);
    EXPECT_EQ(R.GetCurentVisualContainer(0), nullptr);
    // ChooseScale looks for the visual container, which is the source of the third message,
    // identical to the one before it.
    R.ChooseScale(0); // nothing to scale: told, not a crash
    EXPECT_EQ(Rec.SoftErrors,
              QStringList({"Внутрішня помилка формування форми. Компонент TRichEdit не знайдено",
                           "Внутрішня помилка формування форми. Компонент TLiveVisualContainer "
                           "не знайдено",
                           "Внутрішня помилка формування форми. Компонент TLiveVisualContainer "
                           "не знайдено"}));
    EXPECT_FALSE(R.ClosePage(0));
}

TEST_F(TReportTest, AnErrorClosesTheProgressAndKeepsTheReportOfWhatRan)
{
    // "nothing" is not a defined variable, so the second action fails and z=3 never runs.
    SaveAlg("a1.vac", "Перша", {"x=2*h", "y=x+nothing", "z=3"});
    WritePalette({Button("a1.vac", 1, "A")});
    TMainForm &M = Start();
    EXPECT_EQ(M.CalculateResult(), TCalcCommand::crFailed);
    EXPECT_FALSE(M.Progress().isVisible());
    ASSERT_EQ(Messages.ErrorBoxes.size(), 1);
    EXPECT_TRUE(Messages.ErrorBoxes[0].startsWith(
        "Розрахунок перервано помилкою. Блок 5 (дія) «y=x+nothing»: "))
        << Messages.ErrorBoxes[0].toStdString();
    EXPECT_TRUE(Messages.ErrorBoxes[0].endsWith("Змінна \" nothing \" не знайдена!"));
    ASSERT_TRUE(M.ReportForm());
    ASSERT_EQ(M.ReportForm()->PageCount(), 1);
    const QStringList Lines = M.ReportForm()->PageText(0).split('\n');
    EXPECT_TRUE(Lines.contains("\tx=2*h=2*0.5=1(м);"));
    // The report keeps what ran and ends with the same text as the error box.
    EXPECT_EQ(Lines.last(), Messages.ErrorBoxes[0]);
    EXPECT_FALSE(Lines.join('\n').contains("z=3"));
    EXPECT_TRUE(M.ReportForm()->isVisible());
    // The task can run again.
    EXPECT_EQ(M.CalculateResult(), TCalcCommand::crFailed);
    EXPECT_EQ(M.ReportForm()->PageCount(), 2);
}

TEST_F(TReportTest, TheStopButtonEndsALongRunBetweenBlocks)
{
    TAlgBuilder A;
    A.Input("h", "0.5", "м", "Довжина");
    A.Action("i=0", "Коефіцієнт");
    // The loop runs long enough to still be going when the timer stops it.
    A.Loop("i>=1000000", [&] { A.Action("i=i+1", "Коефіцієнт"); });
    A.Action("after=1", "Коефіцієнт");
    A.Save("long.vac", "Довга");
    WritePalette({Button("long.vac", 1, "A")});
    TMainForm &M = Start();
    // Lets events be processed during the run, so the timer below fires while CalculateResult is
    // still working. The hook is cleared straight after.
    InstallProcessMessages();

    // Events go on during the run: a timer ticks and then presses the stop
    // button of the progress window.
    int Ticks = 0;
    bool SawStopButton = false;
    QTimer Tick;
    QObject::connect(&Tick, &QTimer::timeout, [&] {
        // On the fifth tick the test notes whether the stop button is shown and enabled, then
        // presses it.
        if (++Ticks == 5) {
            SawStopButton = M.Progress().isVisible() && M.Progress().bStop->isVisible() &&
                            M.Progress().bStop->isEnabled();
            M.Progress().bStop->click();
        }
    });
    Tick.start(20);
    const int Result = M.CalculateResult();
    Tick.stop();
    SetProcessMessagesHook({});

    EXPECT_EQ(Result, TCalcCommand::crStopped);
    EXPECT_TRUE(SawStopButton);
    EXPECT_GE(Ticks, 5);
    EXPECT_FALSE(M.Progress().isVisible());
    // i strictly between 0 and 1000000 shows the loop was entered and left part-way through.
    const double I = M.Task()->Vars().GetVar("i")->ValueCi();
    EXPECT_GT(I, 0);
    EXPECT_LT(I, 1000000);
    EXPECT_TRUE(Messages.ErrorBoxes.isEmpty()) << "a stop asked for is no error";
    ASSERT_EQ(M.ReportForm()->PageCount(), 1);
    const QString Last = M.ReportForm()->PageText(0).split('\n').last();
    EXPECT_TRUE(Last.startsWith("Розрахунок зупинено. Блок ")) << Last.toStdString();
    EXPECT_TRUE(Last.endsWith(" і наступні за ним не виконано.")) << Last.toStdString();
    EXPECT_FALSE(M.ReportForm()->PageText(0).contains("after=1"));
}

TEST_F(TReportTest, TheTextOfAShippedAlgorithmIsTheReadersTextLineForLine)
{
    // Copies the shipped Alg folder into the test folder, where the relative path below is opened.
    QProcess::execute("cp", {"-r", QStringLiteral(KALCET_PROGRAM_DIR "/Alg"), Dir.path()});
    auto T = TAlgorithmTask::Open("Alg\\snip_check.vac");
    T->ResetTask();
    T->Calc();
    const TRunReport Run = TakeRunReport(*T);
    const QString Expected = ParseRtf(Run.Rtf).PlainText();
    ASSERT_GT(Expected.count('\n'), 20);
    TReportPage Page(Run, T->Algorithm());
    // The page's text must match the RTF reader's text line for line.
    EXPECT_EQ(Page.RichEdit()->toPlainText().split('\n'), Expected.split('\n'));
    EXPECT_FALSE(Run.Checks.empty());
}

// A word longer than any line (a comment with no spaces) may break on the
// screen; ordinary text and what is saved stay as written.
TEST(ReportWidgets, AWordLongerThanAnyLineMayBreakOnTheScreenOnly)
{
    TRtfDocument Rtf;
    const QString Word(300, QLatin1Char('x'));
    const QString Ordinary = QStringLiteral("M_u=R_bd*b*x*(h_0-0.5*x)=22.6(т*м);");
    Rtf.Paragraphs.resize(2);
    Rtf.Paragraphs[0].Runs.push_back(TRtfRun{});
    Rtf.Paragraphs[0].Runs[0].Text = Ordinary;
    Rtf.Paragraphs[1].Runs.push_back(TRtfRun{});
    Rtf.Paragraphs[1].Runs[0].Text = "a " + Word + " b";
    QTextDocument Doc;
    LoadRtfIntoDocument(Doc, Rtf);
    const QStringList Lines = Doc.toPlainText().split('\n');
    ASSERT_EQ(Lines.size(), 2);
    EXPECT_EQ(Lines[0], Ordinary);
    const QChar Zw(0x200B);
    // The 300-character word gets zero-width spaces after characters 120 and 240, giving pieces of
    // 120, 120 and 60. The ordinary line has no such word and stays as it is.
    EXPECT_EQ(Lines[1],
              "a " + Word.left(120) + Zw + Word.mid(120, 120) + Zw + Word.mid(240) + " b");
    // Taking the zero-width spaces out gives back exactly the text that was written.
    EXPECT_EQ(QString(Lines[1]).remove(Zw), "a " + Word + " b");
}

TEST_F(TReportTest, ExportsPrintingAndCopying)
{
    TMainForm &M = StartWithTables();
    ASSERT_TRUE(M.Calculate());
    TReportForm &R = *M.ReportForm();
    const TRunReport &Run = R.CurrentPage()->Report();
    QDir D(Dir.path());

    ASSERT_TRUE(R.SaveReportAs(D.filePath("r.rtf")));
    QFile Rtf(D.filePath("r.rtf"));
    ASSERT_TRUE(Rtf.open(QIODevice::ReadOnly));
    // The RTF file holds exactly the bytes the run built.
    EXPECT_EQ(Rtf.readAll(), Run.Rtf) << "the document exactly as built";

    ASSERT_TRUE(R.SaveReportAs(D.filePath("r.html")));
    QFile Html(D.filePath("r.html"));
    ASSERT_TRUE(Html.open(QIODevice::ReadOnly));
    const QString H = QString::fromUtf8(Html.readAll());
    EXPECT_TRUE(H.contains("<th>M, т*м</th>"));
    EXPECT_TRUE(H.contains("data:image/png;base64,")) << "the chart under its table";
    EXPECT_TRUE(H.contains("<tr class=\"fail\"><td>x&lt;=h</td>"));
    // The last text paragraph comes before the table heading.
    EXPECT_LT(H.lastIndexOf("<p>"), H.indexOf("<h3>Таблиця Епюри</h3>")) << "tables after the text";

    // The page every program writes: the export's differs only by its
    // pictures, PNG files in the page where the others have inline SVG.
    const auto Pictures = [](QString AHtml) {
        AHtml.replace(
            QRegularExpression("<svg .*?</svg>\n", QRegularExpression::DotMatchesEverythingOption),
            "PICTURE\n");
        AHtml.replace(QRegularExpression("<img [^>]*>\n"), "PICTURE\n");
        return AHtml;
    };
    const QString Shared = QString::fromUtf8(RunReportHtml(Run));
    // One SVG, for the single chart the run filled.
    EXPECT_EQ(Shared.count("<svg "), 1);
    EXPECT_EQ(Pictures(H), Pictures(Shared));
    // And the command-line tool writes that page for the same algorithm
    // (from this program folder, so with its settings).
    const QString Cli = D.filePath("kalcet-cli");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KALCET_PROGRAM_DIR "/kalcet-cli"), Cli));
    // Makes sure the copied tool can be run by its owner.
    QFile(Cli).setPermissions(QFile(Cli).permissions() | QFile::ExeOwner);
    QProcess CliRun;
    CliRun.start(Cli,
                 {"run", D.filePath("Alg/t.vac"), "--no-vars", "--html", D.filePath("cli.html")});
    // Waits up to 60000 ms for the tool to finish.
    ASSERT_TRUE(CliRun.waitForFinished(60000));
    ASSERT_EQ(CliRun.exitCode(), 0) << CliRun.readAllStandardError().toStdString();
    QFile CliHtml(D.filePath("cli.html"));
    ASSERT_TRUE(CliHtml.open(QIODevice::ReadOnly));
    EXPECT_EQ(Pictures(QString::fromUtf8(CliHtml.readAll())), Pictures(H));

    R.SetChecksInExports(false);
    // With checks turned off, the HTML has no failing-check row.
    EXPECT_FALSE(QString::fromUtf8(ReportHtml(Run, {false})).contains("class=\"fail\""));
    ASSERT_TRUE(R.SaveReportAs(D.filePath("r.pdf")));
    QFile Pdf(D.filePath("r.pdf"));
    ASSERT_TRUE(Pdf.open(QIODevice::ReadOnly));
    // The file starts with the PDF signature and is larger than 10000 bytes.
    EXPECT_TRUE(Pdf.read(5) == "%PDF-");
    EXPECT_GT(Pdf.size(), 10000);

    // One document for paper and PDF: the text, the table, the chart, the checks.
    const auto Doc = BuildPrintDocument(Run, {true});
    const QString Plain = Doc->toPlainText();
    EXPECT_LT(Plain.indexOf("x=i*h"), Plain.indexOf("Таблиця Епюри"));
    EXPECT_LT(Plain.indexOf("Таблиця Епюри"), Plain.indexOf("Перевірки"));
    EXPECT_TRUE(Plain.contains("Не виконано"));
    // The chart drawn as lines and text on the page, with its caption.
    EXPECT_EQ(Plain.count(QChar::ObjectReplacementCharacter), 1);
    EXPECT_TRUE(Plain.contains("Графік 1: M (т*м) — Епюри")) << Plain.toStdString();
    EXPECT_FALSE(BuildPrintDocument(Run, {false})->toPlainText().contains("Не виконано"));

    // Printing goes to a PDF file, so the printed output can be checked by its size.
    QPrinter Printer;
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(D.filePath("printed.pdf"));
    R.PrintReport(Printer);
    EXPECT_GT(QFileInfo(D.filePath("printed.pdf")).size(), 10000);

    // An unknown ending and a folder that is not there are told, nothing written.
    EXPECT_FALSE(R.SaveReportAs(D.filePath("r.doc")));
    EXPECT_FALSE(R.SaveReportAs(D.filePath("no/such/r.rtf")));
    ASSERT_EQ(Messages.ErrorBoxes.size(), 2);
    EXPECT_FALSE(QFile::exists(D.filePath("r.doc")));

    // The clipboard gets the RTF bytes as built, an HTML form, and plain text equal to the page's
    // text.
    R.CopyReport();
    const QMimeData *Clip = QApplication::clipboard()->mimeData();
    ASSERT_TRUE(Clip);
    EXPECT_EQ(Clip->data("text/rtf"), Run.Rtf);
    EXPECT_TRUE(Clip->hasHtml());
    EXPECT_EQ(Clip->text(), R.PageText(0));
}
