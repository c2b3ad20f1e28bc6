// How every block draws itself and its outgoing links, where links attach,
// how blocks fit themselves to their typeset formula and how far they reach
// vertically. All numbers are millimetres.

#include "LogicalCanvas.h"
#include "VisualObjects.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long double LineWidth = 0.5;
constexpr long double PlainTextHeight = 5;
constexpr long double FormulaHeight = 6;
constexpr long double LabelHeight = 6;
constexpr long double FormulaTopMargin = 3; // dH of condition and loop diamonds
constexpr long double Slant = 15;           // of the input and material parallelograms
constexpr long double InputExtraWidth = 30;
constexpr long double InConditionExtraWidth = 6;
constexpr long double InConditionInset = 3;
// Far below a pixel at any zoom. A diamond's target (W + W*H/6) is no whole
// number, and a block set to it measures back a few last bits off; comparing
// exactly would refit it, and so repaint the window, on every paint.
constexpr long double FitTolerance = 1e-6L;
constexpr long double EndLoopRadius = 3;
constexpr long double LoopOutDrop = 5;
constexpr long double LoopExitDrop = 4;

const QString TrueLabel = QStringLiteral("Так");
const QString FalseLabel = QStringLiteral("Ні");

// A damaged file can make branch ends refer to each other in a circle; link
// points of conditions nested deeper than this fall back to the bottom.
constexpr int MaxLinkDepth = 128;
thread_local int LinkDepth = 0;

struct TLinkDepthGuard {
    TLinkDepthGuard() { ++LinkDepth; }
    ~TLinkDepthGuard() { --LinkDepth; }
    TLinkDepthGuard(const TLinkDepthGuard &) = delete;
    TLinkDepthGuard &operator=(const TLinkDepthGuard &) = delete;
};

void DrawLineTo(TLogicalCanvas *C, const TFloatPoint &A, const TFloatPoint &B)
{
    C->DrawLine(A.X, A.Y, B.X, B.Y, LineWidth);
}

void DrawParallelogram(TLogicalCanvas *C, const TFloatPoint &P0, const TFloatPoint &P1)
{
    C->DrawPolygon({{P0.X + Slant, P0.Y}, {P1.X, P0.Y}, {P1.X - Slant, P1.Y}, {P0.X, P1.Y}},
                   LineWidth);
}

} // namespace

// ---------------------------------------------------------------- link points

TFloatPoint TLiveBlock::GetLinkInPoint() const
{
    return TFloatPoint{(FBasePoints[0].X + FBasePoints[1].X) / 2, FBasePoints[0].Y};
}

TFloatPoint TLiveBlock::GetLinkOutPoint() const
{
    return TFloatPoint{(FBasePoints[0].X + FBasePoints[1].X) / 2, FBasePoints[1].Y};
}

TFloatPoint TLiveConditionBlock::GetLinkOutPoint() const
{
    // Whatever follows the condition hangs below the longer of its branches.
    const long double MidX = (FBasePoints[0].X + FBasePoints[1].X) / 2;
    if (LinkDepth >= MaxLinkDepth)
        return TFloatPoint{MidX, FBasePoints[1].Y};
    TLinkDepthGuard Guard;
    bool Found = false;
    long double Y = 0;
    for (const TLiveBlock *Last : {GetLastTrueBlock(), GetLastFalseBlock()})
        if (Last) {
            const long double LastY = Last->GetLinkOutPoint().Y;
            Y = Found ? std::max(Y, LastY) : LastY;
            Found = true;
        }
    return TFloatPoint{MidX, Found ? Y : FBasePoints[1].Y};
}

TFloatPoint TLiveConditionBlock::GetLinkTrueOutPoint() const
{
    return TFloatPoint{FBasePoints[1].X + FLinkTrueOffset,
                       (FBasePoints[0].Y + FBasePoints[1].Y) / 2};
}

TFloatPoint TLiveConditionBlock::GetLinkFalseOutPoint() const
{
    return TFloatPoint{FBasePoints[0].X - FLinkFalseOffset,
                       (FBasePoints[0].Y + FBasePoints[1].Y) / 2};
}

TFloatPoint TLiveLoopBlock::GetLinkFalseOutPoint() const
{
    return TFloatPoint{(FBasePoints[0].X + FBasePoints[1].X) / 2, FBasePoints[1].Y + LoopOutDrop};
}

