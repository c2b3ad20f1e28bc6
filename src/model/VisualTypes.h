#pragma once

// Points, pixel types, the coordinate conversion and the command protocol
// through which the flowchart window acts on its visual objects.

#include <QString>
#include <QtGlobal>
#include <variant>

// A logical point in millimetres; X grows to the right, Y downward.
struct TFloatPoint {
    long double X = 0;
    long double Y = 0;
    bool operator==(const TFloatPoint &) const = default;
};

struct TPixelPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPixelPoint &) const = default;
};

// A pixel rectangle given by its edges (right and bottom included in the
// numbers, as the drawing calls take them).
struct TPixelRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TPixelRect &) const = default;
};

// Millimetres to pixels and back. The container implements it; the canvas and
// the hit tests convert through it.
class ICoordConvert {
public:
    virtual ~ICoordConvert() = default;
    // A logical point to a pixel position, origin included.
    virtual TPixelPoint LogToScreen(long double lX, long double lY) const = 0;
    // A pixel position to a logical point (whole millimetres).
    virtual TFloatPoint ScreenToLog(int sX, int sY) const = 0;
    // A logical length to pixels (no origin).
    virtual int LogToScreen(long double Value) const = 0;
    // A pixel length to millimetres, a whole number.
    virtual long double ScreenToLog(int Value) const = 0;
};

// The conversion with the screen's dots per inch, the zoom in percent and a
// pixel origin. Rounding is to the nearest integer, ties to even.
class TCoordConverter : public ICoordConvert {
public:
    TPixelPoint LogToScreen(long double lX, long double lY) const override;
    TFloatPoint ScreenToLog(int sX, int sY) const override;
    int LogToScreen(long double Value) const override;
    long double ScreenToLog(int Value) const override;

    long double Dpi = 96;
    long double Scale = 100;
    int OriginX = 0;
    int OriginY = 0;
};

// Rounds to the nearest integer, ties to even (2.5 -> 2, 3.5 -> 4).
long double RoundHalfEven(long double AValue);

// ------------------------------------------------------------ command protocol

constexpr qint32 VOC_BEGINDRAG = 1;
constexpr qint32 VOC_ENDDRAG = 2;
constexpr qint32 VOC_DRAG = 3;
constexpr qint32 VOC_VERTEXMOVE = 4;
constexpr qint32 VOC_SIDEMOVE = 5;
constexpr qint32 VOC_MOVE = 6;
constexpr qint32 VOC_HITTEST = 7;
constexpr qint32 VOC_GETCURSOR = 8;
constexpr qint32 VOC_CONSTRUCTPOINT = 9;
constexpr qint32 VOC_PROCESSCONSTRUCT = 10;
constexpr qint32 VOC_STOPCONSTRUCT = 11;
constexpr qint32 VOC_VCONTROL = 12;
constexpr qint32 VOC_COPY = 13;

// Hit codes; the low 16 bits carry a vertex or side index where noted.
constexpr quint32 HT_OUT = 0;
constexpr quint32 HT_IN = 0x80000000u;
constexpr quint32 HT_VERTEX = 0x40000000u; // + vertex 0..3
constexpr quint32 HT_SIDE = 0x20000000u;   // + side 0..3; 4, 5: risers of a condition's links
constexpr quint32 HT_TRUE = 0x10000000u;
constexpr quint32 HT_FALSE = 0x12000000u;

// Pointer shapes asked for by VOC_GETCURSOR.
constexpr qint32 CR_DEFAULT = 0;
constexpr qint32 CR_SIZEALL = 1;
constexpr qint32 CR_HORIZONTAL = 2;
constexpr qint32 CR_VERTICAL = 3;
constexpr qint32 CR_DIAG1 = 4;
constexpr qint32 CR_DIAG2 = 5;

// The mouse in screen pixels and how near counts as a hit.
struct THitTestParams {
    int XPos = 0;
    int YPos = 0;
    int Tolerance = 3;
};

// A command parameter: a hit code or an index, a length, a logical point, the
// converter or the hit-test parameters of a hit test, or a clipboard format.
using TCommandParam = std::variant<std::monostate, qint64, long double, TFloatPoint,
                                   const ICoordConvert *, THitTestParams, QString>;

// The records each command's handler receives; Result goes back to the sender.
struct TVOCBeginDrag {
    quint32 HitTest = 0;
    TFloatPoint StartPos;
    qint32 Result = 0;
};
struct TVOCEndDrag {
    qint32 Result = 0;
};
struct TVOCDrag {
    TFloatPoint NewPos;
    qint32 Result = 0;
};
struct TVOCVertexMove {
    int Index = 0;
    TFloatPoint NewPos;
    qint32 Result = 0;
};
struct TVOCSideMove {
    int Index = 0;
    TFloatPoint NewPos;
    qint32 Result = 0;
};
struct TVOCMove {
    long double DeltaX = 0;
    long double DeltaY = 0;
    qint32 Result = 0;
};
struct TVOCHitTest {
    const ICoordConvert *ConvertIntf = nullptr;
    THitTestParams Params;
    qint32 Result = 0; // a hit code; read it back as quint32
};
struct TVOCGetCursor {
    quint32 HitTest = 0;
    qint32 Result = 0;
};
struct TVOCConstructPoint {
    TFloatPoint Pos;
    qint32 Result = 0;
};
struct TVOCProcessConstruct {
    TFloatPoint Pos;
    qint32 Result = 0;
};
struct TVOCStopConstruct {
    qint32 Result = 0;
};
struct TVOCVControl {
    quint32 HitTest = 0;
    TFloatPoint Pos;
    qint32 Result = 0;
};
struct TVOCCopy {
    QString Format;
    qint32 Result = 0;
};
