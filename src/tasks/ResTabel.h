#pragma once

// Result tables that a run fills cell by cell, and the charts drawn from them.

#include "calc/Vars.h"

#include <QString>
#include <memory>
#include <vector>

class TResTabel {
public:
    explicit TResTabel(const QString &AName) : FName(AName) {}
    TResTabel(const TResTabel &) = delete;
    TResTabel &operator=(const TResTabel &) = delete;

    const QString &Name() const { return FName; }
    int ColCouunt() const { return int(FTabel.size()); }
    // The rows of the first column; -1 (and a message) for a table without columns.
    int RowCouunt() const;

    // Grows the table so that column AI and row AJ exist; every column keeps
    // the same number of rows. A negative index or one beyond what a result
    // table can reasonably hold raises ECalcError and changes nothing, and so
    // does a table that would grow past MaxCells cells, or past
    // MaxCellsTogether with ACellsElsewhere, the cells of the run's other
    // tables.
    void SetTabelLength(int AI, int AJ, qint64 ACellsElsewhere = 0);
    // Columns times rows.
    qint64 CellCount() const;
    static constexpr qint64 MaxCells = 2000000;
    static constexpr qint64 MaxCellsTogether = 4000000;
    // Stores a copy of AVar in the cell: its type, description, precision,
    // name, its calculation unit as both units, and its base value. A
    // variable already there is replaced. The caller grows the table first;
    // a cell outside raises ECalcError.
    void AddVar(int AI, int AJ, const TVar &AVar);
    // The cell's variable, or null (also outside the table).
    TVar *GetVar(int AI, int AJ) const;

private:
    QString FName;
    std::vector<std::vector<std::unique_ptr<TVar>>> FTabel; // columns of rows
};

class TChartData {
public:
    TChartData(TResTabel *ATabel, qint32 AX, const std::vector<qint32> &AY)
        : FResTabel(ATabel), FXCol(AX), FYCol(AY)
    {}

    // The table it plots; null when the chart names no existing table.
    TResTabel *ResTabel() const { return FResTabel; }
    qint32 XCol() const { return FXCol; }
    int YColCount() const { return int(FYCol.size()); }
    // -1 (and a message) for a position beyond the last Y column.
    qint32 GetFYCol(int AIndex) const;

private:
    TResTabel *FResTabel;
    qint32 FXCol;
    std::vector<qint32> FYCol;
};
