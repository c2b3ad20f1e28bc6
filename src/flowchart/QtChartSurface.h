#pragma once

// The chart surface (model/ChartSurface.h) on a QPainter: a window, an
// image, a printer or PDF writer, an SVG generator; without a painter it
// only measures (where a window finds its points between paints). Texts in Arial (or the
// face the system puts in its place) measured by the font's own metrics;
// lines of one device pixel along the axes set on whole pixels, so grids
// stay sharp on the screen.

#include "model/ChartSurface.h"

#include <QColor>
#include <QFont>

class QPainter;

QColor ToQColor(TRgba AColor);

class TQtChartSurface : public IChartSurface {
public:
    // APixelRatio: device pixels per unit of the painter's coordinates (a
    // window's devicePixelRatioF(), the scale an image is drawn at; large
    // for vector output, where nothing is snapped to pixels).
    explicit TQtChartSurface(QPainter *APainter, double APixelRatio = 1);

    double PixelRatio() const override { return FRatio; }
    double TextWidth(const QString &AText, double ASize, bool ABold = false) override;
    double LineHeight(double ASize) override;
    void FillRect(const QRectF &ARect, TRgba AColor) override;
    void StrokeRect(const QRectF &ARect, TRgba AColor, double AWidth) override;
    void Line(QPointF A, QPointF B, TRgba AColor, double AWidth, bool ADashed = false) override;
    void Polyline(const std::vector<QPointF> &APoints, TRgba AColor, double AWidth) override;
    void Text(QPointF AAt, const QString &AText, const TTextStyle &AStyle) override;

private:
    QFont Font(double ASize, bool ABold) const;
    double Snap(double AValue, double AWidth) const;

    QPainter *FPainter; // not owned; null: measures only
    double FRatio;
};
