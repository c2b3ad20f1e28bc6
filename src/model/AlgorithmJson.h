#pragma once

// The text form of an algorithm: JSON that people write and review. Blocks
// stand in list order with named fields; links are list indexes (null for no
// link). Every field the algorithm file stores is there, so a file written by
// this program converts to JSON and back to the very same bytes.

#include "AlgorithmFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Raises EStreamError for a file that cannot be read. AValueTypes, when
// given, are the value-type names the program knows: any other "var_type" is
// written as {"unknown": "..."}, which AlgorithmFromJson takes back as it is.
QByteArray AlgorithmFileToJson(const QString &AFileName,
                               const QStringList &AValueTypes = QStringList());
QByteArray AlgorithmToJson(const TBlockList &AObjects, const QString &AlgorihmName,
                           const QStringList &AValueTypes = QStringList());

// Raises EAlgorithmError for JSON that does not describe an algorithm: the
// message names the field by its path ("blocks[3].variables[1].var_type")
// and, where there is a choice, what is allowed. Unknown fields, missing
// required ones, unknown block kinds and material kinds, links outside the
// block list are refused. AValueTypes, when given, are the value-type names
// a "var_type" may hold (an empty name stands for an untyped value); the
// model does not know them itself.
void AlgorithmFromJson(const QByteArray &AJson, TBlockList &AObjects, QString &AlgorihmName,
                       const QStringList &AValueTypes = QStringList());
