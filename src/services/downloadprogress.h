// Texts and bar state of an installer download's progress display.
#pragma once

#include <QLocale>
#include <QString>

namespace tonquil {

// "Download N kb from M kb": kilobytes rounded to whole numbers, thousands
// grouped with the locale's separator, an empty number where it rounds to 0.
QString progressText(qint64 progress, qint64 progressMax, const QLocale &locale = QLocale());

// "N.NN  kbytes/s" of the bytes received over the seconds elapsed; empty when
// no time has passed yet.
QString speedText(qint64 received, double elapsedSeconds, const QLocale &locale = QLocale());

// A bar's range and position in bytes, wide enough for installers past 2 GiB.
struct ProgressRange
{
    qint64 minimum = 0;
    qint64 maximum = 100;
    qint64 position = 5;

    // A new maximum is taken only above the minimum, so an unknown total (0)
    // keeps the old range; the position is clamped to the range.
    void setMaximum(qint64 value);
    void setPosition(qint64 value);
    // Filled share of the bar, 0 to 1.
    double fraction() const;

    bool operator==(const ProgressRange &) const = default;
};

} // namespace tonquil
