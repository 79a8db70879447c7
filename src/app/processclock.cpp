#include "app/processclock.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>

#include <ctime>
#include <optional>
#include <unistd.h>

namespace tonquil {

namespace {

// Started before main runs: the fallback when the kernel's figures cannot be read.
const QElapsedTimer staticStart = [] {
    QElapsedTimer clock;
    clock.start();
    return clock;
}();

// The process's start in milliseconds of the boot clock; nothing when unreadable.
std::optional<double> processStartMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command name may hold spaces and parentheses: the fields count from its last ')'.
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    // After the name come state (field 3) ... starttime (field 22), in clock ticks since boot.
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    bool ok = false;
    const double ticks = fields.value(19).toDouble(&ok);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!ok || ticksPerSecond <= 0)
        return std::nullopt;
    return ticks * 1000.0 / double(ticksPerSecond);
}

} // namespace

qint64 msSinceProcessStart()
{
    timespec now{};
    const std::optional<double> start = processStartMs();
    if (!start || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return staticStart.elapsed();
    const double nowMs = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    return qint64(nowMs - *start);
}

} // namespace tonquil
