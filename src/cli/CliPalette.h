#pragma once

#include "tasks/PaletteFile.h"

#include <QByteArray>

// The palette from its readable description: tabs in index order, each with
// categories of buttons {"path", "icon"}. Raises EKalcetError on a bad text.
TPalette PaletteFromJson(const QByteArray &AJson);
