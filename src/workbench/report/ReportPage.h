#pragma once

// One run on a page of the report window: the report text on the left, a
// splitter, and on the right the flowchart of the run ("Алгоритм"), a tab
// per result table with its grid over the table's charts, and the run's
// checks ("Перевірки"). Above them, the largest share of a limit among the
// checks. The page keeps what the run left, so it outlives a reset of the
// task and every export is made from it.

#include "tasks/RunReport.h"

#include <QWidget>

class QLabel;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class TAlgorithm;
class TChartView;
class TLiveVisualContainer;

class TReportPage : public QWidget {
    Q_OBJECT

public:
    TReportPage(TRunReport AReport, const TAlgorithm &AAlgorithm, QWidget *AParent = nullptr);

    const TRunReport &Report() const { return FReport; }
    QTextEdit *RichEdit() const { return FRichEdit; }
    TLiveVisualContainer *VisualContainer() const { return FFlowchart; }
    QSplitter *Splitter() const { return FSplitter; }
    // The tabs beside the text: "Алгоритм", "Таблиця <name>"…, "Перевірки".
    QTabWidget *Tabs() const { return FTabs; }
    QTableWidget *ChecksTable() const { return FChecks; }
    // The line above the page: the largest share among the checks.
    QString CaptionText() const;
    // The grid and the chart views of the table tab at that position in Tabs().
    QTableWidget *Grid(int ATabIndex) const;
    QList<TChartView *> Charts(int ATabIndex) const;

private:
    QWidget *TablePanel(const TResGridData &ATabel);

    TRunReport FReport;
    QLabel *FCaption;
    QTextEdit *FRichEdit;
    QSplitter *FSplitter;
    QTabWidget *FTabs;
    TLiveVisualContainer *FFlowchart;
    QTableWidget *FChecks;
};
