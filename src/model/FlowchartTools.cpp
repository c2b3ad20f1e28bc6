/*
 * Turns the view's pointer input into document edits. The insert tool hit-tests a press, selects
 * what it hit and asks the document to insert there. On a press the select tool does one of three
 * things: with Ctrl it toggles the pressed block in the multi-selection; on empty canvas it starts
 * a selection band; on a block it opens one history step and sends VOC_BEGINDRAG to that block or
 * to the whole multi-selection. Move then follows the band, or sends VOC_DRAG with a grid-snapped
 * position. Release selects by the band, or ends the drag and closes the step, so each Release
 * pairs with a preceding Press.
 */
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
    // Side codes 4 and 5 are tested first so that they keep their own text.
    if (AHit == HT_SIDE + 4 || AHit == HT_SIDE + 5)
        return QStringLiteral("Змінити відступ лінії зв'язку");
    // The upper 16 bits of a hit code give its group, so any side or vertex hit counts as a
    // resize.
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
        } else {
            StartBand(AInput, true);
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
        StartBand(AInput, false);
        return;
    }
    const bool InList = Contains(List, Index);
    // Pressing a block outside the multi-selection drops the multi-selection; pressing one of its
    // members keeps it so the whole group drags.
    if (!InList && !List.empty()) {
        List.clear();
        FDoc.Invalidate();
    }
    // The whole drag, from here to the release, is one step.
    if (!FEditOpen) {
        // The plural text is used only when the pressed block is in a list of two or more; for
        // example, with the list {2, 5}, pressing block 5 gives the text for several blocks.
        FDoc.BeginEdit(DragText(Hit, InList && List.size() > 1));
        FEditOpen = true;
    }
    FDoc.StartDrag(Index);
    const TFloatPoint Pos = AInput.Logical();
    FDragHit = Hit;
    FPressAt = Pos;
    const auto *Pressed = dynamic_cast<const TLiveBlock *>(FDoc.Get(Index));
    // The anchor is the link-in point for a live block and vertex 0 for any other object; Snapped
    // measures the grid offset from it.
    FAnchor = Pressed ? Pressed->GetLinkInPoint() : FDoc.Get(Index)->GetVertex(0);
    if (InList)
        for (int I : List)
            FDoc.Get(I)->SendCommand(VOC_BEGINDRAG, qint64(Hit), Pos);
    else
        FDoc.Get(Index)->SendCommand(VOC_BEGINDRAG, qint64(Hit), Pos);
}

void TSelectTool::StartBand(const TPointerInput &AInput, bool AAdds)
{
    FBanding = true;
    FBandAdds = AAdds;
    FBandFrom = FBandTo = AInput.Logical();
}

TFloatRect TSelectTool::Band() const
{
    return TFloatRect{std::min(FBandFrom.X, FBandTo.X), std::min(FBandFrom.Y, FBandTo.Y),
                      std::max(FBandFrom.X, FBandTo.X), std::max(FBandFrom.Y, FBandTo.Y)};
}

void TSelectTool::SelectBand()
{
    const TFloatRect R = Band();
    std::vector<int> Inside;
    for (int I = 0; I < FDoc.Count(); ++I) {
        const TBaseVisualObject *O = FDoc.Get(I);
        // An object without vertices is never inside; each vertex must lie in the band, edges
        // included.
        bool In = O->GetVertexesCount() > 0;
        for (int V = 0; In && V < O->GetVertexesCount(); ++V) {
            const TFloatPoint P = O->GetVertex(V);
            In = P.X >= R.Left && P.X <= R.Right && P.Y >= R.Top && P.Y <= R.Bottom;
        }
        if (In)
            Inside.push_back(I);
    }
    std::vector<int> &List = FDoc.FSelectedList;
    if (FBandAdds) {
        for (int I : Inside)
            if (!Contains(List, I))
                List.push_back(I);
    } else if (Inside.size() == 1) {
        List.clear();
        FDoc.SetSelected(Inside.front());
    } else if (Inside.size() > 1) {
        FDoc.SetSelected(-1);
        List = std::move(Inside);
    }
    FDoc.Invalidate();
}

TFloatPoint TSelectTool::Snapped(const TFloatPoint &APos) const
{
    if (FDoc.SnapStep() <= 0)
        return APos;
    // A moved block: its link point goes to the grid point nearest to where
    // the pointer takes it. A dragged corner or side: the pointer itself.
    if ((FDragHit & 0xffff0000u) != HT_IN)
        return FDoc.SnapToGrid(APos);
    // Example: anchor (10, 20), press at (13, 24), pointer at (15.6, 24) give a target of (12.6,
    // 20); if SnapToGrid returns (15, 20), the reported pointer is (18, 24), so the anchor lands
    // exactly on (15, 20).
    const TFloatPoint Target = FDoc.SnapToGrid(
        TFloatPoint{FAnchor.X + APos.X - FPressAt.X, FAnchor.Y + APos.Y - FPressAt.Y});
    return TFloatPoint{FPressAt.X + Target.X - FAnchor.X, FPressAt.Y + Target.Y - FAnchor.Y};
}

void TSelectTool::Move(const TPointerInput &AInput)
{
    if (FBanding) {
        FBandTo = AInput.Logical();
        FDoc.Invalidate();
        return;
    }
    if (!FDoc.FDragging)
        return;
    const TFloatPoint Pos = Snapped(AInput.Logical());
    // When there is a multi-selection it moves; otherwise the current object moves.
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
    if (FBanding) {
        FBanding = false;
        SelectBand();
        return;
    }
    if (FDoc.FDragging) {
        if (!FDoc.FSelectedList.empty()) {
            for (int I : FDoc.FSelectedList)
                FDoc.Get(I)->SendCommand(VOC_ENDDRAG);
        } else if (FDoc.FCurrentObject) {
            FDoc.FCurrentObject->SendCommand(VOC_ENDDRAG);
        }
        FDoc.FinishDrag();
    }
    // This closes the step opened in Press; EndEdit reports it only if the blocks' bytes changed.
    if (FEditOpen) {
        FEditOpen = false;
        FDoc.EndEdit();
    }
}
