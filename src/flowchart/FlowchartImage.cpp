#include "FlowchartImage.h"

#include "QtCanvas.h"

#include "model/FlowchartPaint.h"

#include <QPainter>
#include <algorithm>

QImage RenderFlowchart(const TBlockList &ABlocks, const TFlowchartImageOptions &AOptions)
{
    TObjectRefs Refs;
    Refs.reserve(ABlocks.size());
    for (const auto &B : ABlocks)
        Refs.push_back(B.get());
    TCoordConverter Conv;
    Conv.Dpi = AOptions.Dpi;
    Conv.Scale = AOptions.Scale;
    TPaintOptions Paint;
    Paint.ColorRules = AOptions.ColorRules;

    TQtPlatformCanvas Measure(nullptr);
    FitObjects(&Measure, &Conv, Refs);
    TBoundsCanvas Bounds(&Measure);
    {
        TLogicalCanvas Canvas(&Bounds, &Conv);
        PaintObjects(Canvas, Refs, Paint);
    }
    const int Margin = std::max(0, AOptions.Margin);
    if (Bounds.Empty()) {
        QImage Img(std::max(1, 2 * Margin), std::max(1, 2 * Margin), QImage::Format_RGB32);
        Img.fill(Qt::white);
        return Img;
    }
    const TPixelRect D = Bounds.Bounds();
    Conv.OriginX = Margin - D.Left;
    Conv.OriginY = Margin - D.Top;
    QImage Img(D.Right - D.Left + 2 * Margin + 1, D.Bottom - D.Top + 2 * Margin + 1,
               QImage::Format_RGB32);
    Img.fill(Qt::white);
    QPainter P(&Img);
    P.setRenderHint(QPainter::Antialiasing);
    TQtPlatformCanvas Platform(&P);
    TLogicalCanvas Canvas(&Platform, &Conv);
    Canvas.SetFontName(QStringLiteral("Arial"));
    PaintObjects(Canvas, Refs, Paint);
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