TFloatPoint TLiveEndLoopBlock::GetLinkOutPoint() const
{
    const TFloatPoint In = GetLinkInPoint();
    return TFloatPoint{In.X - EndLoopRadius, In.Y + EndLoopRadius};
}

// ---------------------------------------------------------------- vertical extent

long double TLiveBlock::GetTopYLogCord() const
{
    const long double Top = TRectVisualObject::GetTopYLogCord();
    return FNext ? std::min(Top, FNext->GetLinkOutPoint().Y) : Top;
}

long double TLiveBlock::GetBottomYLogCord() const
{
    const long double Bottom = TRectVisualObject::GetBottomYLogCord();
    return FNext ? std::max(Bottom, FNext->GetLinkInPoint().Y) : Bottom;
}

// ---------------------------------------------------------------- drawing helpers

void TLiveBlock::DrawConnector(TLogicalCanvas *ACanvas) const
{
    if (FNext)
        DrawLineTo(ACanvas, GetLinkOutPoint(), FNext->GetLinkInPoint());
}

void TLiveBlock::DrawTextInRect(TLogicalCanvas *ACanvas, long double ATextHeight) const
{
    ACanvas->DrawText(FBasePoints[0].X, FBasePoints[0].Y, FBasePoints[1].X, FBasePoints[1].Y,
                      ATextHeight, Text());
}

void TLiveBlock::FormulaFitTarget(long double W, long double H, long double &AWidth,
                                  long double &AHeight) const
{
    AWidth = W;
    AHeight = H;
}

bool TLiveBlock::DrawFittedFormula(TLogicalCanvas *ACanvas, long double AX, long double AY,
                                   const QString &AText)
{
    long double W = 0, H = 0;
    try {
        ACanvas->DrawFormula(AX, AY, W, H, FormulaHeight, AText);
    } catch (const EIncorrectExpr &) {
        DrawTextInRect(ACanvas, PlainTextHeight);
        return false;
    }
    long double TargetW = 0, TargetH = 0;
    FormulaFitTarget(W, H, TargetW, TargetH);
    // Small formulas leave the block at its size; the block keeps its centre
    // and its top, so the formula just drawn stays where it belongs.
    if (std::fabs(GetWidth() - TargetW) > FitTolerance && W > FMinWidth)
        SetWidthFromMidPoint(TargetW);
    if (std::fabs(GetHeight() - TargetH) > FitTolerance && H > FMinHeight)
        SetHeight(TargetH);
    return true;
}

void TLiveConditionBlock::FormulaFitTarget(long double W, long double H, long double &AWidth,
                                           long double &AHeight) const
{
    // A diamond around a W x H box placed dH below its top corner.
    AWidth = W + W * H / (2 * FormulaTopMargin);
    AHeight = H + 2 * FormulaTopMargin;
}

void TLiveInBlock::FormulaFitTarget(long double W, long double H, long double &AWidth,
                                    long double &AHeight) const
{
    AWidth = W + InputExtraWidth;
    AHeight = H;
}

void TLiveMaterialBlock::FormulaFitTarget(long double W, long double H, long double &AWidth,
                                          long double &AHeight) const
{
    AWidth = W + InputExtraWidth;
    AHeight = H;
}

void TLiveInConditionBlock::FormulaFitTarget(long double W, long double H, long double &AWidth,
                                             long double &AHeight) const
{
    AWidth = W + InConditionExtraWidth;
    AHeight = H;
}

void TLiveConditionBlock::DrawDiamond(TLogicalCanvas *ACanvas) const
{
    const TFloatPoint &P0 = FBasePoints[0], &P1 = FBasePoints[1];
    const long double MidX = (P0.X + P1.X) / 2, MidY = (P0.Y + P1.Y) / 2;
    ACanvas->DrawPolygon({{MidX, P0.Y}, {P1.X, MidY}, {MidX, P1.Y}, {P0.X, MidY}}, LineWidth);
}

// ---------------------------------------------------------------- shapes

