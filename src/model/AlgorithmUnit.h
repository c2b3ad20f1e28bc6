#pragma once

// An algorithm: the blocks of one algorithm file, with the callback that
// receives every executed step.

#include "AlgorithmFile.h"
#include "VisualObjects.h"

#include <QStringList>
#include <atomic>

// The kind of a block by its type index, as messages name it ("дія"), UTF-8.
const char *BlockKindName(qint32 ATypeIndex);

// Lets a caller stop a run between two steps: a stop request (the workbench's
// stop button) and an optional limit on the number of steps (the command-line
// tool). One control may serve an algorithm and its sub-algorithms.
class TRunControl {
public:
    void RequestStop() { FStop.store(true, std::memory_order_relaxed); }
    bool StopRequested() const { return FStop.load(std::memory_order_relaxed); }
    // Clears the request and the step count; the limit stays.
    void Reset();
    // 0 means no limit.
    void SetStepLimit(qint64 ALimit) { FLimit = ALimit; }
    qint64 StepLimit() const { return FLimit; }
    qint64 Steps() const { return FSteps; }
    // Called before every step with the block about to run; raises
    // EExecutionStopped when asked to stop.
    void BeforeStep(const TLiveBlock *ABlock = nullptr)
    {
        ++FSteps;
        FCurrentBlock = ABlock;
        if (StopRequested() || (FLimit > 0 && FSteps > FLimit)) [[unlikely]]
            RaiseStopped();
    }

    // The block of the last step begun: the one that failed when a run ends
    // with an error, the one that did not run when it was stopped. Null
    // before the first step.
    const TLiveBlock *CurrentBlock() const { return FCurrentBlock; }

private:
    [[noreturn]] void RaiseStopped() const;
    std::atomic<bool> FStop{false};
    const TLiveBlock *FCurrentBlock = nullptr;
    qint64 FSteps = 0;
    qint64 FLimit = 0;
};

class TAlgorithm {
public:
    TAlgorithm() = default;
    TAlgorithm(const TAlgorithm &) = delete;
    TAlgorithm &operator=(const TAlgorithm &) = delete;

    // Stores AFileName as the algorithm's path and reads the file, attaching
    // the execute callback to every block.
    void LoadBlocks(const QString &AFileName);
    // What reading the file reported and went on past (a link to no block
    // dropped and the like): the algorithm may run without some of its parts.
    const QStringList &LoadWarnings() const { return FLoadWarnings; }

    QString AlgorihmName() const { return FAlgorihmName; }
    void SetAlgorihmName(const QString &AValue) { FAlgorihmName = AValue; }
    QString AlgorihmPath() const { return FAlgorihmPath; }
    const TExecuteEvent &OnExecuteEvent() const { return FOnExecuteEvent; }
    void SetOnExecuteEvent(TExecuteEvent AEvent) { FOnExecuteEvent = std::move(AEvent); }
    TBlockList &Objects() { return FObjects; }
    const TBlockList &Objects() const { return FObjects; }

    int GetSubAlgCnt() const;
    int SubAlgCount() const { return GetSubAlgCnt(); }

    // The first input block in list order; reported and null when there is none.
    TLiveInBlock *GetLiveInBlock() const;
    // Runs the declaration blocks at the head of the flow.
    void PreExecute();
    // Runs the flow from the begin block to the end block.
    void Execute();
    // Runs the chart blocks.
    void AfterExecute();

    // The control the executor asks between steps; the algorithm's own one
    // unless the caller gives another (not owned).
    TRunControl &RunControl() { return *FRunControl; }
    void SetRunControl(TRunControl *AControl) { FRunControl = AControl ? AControl : &FOwnControl; }

private:
    // Runs steps from ABlock until one ends the run; conditions and loops are
    // marked calculated once the whole walk has returned.
    void RunFrom(TLiveBlock *ABlock);
    [[noreturn]] void RaiseMalformed(const TLiveBlock *ABlock, const QString &AWhat) const;

    TRunControl FOwnControl;
    TRunControl *FRunControl = &FOwnControl;
    QString FAlgorihmName;
    QString FAlgorihmPath;
    TExecuteEvent FOnExecuteEvent;
    TBlockList FObjects;
    QStringList FLoadWarnings;
};
