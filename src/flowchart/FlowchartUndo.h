#pragma once

// Undo and redo of the flowchart's edits: every step the document reports
// becomes a command that swaps the algorithm's bytes before and after it.
// The history is bounded by the memory its states take, not by a count of
// steps: beyond the budget the oldest steps are dropped.

#include "model/LiveDocument.h"

#include <QUndoCommand>

class QUndoStack;

class TChainEditCommand : public QUndoCommand {
public:
    TChainEditCommand(TLiveDocument &ADoc, const QString &AText, TChainSnapshot ABefore,
                      TChainSnapshot AAfter, int AMergeKey);

    void undo() override;
    void redo() override;
    int id() const override { return FMergeKey; }
    // Consecutive steps under one merge key become one: the first one's
    // "before" and the last one's "after".
    bool mergeWith(const QUndoCommand *AOther) override;

    const TChainSnapshot &Before() const { return FBefore; }
    const TChainSnapshot &After() const { return FAfter; }

private:
    friend void TrimHistory(QUndoStack &AStack, qint64 ABudget);

    TLiveDocument &FDoc;
    TChainSnapshot FBefore;
    TChainSnapshot FAfter;
    int FMergeKey;
    // The edit is done when the command is pushed: the first redo is no-op.
    bool FDone = true;
    // Put back onto a trimmed stack: neither restores nor merges.
    bool FReplaying = false;
};

// What the history's states take: each state's bytes once (a step's state
// before is the bytes of the step before it), and a little for each step.
qint64 HistoryBytes(const QUndoStack &AStack);

// Drops the oldest steps of AStack until its states fit three quarters of
// ABudget (so that the next steps do not trim again at once); the latest
// step, the steps to redo and the saved mark stay, the document is not
// touched. Nothing happens while the states fit ABudget.
void TrimHistory(QUndoStack &AStack, qint64 ABudget);

// The memory an editing window's history may take.
constexpr qint64 DefaultHistoryBytes = qint64(64) << 20;

// Pushes every step of ADoc onto AStack, the oldest dropped beyond ABudget
// bytes of states, and empties AStack when the document's history starts
// anew (a new, opened or replaced algorithm).
void ConnectUndoStack(TLiveDocument &ADoc, QUndoStack &AStack,
                      qint64 ABudget = DefaultHistoryBytes);