void TLiveActionBlock::Draw(TLogicalCanvas *ACanvas)
{
    DrawConnector(ACanvas);
    const TFloatPoint &P0 = FBasePoints[0], &P1 = FBasePoints[1];
    ACanvas->DrawRect(P0.X, P0.Y, P1.X, P1.Y, LineWidth);
    if (!FText.isEmpty())
        DrawFittedFormula(ACanvas, (P0.X + P1.X) / 2, P0.Y, FText);
    else
        DrawTextInRect(ACanvas, PlainTextHeight);
}

void TLiveConditionBlock::Draw(TLogicalCanvas *ACanvas)
{
    DrawDiamond(ACanvas);
    const TFloatPoint P0 = FBasePoints[0], P1 = FBasePoints[1];
    const long double MidY = (P0.Y + P1.Y) / 2;
    const TFloatPoint TrueOut = GetLinkTrueOutPoint(), FalseOut = GetLinkFalseOutPoint();
    DrawLineTo(ACanvas, TFloatPoint{P1.X, MidY}, TrueOut);
    DrawLineTo(ACanvas, TFloatPoint{P0.X, MidY}, FalseOut);
    // An empty branch links straight to the join block.
    if (const TLiveBlock *T = FNextTrue ? FNextTrue : FNext)
        DrawLineTo(ACanvas, TrueOut, T->GetLinkInPoint());
    if (const TLiveBlock *F = FNextFalse ? FNextFalse : FNext)
        DrawLineTo(ACanvas, FalseOut, F->GetLinkInPoint());
    DrawFittedFormula(ACanvas, (P0.X + P1.X) / 2, P0.Y + FormulaTopMargin, FText);
    ACanvas->DrawText(FalseOut.X, FalseOut.Y, P0.X, P0.Y, LabelHeight, FalseLabel);
    ACanvas->DrawText(P1.X, P0.Y, TrueOut.X, TrueOut.Y, LabelHeight, TrueLabel);
}

void TLiveLoopBlock::Draw(TLogicalCanvas *ACanvas)
{
    DrawDiamond(ACanvas);
    const TFloatPoint P0 = FBasePoints[0], P1 = FBasePoints[1];
    const long double MidX = (P0.X + P1.X) / 2, MidY = (P0.Y + P1.Y) / 2;
    const TFloatPoint TrueOut = GetLinkTrueOutPoint();
    if (FNextFalse)
        DrawLineTo(ACanvas, TFloatPoint{MidX, P1.Y}, FNextFalse->GetLinkInPoint());
    if (const TLiveBlock *EndBlock = GetLastFalseBlock()) {
        // Back from the end of the body round the left, out round the right
        // and under the body to the next block.
        const TFloatPoint E = EndBlock->GetLinkOutPoint();
        const long double BackX = P0.X - FLinkFalseOffset;
        const long double ExitY = E.Y + LoopExitDrop;
        ACanvas->DrawPolyline({{P0.X, MidY}, {BackX, MidY}, {BackX, E.Y}, E}, LineWidth);
        ACanvas->DrawPolyline({{P1.X, MidY}, TrueOut, {TrueOut.X, ExitY}, {MidX, ExitY}},
                              LineWidth);
        if (FNext)
            DrawLineTo(ACanvas, TFloatPoint{MidX, ExitY}, FNext->GetLinkInPoint());
    } else {
        // A loop without a body (only a damaged file has one): the exit alone.
        DrawLineTo(ACanvas, TFloatPoint{P1.X, MidY}, TrueOut);
        if (FNext)
            DrawLineTo(ACanvas, TrueOut, FNext->GetLinkInPoint());
    }
    DrawFittedFormula(ACanvas, MidX, P0.Y + FormulaTopMargin, FText);
    const TFloatPoint F = GetLinkFalseOutPoint();
    ACanvas->DrawText(F.X, F.Y - 5, F.X + 6, F.Y + 6, LabelHeight, FalseLabel);
    ACanvas->DrawText(P1.X, P0.Y, TrueOut.X, TrueOut.Y, LabelHeight, TrueLabel);
}

void TLiveInBlock::Draw(TLogicalCanvas *ACanvas)
{
    DrawParallelogram(ACanvas, FBasePoints[0], FBasePoints[1]);
    DrawConnector(ACanvas);
    DrawFittedFormula(ACanvas, (FBasePoints[0].X + FBasePoints[1].X) / 2, FBasePoints[0].Y, Text());
}

