#include "services/downloadprogress.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace tonquil {

// Whole number with grouped thousands, nothing for zero: the "#,###" picture.
static QString groupedWhole(double value, const QLocale &locale)
{
    const qint64 whole = std::llround(value);
    return whole == 0 ? QString() : locale.toString(whole);
}

QString progressText(qint64 progress, qint64 progressMax, const QLocale &locale)
{
    const QString done = groupedWhole(double(progress) / 1024.0, locale);
    const QString total = groupedWhole(double(progressMax) / 1024.0, locale) + QStringLiteral(" kb");
    //: The installer's progress: "Download 1,234 kb from 5,678 kb", numbers as in the reader's locale.
    return QCoreApplication::translate("Reader", "Download %1 kb from %2").arg(done, total);
}

QString speedText(qint64 received, double elapsedSeconds, const QLocale &locale)
{
    if (!(elapsedSeconds > 0))
        return {};
    const double kbPerSecond = double(received) / elapsedSeconds / 1024.0;
    // "#,###.00": two decimals always, no leading zero before the point.
    const qint64 hundredths = std::llround(kbPerSecond * 100.0);
    const QString whole = groupedWhole(double(hundredths / 100), locale);
    const QString cents = QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    return whole + locale.decimalPoint() + cents + QStringLiteral("  kbytes/s");
}

void ProgressRange::setMaximum(qint64 value)
{
    if (value <= minimum)
        return;
    maximum = value;
    position = std::clamp(position, minimum, maximum);
}

void ProgressRange::setPosition(qint64 value)
{
    position = std::clamp(value, minimum, maximum);
}

double ProgressRange::fraction() const
{
    if (maximum <= minimum)
        return 0.0;
    return double(position - minimum) / double(maximum - minimum);
}

} // namespace tonquil
