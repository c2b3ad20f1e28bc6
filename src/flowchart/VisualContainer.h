#pragma once

// The flowchart views: scrolling, zooming windows over a document of visual
// objects that map millimetres to pixels and paint it. A view holds its
// document by reference and repaints when the document tells it to; a view
// made without one keeps a private document of its own.
// TLiveVisualContainer shows an algorithm's flowchart with its colour rules
// and export, and turns the mouse, the keys and blocks dropped on it into the
// document's edits.
// A view scrolls over the page and, past its edges, over whatever the drawing
// has beyond it; a drawing within the page is shown as the page alone would be.

#include "model/AlgorithmFile.h"
#include "model/FlowchartPaint.h"
#include "model/LiveDocument.h"
#include "model/ViewGeometry.h"
#include "model/VisualObjects.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;
class QUndoStack;

// The drag-and-drop format of a block kind dragged from a tool bar onto a
// flowchart: the block's type index as decimal text.
QString BlockKindMimeType();

class TVisualContainer : public QAbstractScrollArea, public ICoordConvert, private IDocumentView {
    Q_OBJECT

public:
    enum TBorderStyle { bsNone, bsSingle };

    // A view of an empty document of its own.
    explicit TVisualContainer(QWidget *AParent = nullptr);
    // A view of ADocument, which outlives the view.
    explicit TVisualContainer(TVisualDocument &ADocument, QWidget *AParent = nullptr);
    ~TVisualContainer() override;

    TVisualDocument &Document() const { return *FDocument; }

    // The document's operations, forwarded to it (TVisualDocument says what
    // each one does).
    TVisualDocument::TObjectList &Objects() const { return FDocument->Objects(); }
    TBaseVisualObject *Get(int AIndex) const { return FDocument->Get(AIndex); }
    int Count() const { return FDocument->Count(); }
    int IndexOf(const TBaseVisualObject *AObject) const { return FDocument->IndexOf(AObject); }
    void AddObject(std::unique_ptr<TBaseVisualObject> AObject)
    {
        FDocument->AddObject(std::move(AObject));
    }
    void Clear() { FDocument->Clear(); }
    const TVisualObjectClass &ObjectType() const { return FDocument->ObjectType(); }
    void SetObjectType(TVisualObjectClass AValue) { FDocument->SetObjectType(std::move(AValue)); }
    int Selected() const { return FDocument->Selected(); }
    void SetSelected(int AValue) { FDocument->SetSelected(AValue); }
    TBaseVisualObject *SelectedObject() const { return FDocument->SelectedObject(); }
    std::vector<int> &SelectedList() const { return FDocument->SelectedList(); }
    bool MultySelected() const { return FDocument->MultySelected(); }
    void SetOnObjectSelect(TVisualDocument::TObjectEvent AEvent)
    {
        FDocument->SetOnObjectSelect(std::move(AEvent));
    }
    void SetOnBeginConstruct(TVisualDocument::TObjectEvent AEvent)
    {
        FDocument->SetOnBeginConstruct(std::move(AEvent));
    }
    void SetOnEndConstruct(TVisualDocument::TObjectEvent AEvent)
    {
        FDocument->SetOnEndConstruct(std::move(AEvent));
    }
    bool Constructing() const { return FDocument->Constructing(); }
    bool Dragging() const { return FDocument->Dragging(); }
    TBaseVisualObject *CurrentObject() const { return FDocument->CurrentObject(); }
    void StartConstruct() { FDocument->StartConstruct(); }
    void FinishConstruct() { FDocument->FinishConstruct(); }
    void StartDrag(int AIndex) { FDocument->StartDrag(AIndex); }
    void FinishDrag() { FDocument->FinishDrag(); }

    // ICoordConvert: whole pixels and whole millimetres, ties to even.
    TPixelPoint LogToScreen(long double lX, long double lY) const override;
    TFloatPoint ScreenToLog(int sX, int sY) const override;
    int LogToScreen(long double Value) const override;
    long double ScreenToLog(int Value) const override;

