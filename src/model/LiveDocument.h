#pragma once

// An algorithm's flowchart as it is edited: the chain of blocks linked through
// their successors, with condition branches and loop bodies, and the
// operations that build and change it (insertion after a block, into a
// branch or a loop body, paste, shifting the following blocks, deletion,
// moving). Every edit is one step of the history: the document reports the
// algorithm's bytes before and after it, and restores such a snapshot on
// undo and redo. No screen is needed: the editing window owns the document
// with its undo stack, and the flowchart views over it turn the mouse and
// the keys into these operations. The editing operations are in
// LiveDocumentEditing.cpp, the state (selection, pointer, history, files) in
// LiveDocument.cpp.

#include "AlgorithmFile.h"
#include "FlowchartTools.h"
#include "ViewGeometry.h"
#include "VisualDocument.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

class TAlgorithm;

// The state an undo step brings back: the blocks as the algorithm file holds
// them (links, positions, texts, material indexes), the selection, and the
// comment blocks the user sized by hand (which the file does not hold).
struct TChainSnapshot {
    QByteArray Blocks;
    int Selected = -1;
    std::vector<int> SelectedList;
    std::vector<int> SizedByHand;
};

class TLiveDocument : public TVisualDocument, public IBlockContainer {
public:
    // One finished edit: its text for the Edit menu, the state before and
    // after, and a key under which consecutive edits merge (-1: never).
    using TEditEvent = std::function<void(const QString &AText, const TChainSnapshot &ABefore,
                                          const TChainSnapshot &AAfter, int AMergeKey)>;

    TLiveDocument();
    ~TLiveDocument() override;

    bool ObjectsFromAlgorithm() const { return fObjectsFromAlgorithm; }
    bool CanSelect() const { return fCanSelect; }
    void SetCanSelect(bool AValue) { fCanSelect = AValue; }
    QString AlgorihmName() const { return FAlgorihmName; }
    void SetAlgorihmName(const QString &AValue) { FAlgorihmName = AValue; }
    const TExecuteEvent &ExecuteEvent() const { return FExecuteEvent; }
    void SetExecuteEvent(TExecuteEvent AEvent) { FExecuteEvent = std::move(AEvent); }
    void SetOnObjectDeselect(TObjectEvent AEvent) { FObjectDeselect = std::move(AEvent); }

    // Raises OnObjectDeselect for the old index before the selection moves.
    void SetSelected(int AValue) override;
    void SelectObject(int AIndex) override { SetSelected(AIndex); }
    // Also forgets the history: the steps before belong to other blocks.
    void Clear() override;

    // The blocks in list order.
    TBlockRefs Blocks() const;
    TLiveBlock *Block(int AIndex) const;

    // ------------------------------------------------------------ building the chain

    // The begin, end, input and input-condition blocks of a new algorithm,
    // chained begin -> input -> input condition -> end. Not a step of the
    // history: it is where the history starts.
    void AddBaseBlocks();
    // A block of the armed class built at a point (20 x 10, its top edge
    // centred 5 below the point) and selected; the class stays armed.
    TLiveBlock *AddBlock(const TFloatPoint &AStart);
    // A block of the armed class after APrevious; the class is cleared.
    TLiveBlock *AddBlock(TLiveBlock *APrevious);
    // A loop after APrevious, with a body of its end-loop block alone.
    TLiveLoopBlock *AddLoopBlock(TLiveBlock *APrevious);
    // A block of the armed class first in a branch or in a loop body.
    TLiveBlock *AddTrueBlock(TLiveConditionBlock *ACondition);
    TLiveBlock *AddFalseBlock(TLiveConditionBlock *ACondition);
    TLiveBlock *AddBlockToLoop(TLiveLoopBlock *ALoop);
    // Inserts a filled block (a pasted one) after APrevious; the document
    // takes it over. After an end-loop block the block goes first into that
    // loop's body: behind the end-loop block it would never let the loop end.
    TLiveBlock *InsertBock(TLiveBlock *APrevious, std::unique_ptr<TLiveBlock> ABlock);
    // A material block of a kind (1 to 4) right after the input block.
    TLiveMaterialBlock *AddMaterialBlock(qint32 AKind);
    // The smallest index no material block of that kind uses.
    qint32 GetFreeMatIndex(qint32 AKind) const;
    // A chart block at the top left, outside the chain.
    TChartBlock *AddChartBlock();

    // Unlinks the block, shifts the following blocks up and frees it.
    void DeleteBlock(TLiveBlock *ABlock);
    // Deletes a condition or loop with everything in its branches or body.
    void DeleteConditionBlock(TLiveConditionBlock *ACondition);

