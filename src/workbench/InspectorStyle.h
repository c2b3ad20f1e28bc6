#pragma once

// How the data inspector shows a value by its type: the category it goes
// into, the row icon and the font colour.

#include "calc/TypesUnit.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <vector>

namespace InspectorStyle {

// "Геометрія", "Навантаження" or "Інші".
QString CategoryByType(TValType AType);
// The icon's place in Icons(), -1 for a type drawn without one.
int IconIndexByType(TValType AType);
// Six 16 x 16 icons: length or area, force, stress, moment, distributed
// load, coefficient.
const std::vector<QIcon> &Icons();
// An invalid colour for a type outside the table (the palette's text colour).
QColor FontColorByType(TValType AType);

} // namespace InspectorStyle
