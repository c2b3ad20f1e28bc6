// The command protocol of the visual objects: dragging, moving corners and
// sides, building a rectangle by mouse, pointer shapes, hit testing and copy.

#include "VisualObjects.h"

#include "Errors.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

quint32 HitParam(const TCommandParam &P)
{
    // An empty parameter reads as hit code 0; any other value must hold a qint64, which is cut to
    // 32 bits.
    return std::holds_alternative<std::monostate>(P) ? 0u : quint32(std::get<qint64>(P));
}

int IndexParam(const TCommandParam &P)
{
    return int(std::get<qint64>(P));
}

TFloatPoint PointParam(const TCommandParam &P)
{
    // An empty parameter reads as the point (0, 0).
    return std::holds_alternative<std::monostate>(P) ? TFloatPoint{} : std::get<TFloatPoint>(P);
}

long double LengthParam(const TCommandParam &P)
{
    // Accepts an integer or a long double, so VOC_MOVE works with either kind of delta.
    if (const auto *I = std::get_if<qint64>(&P))
        return *I;
    return std::get<long double>(P);
}

// Hit codes keep their kind in the high 16 bits and an index in the low 16 bits, as in HT_SIDE +
// 2. VOCDrag and the cursor lookups depend on this split.
constexpr quint32 HighWord(quint32 AHit)
{
    return AHit >> 16;
}

constexpr quint32 LowWord(quint32 AHit)
{
    return AHit & 0xFFFFu;
}

TClipboardWriter &ClipboardWriter()
{
    // A single function-local writer, created on first use, is shared by SetClipboardWriter and
    // VOCCopy.
    static TClipboardWriter Writer;
    return Writer;
}

// Distance in pixels from the mouse to a segment: perpendicular when its foot
// lies within the segment's bounding box, else to the nearer end.
double DistanceToSegment(TPixelPoint M, TPixelPoint A, TPixelPoint B)
{
    // T projects the mouse onto the segment's line. Example: A (0,0), B (10,0), M (5,3) gives T
    // 0.5 and foot (5,0), inside the box, so the result is |0·5 − 10·3| / 10 = 3.
    const double Dx = B.X - A.X, Dy = B.Y - A.Y;
    const double Len2 = Dx * Dx + Dy * Dy;
    const auto Dist = [&](TPixelPoint P) {
        return std::hypot(double(M.X - P.X), double(M.Y - P.Y));
    };
    // A zero-length segment would divide by zero, so it is measured as the point A.
    if (Len2 == 0)
        return Dist(A);
    const double T = ((M.X - A.X) * Dx + (M.Y - A.Y) * Dy) / Len2;
    const double Fx = A.X + T * Dx, Fy = A.Y + T * Dy;
    const bool InBox = Fx >= std::min(A.X, B.X) && Fx <= std::max(A.X, B.X) &&
                       Fy >= std::min(A.Y, B.Y) && Fy <= std::max(A.Y, B.Y);
    if (InBox)
        return std::abs(Dy * (M.X - A.X) - Dx * (M.Y - A.Y)) / std::sqrt(Len2);
    // With M (15,3) the foot (15,0) lies outside the box, so the result is the nearer end: B, at
    // about 5.83.
    return std::min(Dist(A), Dist(B));
}

bool NearSegment(const TVOCHitTest &Msg, const TFloatPoint &A, const TFloatPoint &B)
{
    const ICoordConvert *C = Msg.ConvertIntf;
    // Both ends go to pixels first, so the tolerance is a pixel distance whatever the zoom.
    return DistanceToSegment(TPixelPoint{Msg.Params.XPos, Msg.Params.YPos},
                             C->LogToScreen(A.X, A.Y),
                             C->LogToScreen(B.X, B.Y)) <= Msg.Params.Tolerance;
}

} // namespace

TClipboardWriter SetClipboardWriter(TClipboardWriter AWriter)
{
    // The previous writer is handed back, so a caller can put it back later.
    TClipboardWriter Prev = std::move(ClipboardWriter());
    ClipboardWriter() = std::move(AWriter);
    return Prev;
}

// ---------------------------------------------------------------- dispatch

