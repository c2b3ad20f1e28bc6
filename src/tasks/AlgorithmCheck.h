#pragma once

// A look over an algorithm before it is saved or run: names that nothing
// defines before they are read, formulas that do not read, tables that
// nothing fills, sub-algorithm files that are missing, and conditions that
// compare a dimensioned value with a bare number. Each finding names its
// block; nothing here refuses anything.

#include "model/AlgorithmFile.h"

#include <QString>
#include <vector>

struct TCheckFinding {
    int BlockIndex = -1; // in the list checked
    QString Text;
};

// ABlocks as the editor holds them (begin block first). Sub-algorithm paths
// are resolved in the program folder.
std::vector<TCheckFinding> CheckAlgorithm(const TBlockRefs &ABlocks);
