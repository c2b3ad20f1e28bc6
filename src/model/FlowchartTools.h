#pragma once

// The flowchart's editing tools: small objects that receive the view's
// pointer input. With a block class armed the insert tool takes a press;
// otherwise the select tool selects, multi-selects and drags.

#include "ViewGeometry.h"
#include "VisualTypes.h"

#include <QString>

class TLiveDocument;

// A pointer event in pixels of the view and the converter that maps them.
struct TPointerInput {
    const ICoordConvert *Convert = nullptr;
    int X = 0;
    int Y = 0;
    bool Ctrl = false;
    TFloatPoint Logical() const { return Convert->ScreenToLog(X, Y); }
};

class TFlowchartTool {
public:
    explicit TFlowchartTool(TLiveDocument &ADoc) : FDoc(ADoc) {}
    virtual ~TFlowchartTool() = default;
    TFlowchartTool(const TFlowchartTool &) = delete;
    TFlowchartTool &operator=(const TFlowchartTool &) = delete;

    virtual void Press(const TPointerInput &AInput) = 0;
    virtual void Move(const TPointerInput &AInput) { (void)AInput; }
    virtual void Release() {}
    // True while the tool holds the pointer (a drag runs).
    virtual bool Busy() const { return false; }
    // Drops a running gesture without finishing it (the blocks were replaced).
    virtual void Cancel() {}

protected:
    TLiveDocument &FDoc;
};

// The armed block class: a press on a block inserts a block of that class
// there by the hit code; a press where nothing may be inserted disarms it.
class TInsertTool : public TFlowchartTool {
public:
    using TFlowchartTool::TFlowchartTool;
    void Press(const TPointerInput &AInput) override;
};

// Selection, Ctrl multi-selection and dragging of one block or of the
// multi-selection; a drag that changed something is one step of the history.
// A drag on empty canvas draws a selection rectangle: the blocks wholly
// inside it are selected (with Ctrl, added to the selection). With a
// snapping grid a dragged block's link point lands on it.
class TSelectTool : public TFlowchartTool {
public:
    using TFlowchartTool::TFlowchartTool;
    void Press(const TPointerInput &AInput) override;
    void Move(const TPointerInput &AInput) override;
    void Release() override;
    bool Busy() const override { return FEditOpen || FBanding; }
    void Cancel() override { FEditOpen = FBanding = false; }
    bool Banding() const { return FBanding; }
    TFloatRect Band() const;

private:
    static QString DragText(quint32 AHit, bool AMany);
    void StartBand(const TPointerInput &AInput, bool AAdds);
    void SelectBand();
    // Where the pointer is taken to be with the grid on.
    TFloatPoint Snapped(const TFloatPoint &APos) const;

    bool FEditOpen = false;
    bool FBanding = false;
    bool FBandAdds = false;
    TFloatPoint FBandFrom, FBandTo;
    // The press of a drag and the pressed block's link point then.
    quint32 FDragHit = HT_OUT;
    TFloatPoint FPressAt, FAnchor;
};
