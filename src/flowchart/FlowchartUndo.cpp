#include "FlowchartUndo.h"

#include <QUndoStack>
#include <vector>

namespace {

// A ceiling on the count of steps as well: with very small algorithms the
// memory budget alone would let the list of steps grow without end.
constexpr int UndoLimit = 20000;
// What a step takes besides its states (the command, its text).
constexpr qint64 StepOverhead = 256;

const TChainEditCommand *ChainCommand(const QUndoStack &AStack, int AIndex)
{
    return dynamic_cast<const TChainEditCommand *>(AStack.command(AIndex));
}

// What a step adds to the history: its state after, and its state before
// unless that is the previous step's state after (the same bytes, shared).
qint64 StepBytes(const TChainEditCommand *ACommand, const TChainEditCommand *APrevious)
{
    if (!ACommand)
        return StepOverhead;
    qint64 Bytes = StepOverhead + ACommand->After().Blocks.size();
    if (!APrevious ||
        APrevious->After().Blocks.constData() != ACommand->Before().Blocks.constData())
        Bytes += ACommand->Before().Blocks.size();
    return Bytes;
}

} // namespace

TChainEditCommand::TChainEditCommand(TLiveDocument &ADoc, const QString &AText,
                                     TChainSnapshot ABefore, TChainSnapshot AAfter, int AMergeKey)
    : QUndoCommand(AText), FDoc(ADoc), FBefore(std::move(ABefore)), FAfter(std::move(AAfter)),
      FMergeKey(AMergeKey)
{}

void TChainEditCommand::undo()
{
    if (FReplaying)
        return;
    FDoc.RestoreSnapshot(FBefore);
}

void TChainEditCommand::redo()
{
    if (FDone || FReplaying) {
        FDone = false;
        return;
    }
    FDoc.RestoreSnapshot(FAfter);
}

bool TChainEditCommand::mergeWith(const QUndoCommand *AOther)
{
    const auto *Other = dynamic_cast<const TChainEditCommand *>(AOther);
    if (!Other || Other->FReplaying || Other->FMergeKey != FMergeKey || FMergeKey < 0 ||
        &Other->FDoc != &FDoc)
        return false;
    FAfter = Other->FAfter;
    return true;
}

qint64 HistoryBytes(const QUndoStack &AStack)
{
    qint64 Bytes = 0;
    for (int I = 0; I < AStack.count(); ++I)
        Bytes += StepBytes(ChainCommand(AStack, I), I > 0 ? ChainCommand(AStack, I - 1) : nullptr);
    return Bytes;
}

void TrimHistory(QUndoStack &AStack, qint64 ABudget)
{
    const int Count = AStack.count();
    const int Index = AStack.index();
    if (Count < 2 || Index < 2 || HistoryBytes(AStack) <= ABudget)
        return;
    // The newest steps that fit three quarters of the budget stay; the
    // latest step done and every step to redo stay whatever they take.
    const qint64 Target = ABudget / 4 * 3;
    qint64 Bytes = 0;
    int Keep = Count; // the first step kept
    for (int I = Count - 1; I >= 0; --I) {
        const qint64 Step =
            StepBytes(ChainCommand(AStack, I), I > 0 ? ChainCommand(AStack, I - 1) : nullptr);
        if (I < Index - 1 && Bytes + Step > Target)
            break;
        Bytes += Step;
        Keep = I;
    }
    if (Keep == 0)
        return;
    // Only commands of this kind are on the stack; another one stops the trim.
    std::vector<TChainEditCommand *> Kept;
    for (int I = Keep; I < Count; ++I) {
        const TChainEditCommand *C = ChainCommand(AStack, I);
        if (!C)
            return;
        auto *Copy = new TChainEditCommand(C->FDoc, C->text(), C->FBefore, C->FAfter, C->FMergeKey);
        Copy->FReplaying = true;
        Kept.push_back(Copy);
    }
    const int Clean = AStack.cleanIndex();
    // The stack is refilled quietly: the document is as the steps left it, and
    // what the stack tells of itself is the same before and after but its index.
    const bool Blocked = AStack.blockSignals(true);
    AStack.clear();
    AStack.resetClean();
    for (size_t I = 0; I < Kept.size(); ++I) {
        if (Clean - Keep == int(I))
            AStack.setClean();
        AStack.push(Kept[I]);
    }
    if (Clean - Keep == int(Kept.size()))
        AStack.setClean();
    AStack.setIndex(Index - Keep);
    for (TChainEditCommand *C : Kept)
        C->FReplaying = false;
    AStack.blockSignals(Blocked);
    Q_EMIT AStack.indexChanged(AStack.index());
}

void ConnectUndoStack(TLiveDocument &ADoc, QUndoStack &AStack, qint64 ABudget)
{
    AStack.setUndoLimit(UndoLimit);
    ADoc.SetOnEdit([&ADoc, &AStack, ABudget](const QString &AText, const TChainSnapshot &ABefore,
                                             const TChainSnapshot &AAfter, int AMergeKey) {
        AStack.push(new TChainEditCommand(ADoc, AText, ABefore, AAfter, AMergeKey));
        TrimHistory(AStack, ABudget);
    });
    ADoc.SetOnHistoryReset([&AStack] { AStack.clear(); });
}
