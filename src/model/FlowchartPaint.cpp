/*
 * Chooses block outline colours, paints a list of visual objects with highlighting and vertical
 * culling, and lets blocks fit themselves by drawing repeatedly until no change is reported.
 * TBoundsCanvas forwards each drawing call to an inner canvas and widens a bounding rectangle
 * around what was drawn.
 */
#include "FlowchartPaint.h"

#include <algorithm>

TColor BlockPenColor(const TBaseVisualObject *AObject)
{
    // Objects that are not live blocks are drawn in black.
    const auto *B = dynamic_cast<const TLiveBlock *>(AObject);
    if (!B)
        return clBlack;
    // A calculated block is lime whatever its kind.
    if (B->Calculated())
        return clLime;
    switch (B->GetTypeIndex()) {
    case btAction:
        // An action missing its text or its variable type is red; otherwise its colour shows
        // whether it appears in the report.
        if (B->Text().isEmpty() || B->VarType().isEmpty())
            return clRed;
        return B->VisibleInReport() ? clBlue : clAqua;
    case btCondition:
    case btLoop:
        return B->Text().isEmpty() ? clRed : clNavy;
    case btInput:
        return clMaroon;
    case btText:
        return clGray;
    case btMaterial:
        // The cast relies on the type index having identified a material block.
        return static_cast<const TLiveMaterialBlock *>(B)->GetMaterial() == mtConcrete ? clOlive
                                                                                       : clFuchsia;
    case btInCondition:
        return clGreen;
    default: // begin/end, end of loop, chart, sub-algorithm
        return clBlack;
    }
}

void PaintObjects(TLogicalCanvas &ACanvas, const TObjectRefs &AObjects,
                  const TPaintOptions &AOptions)
{
    ACanvas.SetPenColor(clBlack);
    ACanvas.SetFontColor(clBlack);
    ACanvas.SetBrushColor(clWhite);
    // An index is used because Selected and MultiSelected are list positions. Without ColorRules
    // the pen stays black for every object.
    for (int I = 0; I < int(AObjects.size()); ++I) {
        TBaseVisualObject *O = AObjects[size_t(I)];
        if (AOptions.ColorRules) {
            const bool Highlighted =
                I == AOptions.Selected ||
                (AOptions.MultiSelected &&
                 std::find(AOptions.MultiSelected->begin(), AOptions.MultiSelected->end(), I) !=
                     AOptions.MultiSelected->end());
            ACanvas.SetPenColor(Highlighted ? clLime : BlockPenColor(O));
            ACanvas.SetFontColor(Highlighted ? clLime : clBlack);
        }
        // The colours are set before culling. An object is skipped when it lies wholly above
        // CullTop or wholly below CullBottom.
        if (AOptions.CullTop && O->GetBottomYLogCord() < *AOptions.CullTop)
            continue;
        if (AOptions.CullBottom && O->GetTopYLogCord() > *AOptions.CullBottom)
            continue;
        O->Draw(&ACanvas);
        // Vertex handles are drawn only for the single Selected object, in its highlight colour.
        if (I == AOptions.Selected)
            for (int V = 0; V < O->GetVertexesCount(); ++V) {
                const TFloatPoint P = O->GetVertex(V);
                ACanvas.DrawVertex(P.X, P.Y);
            }
    }
}

void FitObjects(IPlatformCanvas *AMeasuring, const ICoordConvert *AConvert,
                const TObjectRefs &AObjects)
{
    TLogicalCanvas Canvas(AMeasuring, AConvert);
    // At most four passes; a pass in which no object reported a change ends the fitting early, and
    // after the fourth it stops regardless.
    for (int Pass = 0; Pass < 4; ++Pass) {
        bool Changed = false;
        for (TBaseVisualObject *O : AObjects) {
            // Fitting goes through SetBasePoint, which tells the change
            // handler; catch it here instead of repainting a window for it.
            auto Handler = O->OnChange();
            O->SetOnChange([&Changed](TBaseVisualObject *) { Changed = true; });
            O->Draw(&Canvas);
            // The object's own change handler is put back after each draw.
            O->SetOnChange(std::move(Handler));
        }
        if (!Changed)
            return;
    }
}

