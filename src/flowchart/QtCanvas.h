#pragma once

// The platform canvas on a QPainter: the screen, an image, a printer. Without
// a painter it only measures, which is how blocks are fitted to their
// formulas before an image of known size is made.

#include "model/LogicalCanvas.h"
#include "model/VisualObjects.h"

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;

QColor ToQColor(TColor AColor);

// Text heights as the flowchart draws texts at zoom 100 on a screen of 96
// dpi, in millimetres: what a comment box is grown by.
TTextMeasure ScreenTextMeasure();

class TQtPlatformCanvas : public IPlatformCanvas {
public:
    explicit TQtPlatformCanvas(QPainter *APainter);

    void SetPenColor(TColor AColor) override;
    void SetBrushColor(TColor AColor) override;
    void SetFontColor(TColor AColor) override;
    void SetFontName(const QString &AName) override;

    void FillRect(const TPixelRect &ARect, TColor AColor) override;
    void Line(TPixelPoint A, TPixelPoint B, int APenWidth) override;
    void Rectangle(const TPixelRect &ARect, int APenWidth) override;
    void RoundRect(const TPixelRect &ARect, int AEllipseW, int AEllipseH, int APenWidth) override;
    void Polygon(const std::vector<TPixelPoint> &APoints, int APenWidth) override;
    void Polyline(const std::vector<TPixelPoint> &APoints, int APenWidth) override;
    void Ellipse(const TPixelRect &ARect, int APenWidth) override;
    int WrappedTextHeight(int AWidth, int AFontHeight, const QString &AText) override;
    void WrappedText(const TPixelRect &ARect, int AFontHeight, const QString &AText) override;
    TPixelPoint Formula(int AX, int AY, int AFontHeight, const QString &AText) override;

private:
    // Sets pen and brush; returns the offset that puts a line of odd width
    // on whole pixels. Right angles keep sharp corners, other joins are
    // rounded so that acute corners do not poke out.
    double UsePen(int APenWidth, bool AFill, Qt::PenJoinStyle AJoin = Qt::RoundJoin);
    QFont TextFont(int AFontHeight) const;

    QPainter *FPainter; // null: measure only
    QColor FPen = Qt::black, FBrush = Qt::white, FFont = Qt::black;
    QString FFontName = QStringLiteral("Arial");
};
