#pragma once

// Writes what the user changed in the block inspector back into the subject
// block, by the row's name (block rows) or tag (input variable rows). Runs
// without a screen event: the editing window calls it from the grid's
// signals inside one step of the undo history.

#include <QString>

class TObjInspector;
class TGridRow;

// An identifier: a Latin letter or "_" first, then letters, digits and "_".
bool IsIdentifierText(const QString &AText);

// The row's value AValue goes into the subject. False when the edit was
// dropped and the algorithm is not to be marked changed; a number that cannot
// be read is dropped with a balloon at the row that says why.
bool WriteBackValue(TObjInspector &AInspector, TGridRow *ARow, const QString &AValue);
// A unit chosen in a default value's unit column.
bool WriteBackUnit(TObjInspector &AInspector, TGridRow *ARow, const QString &AUnit);
