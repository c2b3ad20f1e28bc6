#pragma once

#include "model/AlgorithmFile.h"

// The start of every new algorithm: begin, end, input block, input-condition
// block, linked begin -> input -> input condition -> end.
TBlockList MakeStandardStart();

// An algorithm with a block of every type, every field away from its default:
// begin -> input -> input condition -> material -> action -> condition (true
// branch: comment, false branch: sub-algorithm) -> loop (body: action, end
// loop) -> end, plus an unlinked chart block.
TBlockList MakeEveryBlockAlgorithm();

QByteArray SaveToBytes(const TBlockList &AObjects, const QString &AName);
TBlockList LoadFromBytes(const QByteArray &ABytes, QString *AName = nullptr);
