/*
 * Turns a run's data into read-only QTableWidget contents: each fill clears the widget, sets the
 * column and row counts, puts one non-editable item in each cell, and then fits the columns to
 * their text. The task overload first converts the task's table with ResTabelGridData.
 */
#include "ResultWidgets.h"

#include "tasks/ResTabel.h"
#include "tasks/TaskTypes.h"

#include <QHeaderView>
#include <QTableWidget>

void FillResTabel(QTableWidget &ATabel, const TResGridData &AData)
{
    // clear() drops the items and headers but not the counts, so both counts are set again from
    // the data.
    ATabel.clear();
    ATabel.setColumnCount(AData.ColCount());
    ATabel.setRowCount(AData.RowCount());
    ATabel.setHorizontalHeaderLabels(AData.Headers);
    for (int R = 0; R < AData.RowCount(); ++R)
        for (int C = 0; C < AData.ColCount(); ++C) {
            // Each row must hold at least ColCount() texts.
            auto *Item = new QTableWidgetItem(AData.Rows[size_t(R)][C]);
            Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            ATabel.setItem(R, C, Item);
        }
    ATabel.setEditTriggers(QAbstractItemView::NoEditTriggers);
    ATabel.setShowGrid(true);
    ATabel.horizontalHeader()->setVisible(true);
    ATabel.verticalHeader()->setVisible(true); // the row indicator
    ATabel.horizontalHeader()->setStretchLastSection(true);
    ATabel.resizeColumnsToContents();
}

void FillResTabel(const TTask &ATask, QTableWidget &ATabel, int AIndex)
{
    // An index with no table leaves the grid as it was.
    if (const TResTabel *T = ATask.GetTabel(AIndex))
        FillResTabel(ATabel, ResTabelGridData(*T));
}

void FillChecksTable(QTableWidget &ATabel, const std::vector<TCheckInfo> &AChecks)
{
    const std::vector<TCheckColumn> &Columns = CheckColumns();
    ATabel.clear();
    ATabel.setColumnCount(int(Columns.size()));
    ATabel.setHorizontalHeaderLabels(CheckHeaders());
    ATabel.setRowCount(int(AChecks.size()));
    for (int R = 0; R < int(AChecks.size()); ++R) {
        const TCheckInfo &C = AChecks[size_t(R)];
        for (int Col = 0; Col < int(Columns.size()); ++Col) {
            const TCheckColumn &Column = Columns[size_t(Col)];
            auto *Item = new QTableWidgetItem(Column.Cell(C));
            Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (Column.AlignRight)
                Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A failing check colours every cell of its row, not only the verdict cell.
            if (!C.Verdict)
                Item->setForeground(QColor(200, 0, 0));
            ATabel.setItem(R, Col, Item);
        }
    }
    ATabel.setEditTriggers(QAbstractItemView::NoEditTriggers);
    ATabel.horizontalHeader()->setStretchLastSection(true);
    ATabel.resizeColumnsToContents();
}