qint32 TBaseVisualObject::SendCommand(qint32 ID, const TCommandParam &Param1,
                                      const TCommandParam &Param2)
{
    // Each command packs its parameters into a message, calls the handler for it and returns the
    // message's Result; unknown IDs return 0. A parameter of the wrong variant type makes std::get
    // throw, and VOC_DRAG, VOC_GETCURSOR and the construct commands read only Param2.
    switch (ID) {
    case VOC_BEGINDRAG: {
        TVOCBeginDrag M{HitParam(Param1), PointParam(Param2)};
        VOCBeginDrag(M);
        return M.Result;
    }
    case VOC_ENDDRAG: {
        TVOCEndDrag M;
        VOCEndDrag(M);
        return M.Result;
    }
    case VOC_DRAG: {
        TVOCDrag M{PointParam(Param2)};
        VOCDrag(M);
        return M.Result;
    }
    case VOC_VERTEXMOVE: {
        TVOCVertexMove M{IndexParam(Param1), PointParam(Param2)};
        VOCVertexMove(M);
        return M.Result;
    }
    case VOC_SIDEMOVE: {
        TVOCSideMove M{IndexParam(Param1), PointParam(Param2)};
        VOCSideMove(M);
        return M.Result;
    }
    case VOC_MOVE: {
        TVOCMove M{LengthParam(Param1), LengthParam(Param2)};
        VOCMove(M);
        return M.Result;
    }
    case VOC_HITTEST: {
        TVOCHitTest M{std::get<const ICoordConvert *>(Param1), std::get<THitTestParams>(Param2)};
        VOCHitTest(M);
        return M.Result;
    }
    case VOC_GETCURSOR: {
        TVOCGetCursor M{HitParam(Param2)};
        VOCGetCursor(M);
        return M.Result;
    }
    case VOC_CONSTRUCTPOINT: {
        TVOCConstructPoint M{PointParam(Param2)};
        VOCConstructPoint(M);
        return M.Result;
    }
    case VOC_PROCESSCONSTRUCT: {
        TVOCProcessConstruct M{PointParam(Param2)};
        VOCProcessConstruct(M);
        return M.Result;
    }
    case VOC_STOPCONSTRUCT: {
        TVOCStopConstruct M;
        VOCStopConstruct(M);
        return M.Result;
    }
    case VOC_VCONTROL: {
        TVOCVControl M{HitParam(Param1), PointParam(Param2)};
        VOCVControl(M);
        return M.Result;
    }
    case VOC_COPY: {
        TVOCCopy M{std::get<QString>(Param1)};
        VOCCopy(M);
        return M.Result;
    }
    default:
        return 0;
    }
}

// ---------------------------------------------------------------- TBaseVisualObject

void TBaseVisualObject::VOCBeginDrag(TVOCBeginDrag &Msg)
{
    // VOCDrag does nothing until this has run and after VOCEndDrag clears the flag.
    FDragHitTest = Msg.HitTest;
    FDragStartPos = Msg.StartPos;
    FDragging = true;
}

void TBaseVisualObject::VOCEndDrag(TVOCEndDrag &Msg)
{
    (void)Msg;
    FDragging = false;
}

void TBaseVisualObject::VOCDrag(TVOCDrag &Msg)
{
    if (!FDragging)
        return;
    switch (HighWord(FDragHitTest)) {
    case HighWord(HT_IN):
        // Moves by the change since the last drag step, then makes that position the new start.
        // From (10,10) to (12,15) the object moves by (2,5), and the next step counts from
        // (12,15).
        SendCommand(VOC_MOVE, Msg.NewPos.X - FDragStartPos.X, Msg.NewPos.Y - FDragStartPos.Y);
        FDragStartPos = Msg.NewPos;
        break;
    case HighWord(HT_SIDE):
        // The index goes out as a qint64 because IndexParam reads only that type.
        SendCommand(VOC_SIDEMOVE, qint64(LowWord(FDragHitTest)), Msg.NewPos);
        break;
    case HighWord(HT_VERTEX):
        SendCommand(VOC_VERTEXMOVE, qint64(LowWord(FDragHitTest)), Msg.NewPos);
        break;
    default:
        break;
    }
}

void TBaseVisualObject::VOCVertexMove(TVOCVertexMove &Msg)
{
    SetVertex(Msg.Index, Msg.NewPos);
}

void TBaseVisualObject::VOCMove(TVOCMove &Msg)
{
    // One change notification for the whole move.
    BeginUpdate();
    // Every base point moves by the same delta through SetBasePoint.
    for (size_t I = 0; I < FBasePoints.size(); ++I)
        SetBasePoint(int(I),
                     TFloatPoint{FBasePoints[I].X + Msg.DeltaX, FBasePoints[I].Y + Msg.DeltaY});
    EndUpdate();
}

// ---------------------------------------------------------------- TRectVisualObject

void TRectVisualObject::VOCSideMove(TVOCSideMove &Msg)
{
    // Sides are numbered as the hit test numbers them: 0 left, 1 top, 2 right, 3 bottom. Left and
    // top move vertex 0 along one axis only; right and bottom move vertex 2, the corner the hit
    // test puts at base point 1.
    switch (Msg.Index) {
    case 0:
        SetVertex(0, TFloatPoint{Msg.NewPos.X, FBasePoints[0].Y});
        break;
    case 1:
        SetVertex(0, TFloatPoint{FBasePoints[0].X, Msg.NewPos.Y});
        break;
    case 2:
        SetVertex(2, TFloatPoint{Msg.NewPos.X, FBasePoints[1].Y});
        break;
    case 3:
        SetVertex(2, TFloatPoint{FBasePoints[1].X, Msg.NewPos.Y});
        break;
    default:
        throw EListError(Msg.Index);
    }
}

