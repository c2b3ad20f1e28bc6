#pragma once

// Painting a list of blocks: the colour rules of the flowchart view, the
// vertical culling, the selection marks, fitting blocks to their formulas
// before an image of known size is made, and the extent of a drawing.

#include "LogicalCanvas.h"
#include "VisualObjects.h"

#include <optional>
#include <vector>

using TObjectRefs = std::vector<TBaseVisualObject *>;

// The pen colour the view gives a block that is neither selected nor
// highlighted otherwise: red marks blocks not filled in, lime blocks that ran.
// End-loop, chart and sub-algorithm blocks are drawn black.
TColor BlockPenColor(const TBaseVisualObject *AObject);

struct TPaintOptions {
    bool ColorRules = false;                         // false: everything black (export, print)
    std::optional<long double> CullTop, CullBottom;  // the visible band in millimetres
    int Selected = -1;                               // lime with vertex marks
    const std::vector<int> *MultiSelected = nullptr; // lime
};

// Draws the objects in list order.
void PaintObjects(TLogicalCanvas &ACanvas, const TObjectRefs &AObjects,
                  const TPaintOptions &AOptions);

// Blocks fit themselves to their typeset formula while they are drawn, which
// moves the ends of links already drawn. Drawing on a measuring canvas first
// settles the sizes; stops when a pass changes nothing (at most a few passes).
void FitObjects(IPlatformCanvas *AMeasuring, const ICoordConvert *AConvert,
                const TObjectRefs &AObjects);

// A platform canvas that passes every call on and remembers the pixel
// rectangle all of them cover.
class TBoundsCanvas : public IPlatformCanvas {
public:
    explicit TBoundsCanvas(IPlatformCanvas *AInner) : FInner(AInner) {}

    bool Empty() const { return FEmpty; }
    TPixelRect Bounds() const { return FBounds; }

    void SetPenColor(TColor AColor) override { FInner->SetPenColor(AColor); }
    void SetBrushColor(TColor AColor) override { FInner->SetBrushColor(AColor); }
    void SetFontColor(TColor AColor) override { FInner->SetFontColor(AColor); }
    void SetFontName(const QString &AName) override { FInner->SetFontName(AName); }
    void FillRect(const TPixelRect &ARect, TColor AColor) override;
    void Line(TPixelPoint A, TPixelPoint B, int APenWidth) override;
    void Rectangle(const TPixelRect &ARect, int APenWidth) override;
    void RoundRect(const TPixelRect &ARect, int AEllipseW, int AEllipseH, int APenWidth) override;
    void Polygon(const std::vector<TPixelPoint> &APoints, int APenWidth) override;
    void Polyline(const std::vector<TPixelPoint> &APoints, int APenWidth) override;
    void Ellipse(const TPixelRect &ARect, int APenWidth) override;
    int WrappedTextHeight(int AWidth, int AFontHeight, const QString &AText) override
    {
        return FInner->WrappedTextHeight(AWidth, AFontHeight, AText);
    }
    void WrappedText(const TPixelRect &ARect, int AFontHeight, const QString &AText) override;
    TPixelPoint Formula(int AX, int AY, int AFontHeight, const QString &AText) override;

private:
    void Widen(int AX, int AY, int AMargin);

    IPlatformCanvas *FInner;
    bool FEmpty = true;
    TPixelRect FBounds;
};
