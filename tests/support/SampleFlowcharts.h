#pragma once

// Realistic flowcharts for pictures, tests and benchmarks: what an engineer
// draws in the editor, laid out the way the editor leaves them once the
// blocks have been fitted to their formulas and arranged.

#include "model/AlgorithmFile.h"
#include "model/LogicalCanvas.h"

#include <QString>
#include <functional>
#include <vector>

struct TSampleFlowchart {
    QString FileName; // without folder, ".vac"
    QString Name;     // the algorithm's name
    TBlockList Blocks;
};

// A structured flow to lay out: a block, a condition with its branches, or a
// loop with its body (the end-loop block is added by the layout).
struct TFlowItem {
    TLiveBlock *Block = nullptr;
    std::vector<TFlowItem> True;  // condition: true branch
    std::vector<TFlowItem> False; // condition: false branch; loop: body
};

// Links the items into a chain ending in AEnd and places them in a column
// centred on ACentreX from ATopY down, with room for every branch, using the
// blocks' current sizes (fit them first). Returns the Y where AEnd goes.
long double LayOutFlow(std::vector<TFlowItem> &AItems, TBlockList &AList, long double ACentreX,
                       long double ATopY);

// Builds each sample; AFit fits a list of blocks to their formulas (the
// flowchart layer's measuring canvas), so that the layout sees real sizes.
using TFitBlocks = std::function<void(TBlockList &)>;
std::vector<TSampleFlowchart> MakeSampleFlowcharts(const TFitBlocks &AFit);

// A long algorithm of ABlockCount blocks: straight runs of formulas with a
// condition or a loop every few blocks, laid out as the editor would.
TBlockList MakeLargeFlowchart(int ABlockCount, const TFitBlocks &AFit);