void TRectVisualObject::VOCHitTest(TVOCHitTest &Msg)
{
    const TPixelPoint A = Msg.ConvertIntf->LogToScreen(FBasePoints[0].X, FBasePoints[0].Y);
    const TPixelPoint B = Msg.ConvertIntf->LogToScreen(FBasePoints[1].X, FBasePoints[1].Y);
    const int X = Msg.Params.XPos, Y = Msg.Params.YPos, T = Msg.Params.Tolerance;
    // The corners run A, top-right, B, bottom-left, and are tested before the sides, so a click
    // near a corner always counts as that corner.
    const TPixelPoint Vertexes[4] = {A, {B.X, A.Y}, B, {A.X, B.Y}};
    for (int I = 0; I < 4; ++I)
        if (std::abs(X - Vertexes[I].X) <= T && std::abs(Y - Vertexes[I].Y) <= T) {
            Msg.Result = qint32(HT_VERTEX + quint32(I));
            return;
        }
    // Both tests are strict and true only when base point 0 lies above and left of base point 1 on
    // screen. Sides are tried left, top, right, bottom, then the inside.
    const bool WithinY = A.Y < Y && Y < B.Y;
    const bool WithinX = A.X < X && X < B.X;
    quint32 Hit = HT_OUT;
    if (std::abs(X - A.X) <= T && WithinY)
        Hit = HT_SIDE + 0;
    else if (std::abs(Y - A.Y) <= T && WithinX)
        Hit = HT_SIDE + 1;
    else if (std::abs(X - B.X) <= T && WithinY)
        Hit = HT_SIDE + 2;
    else if (std::abs(Y - B.Y) <= T && WithinX)
        Hit = HT_SIDE + 3;
    else if (WithinX && WithinY)
        Hit = HT_IN;
    Msg.Result = qint32(Hit);
}

void TRectVisualObject::VOCGetCursor(TVOCGetCursor &Msg)
{
    // Left and right sides take the horizontal cursor and top and bottom the vertical one; corners
    // 0 and 2 share one diagonal and corners 1 and 3 the other.
    switch (Msg.HitTest) {
    case HT_SIDE + 0:
    case HT_SIDE + 2:
        Msg.Result = CR_HORIZONTAL;
        break;
    case HT_SIDE + 1:
    case HT_SIDE + 3:
        Msg.Result = CR_VERTICAL;
        break;
    case HT_VERTEX + 0:
    case HT_VERTEX + 2:
        Msg.Result = CR_DIAG1;
        break;
    case HT_VERTEX + 1:
    case HT_VERTEX + 3:
        Msg.Result = CR_DIAG2;
        break;
    case HT_IN:
        Msg.Result = CR_SIZEALL;
        break;
    default:
        Msg.Result = CR_DEFAULT;
        break;
    }
}

void TRectVisualObject::VOCConstructPoint(TVOCConstructPoint &Msg)
{
    if (!FConstructing) {
        FConstructing = true;
        FCurrentPoint = 0;
    }
    // The first point sets both corners to the click, which gives a zero-size rectangle that
    // VOCProcessConstruct can stretch.
    if (FCurrentPoint == 0) {
        BeginUpdate();
        SetBasePoint(0, Msg.Pos);
        SetBasePoint(1, Msg.Pos);
        EndUpdate();
        FCurrentPoint = 1;
        Msg.Result = 1; // the opposite corner is still wanted
    } else {
        // The second corner is taken as given: the caller builds top-left first.
        SetBasePoint(1, Msg.Pos);
        ++FCurrentPoint;
        FConstructing = false;
        Msg.Result = 0;
    }
}

void TRectVisualObject::VOCProcessConstruct(TVOCProcessConstruct &Msg)
{
    if (!FConstructing)
        return;
    // While constructing, the mouse moves vertex 0 before the first click and vertex 2 after it.
    SetVertex(FCurrentPoint == 0 ? 0 : 2, Msg.Pos);
}

void TRectVisualObject::VOCStopConstruct(TVOCStopConstruct &Msg)
{
    // Returns 0 when it ends a running construction and 1 when there was none.
    if (FConstructing) {
        FConstructing = false;
        Msg.Result = 0;
    } else {
        Msg.Result = 1;
    }
}

// ---------------------------------------------------------------- TLiveBlock

