// Turns a terminate or interrupt signal into a normal close on the interface thread.
#pragma once

#include <functional>

namespace tonquil {

// Installs handlers for SIGTERM and SIGINT that run onSignal from the event loop.
void onTerminationSignal(std::function<void()> onSignal);

} // namespace tonquil