    // Shift the blocks that follow ABlock in the chain, and the contents of
    // every condition and loop on that path, vertically: down by what a new
    // ABlock needs (its height and the gap of 5, at least 15: 15 for a block
    // of the usual height 10), up by what a deleted ABlock took (as much
    // again, no more than the distance to the block after it, at least 15),
    // or by AStep.
    void MoveDownAllBlocks(TLiveBlock *ABlock);
    void MoveUpAllBlocks(TLiveBlock *ABlock);
    void MoveAllBlocksBehind(TLiveBlock *ABlock, int AStep);
    // Moves one block by a delta, as a drag would.
    void Move(TBaseVisualObject *ABlock, long double DeltaX, long double DeltaY);
    // The top-left corner of a new block hanging from a point.
    static TFloatPoint GetBaseBlockPoint(const TFloatPoint &AStart);

    // A press with the armed class on object AIndex with hit code AHit:
    // inserts there by the hit code, or clears the class where nothing may be
    // inserted (begin, end, input, material and chart blocks). True when a
    // block was inserted.
    bool InsertAt(int AIndex, quint32 AHit);
    // Pastes one block record (the clipboard's "CF_VO" data) after the
    // selected block, or after the input-condition block when the selection
    // is outside the working chain. Input and input-condition records replace
    // the contents of those blocks; begin/end and material records are
    // ignored; loops, end-loops, charts and sub-algorithms are refused with a
    // message. True when the algorithm changed.
    bool PasteBlock(const QByteArray &ARecord);
    // The selection as a structure: the selected block, or the blocks of a
    // multi-selection that follow one another, each condition with its
    // branches and each loop with its body, and chart blocks, written with
    // their links as the algorithm file writes blocks. Empty when none of
    // it can be copied (base, material and end-loop blocks alone).
    QByteArray CopyStructure() const;
    // Inserts a structure CopyStructure wrote after the selected block,
    // where PasteBlock would put one block (after a loop's end: after the
    // whole loop), and moves the following blocks down; chart blocks land
    // beside where they were. One step of the history; true when something
    // was inserted.
    bool PasteStructure(const QByteArray &AData);

    // ------------------------------------------------------------ gestures
    // (LiveDocumentGestures.cpp)

    // Every object into the multi-selection; the single selection stays.
    void SelectAll();
    // Moves the selected blocks (the multi-selection, or else the selected
    // block) by a delta: one step, and presses in a row on the same blocks
    // merge into it. False when nothing is selected or a drag runs.
    bool NudgeSelection(long double DeltaX, long double DeltaY);
    // The Escape key: a running drag ends with every block back where it
    // was and leaves no step; a selection rectangle goes; else the armed
    // class is disarmed. False when there was none of these.
    bool Escape();
    // Clears the armed class and says so (OnDisarm: the tool buttons pop up).
    void Disarm();
    void SetOnDisarm(std::function<void()> AEvent) { FOnDisarm = std::move(AEvent); }
    // Deletes what CopyStructure copies, as one step (the second half of a
    // cut). False when there is nothing of it.
    bool DeleteStructure();
    // The selection rectangle being drawn (a drag on empty canvas).
    std::optional<TFloatRect> SelectionBand() const;

    // A link where a block can go: the block a press with the armed class
    // inserts after, or into a branch or loop body of, by Hit, and the
    // line the link is drawn along.
    struct TLinkSpot {
        int Block = -1;
        quint32 Hit = HT_OUT;
        std::vector<TFloatPoint> Path;
    };
    std::vector<TLinkSpot> InsertionLinks() const;
    // The insertion link nearest the pixel (X, Y), within a few pixels.
    std::optional<TLinkSpot> LinkAt(const ICoordConvert &AConvert, int X, int Y) const;
    // A block kind dropped on the view (dragged from the tool bar): a block
    // of that type index is inserted on the link at the pixel as a press
    // with its class armed would insert it, one step; any armed class is
    // disarmed. True when it was inserted.
    bool DropBlock(qint32 ATypeIndex, const ICoordConvert &AConvert, int X, int Y);
    // The kinds a drop inserts: action, condition, comment, loop and
    // sub-algorithm blocks.
    static bool CanDropType(qint32 ATypeIndex);

    // The status bar's text: what a press does with the armed class, else
    // the block or the link under the pixel; empty over nothing.
    QString ToolHint() const;
    QString HintAt(const ICoordConvert &AConvert, int X, int Y) const;

    // The snapping grid's step in millimetres; 0 (the default) is no grid.
    // With a grid, a dragged block's link point and a dragged corner or side
    // land on it and the arrow keys move by steps; nothing moves until it is
    // dragged, so stored layouts stay as they are.
    long double SnapStep() const { return FSnapStep; }
    void SetSnapStep(long double AValue);
    TFloatPoint SnapToGrid(const TFloatPoint &APoint) const;

    // ------------------------------------------------------------ input

    // The flowchart window's mouse and keys, in pixels of the view (AConvert
    // maps them to millimetres and back).
    void MouseDown(const ICoordConvert &AConvert, int X, int Y, bool ACtrl);
    // The pointer shape (a cursor code) to show.
    qint32 MouseMove(const ICoordConvert &AConvert, int X, int Y);
    void MouseUp();
    void RightButtonDown();
    void DoubleClick(const ICoordConvert &AConvert, int X, int Y);
    // The Delete key: deletes the selected block unless it is one of the
    // base blocks or an end-loop block.
    void DeleteKey();

