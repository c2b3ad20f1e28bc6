#pragma once

// A run's chart (TChartViewData) drawn once for every surface: the window,
// a page, an image, an SVG. The axes fit the points, the value axis with 0
// in view (the lines are diagrams drawn from their base line), ticks at
// round values (1, 2 or 5 times a power of ten) with texts that never run
// into each other, the axis titles with their units, one line per series in
// colours of its own, the values of the last series written at its points
// where there is room for them, and a line of many more points than the
// picture has pixel columns drawn through each column's least and greatest
// value.

#include "RunReport.h"
#include "model/ChartSurface.h"

#include <QSizeF>
#include <QStringList>
#include <vector>

// An axis: its ends and the round values marked on it.
struct TAxisScale {
    double Min = 0, Max = 1;
    double Step = 0;           // 1, 2 or 5 times a power of ten; 0 when the span has no measure
    std::vector<double> Ticks; // ascending, within [Min, Max]
};

// Ticks over [ALow, AHigh] (either order), no more than AMaxTicks (at least
// 2, and 3 for an extended axis across 0) at the narrowest step that allows. AExtend: the ends move out to the ticks
// around the values; otherwise they stay at the values and the ticks fall
// within. Equal ends are widened around their value (by a tenth of it, or by
// 1 around 0). Ends that are not finite make the axis 0..1.
TAxisScale AxisScale(double ALow, double AHigh, int AMaxTicks, bool AExtend);
// The texts of the axis's ticks: as many decimals as the step needs and no
// more, the report's decimal separator, and powers of ten ("2.5e7") where
// the values are very large or very small.
QStringList TickTexts(const TAxisScale &AScale);
// A value as a point's label and the window's tool tip write it: six
// significant digits, the report's decimal separator.
QString ChartValueText(double AValue);

// Of labels' boxes in their order of precedence, the positions of those
// written: a box is kept when it keeps AGap clear of every box kept before
// it, so no two kept boxes overlap.
std::vector<int> ThinLabels(const std::vector<QRectF> &ABoxes, double AGap);

// A line through APoints (a picture's units) drawn at APixelRatio device
// pixels per unit: consecutive points in one device pixel column become the
// column's least and greatest (in the line's order), so a line of any
// length keeps its extremes with no more than two points a column. Lines of
// two or fewer points a column come back whole.
std::vector<QPointF> DecimateLine(const std::vector<QPointF> &APoints, double APixelRatio);

struct TChartStyle {
    double FontSize = 12; // ticks; titles one larger, point labels one smaller
    double LineWidth = 2;
    bool PointLabels = true;
};

// Where the chart went: the plot area and the axes; maps a point of the
// data into the picture and back.
struct TChartLayout {
    QRectF Plot;
    TAxisScale X, Y;
    QPointF ToPicture(QPointF AData) const;
    QPointF ToData(QPointF APicture) const;
};

// The colour of the series at that position.
TRgba ChartSeriesColor(int AIndex);

// Draws the chart over the rectangle (0, 0, ASize) of the surface.
TChartLayout PaintChart(const TChartViewData &AChart, IChartSurface &ASurface, QSizeF ASize,
                        const TChartStyle &AStyle = {});
