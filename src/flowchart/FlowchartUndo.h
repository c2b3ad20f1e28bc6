#pragma once

// Undo and redo of the flowchart's edits: every step the document reports
// becomes a command that swaps the algorithm's bytes before and after it.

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

private:
    TLiveDocument &FDoc;
    TChainSnapshot FBefore;
    TChainSnapshot FAfter;
    int FMergeKey;
    // The edit is done when the command is pushed: the first redo is no-op.
    bool FDone = true;
};

// Pushes every step of ADoc onto AStack and empties AStack when the
// document's history starts anew (a new, opened or replaced algorithm).
void ConnectUndoStack(TLiveDocument &ADoc, QUndoStack &AStack);
