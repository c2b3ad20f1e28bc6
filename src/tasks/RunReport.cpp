/*
 * Turns a finished task's run into a TRunReport. Tables become rows of strings, charts become
 * point series, and the checks are copied and ordered by their share. The check-table layout is
 * one static list of column descriptors. Each descriptor holds function pointers that render a
 * cell for the window and the exports, and optionally for the batch table, which CheckBatchColumns
 * selects and orders.
 */
#include "RunReport.h"

#include "ResTabel.h"
#include "TaskTypes.h"
#include "calc/TypesUnit.h"
#include "model/ComonProcedures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

QString ColumnHeader(const TVar *V)
{
    if (!V)
        return QString();
    QString H = CaptionReplaceGreekSymbol(V->Name());
    // A coefficient has no unit; neither has an untyped number, and a bare
    // ", " after its name would read as a missing one.
    if (V->ValType() != vtCof && !V->RozStr().isEmpty())
        H += QStringLiteral(", ") + V->RozStr();
    return H;
}

// Name and " (unit)", the unit left out as ColumnHeader leaves it out.
QString AxisTitle(const TVar &V)
{
    QString T = CaptionReplaceGreekSymbol(V.Name());
    if (V.ValType() != vtCof && !V.RozStr().isEmpty())
        T += QStringLiteral(" (") + V.RozStr() + QLatin1Char(')');
    return T;
}

} // namespace

TResGridData ResTabelGridData(const TResTabel &ATabel)
{
    TResGridData D;
    D.Name = ATabel.Name();
    const int Cols = ATabel.ColCouunt();
    // A table without columns has no rows to ask for (asking would complain).
    const int Rows = Cols > 0 ? ATabel.RowCouunt() : 0;
    D.Headers.reserve(Cols);
    for (int C = 0; C < Cols; ++C)
        D.Headers << ColumnHeader(ATabel.GetVar(C, 1));
    D.Rows.reserve(size_t(std::max(Rows, 0)));
    for (int R = 0; R < Rows; ++R) {
        QStringList Cells;
        Cells.reserve(Cols);
        for (int C = 0; C < Cols; ++C) {
            const TVar *V = ATabel.GetVar(C, R);
            Cells << (V ? V->ValueStr() : QStringLiteral("-"));
        }
        D.Rows.push_back(std::move(Cells));
    }
    return D;
}

TChartViewData ChartViewData(const TChartData &AChart)
{
    TChartViewData D;
    const TResTabel *T = AChart.ResTabel();
    if (!T)
        return D;
    D.TabelName = T->Name();
    // The same guard as in ResTabelGridData, since RowCouunt complains about a table with no
    // columns.
    const int Rows = T->ColCouunt() > 0 ? T->RowCouunt() : 0;
    for (int I = 0; I < AChart.YColCount(); ++I) {
        // A bad position gives -1, for which GetVar returns null, so that series is plotted with
        // every Y equal to 0.
        const int YCol = AChart.GetFYCol(I);
        QList<QPointF> Points;
        Points.reserve(Rows);
        for (int J = 0; J < Rows; ++J) {
            double X = 0, Y = 0;
            if (const TVar *V = T->GetVar(AChart.XCol(), J)) {
                X = V->GetValue();
                // The titles are overwritten on each row, so the last variable found wins. YTitle
                // therefore comes from the last Y column plotted.
                D.XTitle = AxisTitle(*V);
            }
            if (const TVar *V = T->GetVar(YCol, J)) {
                Y = V->GetValue();
                D.YTitle = AxisTitle(*V);
            }
            Points.append(QPointF(X, Y));
        }
        D.Series.push_back(std::move(Points));
    }
    return D;
}

void SortChecks(std::vector<TCheckInfo> &AChecks)
{
    // A share of 0/0 or against a limit of nought tells nothing: a passed one
    // last, a failed one first, and never compared as NaN (the sort needs a
    // strict order).
    const auto Key = [](const TCheckInfo &C) {
        // Sorting is by key, descending. A finite share is its own key. A NaN share becomes
        // -infinity when passed, putting it last, and +infinity when failed, putting it first.
        if (!std::isnan(C.Percent))
            return C.Percent;
        return C.Verdict ? -std::numeric_limits<double>::infinity()
                         : std::numeric_limits<double>::infinity();
    };
    // stable_sort keeps the report's order for equal keys, for example two passed checks whose
    // shares are both NaN.
    std::stable_sort(AChecks.begin(), AChecks.end(),
                     [&](const TCheckInfo &A, const TCheckInfo &B) { return Key(A) > Key(B); });
}