void TLiveBlock::VOCCopy(TVOCCopy &Msg)
{
    QByteArray Bytes;
    QBuffer Buf(&Bytes);
    Buf.open(QIODevice::WriteOnly);
    // The block is serialised into memory before the writer is checked. With no writer installed
    // EClipboardError is raised and no bytes are handed on.
    SaveToSream(Buf);
    Buf.close();
    const TClipboardWriter &Writer = ClipboardWriter();
    if (!Writer)
        throw EClipboardError(QStringLiteral("Буфер обміну недоступний"));
    Writer(Msg.Format, Bytes);
    Msg.Result = 1;
}

// ---------------------------------------------------------------- conditions and loops

void TLiveConditionBlock::VOCSideMove(TVOCSideMove &Msg)
{
    // Sides 4 and 5 are the risers of the true and false links: dragging them
    // sets how far the links stand off the diamond.
    if (Msg.Index == 4)
        FLinkTrueOffset = std::abs(FBasePoints[1].X - Msg.NewPos.X);
    else if (Msg.Index == 5)
        FLinkFalseOffset = std::abs(FBasePoints[0].X - Msg.NewPos.X);
    else {
        // Sides other than 4 and 5 go to the base handler, which calls Change() itself when it
        // needs to.
        TLiveBlock::VOCSideMove(Msg);
        return;
    }
    // Example: base point 1 at x 40 dragged to x 47 sets a true offset of 7.
    Change();
}

void TLiveConditionBlock::VOCGetCursor(TVOCGetCursor &Msg)
{
    // The link risers move only sideways, so they take the horizontal cursor.
    if (Msg.HitTest == HT_SIDE + 4 || Msg.HitTest == HT_SIDE + 5)
        Msg.Result = CR_HORIZONTAL;
    else
        TLiveBlock::VOCGetCursor(Msg);
}

void TLiveConditionBlock::VOCHitTest(TVOCHitTest &Msg)
{
    // The base result stands unless a link test below matches. The tests run in order, and the
    // first match wins.
    TLiveBlock::VOCHitTest(Msg);
    const long double MidY = (FBasePoints[0].Y + FBasePoints[1].Y) / 2;
    const TFloatPoint TrueOut = GetLinkTrueOutPoint();
    const TFloatPoint FalseOut = GetLinkFalseOutPoint();
    if (NearSegment(Msg, TFloatPoint{FBasePoints[1].X, MidY}, TrueOut)) {
        Msg.Result = qint32(HT_TRUE);
        return;
    }
    if (NearSegment(Msg, TFloatPoint{FBasePoints[0].X, MidY}, FalseOut)) {
        Msg.Result = qint32(HT_FALSE);
        return;
    }
    // A branch with no target of its own links to the shared next block. With no target at all,
    // that riser is not tested.
    const TLiveBlock *TrueTarget = FNextTrue ? FNextTrue : FNext;
    if (TrueTarget && NearSegment(Msg, TrueOut, TrueTarget->GetLinkInPoint())) {
        Msg.Result = qint32(HT_SIDE + 4);
        return;
    }
    const TLiveBlock *FalseTarget = FNextFalse ? FNextFalse : FNext;
    if (FalseTarget && NearSegment(Msg, FalseOut, FalseTarget->GetLinkInPoint()))
        Msg.Result = qint32(HT_SIDE + 5);
}

void TLiveLoopBlock::VOCHitTest(TVOCHitTest &Msg)
{
    // Unlike the condition, the tests after the stubs run even when a stub matched, so a riser hit
    // replaces HT_TRUE or HT_FALSE.
    TLiveBlock::VOCHitTest(Msg);
    const long double MidY = (FBasePoints[0].Y + FBasePoints[1].Y) / 2;
    const TFloatPoint TrueOut = GetLinkTrueOutPoint();
    // The false stub is not drawn: it runs from the left corner down to the
    // point the body hangs from, along the diamond's lower left edge.
    if (NearSegment(Msg, TFloatPoint{FBasePoints[1].X, MidY}, TrueOut))
        Msg.Result = qint32(HT_TRUE);
    else if (NearSegment(Msg, TFloatPoint{FBasePoints[0].X, MidY}, GetLinkFalseOutPoint()))
        Msg.Result = qint32(HT_FALSE);
    const TLiveBlock *E = GetLastFalseBlock();
    // A loop with no body has no exit or return lines, so its test ends here.
    if (!E)
        return;
    const long double EY = E->GetLinkOutPoint().Y;
    const long double BackX = FBasePoints[0].X - FLinkFalseOffset;
    // Side 4 is the exit line going down from the true out-point to the last body block's
    // out-point. Side 5 is the return line at BackX, from mid-height down to that same y.
    if (NearSegment(Msg, TFloatPoint{TrueOut.X, EY}, TrueOut))
        Msg.Result = qint32(HT_SIDE + 4);
    else if (NearSegment(Msg, TFloatPoint{BackX, MidY}, TFloatPoint{BackX, EY}))
        Msg.Result = qint32(HT_SIDE + 5);
}
