#pragma once

// An algorithm's flowchart as a picture, without a window: for the
// command-line tool, palette pictures and reports.

#include "model/AlgorithmFile.h"

#include <QImage>
#include <QString>

struct TFlowchartImageOptions {
    long double Scale = 100; // magnification in percent of the view at zoom 100
    long double Dpi = 96;    // 25.4 mm are Dpi pixels at zoom 100
    int Margin = 10;         // white pixels round the drawing (at zoom 100)
    bool ColorRules = false; // the view's colours instead of black
};

// Fits the blocks to their typeset formulas at zoom 100 and the given
// resolution, as a paint in the editor does; the blocks keep the new sizes.
void FitBlocks(const TBlockList &ABlocks, long double ADpi = 96);

// The largest picture drawn; a larger one raises EKalcetError.
constexpr int MaxFlowchartImageSide = 32000;
constexpr qint64 MaxFlowchartImagePixels = 100000000;

// Fits the blocks to their formulas at zoom 100 (they keep the new sizes, as
// after a paint in the editor) and draws them cropped to the drawing plus the
// margin, magnified by Scale. The blocks are laid out at zoom 100, the
// editor's own: fitting at another zoom rounds sizes differently and would
// pull branch links askew, so the picture is the editor's view, enlarged,
// drawn sharp at the larger size. An empty list gives the margin alone.
QImage RenderFlowchart(const TBlockList &ABlocks, const TFlowchartImageOptions &AOptions = {});

// Reads an algorithm file and renders it; raises EKalcetError when the file
// cannot be read. The algorithm's name goes to AName when given.
QImage RenderFlowchartFile(const QString &AFileName, const TFlowchartImageOptions &AOptions = {},
                           QString *AName = nullptr);