void TLiveMaterialBlock::Draw(TLogicalCanvas *ACanvas)
{
    DrawParallelogram(ACanvas, FBasePoints[0], FBasePoints[1]);
    DrawConnector(ACanvas);
    DrawFittedFormula(ACanvas, (FBasePoints[0].X + FBasePoints[1].X) / 2, FBasePoints[0].Y, FText);
}

void TLiveBeginEndBlock::Draw(TLogicalCanvas *ACanvas)
{
    const TFloatPoint &P0 = FBasePoints[0], &P1 = FBasePoints[1];
    ACanvas->DrawRoundRect(P0.X, P0.Y, P1.X, P1.Y, LineWidth);
    DrawTextInRect(ACanvas, PlainTextHeight);
    DrawConnector(ACanvas);
}

void TLiveTextBlock::Draw(TLogicalCanvas *ACanvas)
{
    DrawConnector(ACanvas);
    const TFloatPoint &P0 = FBasePoints[0], &P1 = FBasePoints[1];
    ACanvas->DrawRect(P0.X, P0.Y, P1.X, P1.Y, LineWidth);
    DrawTextInRect(ACanvas, TextHeight);
}

void TLiveInConditionBlock::Draw(TLogicalCanvas *ACanvas)
{
    const TFloatPoint &P0 = FBasePoints[0], &P1 = FBasePoints[1];
    ACanvas->DrawRect(P0.X, P0.Y, P1.X, P1.Y, LineWidth);
    ACanvas->DrawLine(P0.X + InConditionInset, P0.Y, P0.X + InConditionInset, P1.Y, LineWidth);
    ACanvas->DrawLine(P1.X - InConditionInset, P0.Y, P1.X - InConditionInset, P1.Y, LineWidth);
    DrawConnector(ACanvas);
    if (!FText.isEmpty())
        DrawFittedFormula(ACanvas, (P0.X + P1.X) / 2, P0.Y, FText);
}

void TLiveEndLoopBlock::Draw(TLogicalCanvas *ACanvas)
{
    const TFloatPoint In = GetLinkInPoint();
    ACanvas->DrawCircle(In.X, In.Y + EndLoopRadius, EndLoopRadius, LineWidth);
}

void TChartBlock::Draw(TLogicalCanvas *ACanvas)
{
    const TFloatPoint &P0 = FBasePoints[0], &P1 = FBasePoints[1];
    ACanvas->DrawRect(P0.X, P0.Y, P1.X, P1.Y, LineWidth);
    // What the block draws: a small chart sign at the left, then the table's
    // name and the indexes of the X and Y columns.
    const long double L = std::min(P0.X, P1.X), T = std::min(P0.Y, P1.Y);
    const long double R = std::max(P0.X, P1.X), B = std::max(P0.Y, P1.Y);
    const long double S = std::min(B - T - 2, (R - L) / 3);
    long double TextLeft = L;
    if (S > 1) {
        const long double X0 = L + 1, Y0 = T + (B - T - S) / 2;
        ACanvas->DrawPolyline({{X0, Y0}, {X0, Y0 + S}, {X0 + S, Y0 + S}}, LineWidth);
        ACanvas->DrawPolyline({{X0 + S * 0.1L, Y0 + S * 0.8L},
                               {X0 + S * 0.4L, Y0 + S * 0.35L},
                               {X0 + S * 0.65L, Y0 + S * 0.6L},
                               {X0 + S, Y0 + S * 0.1L}},
                              LineWidth);
        TextLeft = X0 + S + 1;
    }
    const QString Name = FTabelName.isEmpty() ? QStringLiteral("?") : FTabelName;
    ACanvas->DrawText(TextLeft, T, R, B, PlainTextHeight,
                      Name + QStringLiteral(" [%1:%2]").arg(FXAxesIndex).arg(FYAxesIndex));
}

void TLiveAlgorithmBlock::Draw(TLogicalCanvas *ACanvas)
{
    DrawConnector(ACanvas);
    const TFloatPoint &P0 = FBasePoints[0], &P1 = FBasePoints[1];
    ACanvas->DrawRect(P0.X, P0.Y, P1.X, P1.Y, LineWidth);
    DrawTextInRect(ACanvas, PlainTextHeight);
}
