#pragma once

// What a flowchart shows apart from the screen: its objects, the armed
// class, the selection and the running construction or drag. The windows
// are views of it: they scroll and paint it and hear of its changes through
// IDocumentView; editing is tested on it without a screen.

#include "VisualObjects.h"

#include <functional>
#include <memory>
#include <vector>

// What a view of a document hears. A view is removed from the document
// before either of them goes.
class IDocumentView {
public:
    // Something the view shows changed: it repaints.
    virtual void DocumentChanged() = 0;
    // The selected object is now AIndex (-1: none).
    virtual void SelectionChanged(int AIndex) = 0;

protected:
    ~IDocumentView() = default;
};

class TVisualDocument {
public:
    using TObjectEvent = std::function<void(TVisualDocument *Sender, int Index)>;
    using TObjectList = std::vector<std::unique_ptr<TBaseVisualObject>>;

    TVisualDocument() = default;
    virtual ~TVisualDocument() = default;
    TVisualDocument(const TVisualDocument &) = delete;
    TVisualDocument &operator=(const TVisualDocument &) = delete;

    TObjectList &Objects() { return FObjects; }
    const TObjectList &Objects() const { return FObjects; }
    TBaseVisualObject *Get(int AIndex) const;
    int Count() const { return int(FObjects.size()); }
    // Index of an object in the list, or -1.
    int IndexOf(const TBaseVisualObject *AObject) const;
    // Appends an object the document then owns and repaints for.
    void AddObject(std::unique_ptr<TBaseVisualObject> AObject);
    // Removes and frees every object; the selection is left to the caller
    // (it reloads or resets it).
    virtual void Clear();

    const TVisualObjectClass &ObjectType() const { return FObjectType; }
    void SetObjectType(TVisualObjectClass AValue) { FObjectType = std::move(AValue); }

    int Selected() const { return FSelected; }
    virtual void SetSelected(int AValue);
    TBaseVisualObject *SelectedObject() const;
    std::vector<int> &SelectedList() { return FSelectedList; }
    const std::vector<int> &SelectedList() const { return FSelectedList; }
    bool MultySelected() const { return !FSelectedList.empty(); }

    void SetOnObjectSelect(TObjectEvent AEvent) { FOnObjectSelect = std::move(AEvent); }
    void SetOnBeginConstruct(TObjectEvent AEvent) { FOnBeginConstruct = std::move(AEvent); }
    void SetOnEndConstruct(TObjectEvent AEvent) { FOnEndConstruct = std::move(AEvent); }

    bool Constructing() const { return FConstructing; }
    bool Dragging() const { return FDragging; }
    TBaseVisualObject *CurrentObject() const { return FCurrentObject; }

    // The top-most object under the pixel (X, Y) within 3 pixels, with its
    // hit code; -1 and HT_OUT when there is none.
    int FindObject(const ICoordConvert &AConvert, int X, int Y, quint32 &AHitTest) const;

    // The views that show the document; any number, each once.
    void AddView(IDocumentView *AView);
    void RemoveView(IDocumentView *AView);

    void StartConstruct();
    void FinishConstruct();
    void StartDrag(int AIndex);
    void FinishDrag();

protected:
    // Tells every view to repaint; nothing without one. (A window holds the
    // pointer by itself while a button is down, which covers a drag;
    // constructions complete within one call.)
    void Invalidate();

    // Hooks the object's change notification to a repaint.
    void Adopt(TBaseVisualObject *AObject);
    void StartDragOn(TBaseVisualObject *AObject);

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
    std::vector<IDocumentView *> FViews;
};
