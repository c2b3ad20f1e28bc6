#include "VisualContainer.h"

#include "FlowchartUndo.h"

#include "model/ComonProcedures.h"
#include "model/Errors.h"
#include "model/SafeFile.h"

#include <QBuffer>

#include "QtCanvas.h"

#include "model/AlgorithmUnit.h"
#include "model/LogicalCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUndoStack>
#include <QWheelEvent>
#include <algorithm>

// ---------------------------------------------------------------- TVisualContainer

TVisualContainer::TVisualContainer(QWidget *AParent)
    : TVisualContainer(std::make_unique<TVisualDocument>(), AParent)
{}

TVisualContainer::TVisualContainer(std::unique_ptr<TVisualDocument> AOwnDocument, QWidget *AParent)
    : TVisualContainer(*AOwnDocument, AParent)
{
    FOwnDocument = std::move(AOwnDocument);
}

TVisualContainer::TVisualContainer(TVisualDocument &ADocument, QWidget *AParent)
    : QAbstractScrollArea(AParent), FDocument(&ADocument)
{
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
    FDocument->AddView(this);
}

TVisualContainer::~TVisualContainer()
{
    FDocument->RemoveView(this);
}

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

void TVisualContainer::SetScale(long double AValue)
{
    FScale = AValue;
    UpdateScrollBars();
    viewport()->update();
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
    const int Last = FLogicalHeight - int(ScreenToLog(viewport()->height()));
    FTopRow = std::clamp(ATopRow, 0, std::max(0, Last));
    UpdateScrollBars();
    viewport()->update();
}

void TVisualContainer::SetLeftCol(int ALeftCol)
{
    const int Last = FLogicalWidth - int(ScreenToLog(viewport()->width()));
    FLeftCol = std::clamp(ALeftCol, 0, std::max(0, Last));
    UpdateScrollBars();
    viewport()->update();
}

void TVisualContainer::SetBorderStyle(TBorderStyle AValue)
{
    if (AValue == FBorderStyle)
        return;
    FBorderStyle = AValue;
    setFrameStyle(AValue == bsSingle ? (QFrame::StyledPanel | QFrame::Sunken) : QFrame::NoFrame);
    UpdateScrollBars();
}

void TVisualContainer::UpdateScrollBars()
{
    if (FUpdatingScrollBars)
        return;
    // Moving the scroll bars below calls back into ScrollBarMoved.
    FUpdatingScrollBars = true;
    const auto Fit = [this](QScrollBar *ABar, int AClient, int ALogical, int &APos, int &AOrigin) {
        const int Visible = int(ScreenToLog(AClient));
        if (Visible < ALogical) {
            ABar->setRange(0, ALogical - Visible);
            ABar->setPageStep(Visible);
            ABar->setSingleStep(1);
            ABar->setValue(APos);
            AOrigin = -LogToScreen((long double)APos);
        } else {
            ABar->setRange(0, 0);
            ABar->setPageStep(0);
            APos = 0;
            AOrigin = (AClient - LogToScreen((long double)ALogical)) / 2;
        }
        if (APos < 1)
            APos = 0;
    };
    Fit(verticalScrollBar(), viewport()->height(), FLogicalHeight, FTopRow, FOriginY);
    Fit(horizontalScrollBar(), viewport()->width(), FLogicalWidth, FLeftCol, FOriginX);
    FUpdatingScrollBars = false;
}

void TVisualContainer::ScrollBarMoved()
{
    if (FUpdatingScrollBars)
        return;
    if (verticalScrollBar()->value() != FTopRow)
        SetTopRow(verticalScrollBar()->value());
    if (horizontalScrollBar()->value() != FLeftCol)
        SetLeftCol(horizontalScrollBar()->value());
}

void TVisualContainer::DocumentChanged()
{
    viewport()->update();
}

void TVisualContainer::SelectionChanged(int AIndex)
{
    (void)AIndex;
    viewport()->update();
}

int TVisualContainer::FindObject(int X, int Y, quint32 &AHitTest) const
{
    return FDocument->FindObject(*this, X, Y, AHitTest);
}

Qt::CursorShape TVisualContainer::DecodeCursor(qint32 ACode)
{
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
    const TVisualDocument::TObjectList &Objects = FDocument->Objects();
    TObjectRefs Refs;
    Refs.reserve(Objects.size());
    for (const auto &O : Objects)
        Refs.push_back(O.get());
    return Refs;
}

void TVisualContainer::Paint(QPainter &APainter)
{
    APainter.fillRect(viewport()->rect(), Qt::white);
    TQtPlatformCanvas Platform(&APainter);
    TLogicalCanvas Canvas(&Platform, this);
    Canvas.SetFontName(QStringLiteral("Arial"));
    TPaintOptions Options;
    Options.CullTop = FTopRow;
    Options.CullBottom = FTopRow + ScreenToLog(viewport()->height());
    Options.Selected = FDocument->Selected();
    Options.MultiSelected = &FDocument->SelectedList();
    PaintObjects(Canvas, ObjectRefs(), Options);
}

void TVisualContainer::paintEvent(QPaintEvent *AEvent)
{
    (void)AEvent;
    QPainter P(viewport());
    P.setRenderHint(QPainter::Antialiasing);
    Paint(P);
}

void TVisualContainer::resizeEvent(QResizeEvent *AEvent)
{
    QAbstractScrollArea::resizeEvent(AEvent);
    UpdateScrollBars();
}

