/*
 * Shows a flowchart document in a scroll area; the live subclass also edits it with the mouse,
 * keys, wheel and dropped block kinds. The view is kept as a zoom (FScale), a dpi, a top row and
 * left column in whole millimetres held by the scroll bars, and a pixel remainder (FFineX, FFineY)
 * left by zooming round the pointer. Each setter here changes these and then calls
 * UpdateScrollBars, which fits the bars and recomputes the pixel origin that Converter hands to
 * drawing and hit tests. The drawing's extent is measured only when FExtentStale is set, and not
 * during a drag. Painting, printing and export all draw through TLogicalCanvas on a
 * TQtPlatformCanvas.
 */
#include "VisualContainer.h"

#include "FlowchartUndo.h"

#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/SafeFile.h"

#include <QBuffer>

#include "QtCanvas.h"

#include "model/AlgorithmUnit.h"
#include "model/LogicalCanvas.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QUndoStack>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// The room fitting leaves round the drawing, in millimetres.
constexpr int FitMargin = 5;
// What the window draws over the drawing: the link a dragged block would go
// onto, the selection rectangle and the grid's dots.
const QColor MarkColor(0, 120, 215);
const QColor GridColor(200, 200, 200);
// The grid's dots are drawn no closer than this, in pixels.
constexpr int MinGridPixels = 8;

} // namespace

// Drags of this type carry a block kind as decimal text, which DraggedKind reads back.
QString BlockKindMimeType()
{
    return QStringLiteral("application/x-kalcet-block-kind");
}

// ---------------------------------------------------------------- TVisualContainer

TVisualContainer::TVisualContainer(QWidget *AParent)
    : TVisualContainer(std::make_unique<TVisualDocument>(), AParent)
{}

// Delegates to the reference constructor with the new document, then keeps ownership of it so it
// is freed with the view.
TVisualContainer::TVisualContainer(std::unique_ptr<TVisualDocument> AOwnDocument, QWidget *AParent)
    : TVisualContainer(*AOwnDocument, AParent)
{
    FOwnDocument = std::move(AOwnDocument);
}

TVisualContainer::TVisualContainer(TVisualDocument &ADocument, QWidget *AParent)
    : QAbstractScrollArea(AParent), FDocument(&ADocument)
{
    // The vertical logical dpi is used for millimetre-to-pixel conversion until SetDpi changes it.
    FDpi = logicalDpiY();
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { ScrollBarMoved(); });
    resize(200, 200);
    UpdateScrollBars();
    // Registers this view with the document; the destructor unregisters it again.
    FDocument->AddView(this);
}

TVisualContainer::~TVisualContainer()
{
    FDocument->RemoveView(this);
}

// Built anew from the current fields on each call, so it always reflects the origin from the last
// UpdateScrollBars.
TCoordConverter TVisualContainer::Converter() const
{
    TCoordConverter C;
    C.Dpi = FDpi;
    C.Scale = FScale;
    C.OriginX = FOriginX;
    C.OriginY = FOriginY;
    return C;
}

TPixelPoint TVisualContainer::LogToScreen(long double lX, long double lY) const
{
    return Converter().LogToScreen(lX, lY);
}

TFloatPoint TVisualContainer::ScreenToLog(int sX, int sY) const
{
    return Converter().ScreenToLog(sX, sY);
}

int TVisualContainer::LogToScreen(long double Value) const
{
    return Converter().LogToScreen(Value);
}

long double TVisualContainer::ScreenToLog(int Value) const
{
    return Converter().ScreenToLog(Value);
}

int TVisualContainer::WholeScale() const
{
    return int(std::lround(double(FScale)));
}

// Signals only when the rounded zoom changes. Going from 100.4 to 99.6 stays at 100 and emits
// nothing, while going from 100.4 to 100.6 emits 101.
void TVisualContainer::TellScale(int ABefore)
{
    if (WholeScale() != ABefore)
        Q_EMIT ScaleChanged(WholeScale());
}

void TVisualContainer::MeasureExtent()
{
    // Not while a drag runs: the scroll range would move under the pointer.
    if (!FExtentStale || FDocument->Dragging())
        return;
    // Caches the extent of everything the objects reach; FitToWindow and the scroll span read it.
    FExtent = DrawingExtent(ObjectRefs());
    FExtentStale = false;
}

