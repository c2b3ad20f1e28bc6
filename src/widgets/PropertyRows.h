#pragma once

// Rows of the property grid for the block properties the model describes
// (model/BlockProperties.h): the editor's inspector and the sample gallery
// build their rows through here.

#include "model/BlockProperties.h"
#include "widgets/PropertyGrid.h"

// The grid's kind of row for a property's kind.
TGridRowKind GridRowKind(TPropertyKind AKind);

// A row for the property under AParent: its kind, caption, name, empty
// text, hint and tag, linked to the property (TGridRow::LinkAs). How the row
// looks beyond that is the caller's.
TGridRow *AddBlockPropertyRow(TPropertyGrid &AGrid, TGridRow *AParent,
                              const TPropertyRow &AProperty);
