#pragma once

// A chart surface that records what the chart painter draws, measuring a
// text as 0.6 of its size a character. Used to test the chart's layout
// without a screen.

#include "model/ChartSurface.h"

#include <QString>
#include <vector>

enum class TChartOp { FillRect, StrokeRect, Line, Polyline, Text };

struct TRecordedChartCall {
    TChartOp Op;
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
    explicit TRecordingChartSurface(double ARatio = 1) : FRatio(ARatio) {}
    std::vector<TRecordedChartCall> Calls;

    double PixelRatio() const override { return FRatio; }
    double TextWidth(const QString &AText, double ASize, bool = false) override
    {
        return AText.size() * ASize * 0.6;
    }
    void FillRect(const QRectF &ARect, TRgba AColor) override
    {
        Calls.push_back({TChartOp::FillRect, {}, ARect, AColor});
    }
    void StrokeRect(const QRectF &ARect, TRgba AColor, double AWidth) override
    {
        Calls.push_back({TChartOp::StrokeRect, {}, ARect, AColor, AWidth});
    }
    void Line(QPointF A, QPointF B, TRgba AColor, double AWidth, bool ADashed) override
    {
        Calls.push_back({TChartOp::Line, {A, B}, {}, AColor, AWidth, ADashed});
    }
    void Polyline(const std::vector<QPointF> &APoints, TRgba AColor, double AWidth) override
    {
        Calls.push_back({TChartOp::Polyline, APoints, {}, AColor, AWidth});
    }
    // The box of a text as the alignments place it (a turned text's box
    // turned with it).
    void Text(QPointF AAt, const QString &AText, const TTextStyle &AStyle) override
    {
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
        Calls.push_back({TChartOp::Text, {AAt}, Box, AStyle.Color, 0, false, AText, AStyle});
    }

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
    double FRatio;
};