void TVisualContainer::SetScale(long double AValue)
{
    // The same zoom again (a list following the view) leaves the view as
    // it is, a pixel offset of a zoom round the pointer included.
    if (AValue == FScale)
        return;
    const int Before = WholeScale();
    // The pixel remainder from a zoom round the pointer belongs to the old zoom, so it is dropped.
    FFineX = FFineY = 0;
    FScale = AValue;
    UpdateScrollBars();
    viewport()->update();
    TellScale(Before);
}

void TVisualContainer::ZoomAt(long double AValue, QPoint APixel)
{
    if (AValue <= 0)
        return;
    // The drawing's point under the pixel, exactly, before and after.
    const long double Before = PixelsPerMm();
    // The pointer's position in millimetres from the view origin. Placing the new origin at APixel
    // - MX*After keeps the same drawing point under that pixel.
    const long double MX = (APixel.x() - FOriginX) / Before;
    const long double MY = (APixel.y() - FOriginY) / Before;
    const int WholeBefore = WholeScale();
    FScale = AValue;
    const long double After = PixelsPerMm();
    const long double OX = APixel.x() - MX * After, OY = APixel.y() - MY * After;
    // The scroll bars hold whole millimetres; the rest is a pixel offset.
    FLeftCol = int(std::lround(double(-OX / After)));
    FTopRow = int(std::lround(double(-OY / After)));
    FFineX = int(std::lround(double(OX))) + LogToScreen((long double)FLeftCol);
    FFineY = int(std::lround(double(OY))) + LogToScreen((long double)FTopRow);
    // UpdateScrollBars keeps FFineX only if the column stays where it was asked to be. At a scroll
    // limit, the zoom may therefore not stay centred on the pointer.
    UpdateScrollBars();
    viewport()->update();
    TellScale(WholeBefore);
}

void TVisualContainer::FitToWindow()
{
    MeasureExtent();
    if (!FExtent)
        return;
    // Leaves FitMargin millimetres on every side of the measured extent.
    const TFloatRect R{FExtent->Left - FitMargin, FExtent->Top - FitMargin,
                       FExtent->Right + FitMargin, FExtent->Bottom + FitMargin};
    // Scroll bars may come or go with the new zoom: the window is taken
    // without the room they would need.
    const int Bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QRect Client = contentsRect();
    // Example: a 500x400 window with 16-pixel scroll bars is fitted as 484x384.
    const int W = Client.width() - Bar, H = Client.height() - Bar;
    const int Before = WholeScale();
    FScale = FitZoom(R.Right - R.Left, R.Bottom - R.Top, W, H, FDpi);
    FFineX = FFineY = 0;
    // Sideways the drawing is centred, from its top downwards.
    const long double Visible = W / PixelsPerMm();
    // Example: with the margins the drawing spans -5..105 mm, and 200 mm fit across the window.
    // The left column is then floor((100-200)/2) = -50, which puts the drawing in the middle.
    FLeftCol = int(std::floor(double((R.Left + R.Right - Visible) / 2)));
    FTopRow = int(std::floor(double(R.Top)));
    UpdateScrollBars();
    viewport()->update();
    TellScale(Before);
}

TScrollSpan TVisualContainer::ScrollSpan() const
{
    // The range the scroll bars may reach, taken from the logical page size and the measured
    // extent.
    return ReachableSpan(FLogicalWidth, FLogicalHeight, FExtent);
}

void TVisualContainer::SetDpi(long double AValue)
{
    FDpi = AValue;
    UpdateScrollBars();
    viewport()->update();
}

void TVisualContainer::SetLogicalWidth(int AValue)
{
    FLogicalWidth = AValue;
    UpdateScrollBars();
    viewport()->update();
}

void TVisualContainer::SetLogicalHeight(int AValue)
{
    FLogicalHeight = AValue;
    UpdateScrollBars();
    viewport()->update();
}

void TVisualContainer::SetTopRow(int ATopRow)
{
    // Kept within the reachable span by the scroll bars' fitting.
    FTopRow = ATopRow;
    // A scroll to a whole millimetre drops the zoom's pixel remainder.
    FFineY = 0;
    UpdateScrollBars();
    viewport()->update();
}

void TVisualContainer::SetLeftCol(int ALeftCol)
{
    FLeftCol = ALeftCol;
    FFineX = 0;
    UpdateScrollBars();
    viewport()->update();
}

