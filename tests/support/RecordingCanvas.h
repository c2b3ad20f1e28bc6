#pragma once

// A platform canvas that records the pixel-level calls the blocks make, with a
// pretend typesetter whose sizes a test chooses. Used to test block shapes,
// fitting and colours without a screen.

#include "model/LogicalCanvas.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <ostream>
#include <vector>

struct TRecordedCall {
    QString
        Op; // "Line", "Rectangle", "RoundRect", "Polygon", "Polyline", "Ellipse", "Text", "Formula"
    std::vector<TPixelPoint> Points;
    int PenWidth = 0;
    int FontHeight = 0;
    QString Text;
    TColor Pen = clBlack;
    TColor Font = clBlack;
};

class TRecordingCanvas : public IPlatformCanvas {
public:
    // Pixel sizes the pretend typesetter reports per text; texts not listed
    // typeset to DefaultFormulaSize; texts in BadFormulas raise EIncorrectExpr.
    QHash<QString, TPixelPoint> FormulaSizes;
    TPixelPoint DefaultFormulaSize{20, 6};
    QStringList BadFormulas;
    // Plain text wraps at CharWidth pixels per character; each line is the
    // font's height.
    int CharWidth = 1;

    std::vector<TRecordedCall> Calls;
    TColor Pen = clBlack, Brush = clWhite, Font = clBlack;
    QString FontName;

    void SetPenColor(TColor AColor) override { Pen = AColor; }
    void SetBrushColor(TColor AColor) override { Brush = AColor; }
    void SetFontColor(TColor AColor) override { Font = AColor; }
    void SetFontName(const QString &AName) override { FontName = AName; }

    void FillRect(const TPixelRect &ARect, TColor) override
    {
        Add("Fill", {{ARect.Left, ARect.Top}, {ARect.Right, ARect.Bottom}}, 0);
    }
    void Line(TPixelPoint A, TPixelPoint B, int APenWidth) override
    {
        Add("Line", {A, B}, APenWidth);
    }
    void Rectangle(const TPixelRect &R, int APenWidth) override
    {
        Add("Rectangle", {{R.Left, R.Top}, {R.Right, R.Bottom}}, APenWidth);
    }
    void RoundRect(const TPixelRect &R, int AEllipseW, int AEllipseH, int APenWidth) override
    {
        Add("RoundRect", {{R.Left, R.Top}, {R.Right, R.Bottom}, {AEllipseW, AEllipseH}}, APenWidth);
    }
    void Polygon(const std::vector<TPixelPoint> &APoints, int APenWidth) override
    {
        Add("Polygon", APoints, APenWidth);
    }
    void Polyline(const std::vector<TPixelPoint> &APoints, int APenWidth) override
    {
        Add("Polyline", APoints, APenWidth);
    }
    void Ellipse(const TPixelRect &R, int APenWidth) override
    {
        Add("Ellipse", {{R.Left, R.Top}, {R.Right, R.Bottom}}, APenWidth);
    }
    int WrappedTextHeight(int AWidth, int AFontHeight, const QString &AText) override
    {
        const int PerLine = std::max(1, AWidth / std::max(1, CharWidth));
        const int Lines = std::max<int>(1, (int(AText.size()) + PerLine - 1) / PerLine);
        return Lines * AFontHeight;
    }
    void WrappedText(const TPixelRect &R, int AFontHeight, const QString &AText) override
    {
        TRecordedCall &C = Add("Text", {{R.Left, R.Top}, {R.Right, R.Bottom}}, 0);
        C.FontHeight = AFontHeight;
        C.Text = AText;
    }
    TPixelPoint Formula(int AX, int AY, int AFontHeight, const QString &AText) override
    {
        if (BadFormulas.contains(AText))
            throw EIncorrectExpr(QStringLiteral("Недопустимий символ у позиції 1"));
        const TPixelPoint Size = FormulaSizes.value(AText, DefaultFormulaSize);
        TRecordedCall &C = Add("Formula", {{AX, AY}, Size}, 0);
        C.FontHeight = AFontHeight;
        C.Text = AText;
        return Size;
    }

    std::vector<TRecordedCall> Of(const QString &AOp) const
    {
        std::vector<TRecordedCall> R;
        for (const auto &C : Calls)
            if (C.Op == AOp)
                R.push_back(C);
        return R;
    }

private:
    TRecordedCall &Add(const char *AOp, std::vector<TPixelPoint> APoints, int APenWidth)
    {
        TRecordedCall C;
        C.Op = QString::fromLatin1(AOp);
        C.Points = std::move(APoints);
        C.PenWidth = APenWidth;
        C.Pen = Pen;
        C.Font = Font;
        Calls.push_back(std::move(C));
        return Calls.back();
    }
};

// One pixel per millimetre at zoom 100: recorded pixels read as millimetres.
inline TCoordConverter MillimetrePixels()
{
    TCoordConverter C;
    C.Dpi = 25.4L;
    C.Scale = 100;
    return C;
}

inline void PrintTo(const TFloatPoint &P, std::ostream *OS)
{
    *OS << "(" << double(P.X) << ", " << double(P.Y) << ")";
}

inline void PrintTo(const TPixelPoint &P, std::ostream *OS)
{
    *OS << "(" << P.X << ", " << P.Y << ")";
}
