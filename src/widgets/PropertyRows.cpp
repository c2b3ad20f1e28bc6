/*
 * Maps the model's property kinds to grid row kinds and builds a grid row from a property, copying
 * its texts and tag and linking the row back to the property.
 */
#include "widgets/PropertyRows.h"

TGridRowKind GridRowKind(TPropertyKind AKind)
{
    switch (AKind) {
    case TPropertyKind::Text:
    case TPropertyKind::Number:
        return gkText;
    case TPropertyKind::TypeList:
        return gkList;
    case TPropertyKind::Memo:
        return gkMemo;
    case TPropertyKind::Check:
        return gkCheckBox;
    case TPropertyKind::File:
        return gkButton;
    }
    // Any kind the switch does not list falls back to a plain text row.
    return gkText;
}

TGridRow *AddBlockPropertyRow(TPropertyGrid &AGrid, TGridRow *AParent,
                              const TPropertyRow &AProperty)
{
    TGridRow *R =
        AGrid.AddRow(GridRowKind(AProperty.Kind), AParent, AProperty.Caption, AProperty.Name);
    R->SetEmptyText(AProperty.EmptyText);
    R->SetHint(AProperty.Hint);
    R->SetTag(AProperty.Tag);
    // The grid never changes what a row links to.
    R->SetLink(const_cast<TPropertyRow *>(&AProperty));
    return R;
}