void TVisualContainer::SetBorderStyle(TBorderStyle AValue)
{
    if (AValue == FBorderStyle)
        return;
    FBorderStyle = AValue;
    // bsSingle gives the sunken panel and any other style gives no frame. The viewport size
    // changes with it, so the bars are fitted again.
    setFrameStyle(AValue == bsSingle ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
    UpdateScrollBars();
}

void TVisualContainer::UpdateScrollBars()
{
    if (FUpdatingScrollBars)
        return;
    // Moving the scroll bars below calls back into ScrollBarMoved.
    FUpdatingScrollBars = true;
    MeasureExtent();
    const TScrollSpan Span = ScrollSpan();
    // Fits one axis. FitScrollAxis may clamp the asked position to the span. The axis's origin,
    // plus any remainder that is kept, becomes the pixel origin used for drawing.
    const auto Fit = [this](QScrollBar *ABar, int AClient, int ALow, int AHigh, int &APos,
                            int &AFine, int &AOrigin) {
        const TScrollAxis A = FitScrollAxis(*this, AClient, ALow, AHigh, APos);
        ABar->setRange(A.Minimum, A.Maximum);
        ABar->setPageStep(A.PageStep);
        if (A.Scrolls)
            ABar->setSingleStep(1);
        ABar->setValue(A.Position);
        // The pixels beyond whole millimetres stay only where the position
        // was kept as asked.
        if (!A.Scrolls || A.Position != APos)
            AFine = 0;
        APos = A.Position;
        AOrigin = A.Origin + AFine;
    };
    // Vertical first, then horizontal; each reads the viewport's current size.
    Fit(verticalScrollBar(), viewport()->height(), Span.Top, Span.Bottom, FTopRow, FFineY,
        FOriginY);
    Fit(horizontalScrollBar(), viewport()->width(), Span.Left, Span.Right, FLeftCol, FFineX,
        FOriginX);
    FUpdatingScrollBars = false;
}

void TVisualContainer::ScrollBarMoved()
{
    // Bars moved by UpdateScrollBars itself are already in step. Only a move made by the user goes
    // on to SetTopRow or SetLeftCol.
    if (FUpdatingScrollBars)
        return;
    if (verticalScrollBar()->value() != FTopRow)
        SetTopRow(verticalScrollBar()->value());
    if (horizontalScrollBar()->value() != FLeftCol)
        SetLeftCol(horizontalScrollBar()->value());
}

void TVisualContainer::DocumentChanged()
{
    ExtentChanged();
}

void TVisualContainer::ExtentChanged()
{
    // Only marks the extent as stale. The next paint or scroll-bar fitting measures it again, so
    // many changes before one paint cost a single measurement.
    FExtentStale = true;
    viewport()->update();
}

void TVisualContainer::SelectionChanged(int AIndex)
{
    (void)AIndex;
    // Any selection change repaints the whole viewport, so the index is not used.
    viewport()->update();
}

int TVisualContainer::FindObject(int X, int Y, quint32 &AHitTest) const
{
    // The document hit-tests with this view as the converter and fills AHitTest. A negative index
    // means nothing was hit.
    return FDocument->FindObject(*this, X, Y, AHitTest);
}

Qt::CursorShape TVisualContainer::DecodeCursor(qint32 ACode)
{
    // Maps the document's cursor codes from MouseMove; any code not listed gives the arrow.
    switch (ACode) {
    case CR_SIZEALL:
        return Qt::SizeAllCursor;
    case CR_HORIZONTAL:
        return Qt::SizeHorCursor;
    case CR_VERTICAL:
        return Qt::SizeVerCursor;
    case CR_DIAG1:
        return Qt::SizeFDiagCursor;
    case CR_DIAG2:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

TObjectRefs TVisualContainer::ObjectRefs() const
{
    // Raw pointers into the document's list, which owns the objects. They hold only while that
    // list is unchanged.
    const TVisualDocument::TObjectList &Objects = FDocument->Objects();
    TObjectRefs Refs;
    Refs.reserve(Objects.size());
    for (const auto &O : Objects)
        Refs.push_back(O.get());
    return Refs;
}

void TVisualContainer::Paint(QPainter &APainter)
{
    // The read-only view paints white, then the objects with their selection. It draws no grid, no
    // marks and no colour rules.
    APainter.fillRect(viewport()->rect(), Qt::white);
    TQtPlatformCanvas Platform(&APainter);
    TLogicalCanvas Canvas(&Platform, this);
    Canvas.SetFontName(QStringLiteral("Arial"));
    TPaintOptions Options;
    CullBand(Options);
    Options.Selected = FDocument->Selected();
    Options.MultiSelected = &FDocument->SelectedList();
    PaintObjects(Canvas, ObjectRefs(), Options);
}

void TVisualContainer::CullBand(TPaintOptions &AOptions) const
{
    // A pixel offset beyond whole millimetres (a zoom round the pointer)
    // shows up to a millimetre more at either edge.
    const int Slack = FFineY != 0 ? 1 : 0;
    AOptions.CullTop = FTopRow - Slack;
    AOptions.CullBottom = FTopRow + ScreenToLog(viewport()->height()) + Slack;
}

void TVisualContainer::paintEvent(QPaintEvent *AEvent)
{
    (void)AEvent;
    // The drawing changed since the scroll bars were fitted: they take in
    // what it reaches now before it is painted.
    if (FExtentStale && !FDocument->Dragging())
        UpdateScrollBars();
    // Antialiasing is on for the shapes; the grid turns it off for its dots.
    QPainter P(viewport());
    P.setRenderHint(QPainter::Antialiasing);
    Paint(P);
}

void TVisualContainer::resizeEvent(QResizeEvent *AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    // A new size changes the page step and the range that can be reached, so the bars are fitted
    // again.
    UpdateScrollBars();
}

// ---------------------------------------------------------------- TLiveVisualContainer

TLiveVisualContainer::TLiveVisualContainer(QWidget *AParent)
    : TLiveVisualContainer(std::make_unique<TLiveDocument>(), AParent)
{}

// The base constructor is given the TLiveDocument, so FLiveDocument addresses the same object
// through its live type. Only this constructor, with its own document, makes an undo stack and
// connects it.
TLiveVisualContainer::TLiveVisualContainer(std::unique_ptr<TLiveDocument> AOwnDocument,
                                           QWidget *AParent)
    : TVisualContainer(std::move(AOwnDocument), AParent),
      FLiveDocument(static_cast<TLiveDocument *>(&TVisualContainer::Document())),
      FUndoStack(new QUndoStack(this))
{
    // The base frees the document; the stack whose commands address it goes
    // first (see the destructor).
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    ConnectUndoStack(*FLiveDocument, *FUndoStack);
}

TLiveVisualContainer::TLiveVisualContainer(TLiveDocument &ADocument, QWidget *AParent)
    : TVisualContainer(ADocument, AParent), FLiveDocument(&ADocument)
{
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
}

TLiveVisualContainer::~TLiveVisualContainer()
{
    // Clearing the document's edit and history-reset callbacks first leaves the document nothing
    // that refers to the stack once it is deleted.
    if (FUndoStack) {
        // The commands refer to the private document: they go before it does.
        FLiveDocument->SetOnEdit(nullptr);
        FLiveDocument->SetOnHistoryReset(nullptr);
        delete FUndoStack;
    }
}

void TLiveVisualContainer::Paint(QPainter &APainter)
{
    // The grid goes under the objects, and the drop line and selection band go over them.
    // ColorRules is set only here, not in the read-only view or on a page.
    APainter.fillRect(viewport()->rect(), Qt::white);
    TQtPlatformCanvas Platform(&APainter);
    TLogicalCanvas Canvas(&Platform, this);
    Canvas.SetFontName(QStringLiteral("Arial"));
    TPaintOptions Options;
    Options.ColorRules = true;
    CullBand(Options);
    Options.Selected = Document().Selected();
    Options.MultiSelected = &Document().SelectedList();
    PaintGrid(APainter);
    PaintObjects(Canvas, ObjectRefs(), Options);
    PaintMarks(APainter);
}

void TLiveVisualContainer::PaintGrid(QPainter &APainter)
{
    const long double Step = SnapStep();
    if (Step <= 0)
        return;
    // Every so many steps at small zooms, where dots a step apart would run
    // together.
    const long double PxStep = Step * PixelsPerMm();
    // Example: a 1 mm step at 2 px per mm puts dots 2 px apart, so only every 4th step gets a dot,
    // 8 px apart. At 10 px per mm every step gets one.
    const int Every = std::max(1, int(std::ceil(double(MinGridPixels / PxStep))));
    const long double Pitch = Step * Every;
    const TFloatPoint From = ScreenToLog(0, 0);
    const TFloatPoint To = ScreenToLog(viewport()->width(), viewport()->height());
    APainter.save();
    // The dots are single pixels, which stay sharp only without antialiasing.
    APainter.setRenderHint(QPainter::Antialiasing, false);
    APainter.setPen(GridColor);
    // Starting at a multiple of the pitch keeps the dots on the same drawing points as the view
    // scrolls. Going one pitch past the far corner covers a partly shown cell.
    for (long double Y = std::floor(From.Y / Pitch) * Pitch; Y <= To.Y + Pitch; Y += Pitch)
        for (long double X = std::floor(From.X / Pitch) * Pitch; X <= To.X + Pitch; X += Pitch) {
            const TPixelPoint P = LogToScreen(X, Y);
            APainter.drawPoint(P.X, P.Y);
        }
    APainter.restore();
}

void TLiveVisualContainer::PaintMarks(QPainter &APainter)
{
    APainter.save();
    if (FDropSpot) {
        QPolygon Line;
        // The drop spot's path is in millimetres and is converted with the current view on each
        // paint.
        for (const TFloatPoint &F : FDropSpot->Path) {
            const TPixelPoint P = LogToScreen(F.X, F.Y);
            Line << QPoint(P.X, P.Y);
        }
        APainter.setPen(QPen(MarkColor, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        APainter.drawPolyline(Line);
    }
    if (const std::optional<TFloatRect> Band = Document().SelectionBand()) {
        const TPixelPoint A = LogToScreen(Band->Left, Band->Top);
        const TPixelPoint B = LogToScreen(Band->Right, Band->Bottom);
        // normalized keeps the band drawable when it was dragged upward or to the left.
        const QRect R = QRect(QPoint(A.X, A.Y), QPoint(B.X, B.Y)).normalized();
        QColor Fill = MarkColor;
        Fill.setAlpha(40);
        // Drawn, not filled: after the blocks' formula pictures a fillRect
        // of the painter came out as the background.
        APainter.setPen(QPen(MarkColor, 1, Qt::DashLine));
        APainter.setBrush(Fill);
        APainter.drawRect(R);
    }
    APainter.restore();
}

void TLiveVisualContainer::PaintPage(QPainter &APainter, const ICoordConvert &AConvert,
                                     const QRect &AFill)
{
    // Paints what export and PaintOn show: a black frame round the logical page and the objects
    // with default options, so no selection is drawn.
    APainter.fillRect(AFill, Qt::white);
    TQtPlatformCanvas Platform(&APainter);
    // AConvert decides the placement: the view itself for PaintOn, or an export converter for
    // images.
    TLogicalCanvas Canvas(&Platform, &AConvert);
    Canvas.SetFontName(QStringLiteral("Arial"));
    Canvas.SetPenColor(clBlack);
    Canvas.SetBrushColor(clWhite);
    Canvas.DrawRect(0, 0, FLogicalWidth, FLogicalHeight, 1);
    PaintObjects(Canvas, ObjectRefs(), TPaintOptions());
}

void TLiveVisualContainer::PaintOn(QPainter &APainter)
{
    PaintPage(APainter, *this, viewport()->rect());
}

TPixelRect TLiveVisualContainer::GetFillRect() const
{
    // Starts inverted, at twice the page size, so that any vertex widens it. With no objects it
    // stays inverted, with Left greater than Right.
    TPixelRect R{2 * FLogicalWidth, 2 * FLogicalHeight, -2 * FLogicalWidth, -2 * FLogicalHeight};
    for (const auto &O : Objects())
        for (int V = 0; V < O->GetVertexesCount(); ++V) {
            const TFloatPoint P = O->GetVertex(V);
            // Only the objects' vertexes count, converted with the view's current placement.
            const int X = LogToScreen(P.X), Y = LogToScreen(P.Y);
            R.Left = std::min(R.Left, X);
            R.Top = std::min(R.Top, Y);
            R.Right = std::max(R.Right, X);
            R.Bottom = std::max(R.Bottom, Y);
        }
    return R;
}

TCoordConverter TLiveVisualContainer::ExportLayout(long double ADpi, QSize &ASize)
{
    // Settle the blocks' sizes at this zoom first, then measure everything
    // the blocks draw: links and labels reach beyond the block rectangles.
    TCoordConverter Conv;
    Conv.Dpi = ADpi;
    Conv.Scale = FScale;
    const TObjectRefs Refs = ObjectRefs();
    TQtPlatformCanvas Measure(nullptr);
    // Measuring needs no painter: a measure-only platform canvas lets the blocks fit their texts
    // and formulas at this dpi.
    FitObjects(&Measure, &Conv, Refs);
    // Collects the pixel bounds of whatever PaintObjects draws, links and labels included. Its
    // platform canvas has no painter, so nothing is actually drawn.
    TBoundsCanvas Bounds(&Measure);
    {
        TLogicalCanvas Canvas(&Bounds, &Conv);
        PaintObjects(Canvas, Refs, TPaintOptions());
    }
    // The vertexes at this resolution (GetFillRect's right and bottom).
    const auto Px = [&Conv](long double V) { return Conv.LogToScreen(V); };
    int Right = -2 * FLogicalWidth, Bottom = -2 * FLogicalHeight;
    for (const auto &O : Objects())
        for (int V = 0; V < O->GetVertexesCount(); ++V) {
            const TFloatPoint P = O->GetVertex(V);
            Right = std::max(Right, Px(P.X));
            Bottom = std::max(Bottom, Px(P.Y));
        }
    if (!Bounds.Empty()) {
        const TPixelRect D = Bounds.Bounds();
        // A drawing that reaches left of or above zero is shifted so its first drawn pixel lands 5
        // px in. For example, a D.Left of -12 gives an origin of 17.
        Conv.OriginX = D.Left < 0 ? 5 - D.Left : 0;
        Conv.OriginY = D.Top < 0 ? 5 - D.Top : 0;
        Right = std::max(Right, D.Right) + Conv.OriginX;
        Bottom = std::max(Bottom, D.Bottom) + Conv.OriginY;
    }
    // Adds ten pixels of margin to the right and below, and keeps the size at least 1x1 even for
    // an empty drawing.
    ASize = QSize(std::max(1, Right + 10), std::max(1, Bottom + 10));
    return Conv;
}

QImage TLiveVisualContainer::ExportImage()
{
    QSize Size;
    const TCoordConverter Conv = ExportLayout(Dpi(), Size);
    // The RGB32 format has no alpha; PaintPage fills the image white before drawing.
    QImage Img(Size, QImage::Format_RGB32);
    QPainter P(&Img);
    P.setRenderHint(QPainter::Antialiasing);
    PaintPage(P, Conv, Img.rect());
    return Img;
}

bool TLiveVisualContainer::ExportToBitMap(const QString &AFileName)
{
    // A picture that could not be written is said so: the user asked for the
    // file and would otherwise look for it in vain. Like every file the
    // program writes, it replaces the old one only when complete.
    QString Reason;
    try {
        // The picture is encoded in memory first. A failed encoding then leaves any existing file
        // untouched, and WriteFileAtomically is given only a complete picture.
        QByteArray Bytes;
        QBuffer Buf(&Bytes);
        Buf.open(QIODevice::WriteOnly);
        if (!ExportImage().save(&Buf, "BMP"))
            Reason = QStringLiteral("малюнок не вдалося створити");
        else
            WriteFileAtomically(AFileName, Bytes);
    } catch (const EKalcetError &E) {
        // The program's own errors and library exceptions both end in the same message box below.
        Reason = E.Message();
    } catch (const std::exception &E) {
        Reason = QString::fromLocal8Bit(E.what());
    }
    if (Reason.isEmpty())
        return true;
    ErrorBox(
        QStringLiteral("Малюнок не вдалося зберегти у файл \"%1\": %2").arg(AFileName, Reason));
    return false;
}

// ---------------------------------------------------------------- input

void TLiveVisualContainer::SetSnapStep(long double AValue)
{
    Document().SetSnapStep(AValue);
    viewport()->update();
}

void TLiveVisualContainer::SetHint(const QString &AHint)
{
    // HintChanged fires only on a real change, so mouse moves that keep the same hint emit
    // nothing.
    if (AHint == FHint)
        return;
    FHint = AHint;
    Q_EMIT HintChanged(FHint);
}

void TLiveVisualContainer::RefreshHint()
{
    // While the pointer is over the view, the hint describes what lies under it; otherwise it is
    // the current tool's hint.
    SetHint(FPointer ? Document().HintAt(*this, FPointer->x(), FPointer->y())
                     : Document().ToolHint());
}

bool TLiveVisualContainer::viewportEvent(QEvent *AEvent)
{
    // When the pointer leaves, the hint falls back to the tool's.
    if (AEvent->type() == QEvent::Leave) {
        FPointer.reset();
        RefreshHint();
    }
    return TVisualContainer::viewportEvent(AEvent);
}

void TLiveVisualContainer::mousePressEvent(QMouseEvent *AEvent)
{
    const QPoint P = AEvent->position().toPoint();
    if (AEvent->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        // The point is passed in viewport pixels; Control is passed on as a flag for the document
        // to interpret.
        Document().MouseDown(*this, P.x(), P.y(),
                             AEvent->modifiers().testFlag(Qt::ControlModifier));
    } else if (AEvent->button() == Qt::RightButton) {
        Document().RightButtonDown();
    }
    // A press with a class armed may have inserted and disarmed it.
    RefreshHint();
    AEvent->accept();
}

void TLiveVisualContainer::mouseMoveEvent(QMouseEvent *AEvent)
{
    // A view that cannot select neither tracks the pointer nor changes the cursor or hint.
    if (!Document().CanSelect())
        return;
    const QPoint P = AEvent->position().toPoint();
    FPointer = P;
    viewport()->setCursor(DecodeCursor(Document().MouseMove(*this, P.x(), P.y())));
    RefreshHint();
    AEvent->accept();
}

void TLiveVisualContainer::mouseReleaseEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() == Qt::LeftButton)
        Document().MouseUp();
    // A drag leaves the scroll range alone while it runs; now it may grow.
    ExtentChanged();
    AEvent->accept();
}

void TLiveVisualContainer::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    const QPoint P = AEvent->position().toPoint();
    if (AEvent->button() == Qt::LeftButton) {
        Document().DoubleClick(*this, P.x(), P.y());
        quint32 Hit = HT_OUT;
        const int Index = FindObject(P.x(), P.y(), Hit);
        // The signal goes out only for a hit object, in an editable view, with no ObjectType set,
        // after the document has handled the double click.
        if (Index >= 0 && Document().CanSelect() && !Document().ObjectType())
            Q_EMIT ObjectDoubleClicked(Index);
    }
    AEvent->accept();
}

void TLiveVisualContainer::keyPressEvent(QKeyEvent *AEvent)
{
    // A read-only view (the workbench's) scrolls with the keys and edits
    // nothing.
    if (!Document().CanSelect()) {
        TVisualContainer::keyPressEvent(AEvent);
        return;
    }
    const Qt::KeyboardModifiers Mods = AEvent->modifiers();
    bool Done = false;
    if (AEvent->key() == Qt::Key_Delete) {
        Document().DeleteKey();
        Done = true;
    } else if (AEvent->key() == Qt::Key_Escape) {
        Done = Document().Escape();
        if (Done)
            viewport()->unsetCursor();
    } else if (AEvent->matches(QKeySequence::SelectAll)) {
        Document().SelectAll();
        Done = true;
    } else if (!(Mods & (Qt::ControlModifier | Qt::AltModifier))) {
        // The arrows move the selection a millimetre (or a grid step), ten
        // (five steps) with Shift.
        long double Step = SnapStep() > 0 ? SnapStep() : 1;
        // Example: with a 2 mm grid an arrow moves the selection 2 mm and Shift with an arrow 10
        // mm; with no grid, 1 mm and 10 mm.
        if (Mods & Qt::ShiftModifier)
            Step *= SnapStep() > 0 ? 5 : 10;
        long double DX = 0, DY = 0;
        switch (AEvent->key()) {
        case Qt::Key_Left:
            DX = -Step;
            break;
        case Qt::Key_Right:
            DX = Step;
            break;
        case Qt::Key_Up:
            DY = -Step;
            break;
        case Qt::Key_Down:
            DY = Step;
            break;
        default:
            break;
        }
        // Other keys, or a nudge the document refuses, leave Done false and fall through to the
        // base class's key handling below.
        Done = (DX != 0 || DY != 0) && Document().NudgeSelection(DX, DY);
    }
    if (!Done) {
        TVisualContainer::keyPressEvent(AEvent);
        return;
    }
    RefreshHint();
    AEvent->accept();
}

void TLiveVisualContainer::wheelEvent(QWheelEvent *AEvent)
{
    const QPoint Turn = AEvent->angleDelta();
    if (AEvent->modifiers() & Qt::ControlModifier) {
        // Ctrl zooms a step a notch round the pointer.
        FZoomWheel += Turn.y();
        const QPoint At = AEvent->position().toPoint();
        // The angle is accumulated, so a fine-grained wheel zooms once per 120 units and keeps the
        // remainder. A fast turn of several notches zooms several steps.
        for (; FZoomWheel >= 120; FZoomWheel -= 120)
            ZoomAt(NextZoomStep(FScale, true), At);
        for (; FZoomWheel <= -120; FZoomWheel += 120)
            ZoomAt(NextZoomStep(FScale, false), At);
        AEvent->accept();
        return;
    }
    // One notch (120) at 96 dots per inch and zoom 100 scrolls 32 mm; with
    // Shift, or a sideways wheel, sideways.
    int DX = Turn.x(), DY = Turn.y();
    // With Shift, a vertical turn becomes a sideways one, but only when the wheel gave no sideways
    // part already.
    if ((AEvent->modifiers() & Qt::ShiftModifier) && DX == 0)
        std::swap(DX, DY);
    // The angle is treated as pixels and converted to whole millimetres. A positive angle, from
    // turning up or left, moves toward smaller rows and columns.
    if (DY != 0)
        SetTopRow(FTopRow - int(ScreenToLog(DY)));
    if (DX != 0)
        SetLeftCol(FLeftCol - int(ScreenToLog(DX)));
    AEvent->accept();
}

qint32 TLiveVisualContainer::DraggedKind(const QMimeData *AData)
{
    if (!AData || !AData->hasFormat(BlockKindMimeType()))
        return -1;
    bool Ok = false;
    // Text that is not a number, or a kind that TLiveDocument::CanDropType rejects, yields -1. All
    // three drag handlers treat -1 as not droppable.
    const qint32 Kind = QString::fromLatin1(AData->data(BlockKindMimeType())).toInt(&Ok);
    return Ok && TLiveDocument::CanDropType(Kind) ? Kind : -1;
}

void TLiveVisualContainer::dragEnterEvent(QDragEnterEvent *AEvent)
{
    // Entering accepts any droppable kind; whether a link is under the pointer is checked on each
    // move.
    if (Document().CanSelect() && DraggedKind(AEvent->mimeData()) >= 0)
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

void TLiveVisualContainer::dragMoveEvent(QDragMoveEvent *AEvent)
{
    const QPoint P = AEvent->position().toPoint();
    // Recomputed on every move: the link under the pointer, or none when the kind or the view does
    // not allow a drop.
    FDropSpot = DraggedKind(AEvent->mimeData()) >= 0 && Document().CanSelect()
                    ? Document().LinkAt(*this, P.x(), P.y())
                    : std::nullopt;
    viewport()->update();
    if (FDropSpot) {
        SetHint(QStringLiteral("Відпустіть, щоб вставити блок «%1» на цю лінію зв'язку")
                    .arg(QString::fromUtf8(BlockKindName(DraggedKind(AEvent->mimeData())))));
        AEvent->acceptProposedAction();
    } else {
        SetHint(QString());
        AEvent->ignore();
    }
}

void TLiveVisualContainer::dragLeaveEvent(QDragLeaveEvent *AEvent)
{
    FDropSpot.reset();
    viewport()->update();
    RefreshHint();
    AEvent->accept();
}

void TLiveVisualContainer::dropEvent(QDropEvent *AEvent)
{
    // Cleared first, so the mark is gone whatever the outcome of the drop.
    FDropSpot.reset();
    const QPoint P = AEvent->position().toPoint();
    const qint32 Kind = DraggedKind(AEvent->mimeData());
    if (Kind >= 0 && Document().DropBlock(Kind, *this, P.x(), P.y())) {
        AEvent->acceptProposedAction();
        // Focus comes to the view, so the next keys go to it.
        setFocus(Qt::OtherFocusReason);
    } else {
        AEvent->ignore();
    }
    viewport()->update();
    RefreshHint();
}
