#pragma once

// An algorithm: the blocks of one algorithm file, with the callback that
// receives every executed step.

#include "AlgorithmFile.h"
#include "VisualObjects.h"

class TAlgorithm {
public:
    TAlgorithm() = default;
    TAlgorithm(const TAlgorithm &) = delete;
    TAlgorithm &operator=(const TAlgorithm &) = delete;

    // Stores AFileName as the algorithm's path and reads the file, attaching
    // the execute callback to every block.
    void LoadBlocks(const QString &AFileName);

    QString AlgorihmName() const { return FAlgorihmName; }
    void SetAlgorihmName(const QString &AValue) { FAlgorihmName = AValue; }
    QString AlgorihmPath() const { return FAlgorihmPath; }
    const TExecuteEvent &OnExecuteEvent() const { return FOnExecuteEvent; }
    void SetOnExecuteEvent(TExecuteEvent AEvent) { FOnExecuteEvent = std::move(AEvent); }
    TBlockList &Objects() { return FObjects; }
    const TBlockList &Objects() const { return FObjects; }

    int GetSubAlgCnt() const;
    int SubAlgCount() const { return GetSubAlgCnt(); }

private:
    QString FAlgorihmName;
    QString FAlgorihmPath;
    TExecuteEvent FOnExecuteEvent;
    TBlockList FObjects;
};
