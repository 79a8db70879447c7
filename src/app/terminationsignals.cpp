/*
 * Carries SIGTERM and SIGINT from the signal handler to the event loop. The handler only writes a
 * byte to one end of a socket pair; a notifier on the other end reads it and runs the callback
 * outside signal context. The application object must exist first, as it owns the notifier.
 * Elsewhere than on Unix nothing is installed.
 */
#include "app/terminationsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace tonquil {

#ifdef Q_OS_UNIX
static int signalPipe[2] = {-1, -1};

static void writeToPipe(int)
{
    const char byte = 1;
    [[maybe_unused]] auto n = ::write(signalPipe[0], &byte, 1); // async-signal-safe
}

void onTerminationSignal(std::function<void()> onSignal)
{
    // Without a pair no handler is installed, so both signals keep the action they had.
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [onSignal = std::move(onSignal)] {
        char byte;
        [[maybe_unused]] auto n = ::read(signalPipe[1], &byte, 1);
        onSignal();
    });
    // Installed last: the handler writes to the pair, which must be open by then.
    struct sigaction action = {};
    action.sa_handler = writeToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
#else
void onTerminationSignal(std::function<void()>) {}
#endif

} // namespace tonquil
