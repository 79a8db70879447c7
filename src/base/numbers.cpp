/*
 * Turns a string of digits into an int; an empty string gives 0.
 */
#include "base/numbers.h"

#include <limits>

namespace tonquil {

int readZeroPrefixedNumber(const QString &text)
{
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c.unicode() - u'0');
        // Checked after each digit, so the 64-bit value cannot overflow: 2147483647 passes,
        // 2147483648 gives 0.
        if (value > std::numeric_limits<qint32>::max())
            return 0;
    }
    return static_cast<int>(value);
}

} // namespace tonquil
