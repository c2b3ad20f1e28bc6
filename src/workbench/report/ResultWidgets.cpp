#include "ResultWidgets.h"

#include "tasks/ResTabel.h"
#include "tasks/TaskTypes.h"

#include <QChart>
#include <QHeaderView>
#include <QLineSeries>
#include <QTableWidget>
#include <QValueAxis>

void FillResTabel(QTableWidget &ATabel, const TResGridData &AData)
{
    ATabel.clear();
    ATabel.setColumnCount(AData.ColCount());
    ATabel.setRowCount(AData.RowCount());
    ATabel.setHorizontalHeaderLabels(AData.Headers);
    for (int R = 0; R < AData.RowCount(); ++R)
        for (int C = 0; C < AData.ColCount(); ++C) {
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
    if (const TResTabel *T = ATask.GetTabel(AIndex))
        FillResTabel(ATabel, ResTabelGridData(*T));
}

void DrawCharts(QChart &AChart, const TChartViewData &AData)
{
    auto *X = new QValueAxis;
    auto *Y = new QValueAxis;
    X->setTitleText(AData.XTitle);
    Y->setTitleText(AData.YTitle);
    AChart.addAxis(X, Qt::AlignBottom);
    AChart.addAxis(Y, Qt::AlignLeft);
    QLineSeries *Last = nullptr;
    for (const QList<QPointF> &Points : AData.Series) {
        auto *S = new QLineSeries;
        S->append(Points);
        AChart.addSeries(S);
        // The theme colours a series as it is added; only the width is ours.
        QPen Pen = S->pen();
        Pen.setWidth(3);
        S->setPen(Pen);
        S->attachAxis(X);
        S->attachAxis(Y);
        Last = S;
    }
    if (Last) {
        Last->setPointLabelsVisible(true);
        Last->setPointLabelsFormat(QStringLiteral("@yPoint"));
        Last->setPointLabelsClipping(false);
        QColor C = Qt::black;
        C.setAlphaF(0.4); // 60 % transparent, so the marks do not hide the line
        Last->setPointLabelsColor(C);
    }
    // The axes fit the points, with the value 0 in view: the lines are
    // diagrams drawn from their base line.
    if (Last) {
        double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
        bool Any = false;
        for (const QList<QPointF> &Points : AData.Series)
            for (const QPointF &P : Points) {
                if (!Any) {
                    MinX = MaxX = P.x();
                    Any = true;
                }
                MinX = std::min(MinX, P.x());
                MaxX = std::max(MaxX, P.x());
                MinY = std::min(MinY, P.y());
                MaxY = std::max(MaxY, P.y());
            }
        if (MinX == MaxX)
            MaxX = MinX + 1;
        if (MinY == MaxY)
            MaxY = MinY + 1;
        X->setRange(MinX, MaxX);
        Y->setRange(MinY, MaxY);
        Y->applyNiceNumbers();
    }
    AChart.setTitle(AChart.title() + QStringLiteral("\n "));
    AChart.legend()->setVisible(false);
    AChart.setDropShadowEnabled(false);
    AChart.setAnimationOptions(QChart::NoAnimation);
}

void DrawCharts(const TTask &ATask, QChart &AChart, int AChartIndex)
{
    if (const TChartData *C = ATask.GetChart(AChartIndex))
        DrawCharts(AChart, ChartViewData(*C));
}

QString VerdictText(bool AVerdict)
{
    return AVerdict ? QStringLiteral("Виконано") : QStringLiteral("Не виконано");
}

void FillChecksTable(QTableWidget &ATabel, const std::vector<TCheckInfo> &AChecks)
{
    ATabel.clear();
    ATabel.setColumnCount(5);
    ATabel.setHorizontalHeaderLabels({QStringLiteral("Перевірка"), QStringLiteral("Ліва частина"),
                                      QStringLiteral("Права частина"), QStringLiteral("Висновок"),
                                      QStringLiteral("Частка граничного значення")});
    ATabel.setRowCount(int(AChecks.size()));
    for (int R = 0; R < int(AChecks.size()); ++R) {
        const TCheckInfo &C = AChecks[size_t(R)];
        const QStringList Cells{C.Expr, C.Left, C.Right, VerdictText(C.Verdict),
                                PercentText(C.Percent)};
        for (int Col = 0; Col < Cells.size(); ++Col) {
            auto *Item = new QTableWidgetItem(Cells[Col]);
            Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (Col >= 1)
                Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (!C.Verdict)
                Item->setForeground(QColor(200, 0, 0));
            ATabel.setItem(R, Col, Item);
        }
    }
    ATabel.setEditTriggers(QAbstractItemView::NoEditTriggers);
    ATabel.horizontalHeader()->setStretchLastSection(true);
    ATabel.resizeColumnsToContents();
}
