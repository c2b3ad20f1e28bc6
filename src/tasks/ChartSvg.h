#pragma once

// A chart as SVG text, for pages that need no other file and programs with
// no screen: the chart painter (ChartPainter.h) drawn on a surface that
// writes SVG elements. Texts are placed by their baselines and measured by a
// generous estimate of their width in the common sans-serif faces, so they
// keep clear of each other in whichever of them the reader's program picks.

#include "ChartPainter.h"

class TSvgChartSurface : public IChartSurface {
public:
    double TextWidth(const QString &AText, double ASize, bool ABold = false) override;
    void FillRect(const QRectF &ARect, TRgba AColor) override;
    void StrokeRect(const QRectF &ARect, TRgba AColor, double AWidth) override;
    void Line(QPointF A, QPointF B, TRgba AColor, double AWidth, bool ADashed = false) override;
    void Polyline(const std::vector<QPointF> &APoints, TRgba AColor, double AWidth) override;
    void Text(QPointF AAt, const QString &AText, const TTextStyle &AStyle) override;

    // The elements drawn so far, one a line.
    const QString &Body() const { return FBody; }
    // The whole <svg> element of that size; ALabel names the picture for a
    // reader that cannot see it.
    QString Svg(QSizeF ASize, const QString &ALabel) const;

private:
    QString FBody;
};

// The font the SVG texts ask for.
extern const char *const ChartSvgFontFamily;

// The chart as an <svg> element (no XML declaration, ready to stand inside
// HTML or, with one, as a file of its own).
QString ChartSvg(const TChartViewData &AChart, QSizeF ASize, const TChartStyle &AStyle = {});
// "M (т*м) від x (м)": what a chart shows, for a reader that cannot see it.
QString ChartAltText(const TChartViewData &AChart);
