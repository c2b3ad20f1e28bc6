#pragma once

// A run's chart in the report window, drawn by the chart painter
// (tasks/ChartPainter.h) on the window: it fills the room it is given and
// draws again at any size; resting the mouse on a line tells the point under
// it (both values with their axes' titles); the context menu copies the
// chart as a picture or saves it as PNG, SVG or PDF.

#include "tasks/ChartPainter.h"

#include <QWidget>

class TChartView : public QWidget {
    Q_OBJECT

public:
    explicit TChartView(TChartViewData AData, QWidget *AParent = nullptr);

    const TChartViewData &Data() const { return FData; }
    // Where the chart stands at the view's present size.
    TChartLayout Layout() const;
    // The tool tip at a point of the view: the nearest point of a line
    // within a few pixels, "x (м) = 3" over "M (т*м) = 9.27"; empty when no
    // point is that near.
    QString PointTip(QPointF APos) const;

    QSize sizeHint() const override { return {480, 300}; }
    QSize minimumSizeHint() const override { return {200, 120}; }

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    bool event(QEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;

private:
    void SaveAs();

    TChartViewData FData;
    mutable TChartLayout FLayout; // of the last paint, or measured since
    mutable QSize FLayoutSize{-1, -1};
};
