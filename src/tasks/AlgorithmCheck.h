#pragma once

// A look over an algorithm before it is saved or run: names that nothing
// defines before they are read, formulas and conditions that do not read,
// tables that nothing fills, sub-algorithm files that are missing, and the
// dimensions of every formula and condition (sums and comparisons of
// different dimensions, numbers without units beside dimensioned values, a
// result unlike its declared kind, functions and exponents of dimensioned
// values). Each finding names its block; nothing here refuses anything.

#include "model/AlgorithmFile.h"

#include <QString>
#include <vector>

struct TCheckFinding {
    int BlockIndex = -1; // in the list checked
    QString Text;
};

// ABlocks as the editor holds them (begin block first). Sub-algorithm paths
// are resolved in the program folder. A sub-algorithm reads the names its
// caller defined (AReadsCallersNames): those it does not define itself are
// then no findings, and their dimensions are unknown.
std::vector<TCheckFinding> CheckAlgorithm(const TBlockRefs &ABlocks,
                                          bool AReadsCallersNames = false);
