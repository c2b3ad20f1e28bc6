#pragma once

// The surface a chart is drawn on: lines, polylines, rectangles and one-line
// texts in colours, in units of the picture (a screen's or a page's pixels,
// an SVG's user units). The chart's layout and drawing (tasks/ChartPainter.h)
// are written once over it; an SVG text (tasks/ChartSvg.h), a QPainter on a
// window, an image, a PDF or an SVG generator (flowchart/QtChartSurface.h)
// carry them out.

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QtGlobal>
#include <vector>

struct TRgba {
    quint8 R = 0, G = 0, B = 0, A = 255;
    friend bool operator==(const TRgba &, const TRgba &) = default;
};

// A one-line text at a point: how it stands against the point, its size in
// the surface's units (the font's em), its colour, bold, and turned a
// quarter to the left (read from bottom to top, as a vertical axis's title).
enum class THAlign { Left, Center, Right };
enum class TVAlign { Top, Middle, Bottom };
struct TTextStyle {
    double Size = 11;
    TRgba Color;
    THAlign HAlign = THAlign::Left;
    TVAlign VAlign = TVAlign::Top;
    bool Bold = false;
    bool Vertical = false;
};

class IChartSurface {
public:
    virtual ~IChartSurface() = default;

    // Device pixels per unit (a screen's device pixel ratio, an image's
    // scale): how finely a line of many points is worth drawing.
    virtual double PixelRatio() const { return 1; }
    // The width of a one-line text of that size; never less than the text
    // takes when drawn, so texts placed apart by it never overlap.
    virtual double TextWidth(const QString &AText, double ASize, bool ABold = false) = 0;
    // The height of a line of text of that size.
    virtual double LineHeight(double ASize) { return ASize * 1.25; }

    virtual void FillRect(const QRectF &ARect, TRgba AColor) = 0;
    virtual void StrokeRect(const QRectF &ARect, TRgba AColor, double AWidth) = 0;
    virtual void Line(QPointF A, QPointF B, TRgba AColor, double AWidth, bool ADashed = false) = 0;
    // Joined straight segments through the points, round joins.
    virtual void Polyline(const std::vector<QPointF> &APoints, TRgba AColor, double AWidth) = 0;
    virtual void Text(QPointF AAt, const QString &AText, const TTextStyle &AStyle) = 0;
};
