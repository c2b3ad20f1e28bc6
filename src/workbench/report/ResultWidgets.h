#pragma once

// Result tables into grids, chart descriptions into charts, and the run's
// checks into a table, each from the data a run leaves (RunReport.h).

#include "tasks/RunReport.h"

class QChart;
class QTableWidget;
class TTask;

// A read-only text grid: one column per table column, one row per table row,
// the headers of the table's row-1 variables, the last column stretched.
void FillResTabel(QTableWidget &ATabel, const TResGridData &AData);
// The same from the task's table at that list position.
void FillResTabel(const TTask &ATask, QTableWidget &ATabel, int AIndex);

// One line series per Y column (line width 3), axis titles, the values of
// the last series marked at its points, no legend, no shadow.
void DrawCharts(QChart &AChart, const TChartViewData &AData);
// The same from the task's chart at that list position.
void DrawCharts(const TTask &ATask, QChart &AChart, int AChartIndex);

// The checks as given (sorted by the caller): text, left side, verdict,
// right side, share; the rows of the checks that fail in red.
void FillChecksTable(QTableWidget &ATabel, const std::vector<TCheckInfo> &AChecks);
// "Виконано" / "Не виконано".
QString VerdictText(bool AVerdict);
