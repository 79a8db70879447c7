// Number rules shared by the layout, the hotspots, the page boxes and the settings file.
#pragma once

#include <QString>
#include <cmath>

namespace tonquil {

// Rounds to the nearest integer, halves to the even neighbour (67.5 -> 68, 66.5 -> 66).
inline int roundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v)); // the default rounding mode is to-nearest-even
}

// Reads "0" + text as a plain decimal number; anything else (a sign, blanks,
// letters, a value beyond the 32-bit range) reads as 0.
int readZeroPrefixedNumber(const QString &text);

} // namespace tonquil
