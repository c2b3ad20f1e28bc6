#pragma once

// Result tables into grids and the run's checks into a table, each from the
// data a run leaves (RunReport.h); a chart's view is TChartView
// (ChartView.h).

#include "tasks/RunReport.h"

class QTableWidget;
class TTask;

// A read-only text grid: one column per table column, one row per table row,
// the headers of the table's row-1 variables, the last column stretched.
void FillResTabel(QTableWidget &ATabel, const TResGridData &AData);
// The same from the task's table at that list position.
void FillResTabel(const TTask &ATask, QTableWidget &ATabel, int AIndex);

// The checks as given (sorted by the caller) in the columns of
// CheckColumns(); the rows of the checks that fail in red.
void FillChecksTable(QTableWidget &ATabel, const std::vector<TCheckInfo> &AChecks);