// ---------------------------------------------------------------- TBoundsCanvas

void TBoundsCanvas::Widen(int AX, int AY, int AMargin)
{
    // Each point grows the box by half the pen width plus one. For example, pen width 3 gives
    // margin 2, so point (10,20) adds the rectangle (8,18)-(12,22); the first point sets the box
    // outright.
    const TPixelRect R{AX - AMargin, AY - AMargin, AX + AMargin, AY + AMargin};
    if (FEmpty) {
        FBounds = R;
        FEmpty = false;
        return;
    }
    FBounds.Left = std::min(FBounds.Left, R.Left);
    FBounds.Top = std::min(FBounds.Top, R.Top);
    FBounds.Right = std::max(FBounds.Right, R.Right);
    FBounds.Bottom = std::max(FBounds.Bottom, R.Bottom);
}

void TBoundsCanvas::FillRect(const TPixelRect &ARect, TColor AColor)
{
    // A background fill is not part of the drawing.
    FInner->FillRect(ARect, AColor);
}

void TBoundsCanvas::Line(TPixelPoint A, TPixelPoint B, int APenWidth)
{
    Widen(A.X, A.Y, APenWidth / 2 + 1);
    Widen(B.X, B.Y, APenWidth / 2 + 1);
    FInner->Line(A, B, APenWidth);
}

void TBoundsCanvas::Rectangle(const TPixelRect &ARect, int APenWidth)
{
    Widen(ARect.Left, ARect.Top, APenWidth / 2 + 1);
    Widen(ARect.Right, ARect.Bottom, APenWidth / 2 + 1);
    FInner->Rectangle(ARect, APenWidth);
}

void TBoundsCanvas::RoundRect(const TPixelRect &ARect, int AEllipseW, int AEllipseH, int APenWidth)
{
    Widen(ARect.Left, ARect.Top, APenWidth / 2 + 1);
    Widen(ARect.Right, ARect.Bottom, APenWidth / 2 + 1);
    FInner->RoundRect(ARect, AEllipseW, AEllipseH, APenWidth);
}

void TBoundsCanvas::Polygon(const std::vector<TPixelPoint> &APoints, int APenWidth)
{
    for (const TPixelPoint &P : APoints)
        Widen(P.X, P.Y, APenWidth / 2 + 1);
    FInner->Polygon(APoints, APenWidth);
}

void TBoundsCanvas::Polyline(const std::vector<TPixelPoint> &APoints, int APenWidth)
{
    for (const TPixelPoint &P : APoints)
        Widen(P.X, P.Y, APenWidth / 2 + 1);
    FInner->Polyline(APoints, APenWidth);
}

void TBoundsCanvas::Ellipse(const TPixelRect &ARect, int APenWidth)
{
    Widen(ARect.Left, ARect.Top, APenWidth / 2 + 1);
    Widen(ARect.Right, ARect.Bottom, APenWidth / 2 + 1);
    FInner->Ellipse(ARect, APenWidth);
}

void TBoundsCanvas::WrappedText(const TPixelRect &ARect, int AFontHeight, const QString &AText)
{
    // Empty text adds nothing to the bounds.
    if (!AText.isEmpty()) {
        Widen(ARect.Left, ARect.Top, 1);
        Widen(ARect.Right, ARect.Bottom, 1);
    }
    FInner->WrappedText(ARect, AFontHeight, AText);
}

TPixelPoint TBoundsCanvas::Formula(int AX, int AY, int AFontHeight, const QString &AText)
{
    const TPixelPoint Size = FInner->Formula(AX, AY, AFontHeight, AText);
    // The formula is centred on AX and extends down from AY by the size the inner canvas returns;
    // a zero size adds nothing.
    if (Size.X > 0 && Size.Y > 0) {
        Widen(AX - Size.X / 2, AY, 1);
        Widen(AX + Size.X / 2, AY + Size.Y, 1);
    }
    return Size;
}
