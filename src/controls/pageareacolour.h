// The colour behind and around the pages, and where a page has nothing to draw, in both modes.
#pragma once

#include <QColor>

namespace tonquil {

inline const QColor pageAreaColour(0x33, 0x33, 0x33);

} // namespace tonquil
