#include "FlowchartTools.h"

#include "LiveDocument.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<int> &AList, int AValue)
{
    return std::find(AList.begin(), AList.end(), AValue) != AList.end();
}

} // namespace

// ---------------------------------------------------------------- TInsertTool

void TInsertTool::Press(const TPointerInput &AInput)
{
    quint32 Hit = HT_OUT;
    const int Index = FDoc.FindObject(*AInput.Convert, AInput.X, AInput.Y, Hit);
    FDoc.SetSelected(Index);
    // On empty canvas the class stays armed.
    if (Index >= 0)
        FDoc.InsertAt(Index, Hit);
}

// ---------------------------------------------------------------- TSelectTool

QString TSelectTool::DragText(quint32 AHit, bool AMany)
{
    if (AHit == HT_SIDE + 4 || AHit == HT_SIDE + 5)
        return QStringLiteral("Змінити відступ лінії зв'язку");
    if ((AHit >> 16) == (HT_SIDE >> 16) || (AHit >> 16) == (HT_VERTEX >> 16))
        return AMany ? QStringLiteral("Змінити розмір блоків")
                     : QStringLiteral("Змінити розмір блоку");
    return AMany ? QStringLiteral("Перемістити блоки") : QStringLiteral("Перемістити блок");
}

void TSelectTool::Press(const TPointerInput &AInput)
{
    std::vector<int> &List = FDoc.FSelectedList;
    quint32 Hit = HT_OUT;
    if (AInput.Ctrl) {
        // Ctrl toggles the pressed block in the multi-selection, which first
        // takes over the single selection; nothing is dragged.
        if (FDoc.FSelected >= 0 && !Contains(List, FDoc.FSelected))
            List.push_back(FDoc.FSelected);
        const int Index = FDoc.FindObject(*AInput.Convert, AInput.X, AInput.Y, Hit);
        if (Index >= 0) {
            const auto It = std::find(List.begin(), List.end(), Index);
            if (It == List.end())
                List.push_back(Index);
            else
                List.erase(It);
            FDoc.Invalidate();
        }
        return;
    }
    const int Index = FDoc.FindObject(*AInput.Convert, AInput.X, AInput.Y, Hit);
    FDoc.SetSelected(Index);
    if (Index < 0) {
        if (!List.empty()) {
            List.clear();
            FDoc.Invalidate();
        }
        return;
    }
    const bool InList = Contains(List, Index);
    if (!InList && !List.empty()) {
        List.clear();
        FDoc.Invalidate();
    }
    // The whole drag, from here to the release, is one step.
    if (!FEditOpen) {
        FDoc.BeginEdit(DragText(Hit, InList && List.size() > 1));
        FEditOpen = true;
    }
    FDoc.StartDrag(Index);
    const TFloatPoint Pos = AInput.Logical();
    if (InList)
        for (int I : List)
            FDoc.Get(I)->SendCommand(VOC_BEGINDRAG, qint64(Hit), Pos);
    else
        FDoc.Get(Index)->SendCommand(VOC_BEGINDRAG, qint64(Hit), Pos);
}

void TSelectTool::Move(const TPointerInput &AInput)
{
    if (!FDoc.FDragging)
        return;
    const TFloatPoint Pos = AInput.Logical();
    if (!FDoc.FSelectedList.empty()) {
        for (int I : FDoc.FSelectedList)
            FDoc.Get(I)->SendCommand(VOC_DRAG, {}, Pos);
    } else if (FDoc.FCurrentObject) {
        FDoc.FCurrentObject->SendCommand(VOC_DRAG, {}, Pos);
    }
    FDoc.Invalidate();
}

void TSelectTool::Release()
{
    if (FDoc.FDragging) {
        if (!FDoc.FSelectedList.empty()) {
            for (int I : FDoc.FSelectedList)
                FDoc.Get(I)->SendCommand(VOC_ENDDRAG);
        } else if (FDoc.FCurrentObject) {
            FDoc.FCurrentObject->SendCommand(VOC_ENDDRAG);
        }
        FDoc.FinishDrag();
    }
    if (FEditOpen) {
        FEditOpen = false;
        FDoc.EndEdit();
    }
}
