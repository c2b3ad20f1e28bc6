/*
 * Draws the chart's rectangles, lines, polylines and texts on a QPainter, and measures text with
 * the same fonts it draws with. The stroking and text calls save the painter's state and restore
 * it afterwards, so the pens, fonts and transforms set for one call do not carry over to the next.
 * With a null painter the drawing calls return at once, while TextWidth and LineHeight still work.
 * Axis-parallel lines and rectangle edges are snapped to device pixels through Snap while the
 * ratio is at most 4; above that, coordinates pass through unchanged.
 */
#include "QtChartSurface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

QColor ToQColor(TRgba AColor)
{
    return QColor(AColor.R, AColor.G, AColor.B, AColor.A);
}

TQtChartSurface::TQtChartSurface(QPainter *APainter, double APixelRatio)
    : FPainter(APainter), FRatio(APixelRatio > 0 ? APixelRatio : 1)
{}

QFont TQtChartSurface::Font(double ASize, bool ABold) const
{
    QFont F(QStringLiteral("Arial"));
    F.setStyleHint(QFont::SansSerif);
    // Sizes in the painter's units, whatever the device's resolution.
    F.setPixelSize(std::max(1, int(std::lround(ASize))));
    F.setBold(ABold);
    return F;
}

double TQtChartSurface::TextWidth(const QString &AText, double ASize, bool ABold)
{
    return QFontMetricsF(Font(ASize, ABold)).horizontalAdvance(AText);
}

double TQtChartSurface::LineHeight(double ASize)
{
    return QFontMetricsF(Font(ASize, false)).height();
}

double TQtChartSurface::Snap(double AValue, double AWidth) const
{
    // A line of an odd number of device pixels is sharp on a pixel's middle,
    // of an even number on a pixel's edge.
    const int Device = std::max(1, int(std::lround(AWidth * FRatio)));
    const double Offset = Device % 2 ? 0.5 : 0;
    // Example at ratio 1 and width 1: 10.3 becomes 10.5, the middle of pixel 10. At ratio 2 the
    // line is 2 device pixels wide, so 10.3 becomes floor(20.6)/2 = 10.0, a pixel edge.
    return (std::floor(AValue * FRatio) + Offset) / FRatio;
}

void TQtChartSurface::FillRect(const QRectF &ARect, TRgba AColor)
{
    if (!FPainter)
        return;
    FPainter->fillRect(ARect, ToQColor(AColor));
}

void TQtChartSurface::StrokeRect(const QRectF &ARect, TRgba AColor, double AWidth)
{
    if (!FPainter)
        return;
    FPainter->save();
    FPainter->setPen(QPen(ToQColor(AColor), AWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    FPainter->setBrush(Qt::NoBrush);
    if (FRatio <= 4)
        FPainter->drawRect(
            QRectF(QPointF(Snap(ARect.left(), AWidth), Snap(ARect.top(), AWidth)),
                   QPointF(Snap(ARect.right(), AWidth), Snap(ARect.bottom(), AWidth))));
    else
        FPainter->drawRect(ARect);
    FPainter->restore();
}

void TQtChartSurface::Line(QPointF A, QPointF B, TRgba AColor, double AWidth, bool ADashed)
{
    if (!FPainter)
        return;
    FPainter->save();
    QPen Pen(ToQColor(AColor), AWidth, ADashed ? Qt::CustomDashLine : Qt::SolidLine, Qt::FlatCap);
    if (ADashed)
        Pen.setDashPattern({4 / AWidth, 3 / AWidth});
    if (A == B) { // a dot
        Pen.setCapStyle(Qt::RoundCap);
        B += QPointF(0.01, 0);
    }
    FPainter->setPen(Pen);
    // Only the coordinate across the line is snapped, and both ends get the same value, so the
    // line stays axis-parallel.
    if (FRatio <= 4 && A.x() == B.x()) {
        A.setX(Snap(A.x(), AWidth));
        B.setX(A.x());
    } else if (FRatio <= 4 && A.y() == B.y()) {
        A.setY(Snap(A.y(), AWidth));
        B.setY(A.y());
    }
    FPainter->drawLine(A, B);
    FPainter->restore();
}

void TQtChartSurface::Polyline(const std::vector<QPointF> &APoints, TRgba AColor, double AWidth)
{
    if (!FPainter)
        return;
    FPainter->save();
    FPainter->setPen(QPen(ToQColor(AColor), AWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    FPainter->setBrush(Qt::NoBrush);
    FPainter->drawPolyline(APoints.data(), int(APoints.size()));
    FPainter->restore();
}

void TQtChartSurface::Text(QPointF AAt, const QString &AText, const TTextStyle &AStyle)
{
    if (!FPainter)
        return;
    const QFont F = Font(AStyle.Size, AStyle.Bold);
    const QFontMetricsF M(F);
    const double W = M.horizontalAdvance(AText);
    double X = 0, Baseline = 0;
    switch (AStyle.HAlign) {
    case THAlign::Left:
        break;
    case THAlign::Center:
        X = -W / 2;
        break;
    case THAlign::Right:
        X = -W;
        break;
    }
    switch (AStyle.VAlign) {
    case TVAlign::Top:
        Baseline = M.ascent();
        break;
    case TVAlign::Middle:
        // Puts the middle of the box from ascent to descent on the point.
        Baseline = (M.ascent() - M.descent()) / 2;
        break;
    case TVAlign::Bottom:
        Baseline = -M.descent();
        break;
    }
    FPainter->save();
    FPainter->setFont(F);
    FPainter->setPen(ToQColor(AStyle.Color));
    FPainter->translate(AAt);
    // Alignment applies in the turned frame. A vertical text reads bottom to top, and Center
    // centres it along the vertical line through the point.
    if (AStyle.Vertical)
        FPainter->rotate(-90);
    FPainter->drawText(QPointF(X, Baseline), AText);
    FPainter->restore();
}
