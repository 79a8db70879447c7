// The page counter's font: as large as the bar's font, smaller only when a long counter would not fit its box.
#pragma once

#include <QFont>
#include <QString>

namespace tonquil {

// The smallest size a counter shrinks to; below it the text is cut rather than unreadable.
inline constexpr int smallestCounterPixelSize = 6;

// `base`, or the largest smaller pixel size at which `text` fits in `room` pixels.
QFont fitCounterFont(const QFont &base, const QString &text, int room);

} // namespace tonquil