    long double Scale() const { return FScale; }
    void SetScale(long double AValue);
    // Zooms to AValue keeping the drawing's point under the pixel APixel of
    // the window where it is (as far as the scroll range allows).
    void ZoomAt(long double AValue, QPoint APixel);
    // The zoom and position that show the whole drawing in the window.
    void FitToWindow();
    int TopRow() const { return FTopRow; }
    void SetTopRow(int ATopRow);
    int LeftCol() const { return FLeftCol; }
    void SetLeftCol(int ALeftCol);
    int OriginX() const { return FOriginX; }
    int OriginY() const { return FOriginY; }
    // What the scroll bars reach: the page and, past its edges, what the
    // drawing has beyond it (as the drawing was when last painted).
    TScrollSpan ScrollSpan() const;
    int LogicalWidth() const { return FLogicalWidth; }
    void SetLogicalWidth(int AValue);
    int LogicalHeight() const { return FLogicalHeight; }
    void SetLogicalHeight(int AValue);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle AValue);
    // The screen's dots per inch; taken from the screen, settable for
    // pictures and tests that must not depend on it.
    long double Dpi() const { return FDpi; }
    void SetDpi(long double AValue);

    // The top-most object under the pixel (X, Y) of the view within 3 pixels,
    // with its hit code; -1 and HT_OUT when there is none.
    int FindObject(int X, int Y, quint32 &AHitTest) const;
    int FindObject(const ICoordConvert &AConvert, int X, int Y, quint32 &AHitTest) const
    {
        return FDocument->FindObject(AConvert, X, Y, AHitTest);
    }
    // The pointer shape for a cursor code of VOC_GETCURSOR.
    static Qt::CursorShape DecodeCursor(qint32 ACode);

    // Fits the scroll bars to the reachable span and the window and computes
    // the origin; a span smaller than the window is centred.
    void UpdateScrollBars();

Q_SIGNALS:
    // The zoom changed (the wheel, fitting, SetScale), in whole percent.
    void ScaleChanged(int APercent);

protected:
    // A view of a private document it then owns.
    TVisualContainer(std::unique_ptr<TVisualDocument> AOwnDocument, QWidget *AParent);

    // Paints the view on the window; the flowchart container adds its colours.
    virtual void Paint(QPainter &APainter);
    TObjectRefs ObjectRefs() const;

    void paintEvent(QPaintEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    QSize sizeHint() const override { return QSize(200, 200); }
    // The drawing may reach elsewhere now: it is measured again before the
    // next paint.
    void ExtentChanged();
    // The culling band of a paint: the millimetres the window shows.
    void CullBand(TPaintOptions &AOptions) const;
    // Pixels of one millimetre at the current zoom.
    long double PixelsPerMm() const { return FDpi / 25.4L * FScale / 100; }

    long double FScale = 100;
    int FTopRow = 0;
    int FLeftCol = 0;
    int FOriginX = 0;
    int FOriginY = 0;
    int FLogicalWidth = 297;
    int FLogicalHeight = 310;
    TBorderStyle FBorderStyle = bsSingle;

private:
    // IDocumentView: both repaint.
    void DocumentChanged() override;
    void SelectionChanged(int AIndex) override;

    TCoordConverter Converter() const;
    void ScrollBarMoved();
    int WholeScale() const;
    // Says ScaleChanged when the whole percent is not ABefore any more.
    void TellScale(int ABefore);
    // Measures the drawing if it changed since (and no drag runs).
    void MeasureExtent();

    // How far the drawing reaches, measured when it changes and not during
    // a drag (the scroll range would move under the pointer).
    std::optional<TFloatRect> FExtent;
    bool FExtentStale = true;
    // Pixels the origin lies beyond the whole millimetres of the scroll bars
    // (a zoom round the pointer); 0 once the bars move.
    int FFineX = 0;
    int FFineY = 0;

    // The private document of a view made without one; null otherwise.
    std::unique_ptr<TVisualDocument> FOwnDocument;
    TVisualDocument *FDocument;
    long double FDpi = 96;
    bool FUpdatingScrollBars = false;
};

// The flowchart: a view of a TLiveDocument whose mouse and keys become the
// document's edits. Made without a document, it keeps one of its own with an
// undo stack; a view of an editing window's document leaves the history to
// the window. The document's operations are at hand on the view as well,
// forwarded to the document.
class TLiveVisualContainer : public TVisualContainer {
    Q_OBJECT

public:
    // A view of a document of its own, with its undo stack.
    explicit TLiveVisualContainer(QWidget *AParent = nullptr);
    // A view of ADocument, which outlives the view.
    explicit TLiveVisualContainer(TLiveDocument &ADocument, QWidget *AParent = nullptr);
    ~TLiveVisualContainer() override;

    TLiveDocument &Document() const { return *FLiveDocument; }

