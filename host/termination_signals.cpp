/*
 * Turns SIGTERM, SIGINT and SIGHUP into a call of the given function on the event loop, on Unix
 * only; elsewhere the object does nothing.
 */
#include "termination_signals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace quenlor::host {

#ifdef Q_OS_UNIX
namespace {

// The handler may only write to a pipe; the event loop picks the byte up.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // The byte's value is ignored; the write end is non-blocking, so the handler never stalls on a
    // full buffer.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

} // namespace
#endif

TerminationSignals::TerminationSignals(std::function<void()> onRequest, QObject* parent)
    : QObject(parent), m_onRequest(std::move(onRequest)) {
#ifdef Q_OS_UNIX
    // Only one instance installs anything: when the pipe already exists, or socketpair fails, the
    // object stays inert.
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        // Reads up to 16 pending bytes per activation, so a burst of signals can yield a single
        // request.
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], buffer, sizeof buffer);
        if (m_onRequest)
            m_onRequest();
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : kSignals)
        ::sigaction(sig, &action, nullptr);
#endif
}

TerminationSignals::~TerminationSignals() {
#ifdef Q_OS_UNIX
    // An inert instance restores nothing, leaving the active instance's handlers and pipe in
    // place.
    if (!m_notifier)
        return;
    for (int sig : kSignals)
        ::signal(sig, SIG_DFL);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
#endif
}

} // namespace quenlor::host
