#pragma once

// What one run leaves for the report window, taken from the task when the
// run ends: the report document, the result tables as the texts a grid shows,
// the charts as points, and the checks with the share of their limits. A page
// keeps it after the task has been reset, and every export is made from it.

#include "CalcReport.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <vector>

class TResTabel;
class TChartData;
class TTask;

// A result table as a grid shows it: one header per column (the variable of
// row 1 names it: Greek letters, then ", " and the unit unless it is a
// coefficient; empty when there is no such variable) and, row by row, each
// cell's value in its calculation unit or "-" for an empty cell.
struct TResGridData {
    QString Name;
    QStringList Headers;
    std::vector<QStringList> Rows;
    int ColCount() const { return int(Headers.size()); }
    int RowCount() const { return int(Rows.size()); }
};
TResGridData ResTabelGridData(const TResTabel &ATabel);

// A chart as drawn: one line per Y column, a point per table row. A cell
// without a variable counts as 0. The axis titles come from the variables
// of the X column and of the Y columns: name (Greek letters) and " (unit)".
struct TChartViewData {
    QString TabelName; // empty when the chart names no table of the run
    QString XTitle, YTitle;
    std::vector<QList<QPointF>> Series;
};
TChartViewData ChartViewData(const TChartData &AChart);

struct TRunReport {
    QString TaskName;
    QByteArray Rtf;
    std::vector<TResGridData> Tables;
    std::vector<TChartViewData> Charts;
    std::vector<TCheckInfo> Checks; // largest share first
    // The largest share among the checks, or null.
    const TCheckInfo *WorstCheck() const { return Checks.empty() ? nullptr : &Checks.front(); }
};

// The checks ordered by share, the largest first; equal shares keep the
// report's order.
void SortChecks(std::vector<TCheckInfo> &AChecks);
// Everything of the task's last run (the report document as the task builds it).
TRunReport TakeRunReport(TTask &ATask);

// A share as the checks table and the captions write it: "83.33 %", with
// the current decimal separator.
QString PercentText(double APercent);
// "Виконано" / "Не виконано".
QString VerdictText(bool AVerdict);

// The table of checks, column by column, as the report window, the exports
// and the batch table have it: the heading, how a check's cell reads, and
// whether it stands to the right (numbers and words about them). The batch
// table has a column of its own per check for some of them, named by the
// check's text, ": " and BatchName, in BatchOrder; its cell is written for
// a program to read, or null where the check has no value for it (a check
// without a share).
struct TCheckColumn {
    QString Header;
    QString (*Cell)(const TCheckInfo &) = nullptr;
    bool AlignRight = false;
    QString BatchName; // empty: not in the batch table
    int BatchOrder = -1;
    QString (*BatchCell)(const TCheckInfo &) = nullptr;
};
// In the table's order: the check, the left side, the right side, the
// verdict, the share of the limit.
const std::vector<TCheckColumn> &CheckColumns();
// The columns the batch table has, in its order: the share, the verdict.
std::vector<const TCheckColumn *> CheckBatchColumns();
QStringList CheckHeaders();
QStringList CheckCells(const TCheckInfo &ACheck);
