#pragma once

// The pictures of the editor's block tools, drawn in code: each tool shows
// the shape of the block it adds.

#include <QIcon>

enum TEditorIcon {
    eiAction,
    eiCondition,
    eiComment,
    eiLoop,
    eiAlgorithm,
    eiChart,
    eiConcrete,
    eiArmature,
    eiConcreteDSTU,
    eiArmatureDSTU,
    eiInCondition,
    eiCheck,
    eiSkemator,
};

QIcon EditorIcon(TEditorIcon AIcon);
