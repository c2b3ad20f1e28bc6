#pragma once

// Whether a block list is a well-formed algorithm, as the editor keeps it:
// the base blocks at the start of the list, the chain from the begin block
// through the declarations (input, materials, input conditions) to the end
// block, every block in the chain met once, every non-empty branch joining
// at its condition's successor, every loop body ending in its own end-loop
// block, charts outside the chain, each condition or loop before the blocks
// of its branches in the list, and no two materials of a kind sharing an
// index.

#include "AlgorithmFile.h"

#include <QStringList>

// The problems found, one text each; empty for a sound algorithm.
QStringList CheckChain(const TBlockRefs &ABlocks);
QStringList CheckChain(const TBlockList &ABlocks);
