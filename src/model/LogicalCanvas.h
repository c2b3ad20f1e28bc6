#pragma once

// The drawing surface blocks paint on, in millimetres. It converts through the
// container's ICoordConvert and hands pixel-level calls to a platform canvas:
// the window's painter on screen, an image for export, a recorder in tests.

#include "Errors.h"
#include "VisualTypes.h"

#include <QString>
#include <vector>

// 0x00BBGGRR, as the design's colour constants are written.
using TColor = quint32;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;

// Pixel-level drawing. Shapes are outlined with the pen colour at the given
// pen width; the closed ones are filled with the brush colour.
class IPlatformCanvas {
public:
    virtual ~IPlatformCanvas() = default;

    virtual void SetPenColor(TColor AColor) = 0;
    virtual void SetBrushColor(TColor AColor) = 0;
    virtual void SetFontColor(TColor AColor) = 0;
    virtual void SetFontName(const QString &AName) = 0;

    virtual void FillRect(const TPixelRect &ARect, TColor AColor) = 0;
    virtual void Line(TPixelPoint A, TPixelPoint B, int APenWidth) = 0;
    virtual void Rectangle(const TPixelRect &ARect, int APenWidth) = 0;
    // Corner ellipse AEllipseW x AEllipseH pixels.
    virtual void RoundRect(const TPixelRect &ARect, int AEllipseW, int AEllipseH,
                           int APenWidth) = 0;
    virtual void Polygon(const std::vector<TPixelPoint> &APoints, int APenWidth) = 0;
    virtual void Polyline(const std::vector<TPixelPoint> &APoints, int APenWidth) = 0;
    virtual void Ellipse(const TPixelRect &ARect, int APenWidth) = 0;

    // Height of AText word-wrapped to AWidth pixels with a font AFontHeight
    // pixels high.
    virtual int WrappedTextHeight(int AWidth, int AFontHeight, const QString &AText) = 0;
    // AText word-wrapped to the rectangle's width, each line centred, from the
    // rectangle's top, on a transparent background; not clipped.
    virtual void WrappedText(const TPixelRect &ARect, int AFontHeight, const QString &AText) = 0;
    // Typesets AText as a formula AFontHeight pixels high, centred on AX with
    // its top edge at AY, and returns its size in pixels. Raises
    // EIncorrectExpr, drawing nothing, when the text cannot be typeset.
    virtual TPixelPoint Formula(int AX, int AY, int AFontHeight, const QString &AText) = 0;
};

class TLogicalCanvas {
public:
    TLogicalCanvas(IPlatformCanvas *ACanvas, const ICoordConvert *AConvertIntf)
        : FCanvas(ACanvas), FConvertIntf(AConvertIntf)
    {}

    IPlatformCanvas *Canvas() const { return FCanvas; }
    const ICoordConvert *ConvertIntf() const { return FConvertIntf; }

    void SetPenColor(TColor AColor) { FCanvas->SetPenColor(AColor); }
    void SetBrushColor(TColor AColor) { FCanvas->SetBrushColor(AColor); }
    void SetFontColor(TColor AColor) { FCanvas->SetFontColor(AColor); }
    void SetFontName(const QString &AName) { FCanvas->SetFontName(AName); }

    void DrawLine(long double X1, long double Y1, long double X2, long double Y2,
                  long double LineWidth);
    void DrawRect(long double X1, long double Y1, long double X2, long double Y2,
                  long double LineWidth);
    void DrawRoundRect(long double X1, long double Y1, long double X2, long double Y2,
                       long double LineWidth);
    void DrawPolygon(const std::vector<TFloatPoint> &Pts, long double LineWidth);
    void DrawPolyline(const std::vector<TFloatPoint> &Pts, long double LineWidth);
    void DrawCircle(long double X, long double Y, long double D, long double LineWidth);
    void DrawVertex(long double X, long double Y);
    void DrawText(long double X1, long double Y1, long double X2, long double Y2,
                  long double TextHeight, const QString &Text);
    // Typesets Text centred on X1 with its top at Y1 and returns its size in
    // whole millimetres; raises EIncorrectExpr when the text cannot be read.
    void DrawFormula(long double X1, long double Y1, long double &AWidth, long double &AHeight,
                     long double TextHeight, const QString &Text);

private:
    TPixelPoint Px(long double X, long double Y) const { return FConvertIntf->LogToScreen(X, Y); }
    int PenWidth(long double LineWidth) const { return FConvertIntf->LogToScreen(LineWidth); }
    std::vector<TPixelPoint> Px(const std::vector<TFloatPoint> &Pts) const;

    IPlatformCanvas *FCanvas;          // not owned
    const ICoordConvert *FConvertIntf; // held for the canvas's lifetime
};