// ---------------------------------------------------------------- TLiveVisualContainer

TLiveVisualContainer::TLiveVisualContainer(QWidget *AParent)
    : TLiveVisualContainer(std::make_unique<TLiveDocument>(), AParent)
{}

TLiveVisualContainer::TLiveVisualContainer(std::unique_ptr<TLiveDocument> AOwnDocument,
                                           QWidget *AParent)
    : TVisualContainer(std::move(AOwnDocument), AParent),
      FLiveDocument(static_cast<TLiveDocument *>(&TVisualContainer::Document())),
      FUndoStack(new QUndoStack(this))
{
    // The base frees the document; the stack whose commands address it goes
    // first (see the destructor).
    viewport()->setMouseTracking(true);
    ConnectUndoStack(*FLiveDocument, *FUndoStack);
}

TLiveVisualContainer::TLiveVisualContainer(TLiveDocument &ADocument, QWidget *AParent)
    : TVisualContainer(ADocument, AParent), FLiveDocument(&ADocument)
{
    viewport()->setMouseTracking(true);
}

TLiveVisualContainer::~TLiveVisualContainer()
{
    if (FUndoStack) {
        // The commands refer to the private document: they go before it does.
        FLiveDocument->SetOnEdit(nullptr);
        FLiveDocument->SetOnHistoryReset(nullptr);
        delete FUndoStack;
    }
}

void TLiveVisualContainer::Paint(QPainter &APainter)
{
    APainter.fillRect(viewport()->rect(), Qt::white);
    TQtPlatformCanvas Platform(&APainter);
    TLogicalCanvas Canvas(&Platform, this);
    Canvas.SetFontName(QStringLiteral("Arial"));
    TPaintOptions Options;
    Options.ColorRules = true;
    Options.CullTop = FTopRow;
    Options.CullBottom = FTopRow + ScreenToLog(viewport()->height());
    Options.Selected = Document().Selected();
    Options.MultiSelected = &Document().SelectedList();
    PaintObjects(Canvas, ObjectRefs(), Options);
}

void TLiveVisualContainer::PaintPage(QPainter &APainter, const ICoordConvert &AConvert,
                                     const QRect &AFill)
{
    APainter.fillRect(AFill, Qt::white);
    TQtPlatformCanvas Platform(&APainter);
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
    TPixelRect R{2 * FLogicalWidth, 2 * FLogicalHeight, -2 * FLogicalWidth, -2 * FLogicalHeight};
    for (const auto &O : Objects())
        for (int V = 0; V < O->GetVertexesCount(); ++V) {
            const TFloatPoint P = O->GetVertex(V);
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
    FitObjects(&Measure, &Conv, Refs);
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
        Conv.OriginX = D.Left < 0 ? 5 - D.Left : 0;
        Conv.OriginY = D.Top < 0 ? 5 - D.Top : 0;
        Right = std::max(Right, D.Right) + Conv.OriginX;
        Bottom = std::max(Bottom, D.Bottom) + Conv.OriginY;
    }
    ASize = QSize(std::max(1, Right + 10), std::max(1, Bottom + 10));
    return Conv;
}

QImage TLiveVisualContainer::ExportImage()
{
    QSize Size;
    const TCoordConverter Conv = ExportLayout(Dpi(), Size);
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
        QByteArray Bytes;
        QBuffer Buf(&Bytes);
        Buf.open(QIODevice::WriteOnly);
        if (!ExportImage().save(&Buf, "BMP"))
            Reason = QStringLiteral("малюнок не вдалося створити");
        else
            WriteFileAtomically(AFileName, Bytes);
    } catch (const EKalcetError &E) {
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

void TLiveVisualContainer::mousePressEvent(QMouseEvent *AEvent)
{
    const QPoint P = AEvent->position().toPoint();
    if (AEvent->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        Document().MouseDown(*this, P.x(), P.y(),
                             AEvent->modifiers().testFlag(Qt::ControlModifier));
    } else if (AEvent->button() == Qt::RightButton) {
        Document().RightButtonDown();
    }
    AEvent->accept();
}

void TLiveVisualContainer::mouseMoveEvent(QMouseEvent *AEvent)
{
    if (!Document().CanSelect())
        return;
    const QPoint P = AEvent->position().toPoint();
    viewport()->setCursor(DecodeCursor(Document().MouseMove(*this, P.x(), P.y())));
    AEvent->accept();
}

void TLiveVisualContainer::mouseReleaseEvent(QMouseEvent *AEvent)
{
    if (AEvent->button() == Qt::LeftButton)
        Document().MouseUp();
    AEvent->accept();
}

void TLiveVisualContainer::mouseDoubleClickEvent(QMouseEvent *AEvent)
{
    const QPoint P = AEvent->position().toPoint();
    if (AEvent->button() == Qt::LeftButton)
        Document().DoubleClick(*this, P.x(), P.y());
    AEvent->accept();
}

void TLiveVisualContainer::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_Delete) {
        Document().DeleteKey();
        AEvent->accept();
        return;
    }
    TVisualContainer::keyPressEvent(AEvent);
}

void TLiveVisualContainer::wheelEvent(QWheelEvent *AEvent)
{
    // One notch (120) at 96 dots per inch and zoom 100 scrolls 32 mm.
    const int Delta = AEvent->angleDelta().y();
    if (Delta != 0)
        SetTopRow(FTopRow - int(ScreenToLog(Delta)));
    AEvent->accept();
}
