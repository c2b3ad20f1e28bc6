/*
 * Converts between logical millimetres and screen pixels, and draws in millimetres on a platform
 * canvas. TCoordConverter scales lengths by Dpi and the Scale percentage and offsets points by a
 * pixel origin, rounding ties to even. TLogicalCanvas passes every point, pen width, radius and
 * text height through its ICoordConvert and hands the pixel values to IPlatformCanvas. DrawFormula
 * measures in pixels and reports the size back in millimetres.
 */
#include "LogicalCanvas.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- conversion

long double RoundHalfEven(long double AValue)
{
    // Rounds ties to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2, since its
    // floor, -3, is odd.
    const long double F = std::floor(AValue);
    const long double D = AValue - F;
    if (D > 0.5L)
        return F + 1;
    if (D < 0.5L)
        return F;
    return std::fmod(F, 2.0L) == 0 ? F : F + 1;
}

int TCoordConverter::LogToScreen(long double Value) const
{
    // Millimetres become inches (/ 25.4), then pixels (* Dpi), then are zoomed by Scale percent.
    // For example, 25.4 mm at 96 dpi gives 96 px at scale 100 and 144 px at scale 150.
    return int(RoundHalfEven(Value / 25.4L * Dpi * Scale / 100));
}

long double TCoordConverter::ScreenToLog(int Value) const
{
    // The inverse of the conversion above, rounded to whole millimetres. For example, 96 px at 96
    // dpi and scale 100 gives 25.4, which rounds to 25.
    return RoundHalfEven(Value / Dpi * 25.4L / (Scale / 100));
}

TPixelPoint TCoordConverter::LogToScreen(long double lX, long double lY) const
{
    // The origin is added after scaling, so it is in pixels.
    return TPixelPoint{LogToScreen(lX) + OriginX, LogToScreen(lY) + OriginY};
}

TFloatPoint TCoordConverter::ScreenToLog(int sX, int sY) const
{
    return TFloatPoint{ScreenToLog(sX - OriginX), ScreenToLog(sY - OriginY)};
}

// ---------------------------------------------------------------- canvas

std::vector<TPixelPoint> TLogicalCanvas::Px(const std::vector<TFloatPoint> &Pts) const
{
    std::vector<TPixelPoint> Result;
    Result.reserve(Pts.size());
    for (const TFloatPoint &P : Pts)
        Result.push_back(Px(P.X, P.Y));
    return Result;
}

void TLogicalCanvas::DrawLine(long double X1, long double Y1, long double X2, long double Y2,
                              long double LineWidth)
{
    // Pen widths are converted like any length, so lines thicken with zoom.
    FCanvas->Line(Px(X1, Y1), Px(X2, Y2), PenWidth(LineWidth));
}

void TLogicalCanvas::DrawRect(long double X1, long double Y1, long double X2, long double Y2,
                              long double LineWidth)
{
    const TPixelPoint A = Px(X1, Y1), B = Px(X2, Y2);
    FCanvas->Rectangle(TPixelRect{A.X, A.Y, B.X, B.Y}, PenWidth(LineWidth));
}

void TLogicalCanvas::DrawRoundRect(long double X1, long double Y1, long double X2, long double Y2,
                                   long double LineWidth)
{
    const TPixelPoint A = Px(X1, Y1), B = Px(X2, Y2);
    // The corner ellipse is one sixth of the pixel width wide and half the pixel height tall, so
    // the short sides are fully rounded. For example, a 120 x 40 px box gets 20 x 20 corners.
    FCanvas->RoundRect(TPixelRect{A.X, A.Y, B.X, B.Y}, (B.X - A.X) / 6, (B.Y - A.Y) / 2,
                       PenWidth(LineWidth));
}

void TLogicalCanvas::DrawPolygon(const std::vector<TFloatPoint> &Pts, long double LineWidth)
{
    FCanvas->Polygon(Px(Pts), PenWidth(LineWidth));
}

void TLogicalCanvas::DrawPolyline(const std::vector<TFloatPoint> &Pts, long double LineWidth)
{
    FCanvas->Polyline(Px(Pts), PenWidth(LineWidth));
}

void TLogicalCanvas::DrawCircle(long double X, long double Y, long double D, long double LineWidth)
{
    const TPixelPoint C = Px(X, Y);
    // D is converted and used as the radius: the ellipse's box spans 2R pixels each way.
    const int R = FConvertIntf->LogToScreen(D);
    FCanvas->Ellipse(TPixelRect{C.X - R, C.Y - R, C.X + R, C.Y + R}, PenWidth(LineWidth));
}

void TLogicalCanvas::DrawVertex(long double X, long double Y)
{
    const TPixelPoint C = Px(X, Y);
    // The vertex marker is a fixed 6-pixel square with a 1-pixel pen, whatever the zoom.
    FCanvas->Rectangle(TPixelRect{C.X - 3, C.Y - 3, C.X + 3, C.Y + 3}, 1);
}

void TLogicalCanvas::DrawText(long double X1, long double Y1, long double X2, long double Y2,
                              long double TextHeight, const QString &Text)
{
    // The box may be given from any corner: the text is centred in it either way.
    const TPixelPoint A = Px(X1, Y1), B = Px(X2, Y2);
    const int Left = std::min(A.X, B.X), Right = std::max(A.X, B.X);
    const int Top = std::min(A.Y, B.Y), Bottom = std::max(A.Y, B.Y);
    const int FontHeight = FConvertIntf->LogToScreen(TextHeight);
    const int H = FCanvas->WrappedTextHeight(Right - Left, FontHeight, Text);
    // The wrapped height is measured first, and the text is moved down by half the spare height.
    // For example, a 100 px box with 40 px of text gives a shift of 30. Text taller than the box
    // gives a negative shift and overflows equally above and below.
    const int Shift = (Bottom - Top - H) / 2;
    FCanvas->WrappedText(TPixelRect{Left, Top + Shift, Right, Top + Shift + H}, FontHeight, Text);
}

void TLogicalCanvas::DrawFormula(long double X1, long double Y1, long double &AWidth,
                                 long double &AHeight, long double TextHeight, const QString &Text)
{
    const TPixelPoint P = Px(X1, Y1);
    const TPixelPoint Size =
        FCanvas->Formula(P.X, P.Y, FConvertIntf->LogToScreen(TextHeight), Text);
    // Four pixels are added to the width before converting, and both sizes come back rounded to
    // whole millimetres.
    AWidth = FConvertIntf->ScreenToLog(Size.X + 4);
    AHeight = FConvertIntf->ScreenToLog(Size.Y);
}
