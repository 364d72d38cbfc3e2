/*
 * Turns TERM and HUP into ordinary event loop work: the handler writes one byte to a socket, and a
 * notifier on the other end runs the shell's ending outside signal context.
 */
#include "signals.h"

#include "hostshell.h"

#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace sorvikhost {

namespace {

int g_signalPair[2] = {-1, -1};

void onSignal(int signal)
{
    const char number = char(signal);
    // write is async-signal-safe, which stdio and Qt calls are not.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPair[0], &number, 1);
}

} // namespace

void endOnSignals(HostShell& shell)
{
    if (g_signalPair[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPair) != 0) {
        std::perror("sorvik-host: no socket pair for the signals");
        return;
    }
    auto* notifier = new QSocketNotifier(g_signalPair[1], QSocketNotifier::Read, &shell);
    QObject::connect(notifier, &QSocketNotifier::activated, &shell, [&shell] {
        char number = 0;
        if (::read(g_signalPair[1], &number, 1) != 1)
            return;
        std::fprintf(stderr, "sorvik-host: signal %d: ending as Exit does, with nobody to answer\n", int(number));
        shell.endUnasked();
    });
    // Installed last, once the pair and its notifier exist, so no caught signal finds an invalid
    // descriptor.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

} // namespace sorvikhost