    // ------------------------------------------------------------ history

    // Brackets a change to the blocks as one step of the history. Steps nest:
    // only the outermost one is reported, with its own text, and only when
    // the blocks' bytes changed. Edits with the same merge key (>= 0) in a
    // row become one step (typing into one property).
    void BeginEdit(const QString &AText, int AMergeKey = -1);
    void EndEdit();
    bool Editing() const { return FEditDepth > 0; }
    // A comment whose text a step changed grows to the text (unless it was
    // sized by hand) within that step, and what follows it moves down by as
    // much. The text is measured with AMeasure (the estimate until one is set).
    void SetTextMeasure(TTextMeasure AMeasure) { FTextMeasure = std::move(AMeasure); }
    // Called after every step; the window pushes it onto its undo stack.
    void SetOnEdit(TEditEvent AEvent) { FOnEdit = std::move(AEvent); }
    // Called when the history no longer fits the blocks (new, opened or
    // replaced algorithm).
    void SetOnHistoryReset(std::function<void()> AEvent) { FOnHistoryReset = std::move(AEvent); }

    TChainSnapshot TakeSnapshot() const;
    // Brings the blocks and the selection back exactly; a running drag ends.
    void RestoreSnapshot(const TChainSnapshot &ASnapshot);
    // The blocks as an algorithm file writes them, with an empty name.
    QByteArray BlockBytes() const;

    // ------------------------------------------------------------ files

    // A read-only copy of an algorithm's blocks with their links and marks.
    void SetAlgorithm(const TAlgorithm &AAlgorithm);
    void SaveBlocks(const QString &AFileName) const;
    void LoadBlocks(const QString &AFileName);

protected:
    void TakeBlocks(TBlockList &ABlocks);
    void ResetHistory();

private:
    friend class TInsertTool;
    friend class TSelectTool;

    // What CopyStructure copies and DeleteStructure deletes: the chain of
    // selected blocks that follow one another (or the selected block), the
    // blocks in their branches and bodies, and the selected chart blocks.
    struct TStructure {
        std::vector<TLiveBlock *> Chain;
        std::unordered_set<const TLiveBlock *> Inner;
        std::vector<TLiveBlock *> Charts;
    };
    TStructure SelectedStructure() const;
    // Whether a press with a class armed inserts after the block.
    static bool TakesBlockAfter(const TLiveBlock *ABlock);

    // Creates the block of the armed class at a point without a step of its own.
    TLiveBlock *ConstructAt(const TFloatPoint &AStart);
    // Step 2.7 of a press: a loop put into a branch or a body gets its end.
    void CompleteLoop(TLiveBlock *ABlock);
    void MoveConditionBlock(TLiveConditionBlock *ACondition, int AStep);
    // Grows the comments whose text differs from FCommentTexts (see
    // SetTextMeasure).
    void FitEditedComments();
    // Removes the object from the list and from the selection, then frees it.
    void RemoveObject(TBaseVisualObject *AObject);
    QString InsertText() const;
    TFlowchartTool &ToolFor();

    bool fObjectsFromAlgorithm = false;
    bool fCanSelect = true;
    QString FAlgorihmName;
    TExecuteEvent FExecuteEvent;
    TObjectEvent FObjectDeselect;

    std::unique_ptr<TInsertTool> FInsertTool;
    std::unique_ptr<TSelectTool> FSelectTool;
    TFlowchartTool *FActiveTool = nullptr;

    int FEditDepth = 0;
    QString FEditText;
    int FEditMergeKey = -1;
    TChainSnapshot FEditBefore;
    // The comments' texts when the step began.
    std::unordered_map<const TLiveTextBlock *, QString> FCommentTexts;
    TTextMeasure FTextMeasure = EstimateWrappedTextHeight;
    // The state after the last step: its bytes are shared with the next
    // step's "before", so the history holds each state once.
    TChainSnapshot FLastAfter;
    TEditEvent FOnEdit;
    std::function<void()> FOnHistoryReset;
    std::function<void()> FOnDisarm;
    long double FSnapStep = 0;
};

// Opens a step of the history for its lifetime.
class TEditScope {
public:
    TEditScope(TLiveDocument &ADoc, const QString &AText, int AMergeKey = -1) : FDoc(ADoc)
    {
        FDoc.BeginEdit(AText, AMergeKey);
    }
    ~TEditScope()
    {
        try {
            FDoc.EndEdit();
        } catch (...) {
            // A step that cannot be recorded is lost; the edit itself stays.
        }
    }
    TEditScope(const TEditScope &) = delete;
    TEditScope &operator=(const TEditScope &) = delete;

private:
    TLiveDocument &FDoc;
};
