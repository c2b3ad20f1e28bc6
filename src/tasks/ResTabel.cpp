/*
 * Keeps a result table as columns of owned copies of variables. SetTabelLength grows it, and
 * AddVar writes a cell only after that. GetVar reads cells back without throwing and gives null
 * outside the table. Growth is limited per index, per table and across all tables, so a runaway
 * index raises ECalcError before anything is allocated. TChartData's Y-column lookup reports a bad
 * position with a soft error and -1.
 */
#include "ResTabel.h"

#include "model/ComonProcedures.h"

#include <algorithm>

namespace {

// Far beyond any table an engineer reads, and small enough that a runaway
// index cannot exhaust the memory.
constexpr int MaxTabelColumns = 1000;
constexpr int MaxTabelRows = 1000000;

} // namespace

int TResTabel::RowCouunt() const
{
    if (FTabel.empty()) {
        SoftError(QStringLiteral("У таблиці результатів відсутні колонки. Кількість рядків "
                                 "знайти неможливо."));
        return -1;
    }
    // The row count comes from the first column only. This is enough because SetTabelLength
    // resizes every column to the same length.
    return int(FTabel.front().size());
}

qint64 TResTabel::CellCount() const
{
    // The product is taken in 64 bits, so even 1000 columns by a million rows cannot overflow an
    // int.
    return FTabel.empty() ? 0 : qint64(FTabel.size()) * qint64(FTabel.front().size());
}

void TResTabel::SetTabelLength(int AI, int AJ, qint64 ACellsElsewhere)
{
    if (AI < 0 || AJ < 0 || AI >= MaxTabelColumns || AJ >= MaxTabelRows)
        throw ECalcError(QStringLiteral("Комірка [%1,%2] таблиці результатів \"%3\" поза "
                                        "допустимими межами (колонки 0..%4, рядки 0..%5)")
                             .arg(AI)
                             .arg(AJ)
                             .arg(FName)
                             .arg(MaxTabelColumns - 1)
                             .arg(MaxTabelRows - 1));
    // Each index may be in range while their product is not: [999,999999]
    // would be a billion cells.
    const qint64 Cols = std::max<qint64>(qint64(FTabel.size()), qint64(AI) + 1);
    // Rows never shrink; the size is the larger of the current one and AJ+1. For example, a 3×5
    // table given [1,9] becomes Cols 3, Rows 10.
    const qint64 Rows =
        std::max<qint64>(FTabel.empty() ? 0 : qint64(FTabel.front().size()), qint64(AJ) + 1);
    // Both limits are checked before any resize, so a refused call leaves the table as it was.
    // With ACellsElsewhere at 3,500,000, a 600,000-cell table passes MaxCells but fails
    // MaxCellsTogether.
    if (Cols * Rows > MaxCells || Cols * Rows + ACellsElsewhere > MaxCellsTogether)
        throw ECalcError(QStringLiteral("Комірка [%1,%2] таблиці результатів \"%3\" дала б "
                                        "таблицю з %4 колонок на %5 рядків (%6 комірок); "
                                        "допустимо %7 комірок у таблиці і %8 у всіх таблицях "
                                        "разом")
                             .arg(AI)
                             .arg(AJ)
                             .arg(FName)
                             .arg(Cols)
                             .arg(Rows)
                             .arg(Cols * Rows)
                             .arg(MaxCells)
                             .arg(MaxCellsTogether));
    if (AI >= int(FTabel.size()))
        FTabel.resize(size_t(AI) + 1);
    // Old columns and newly added ones are all resized to Rows, which keeps the table rectangular;
    // new cells start null.
    for (auto &Col : FTabel)
        Col.resize(size_t(Rows));
}

void TResTabel::AddVar(int AI, int AJ, const TVar &AVar)
{
    if (AI < 0 || AI >= int(FTabel.size()) || AJ < 0 || AJ >= int(FTabel[size_t(AI)].size()))
        throw ECalcError(QStringLiteral("Комірки [%1,%2] в таблиці результатів \"%3\" немає")
                             .arg(AI)
                             .arg(AJ)
                             .arg(FName));
    auto Copy = std::make_unique<TVar>(0, AVar.ValType(), AVar.RozStr(), AVar.Name(),
                                       AVar.GetPrecision(), AVar.Descript());
    Copy->SetValueCi(AVar.ValueCi());
    // Assigning the new unique_ptr destroys any variable that was in the cell before.
    FTabel[size_t(AI)][size_t(AJ)] = std::move(Copy);
}

TVar *TResTabel::GetVar(int AI, int AJ) const
{
    if (AI < 0 || AI >= int(FTabel.size()) || AJ < 0 || AJ >= int(FTabel[size_t(AI)].size()))
        return nullptr;
    // The table keeps ownership. The pointer stays valid until AddVar overwrites that cell or the
    // table is destroyed.
    return FTabel[size_t(AI)][size_t(AJ)].get();
}

qint32 TChartData::GetFYCol(int AIndex) const
{
    if (AIndex < 0 || AIndex >= int(FYCol.size())) {
        SoftError(QStringLiteral("Внутрішня помилка. Індекс рядка більший за допустимий"));
        return -1;
    }
    return FYCol[size_t(AIndex)];
}
