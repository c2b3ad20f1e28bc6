#pragma once

// A look over an algorithm before it is saved or run: names that nothing
// defines before they are read, formulas and conditions that do not read,
// tables that nothing fills, sub-algorithm files that are missing, and the
// dimensions of every formula and condition (sums and comparisons of
// different dimensions, numbers without units beside dimensioned values, a
// result unlike its declared kind, functions and exponents of dimensioned
// values). Each finding names its block; nothing here refuses anything.

#include "model/AlgorithmFile.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QStringList>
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

// The findings of a check of a copy, with the texts of the copy's blocks
// (in list order) for naming the blocks the findings are about.
struct TCheckReport {
    std::vector<TCheckFinding> Findings;
    QStringList BlockTexts;
};

// The check of the blocks ABlockBytes holds, written as an algorithm file
// writes them (TLiveDocument::BlockBytes): the blocks checked are a copy of
// their own, so those the bytes came from may change or go meanwhile. Bytes
// that do not read give one finding that says so.
TCheckReport CheckAlgorithmCopy(const QByteArray &ABlockBytes);

// The same on a thread of its own: returns at once, and the future holds the
// report when it is done. Checks run one after another; one cancelled before
// it started is not run. A program that quits waits for the check still
// running when its application object goes.
QFuture<TCheckReport> StartAlgorithmCheck(const QByteArray &ABlockBytes);
