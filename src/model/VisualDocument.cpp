/*
 * Keeps the document's object list and its views in step: adding, clearing or selecting objects,
 * and every change an adopted object reports, end in Invalidate, which asks each listed view to
 * repaint. Construction and drag only set flags and the current object.
 */
#include "VisualDocument.h"

#include "Errors.h"

#include <algorithm>

TBaseVisualObject *TVisualDocument::Get(int AIndex) const
{
    // Throws EListError outside 0..Count()-1, so StartDrag fails before it sets any flag.
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(AIndex);
    return FObjects[size_t(AIndex)].get();
}

int TVisualDocument::IndexOf(const TBaseVisualObject *AObject) const
{
    if (!AObject)
        return -1;
    for (size_t I = 0; I < FObjects.size(); ++I)
        if (FObjects[I].get() == AObject)
            return int(I);
    return -1;
}

void TVisualDocument::AddView(IDocumentView *AView)
{
    // A null view, or one already listed, is ignored, so each view hears a change once.
    if (AView && std::find(FViews.begin(), FViews.end(), AView) == FViews.end())
        FViews.push_back(AView);
}

void TVisualDocument::RemoveView(IDocumentView *AView)
{
    FViews.erase(std::remove(FViews.begin(), FViews.end(), AView), FViews.end());
}

void TVisualDocument::Invalidate()
{
    // By index: a view may leave while it hears of the change.
    for (size_t I = 0; I < FViews.size(); ++I)
        FViews[I]->DocumentChanged();
}

void TVisualDocument::Adopt(TBaseVisualObject *AObject)
{
    // From here on every Change of the object, such as one from SetBasePoint, repaints all views.
    AObject->SetOnChange([this](TBaseVisualObject *) { Invalidate(); });
}

void TVisualDocument::AddObject(std::unique_ptr<TBaseVisualObject> AObject)
{
    Adopt(AObject.get());
    FObjects.push_back(std::move(AObject));
    Invalidate();
}

void TVisualDocument::Clear()
{
    // Reset first so CurrentObject never points at a freed object; a later FinishConstruct then
    // reports IndexOf(nullptr), which is -1.
    FCurrentObject = nullptr;
    FObjects.clear();
    Invalidate();
}

void TVisualDocument::SetSelected(int AValue)
{
    // Repeating the current index sends no events and no repaint.
    if (AValue == FSelected)
        return;
    FSelected = AValue;
    if (FOnObjectSelect)
        FOnObjectSelect(this, AValue);
    for (size_t I = 0; I < FViews.size(); ++I)
        FViews[I]->SelectionChanged(AValue);
    Invalidate();
}

TBaseVisualObject *TVisualDocument::SelectedObject() const
{
    return FSelected >= 0 && FSelected < Count() ? FObjects[size_t(FSelected)].get() : nullptr;
}

int TVisualDocument::FindObject(const ICoordConvert &AConvert, int X, int Y,
                                quint32 &AHitTest) const
{
    const THitTestParams Params{X, Y, 3};
    // Walks from the end because later objects lie on top, so the first hit is the top-most one.
    for (int I = Count() - 1; I >= 0; --I) {
        const quint32 Hit =
            quint32(FObjects[size_t(I)]->SendCommand(VOC_HITTEST, &AConvert, Params));
        if (Hit != HT_OUT) {
            AHitTest = Hit;
            return I;
        }
    }
    AHitTest = HT_OUT;
    return -1;
}

void TVisualDocument::StartConstruct()
{
    if (!FObjectType)
        return;
    FConstructing = true;
    // The raw pointer is taken before ownership moves into the list; the new object is appended,
    // so Count() - 1 selects it and FOnBeginConstruct gets that index.
    std::unique_ptr<TBaseVisualObject> O = FObjectType();
    FCurrentObject = O.get();
    AddObject(std::move(O));
    SetSelected(Count() - 1);
    if (FOnBeginConstruct)
        FOnBeginConstruct(this, FSelected);
}

void TVisualDocument::FinishConstruct()
{
    FConstructing = false;
    if (FOnEndConstruct)
        FOnEndConstruct(this, IndexOf(FCurrentObject));
}

void TVisualDocument::StartDrag(int AIndex)
{
    StartDragOn(Get(AIndex));
}

void TVisualDocument::StartDragOn(TBaseVisualObject *AObject)
{
    FDragging = true;
    FCurrentObject = AObject;
}

void TVisualDocument::FinishDrag()
{
    FDragging = false;
}
