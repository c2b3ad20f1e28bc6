#pragma once

// The text form of an algorithm: JSON that people write and review. Blocks
// stand in list order with named fields; links are list indexes (null for no
// link). Every field the algorithm file stores is there, so a file written by
// this program converts to JSON and back to the very same bytes.

#include "AlgorithmFile.h"

#include <QByteArray>
#include <QString>

// Raises EStreamError for a file that cannot be read.
QByteArray AlgorithmFileToJson(const QString &AFileName);
QByteArray AlgorithmToJson(const TBlockList &AObjects, const QString &AlgorihmName);

// Raises EAlgorithmError with the place of the fault for JSON that does not
// describe an algorithm (syntax, unknown type, missing field, bad link).
void AlgorithmFromJson(const QByteArray &AJson, TBlockList &AObjects, QString &AlgorihmName);
