/*
 * Each drawing call appends one TRecordedChartCall to Calls through Record, so Calls holds the
 * painter's calls in the order they were made, and Of and Texts filter that list by kind. Text
 * works out the box a text would cover from its alignments, turning it for a vertical style, so a
 * test can check placement without real fonts. The pixel ratio is fixed when the surface is made.
 */
#pragma once

// A chart surface that records what the chart painter draws, measuring a
// text as 0.6 of its size a character. Used to test the chart's layout
// without a screen.

#include "model/ChartSurface.h"

#include <QString>
#include <vector>

enum class TChartOp { FillRect, StrokeRect, Line, Polyline, Text };

struct TRecordedChartCall {
    TChartOp Op = TChartOp::Line;
    std::vector<QPointF> Points; // a line's two ends, a polyline's points
    QRectF Rect;                 // a rectangle; a text's box
    TRgba Color;
    double Width = 0;
    bool Dashed = false;
    QString Text;
    TTextStyle Style;
};

class TRecordingChartSurface : public IChartSurface {
public:
    // PixelRatio returns ARatio unchanged, 1 unless the test passes another.
    explicit TRecordingChartSurface(double ARatio = 1) : FRatio(ARatio) {}
    std::vector<TRecordedChartCall> Calls;

    double PixelRatio() const override { return FRatio; }
    // The unnamed flag is ignored, so every call measures the same way: "abc" at size 10 is 3 * 10
    // * 0.6 = 18.
    double TextWidth(const QString &AText, double ASize, bool = false) override
    {
        return AText.size() * ASize * 0.6;
    }
    void FillRect(const QRectF &ARect, TRgba AColor) override
    {
        Record(TChartOp::FillRect, AColor).Rect = ARect;
    }
    void StrokeRect(const QRectF &ARect, TRgba AColor, double AWidth) override
    {
        TRecordedChartCall &C = Record(TChartOp::StrokeRect, AColor);
        C.Rect = ARect;
        C.Width = AWidth;
    }
    void Line(QPointF A, QPointF B, TRgba AColor, double AWidth, bool ADashed) override
    {
        TRecordedChartCall &C = Record(TChartOp::Line, AColor);
        C.Points = {A, B};
        C.Width = AWidth;
        C.Dashed = ADashed;
    }
    void Polyline(const std::vector<QPointF> &APoints, TRgba AColor, double AWidth) override
    {
        TRecordedChartCall &C = Record(TChartOp::Polyline, AColor);
        C.Points = APoints;
        C.Width = AWidth;
    }
    // The box of a text as the alignments place it (a turned text's box
    // turned with it).
    void Text(QPointF AAt, const QString &AText, const TTextStyle &AStyle) override
    {
        // The width shifts the anchor for left, centre or right and the line height for top,
        // middle or bottom: W 18 and H 12, centred both ways at (100, 50), give the box (91, 44,
        // 18, 12), and a vertical style gives (94, 41, 12, 18), with width and height swapped.
        const double W = TextWidth(AText, AStyle.Size), H = LineHeight(AStyle.Size);
        double X = AStyle.HAlign == THAlign::Left     ? 0
                   : AStyle.HAlign == THAlign::Center ? -W / 2
                                                      : -W;
        double Y = AStyle.VAlign == TVAlign::Top      ? 0
                   : AStyle.VAlign == TVAlign::Middle ? -H / 2
                                                      : -H;
        QRectF Box(AAt.x() + X, AAt.y() + Y, W, H);
        if (AStyle.Vertical)
            Box = QRectF(AAt.x() + Y, AAt.y() - X - W, H, W);
        TRecordedChartCall &C = Record(TChartOp::Text, AStyle.Color);
        C.Points = {AAt};
        C.Rect = Box;
        C.Text = AText;
        C.Style = AStyle;
    }

    // Returns pointers into Calls, in call order; they stay valid only until Calls next grows or
    // is cleared.
    std::vector<const TRecordedChartCall *> Of(TChartOp AOp) const
    {
        std::vector<const TRecordedChartCall *> L;
        for (const TRecordedChartCall &C : Calls)
            if (C.Op == AOp)
                L.push_back(&C);
        return L;
    }
    QStringList Texts() const
    {
        QStringList L;
        for (const TRecordedChartCall *C : Of(TChartOp::Text))
            L << C->Text;
        return L;
    }

private:
    // Appends a call with only its kind and colour set and returns it for the caller to fill; the
    // reference lasts only until the next append.
    TRecordedChartCall &Record(TChartOp AOp, TRgba AColor)
    {
        Calls.emplace_back();
        Calls.back().Op = AOp;
        Calls.back().Color = AColor;
        return Calls.back();
    }

    double FRatio;
};
