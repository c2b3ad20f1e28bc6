#pragma once

// Grid fills for the widget tests, the gallery and the benchmark: what the
// workbench's data inspector and the editor's block inspector put in a grid.

#include "widgets/PropertyGrid.h"

#include <QIcon>

// A small square icon with a letter, standing for a row's value type.
QIcon SampleTypeIcon(const QString &ALetter, const QColor &AColor, int ASize = 16);

// Categories of input values by kind, a concrete and a reinforcement, with
// unit columns, button rows and read-only design values.
void FillInspectorSample(TPropertyGrid &AGrid);
// An input block with two variables, its rows built from the input block's
// property table (model/BlockProperties.h) as the editor's inspector builds
// them: tool-bar group rows with "Delete Var", the six rows of each
// variable, "Geometry" and the "Add Var" row.
void FillInputBlockSample(TPropertyGrid &AGrid);

// ARowCount value rows in categories of 20, in the data inspector's mix of
// kinds, with unit lists; then every row refreshed as after a run (APass
// changes the values so that each refresh really writes).
void FillLargeGrid(TPropertyGrid &AGrid, int ARowCount);
void RefreshLargeGrid(TPropertyGrid &AGrid, int APass);
