/*
 * Builds one read-only page from a run's report, which the page owns by value, and from the
 * algorithm that ran. The constructor places a caption above a horizontal splitter that holds the
 * report text and a tab widget. It then fills the tabs in order: the flowchart, one panel per
 * result table from TablePanel, and the checks table. Grid and Charts later find a table tab's
 * widgets again by searching that tab's children.
 */
#include "ReportPage.h"

#include "ChartView.h"
#include "ResultWidgets.h"
#include "RtfTextDocument.h"
#include "flowchart/VisualContainer.h"
#include "model/AlgorithmUnit.h"

#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Width of the report text when the page opens.
constexpr int RichEditWidth = 550;

} // namespace

// AReport is moved into FReport here, so everything below must read FReport; the child widgets
// made without a parent get one when they are added to the splitter or the tabs.
TReportPage::TReportPage(TRunReport AReport, const TAlgorithm &AAlgorithm, QWidget *AParent)
    : QWidget(AParent), FReport(std::move(AReport)), FCaption(new QLabel(this)),
      FRichEdit(new QTextEdit), FSplitter(new QSplitter(Qt::Horizontal, this)),
      FTabs(new QTabWidget), FFlowchart(new TLiveVisualContainer), FChecks(new QTableWidget)
{
    auto *L = new QVBoxLayout(this);
    L->setContentsMargins(2, 2, 2, 2);
    L->setSpacing(2);
    FCaption->setObjectName(QStringLiteral("CheckCaption"));
    FCaption->setTextFormat(Qt::PlainText);
    L->addWidget(FCaption);
    L->addWidget(FSplitter, 1);

    FRichEdit->setObjectName(QStringLiteral("ReportText"));
    FRichEdit->setReadOnly(true);
    FRichEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FRichEdit->setFont(QFont(QStringLiteral("Arial"), 12));
    FRichEdit->setTabStopDistance(48);
    FSplitter->addWidget(FRichEdit);
    FSplitter->addWidget(FTabs);
    // Only the tabs take extra width when the page grows; the text keeps the width that setSizes
    // gave it.
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setSizes({RichEditWidth, RichEditWidth});

    FTabs->setUsesScrollButtons(true);
    FTabs->setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: bold; }"));

    // The flowchart as it ran, read-only, at half size on a tall page.
    FFlowchart->SetLogicalWidth(1000);
    FFlowchart->SetLogicalHeight(5000);
    FFlowchart->SetScale(50);
    FFlowchart->SetCanSelect(false);
    FFlowchart->SetAlgorithm(AAlgorithm);
    FTabs->addTab(FFlowchart, tr("Алгоритм"));

    LoadRtfIntoDocument(*FRichEdit->document(), FReport.Rtf);
    FRichEdit->moveCursor(QTextCursor::Start); // the report reads from its head

    // Each table tab is made current as it is added, so the page opens on the last table, or on
    // the flowchart when there are no tables; the checks tab added after them does not become
    // current.
    for (const TResGridData &T : FReport.Tables)
        FTabs->setCurrentIndex(FTabs->addTab(TablePanel(T), tr("Таблиця ") + T.Name));

    FChecks->setObjectName(QStringLiteral("Checks"));
    FillChecksTable(*FChecks, FReport.Checks);
    FTabs->addTab(FChecks, tr("Перевірки"));

    if (const TCheckInfo *W = FReport.WorstCheck())
        FCaption->setText(tr("Найбільша частка граничного значення: %1 (%2) — %3")
                              .arg(PercentText(W->Percent), W->Expr, VerdictText(W->Verdict)));
    else
        FCaption->setText(tr("Перевірок з часткою граничного значення немає"));
    // The caption turns red only when a worst check exists and its verdict is false.
    if (const TCheckInfo *W = FReport.WorstCheck(); W && !W->Verdict)
        FCaption->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0); font-weight: bold"));
}

QWidget *TReportPage::TablePanel(const TResGridData &ATabel)
{
    // The grid over the table's charts, one above the other.
    auto *Panel = new QSplitter(Qt::Vertical);
    auto *Grid = new QTableWidget(Panel);
    Grid->setObjectName(QStringLiteral("ResTabel"));
    FillResTabel(*Grid, ATabel);
    auto *ChartTabs = new QTabWidget(Panel);
    ChartTabs->setObjectName(QStringLiteral("ChartTabs"));
    for (const TChartViewData &C : FReport.Charts) {
        // A chart joins only the table with the same non-empty name; chart tab captions count from
        // 0, and the last chart added ends up current.
        if (C.TabelName.isEmpty() || C.TabelName != ATabel.Name)
            continue;
        auto *View = new TChartView(C);
        ChartTabs->setCurrentIndex(
            ChartTabs->addTab(View, tr("Графік ") + QString::number(ChartTabs->count())));
    }
    if (ChartTabs->count() == 0)
        ChartTabs->hide();
    // The chart gets the larger share: a diagram needs height to be read,
    // the grid scrolls.
    Panel->setStretchFactor(0, 2);
    Panel->setStretchFactor(1, 3);
    Panel->setSizes({200, 300});
    return Panel;
}

QString TReportPage::CaptionText() const
{
    return FCaption->text();
}

QTableWidget *TReportPage::Grid(int ATabIndex) const
{
    QWidget *W = FTabs->widget(ATabIndex);
    // Gives null for an index out of range and for tabs with no child named ResTabel, such as the
    // checks tab, whose widget is the table itself rather than its parent.
    return W ? W->findChild<QTableWidget *>(QStringLiteral("ResTabel")) : nullptr;
}

QList<TChartView *> TReportPage::Charts(int ATabIndex) const
{
    QWidget *W = FTabs->widget(ATabIndex);
    return W ? W->findChildren<TChartView *>() : QList<TChartView *>();
}
