// How long this process has run, for the start's own timing report.
#pragma once

#include <QtGlobal>

namespace tonquil {

// Milliseconds since the kernel started this process (its start time in /proc/self/stat
// against the boot clock, so the loading of the program's libraries counts too); where
// that cannot be read, since the library's static initialisation.
qint64 msSinceProcessStart();

} // namespace tonquil