    // Every edit of the private document, one command per user action; Edit
    // -> Undo and Redo act on it (a QUndoGroup can follow the active window).
    // Null for a view of a document someone else owns: the owner keeps its
    // history.
    QUndoStack *UndoStack() const { return FUndoStack; }

    // The page frame and every block, black, no culling, no marks, through
    // the current zoom and origin (printing and export).
    void PaintOn(QPainter &APainter);
    // Pixel bounds of every vertex, without the origin.
    TPixelRect GetFillRect() const;
    // The whole drawing as a Windows bitmap file. A failure is shown in an
    // error box and gives false; the target then keeps its old content.
    bool ExportToBitMap(const QString &AFileName);
    // What ExportToBitMap writes: the page frame and every block; when the
    // drawing reaches left of or above the page, the image is shifted so
    // that it still holds all of it.
    QImage ExportImage();
    // Where ExportImage draws: a converter at ADpi and the current zoom whose
    // origin takes in the whole drawing, and the picture's size in pixels.
    // Other devices (PDF, SVG, a printer) paint through it with PaintDrawing.
    TCoordConverter ExportLayout(long double ADpi, QSize &ASize);
    // The page frame and every block, black, through AConvert on white AFill.
    void PaintDrawing(QPainter &APainter, const ICoordConvert &AConvert, const QRect &AFill)
    {
        PaintPage(APainter, AConvert, AFill);
    }

    // ------------------------------------------------ the document's operations
    // (TLiveDocument says what each one does.)

    bool ObjectsFromAlgorithm() const { return Document().ObjectsFromAlgorithm(); }
    bool CanSelect() const { return Document().CanSelect(); }
    void SetCanSelect(bool AValue) { Document().SetCanSelect(AValue); }
    QString AlgorihmName() const { return Document().AlgorihmName(); }
    void SetAlgorihmName(const QString &AValue) { Document().SetAlgorihmName(AValue); }
    const TExecuteEvent &ExecuteEvent() const { return Document().ExecuteEvent(); }
    void SetExecuteEvent(TExecuteEvent AEvent) { Document().SetExecuteEvent(std::move(AEvent)); }
    void SetOnObjectDeselect(TVisualDocument::TObjectEvent AEvent)
    {
        Document().SetOnObjectDeselect(std::move(AEvent));
    }
    void SelectObject(int AIndex) { Document().SelectObject(AIndex); }
    TBlockRefs Blocks() const { return Document().Blocks(); }
    TLiveBlock *Block(int AIndex) const { return Document().Block(AIndex); }

    void AddBaseBlocks() { Document().AddBaseBlocks(); }
    TLiveBlock *AddBlock(const TFloatPoint &AStart) { return Document().AddBlock(AStart); }
    TLiveBlock *AddBlock(TLiveBlock *APrevious) { return Document().AddBlock(APrevious); }
    TLiveLoopBlock *AddLoopBlock(TLiveBlock *APrevious)
    {
        return Document().AddLoopBlock(APrevious);
    }
    TLiveBlock *AddTrueBlock(TLiveConditionBlock *ACondition)
    {
        return Document().AddTrueBlock(ACondition);
    }
    TLiveBlock *AddFalseBlock(TLiveConditionBlock *ACondition)
    {
        return Document().AddFalseBlock(ACondition);
    }
    TLiveBlock *AddBlockToLoop(TLiveLoopBlock *ALoop) { return Document().AddBlockToLoop(ALoop); }
    TLiveBlock *InsertBock(TLiveBlock *APrevious, std::unique_ptr<TLiveBlock> ABlock)
    {
        return Document().InsertBock(APrevious, std::move(ABlock));
    }
    TLiveMaterialBlock *AddMaterialBlock(qint32 AKind)
    {
        return Document().AddMaterialBlock(AKind);
    }
    qint32 GetFreeMatIndex(qint32 AKind) const { return Document().GetFreeMatIndex(AKind); }
    TChartBlock *AddChartBlock() { return Document().AddChartBlock(); }
    void DeleteBlock(TLiveBlock *ABlock) { Document().DeleteBlock(ABlock); }
    void DeleteConditionBlock(TLiveConditionBlock *ACondition)
    {
        Document().DeleteConditionBlock(ACondition);
    }
    void MoveDownAllBlocks(TLiveBlock *ABlock) { Document().MoveDownAllBlocks(ABlock); }
    void MoveUpAllBlocks(TLiveBlock *ABlock) { Document().MoveUpAllBlocks(ABlock); }
    void MoveAllBlocksBehind(TLiveBlock *ABlock, int AStep)
    {
        Document().MoveAllBlocksBehind(ABlock, AStep);
    }
    void Move(TBaseVisualObject *ABlock, long double DeltaX, long double DeltaY)
    {
        Document().Move(ABlock, DeltaX, DeltaY);
    }
    bool InsertAt(int AIndex, quint32 AHit) { return Document().InsertAt(AIndex, AHit); }
    bool PasteBlock(const QByteArray &ARecord) { return Document().PasteBlock(ARecord); }
    QByteArray CopyStructure() const { return Document().CopyStructure(); }
    bool PasteStructure(const QByteArray &AData) { return Document().PasteStructure(AData); }

