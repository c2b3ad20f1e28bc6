#pragma once

// The flowchart view: a scrolling, zooming window over a document of visual
// objects that maps millimetres to pixels and paints them.
// TLiveVisualContainer shows an algorithm's flowchart with its colour rules
// and export, and edits it with the mouse and the keys.

#include "model/AlgorithmFile.h"
#include "model/FlowchartPaint.h"
#include "model/LiveDocument.h"
#include "model/VisualObjects.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>
#include <memory>
#include <vector>

class QUndoStack;

class TVisualContainer : public QAbstractScrollArea,
                         public ICoordConvert,
                         public virtual TVisualDocument {
    Q_OBJECT

public:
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

    // The top-most object under the pixel (X, Y) of the view within 3 pixels,
    // with its hit code; -1 and HT_OUT when there is none.
    using TVisualDocument::FindObject;
    int FindObject(int X, int Y, quint32 &AHitTest) const;
    // The pointer shape for a cursor code of VOC_GETCURSOR.
    static Qt::CursorShape DecodeCursor(qint32 ACode);

    // Fits the scroll bars to the page and the window and computes the origin;
    // a page smaller than the window is centred.
    void UpdateScrollBars();

protected:
    // Paints the view on the window; the flowchart container adds its colours.
    virtual void Paint(QPainter &APainter);
    TObjectRefs ObjectRefs() const;

    void Invalidate() override;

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

private:
    TCoordConverter Converter() const;
    void ScrollBarMoved();

    long double FDpi = 96;
    bool FUpdatingScrollBars = false;
};

// The flowchart: the chain editing of TLiveDocument on the screen. The mouse
// and the keys become its operations; every edit is a command of the
// window's undo stack.
class TLiveVisualContainer : public TVisualContainer, public TLiveDocument {
    Q_OBJECT

public:
    explicit TLiveVisualContainer(QWidget *AParent = nullptr);
    ~TLiveVisualContainer() override;

    // Every edit of the blocks, one command per user action; Edit -> Undo
    // and Redo act on it (a QUndoGroup can follow the active window).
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

protected:
    void Paint(QPainter &APainter) override;

    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void wheelEvent(QWheelEvent *AEvent) override;

private:
    void PaintPage(QPainter &APainter, const ICoordConvert &AConvert, const QRect &AFill);

    QUndoStack *FUndoStack;
};
