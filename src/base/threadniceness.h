// Background work that must not take the processor from what the reader shows.
#pragma once

namespace tonquil {

// Runs the calling thread at this nice value (0 to 19, the higher the more it yields).
// Linux gives each thread a nice value of its own; Qt's thread priorities do nothing there.
// Elsewhere it does nothing.
void setCurrentThreadNiceness(int niceness);

} // namespace tonquil
