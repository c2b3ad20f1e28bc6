#pragma once

// What a flowchart view shows of a drawing, apart from the window: how far
// the drawing reaches, what one scroll bar covers and where the drawing's
// origin lies, the zoom steps of the wheel and the zoom that fits a drawing
// into a window. Millimetres unless said otherwise.

#include "VisualObjects.h"

#include <optional>
#include <vector>

struct TFloatRect {
    long double Left = 0;
    long double Top = 0;
    long double Right = 0;
    long double Bottom = 0;
    bool operator==(const TFloatRect &) const = default;
};

// Everything the objects draw: their outlines, the links between them, the
// branch stubs and labels of conditions and the return and exit lines of
// loops. None for no objects.
std::optional<TFloatRect> DrawingExtent(const std::vector<TBaseVisualObject *> &AObjects);

// The span a view must reach: the page from 0 to APageWidth x APageHeight,
// and past each of its edges whatever the drawing has beyond it with a margin
// of AMargin. Whole millimetres; exactly the page when the drawing lies in it.
struct TScrollSpan {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TScrollSpan &) const = default;
};
TScrollSpan ReachableSpan(int APageWidth, int APageHeight, const std::optional<TFloatRect> &AExtent,
                          int AMargin = 3);

// One axis of a view of AClient pixels over the span ALow..AHigh.
// A span longer than the window scrolls: the scroll bar runs from the span's
// start to where its end meets the window's, the wanted first millimetre
// APosition is kept within that and the origin puts it at the window's edge.
// A shorter span is centred and does not scroll.
struct TScrollAxis {
    bool Scrolls = false;
    int Minimum = 0;
    int Maximum = 0;
    int PageStep = 0;
    int Position = 0;
    // Where millimetre 0 of the drawing is, in pixels of the window.
    int Origin = 0;
};
TScrollAxis FitScrollAxis(const ICoordConvert &AConvert, int AClient, int ALow, int AHigh,
                          int APosition);

// The zoom in percent the wheel goes to from ACurrent, one step in or out.
// Stays at the first or last step.
int NextZoomStep(long double ACurrent, bool AIn);
// The whole percentage (10 to 400) at which an extent of AWidth x AHeight
// fits a window of AClientWidth x AClientHeight pixels at ADpi.
int FitZoom(long double AWidth, long double AHeight, int AClientWidth, int AClientHeight,
            long double ADpi);
