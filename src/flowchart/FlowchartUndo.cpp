#include "FlowchartUndo.h"

#include <QUndoStack>

namespace {

// Each command holds two states of the whole algorithm; the oldest go first.
constexpr int UndoLimit = 200;

} // namespace

TChainEditCommand::TChainEditCommand(TLiveDocument &ADoc, const QString &AText,
                                     TChainSnapshot ABefore, TChainSnapshot AAfter, int AMergeKey)
    : QUndoCommand(AText), FDoc(ADoc), FBefore(std::move(ABefore)), FAfter(std::move(AAfter)),
      FMergeKey(AMergeKey)
{}

void TChainEditCommand::undo()
{
    FDoc.RestoreSnapshot(FBefore);
}

void TChainEditCommand::redo()
{
    if (FDone) {
        FDone = false;
        return;
    }
    FDoc.RestoreSnapshot(FAfter);
}

bool TChainEditCommand::mergeWith(const QUndoCommand *AOther)
{
    const auto *Other = dynamic_cast<const TChainEditCommand *>(AOther);
    if (!Other || Other->FMergeKey != FMergeKey || FMergeKey < 0 || &Other->FDoc != &FDoc)
        return false;
    FAfter = Other->FAfter;
    return true;
}

void ConnectUndoStack(TLiveDocument &ADoc, QUndoStack &AStack)
{
    AStack.setUndoLimit(UndoLimit);
    ADoc.SetOnEdit([&ADoc, &AStack](const QString &AText, const TChainSnapshot &ABefore,
                                    const TChainSnapshot &AAfter, int AMergeKey) {
        AStack.push(new TChainEditCommand(ADoc, AText, ABefore, AAfter, AMergeKey));
    });
    ADoc.SetOnHistoryReset([&AStack] { AStack.clear(); });
}