    void MouseDown(const ICoordConvert &AConvert, int X, int Y, bool ACtrl)
    {
        Document().MouseDown(AConvert, X, Y, ACtrl);
    }
    qint32 MouseMove(const ICoordConvert &AConvert, int X, int Y)
    {
        return Document().MouseMove(AConvert, X, Y);
    }
    void MouseUp() { Document().MouseUp(); }
    void RightButtonDown() { Document().RightButtonDown(); }
    void DoubleClick(const ICoordConvert &AConvert, int X, int Y)
    {
        Document().DoubleClick(AConvert, X, Y);
    }
    void DeleteKey() { Document().DeleteKey(); }
    void SelectAll() { Document().SelectAll(); }
    bool NudgeSelection(long double DeltaX, long double DeltaY)
    {
        return Document().NudgeSelection(DeltaX, DeltaY);
    }
    bool DeleteStructure() { return Document().DeleteStructure(); }
    long double SnapStep() const { return Document().SnapStep(); }
    void SetSnapStep(long double AValue);

    // The status bar's text for where the pointer is (the armed class, the
    // block or link under it); HintChanged tells each new one.
    QString Hint() const { return FHint; }
    // Works the hint out again (the armed class changed from outside).
    void RefreshHint();

    bool Editing() const { return Document().Editing(); }
    TChainSnapshot TakeSnapshot() const { return Document().TakeSnapshot(); }
    void RestoreSnapshot(const TChainSnapshot &ASnapshot) { Document().RestoreSnapshot(ASnapshot); }
    QByteArray BlockBytes() const { return Document().BlockBytes(); }

    void SetAlgorithm(const TAlgorithm &AAlgorithm) { Document().SetAlgorithm(AAlgorithm); }
    void SaveBlocks(const QString &AFileName) const { Document().SaveBlocks(AFileName); }
    void LoadBlocks(const QString &AFileName) { Document().LoadBlocks(AFileName); }

Q_SIGNALS:
    void HintChanged(const QString &AHint);
    // A double click on the block AIndex (not with a class armed): the
    // editing window opens its text.
    void ObjectDoubleClicked(int AIndex);

protected:
    void Paint(QPainter &APainter) override;
    bool viewportEvent(QEvent *AEvent) override;

    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void wheelEvent(QWheelEvent *AEvent) override;
    void dragEnterEvent(QDragEnterEvent *AEvent) override;
    void dragMoveEvent(QDragMoveEvent *AEvent) override;
    void dragLeaveEvent(QDragLeaveEvent *AEvent) override;
    void dropEvent(QDropEvent *AEvent) override;

private:
    TLiveVisualContainer(std::unique_ptr<TLiveDocument> AOwnDocument, QWidget *AParent);

    void PaintPage(QPainter &APainter, const ICoordConvert &AConvert, const QRect &AFill);
    // What the window alone shows over the drawing: the snapping grid, the
    // link a dragged block would go onto and the selection rectangle.
    void PaintGrid(QPainter &APainter);
    void PaintMarks(QPainter &APainter);
    void SetHint(const QString &AHint);
    // The block kind a drag carries, or -1.
    static qint32 DraggedKind(const QMimeData *AData);

    // The pointer over the window, for the hint; none once it left.
    std::optional<QPoint> FPointer;
    QString FHint;
    // The link a block dragged over the window would go onto.
    std::optional<TLiveDocument::TLinkSpot> FDropSpot;
    // Wheel turns with Ctrl not yet a whole notch.
    int FZoomWheel = 0;

    TLiveDocument *FLiveDocument;
    // The private document's history; null for a view of another's document.
    QUndoStack *FUndoStack = nullptr;
};