TRunReport TakeRunReport(TTask &ATask)
{
    TRunReport R;
    R.TaskName = ATask.Name();
    R.Rtf = ATask.CalcReport().GetRTFText();
    for (int I = 0; I < ATask.TabelsCount(); ++I)
        R.Tables.push_back(ResTabelGridData(*ATask.GetTabel(I)));
    for (int I = 0; I < ATask.ChartCount(); ++I)
        R.Charts.push_back(ChartViewData(*ATask.GetChart(I)));
    // R.Checks is its own vector, so sorting it leaves the task's list untouched.
    R.Checks = ATask.CalcReport().Checks();
    SortChecks(R.Checks);
    return R;
}

QString PercentText(double APercent)
{
    // Infinity and NaN are shown as a dash rather than as "inf" or "nan".
    if (!std::isfinite(APercent))
        return QStringLiteral("—");
    // 'g' with 15 gives up to 15 significant digits, such as 83.3333333333333. With a ","
    // separator this reads "83,3333333333333 %".
    QString S = QString::number(APercent, 'g', 15);
    S.replace(QLatin1Char('.'), DecimalSeparator());
    return S + QStringLiteral(" %");
}

QString VerdictText(bool AVerdict)
{
    return AVerdict ? QStringLiteral("Виконано") : QStringLiteral("Не виконано");
}

namespace {

using TCheckText = QString (*)(const TCheckInfo &);

TCheckColumn Shown(const QString &AHeader, TCheckText ACell, bool AAlignRight)
{
    TCheckColumn C;
    C.Header = AHeader;
    C.Cell = ACell;
    C.AlignRight = AAlignRight;
    return C;
}

TCheckColumn AlsoInBatch(TCheckColumn C, const QString &AName, int AOrder, TCheckText ACell)
{
    // C is taken by value and returned changed, which lets it wrap a Shown(...) call.
    C.BatchName = AName;
    C.BatchOrder = AOrder;
    C.BatchCell = ACell;
    return C;
}

} // namespace

const std::vector<TCheckColumn> &CheckColumns()
{
    // This static is built once, on the first call. The pointers that CheckBatchColumns returns
    // point into it and stay valid for the rest of the program.
    static const std::vector<TCheckColumn> Columns{
        Shown(
            QStringLiteral("Перевірка"), [](const TCheckInfo &C) { return C.Expr; }, false),
        Shown(
            QStringLiteral("Ліва частина"), [](const TCheckInfo &C) { return C.Left; }, true),
        Shown(
            QStringLiteral("Права частина"), [](const TCheckInfo &C) { return C.Right; }, true),
        AlsoInBatch(Shown(
                        QStringLiteral("Висновок"),
                        [](const TCheckInfo &C) { return VerdictText(C.Verdict); }, true),
                    QStringLiteral("висновок"), 1,
                    [](const TCheckInfo &C) {
                        return C.Verdict ? QStringLiteral("виконано")
                                         : QStringLiteral("не виконано");
                    }),
        AlsoInBatch(Shown(
                        QStringLiteral("Частка граничного значення"),
                        [](const TCheckInfo &C) { return PercentText(C.Percent); }, true),
                    QStringLiteral("частка[%]"), 0,
                    [](const TCheckInfo &C) {
                        // Full precision and always ".": a number for a program to read.
                        return C.HasPercent ? QString::number(C.Percent, 'g', 15) : QString();
                    }),
    };
    return Columns;
}

std::vector<const TCheckColumn *> CheckBatchColumns()
{
    std::vector<const TCheckColumn *> Result;
    for (const TCheckColumn &C : CheckColumns())
        if (C.BatchOrder >= 0)
            Result.push_back(&C);
    std::sort(Result.begin(), Result.end(), [](const TCheckColumn *A, const TCheckColumn *B) {
        return A->BatchOrder < B->BatchOrder;
    });
    return Result;
}

QStringList CheckHeaders()
{
    QStringList L;
    for (const TCheckColumn &C : CheckColumns())
        L << C.Header;
    return L;
}

QStringList CheckCells(const TCheckInfo &ACheck)
{
    QStringList L;
    for (const TCheckColumn &C : CheckColumns())
        L << C.Cell(ACheck);
    return L;
}
