/*
 * Draws a block list into a white QImage in two passes that share one converter. The first pass
 * fits the blocks at zoom 100 and paints them onto a bounds canvas that measures the drawing's
 * extent. The converter's origin is then moved so that this extent starts at the margin. The
 * second pass paints for real, through a painter scaled by Scale over 100.
 */
#include "FlowchartImage.h"

#include "QtCanvas.h"

#include "model/FlowchartPaint.h"

#include "model/Errors.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <new>

namespace {

TObjectRefs ObjectRefsOf(const TBlockList &ABlocks)
{
    TObjectRefs Refs;
    // The pointers borrow from ABlocks, which keeps owning the blocks; they are valid only while
    // the list lives.
    Refs.reserve(ABlocks.size());
    for (const auto &B : ABlocks)
        Refs.push_back(B.get());
    return Refs;
}

} // namespace

void FitBlocks(const TBlockList &ABlocks, long double ADpi)
{
    TCoordConverter Conv;
    Conv.Dpi = ADpi;
    Conv.Scale = 100;
    TQtPlatformCanvas Measure(nullptr);
    FitObjects(&Measure, &Conv, ObjectRefsOf(ABlocks));
}

QImage RenderFlowchart(const TBlockList &ABlocks, const TFlowchartImageOptions &AOptions)
{
    const TObjectRefs Refs = ObjectRefsOf(ABlocks);
    TCoordConverter Conv;
    Conv.Dpi = AOptions.Dpi;
    Conv.Scale = 100;
    // A Scale of 250 gives a ratio of 2.5.
    const qreal Ratio = qreal(AOptions.Scale) / 100;
    TPaintOptions Paint;
    Paint.ColorRules = AOptions.ColorRules;

    TQtPlatformCanvas Measure(nullptr);
    FitObjects(&Measure, &Conv, Refs);
    TBoundsCanvas Bounds(&Measure);
    {
        // The measuring canvas ends with its scope, before the bounds are read.
        TLogicalCanvas Canvas(&Bounds, &Conv);
        PaintObjects(Canvas, Refs, Paint);
    }
    // A negative margin counts as none.
    const int Margin = std::max(0, AOptions.Margin);
    const auto Blank = [&](qint64 AWidth, qint64 AHeight) {
        // Sides are rounded up and are at least one pixel: 801 pixels at ratio 1.5 give
        // ceil(1201.5) = 1202. The limits are compared in double so that a huge product cannot
        // overflow an int.
        const double W = std::max(1.0, std::ceil(double(AWidth) * Ratio));
        const double H = std::max(1.0, std::ceil(double(AHeight) * Ratio));
        // Blocks lying metres apart would ask for gigabytes of picture.
        if (!(W <= MaxFlowchartImageSide && H <= MaxFlowchartImageSide &&
              W * H <= double(MaxFlowchartImagePixels)))
            throw EKalcetError(QStringLiteral("Блок-схема завелика для малюнка: %1 × %2 пікселів "
                                              "(найбільше %3 пікселів по стороні і %4 млн "
                                              "пікселів разом). Зменшіть масштаб або відстані "
                                              "між блоками.")
                                   .arg(W, 0, 'f', 0)
                                   .arg(H, 0, 'f', 0)
                                   .arg(MaxFlowchartImageSide)
                                   .arg(MaxFlowchartImagePixels / 1000000));
        QImage Img(int(W), int(H), QImage::Format_RGB32);
        // A null image means the pixels could not be allocated.
        if (Img.isNull())
            throw std::bad_alloc();
        Img.fill(Qt::white);
        return Img;
    };
    // An empty drawing gives a square twice the margin wide; with margin 0 the minimum in Blank
    // makes it 1 by 1.
    if (Bounds.Empty())
        return Blank(2 * Margin, 2 * Margin);
    const TPixelRect D = Bounds.Bounds();
    // For example, bounds starting at x = 40 with margin 10 give OriginX = -30, so the leftmost
    // drawn pixel lands at x = 10.
    Conv.OriginX = Margin - D.Left;
    Conv.OriginY = Margin - D.Top;
    // The bounds are inclusive, hence the +1: Left 40 and Right 439 with margin 10 give 439 - 40 +
    // 20 + 1 = 420 pixels.
    QImage Img =
        Blank(qint64(D.Right) - D.Left + 2 * Margin + 1, qint64(D.Bottom) - D.Top + 2 * Margin + 1);
    QPainter P(&Img);
    P.setRenderHint(QPainter::Antialiasing);
    P.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter draws in pixels of zoom 100; the canvas makes its pictures
    // of text at the painter's scale, so they are sharp at any magnification.
    P.scale(Ratio, Ratio);
    TQtPlatformCanvas Platform(&P);
    TLogicalCanvas Canvas(&Platform, &Conv);
    Canvas.SetFontName(QStringLiteral("Arial"));
    PaintObjects(Canvas, Refs, Paint);
    P.end();
    return Img;
}

QImage RenderFlowchartFile(const QString &AFileName, const TFlowchartImageOptions &AOptions,
                           QString *AName)
{
    TBlockList Blocks;
    QString Name;
    LoadAllBlocks(AFileName, Blocks, nullptr, Name, nullptr);
    if (AName)
        *AName = Name;
    return RenderFlowchart(Blocks, AOptions);
}
