#pragma once

// The flowchart view: a scrolling, zooming window that owns a list of visual
// objects, maps millimetres to pixels and paints them. TLiveVisualContainer
// keeps the list as an algorithm's flowchart with its colour rules, export,
// and loading and saving.

#include "model/AlgorithmFile.h"
#include "model/FlowchartPaint.h"
#include "model/VisualObjects.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <memory>
#include <vector>

class TAlgorithm;

class TVisualContainer : public QAbstractScrollArea, public ICoordConvert {
    Q_OBJECT

public:
    using TObjectEvent = std::function<void(TVisualContainer *Sender, int Index)>;
    using TObjectList = std::vector<std::unique_ptr<TBaseVisualObject>>;
    enum TBorderStyle { bsNone, bsSingle };

    explicit TVisualContainer(QWidget *AParent = nullptr);
    ~TVisualContainer() override;

    // ICoordConvert: whole pixels and whole millimetres, ties to even.
    TPixelPoint LogToScreen(long double lX, long double lY) const override;
    TFloatPoint ScreenToLog(int sX, int sY) const override;
    int LogToScreen(long double Value) const override;
    long double ScreenToLog(int Value) const override;

    long double Scale() const { return FScale; }
    void SetScale(long double AValue);
    int TopRow() const { return FTopRow; }
    void SetTopRow(int ATopRow);
    int LeftCol() const { return FLeftCol; }
    void SetLeftCol(int ALeftCol);
    int OriginX() const { return FOriginX; }
    int OriginY() const { return FOriginY; }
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

    TObjectList &Objects() { return FObjects; }
    const TObjectList &Objects() const { return FObjects; }
    TBaseVisualObject *Get(int AIndex) const;
    int Count() const { return int(FObjects.size()); }
    // Appends an object the container then owns and repaints for.
    void AddObject(std::unique_ptr<TBaseVisualObject> AObject);
    void Clear();

    const TVisualObjectClass &ObjectType() const { return FObjectType; }
    void SetObjectType(TVisualObjectClass AValue) { FObjectType = std::move(AValue); }

    int Selected() const { return FSelected; }
    virtual void SetSelected(int AValue);
    TBaseVisualObject *SelectedObject() const;
    std::vector<int> &SelectedList() { return FSelectedList; }
    bool MultySelected() const { return !FSelectedList.empty(); }

    void SetOnObjectSelect(TObjectEvent AEvent) { FOnObjectSelect = std::move(AEvent); }
    void SetOnBeginConstruct(TObjectEvent AEvent) { FOnBeginConstruct = std::move(AEvent); }
    void SetOnEndConstruct(TObjectEvent AEvent) { FOnEndConstruct = std::move(AEvent); }

    bool Constructing() const { return FConstructing; }
    bool Dragging() const { return FDragging; }
    TBaseVisualObject *CurrentObject() const { return FCurrentObject; }

    // The top-most object under the pixel (X, Y) within 3 pixels, with its
    // hit code; -1 and HT_OUT when there is none.
    int FindObject(int X, int Y, quint32 &AHitTest) const;
    // The pointer shape for a cursor code of VOC_GETCURSOR.
    static Qt::CursorShape DecodeCursor(qint32 ACode);

    void StartConstruct();
    void FinishConstruct();
    void StartDrag(int AIndex);
    void FinishDrag();

    // Fits the scroll bars to the page and the window and computes the origin;
    // a page smaller than the window is centred.
    void UpdateScrollBars();

protected:
    // Paints the view on the window; the flowchart container adds its colours.
    virtual void Paint(QPainter &APainter);
    TObjectRefs ObjectRefs() const;
    // Hooks the object's change notification to a repaint.
    void Adopt(TBaseVisualObject *AObject);

    void paintEvent(QPaintEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    QSize sizeHint() const override { return QSize(200, 200); }

    long double FScale = 100;
    int FTopRow = 0;
    int FLeftCol = 0;
    int FOriginX = 0;
    int FOriginY = 0;
    int FLogicalWidth = 297;
    int FLogicalHeight = 310;
    TBorderStyle FBorderStyle = bsSingle;
    TObjectList FObjects;
    TVisualObjectClass FObjectType;
    bool FConstructing = false;
    bool FDragging = false;
    TBaseVisualObject *FCurrentObject = nullptr;
    int FSelected = -1;
    std::vector<int> FSelectedList;
    TObjectEvent FOnObjectSelect;
    TObjectEvent FOnBeginConstruct;
    TObjectEvent FOnEndConstruct;

private:
    TCoordConverter Converter() const;
    void ScrollBarMoved();

    long double FDpi = 96;
    bool FUpdatingScrollBars = false;
};

class TLiveVisualContainer : public TVisualContainer, public IBlockContainer {
    Q_OBJECT

public:
    explicit TLiveVisualContainer(QWidget *AParent = nullptr);

    bool ObjectsFromAlgorithm() const { return fObjectsFromAlgorithm; }
    bool CanSelect() const { return fCanSelect; }
    void SetCanSelect(bool AValue) { fCanSelect = AValue; }
    QString AlgorihmName() const { return FAlgorihmName; }
    void SetAlgorihmName(const QString &AValue) { FAlgorihmName = AValue; }
    const TExecuteEvent &ExecuteEvent() const { return FExecuteEvent; }
    void SetExecuteEvent(TExecuteEvent AEvent) { FExecuteEvent = std::move(AEvent); }
    void SetOnObjectDeselect(TObjectEvent AEvent) { FObjectDeselect = std::move(AEvent); }

    // Raises OnObjectDeselect for the old index before the selection moves.
    void SetSelected(int AValue) override;
    void SelectObject(int AIndex) override { SetSelected(AIndex); }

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

    // A read-only copy of an algorithm's blocks with their links and marks.
    void SetAlgorithm(const TAlgorithm &AAlgorithm);
    void SaveBlocks(const QString &AFileName) const;
    void LoadBlocks(const QString &AFileName);

    // The blocks in list order.
    TBlockRefs Blocks() const;

protected:
    void Paint(QPainter &APainter) override;

private:
    void PaintPage(QPainter &APainter, const ICoordConvert &AConvert, const QRect &AFill);
    void TakeBlocks(TBlockList &ABlocks);

    bool fObjectsFromAlgorithm = false;
    bool fCanSelect = true;
    QString FAlgorihmName;
    TExecuteEvent FExecuteEvent;
    TObjectEvent FObjectDeselect;
};
