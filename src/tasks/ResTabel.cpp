#include "ResTabel.h"

#include "model/ComonProcedures.h"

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
    return int(FTabel.front().size());
}

void TResTabel::SetTabelLength(int AI, int AJ)
{
    if (AI < 0 || AJ < 0 || AI >= MaxTabelColumns || AJ >= MaxTabelRows)
        throw ECalcError(QStringLiteral("Комірка [%1,%2] таблиці результатів \"%3\" поза "
                                        "допустимими межами (колонки 0..%4, рядки 0..%5)")
                             .arg(AI)
                             .arg(AJ)
                             .arg(FName)
                             .arg(MaxTabelColumns - 1)
                             .arg(MaxTabelRows - 1));
    if (AI >= int(FTabel.size()))
        FTabel.resize(size_t(AI) + 1);
    const size_t Rows = FTabel.front().size();
    const size_t NewRows = size_t(AJ) < Rows ? Rows : size_t(AJ) + 1;
    for (auto &Col : FTabel)
        Col.resize(NewRows);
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
    FTabel[size_t(AI)][size_t(AJ)] = std::move(Copy);
}

TVar *TResTabel::GetVar(int AI, int AJ) const
{
    if (AI < 0 || AI >= int(FTabel.size()) || AJ < 0 || AJ >= int(FTabel[size_t(AI)].size()))
        return nullptr;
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
