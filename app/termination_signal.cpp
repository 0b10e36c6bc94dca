#include "app/termination_signal.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace hc::app {

namespace {

constexpr std::array<int, 3> kSignals = { SIGTERM, SIGHUP, SIGINT };

volatile sig_atomic_t g_writeSocket = -1;

extern "C" void onTerminationSignal(int)
{
    const int savedErrno = errno;
    const char byte = 1;
    if (g_writeSocket >= 0) [[maybe_unused]]
        const auto written = ::write(g_writeSocket, &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignal::TerminationSignal()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, m_sockets) != 0) {
        m_sockets[0] = m_sockets[1] = -1;
        return;
    }
    // A full socket must never block the handler; one pending byte is enough.
    ::fcntl(m_sockets[0], F_SETFL, O_NONBLOCK);
    ::fcntl(m_sockets[1], F_SETFL, O_NONBLOCK);
    g_writeSocket = m_sockets[0];

    struct sigaction action { };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], nullptr, &m_previous[i]);
        // SIGHUP ignored by the starter (nohup) stays ignored. A shell starts
        // background jobs with SIGINT ignored, yet a SIGINT sent to this
        // process is still a request to end: it ends through shutdown.
        if (kSignals[i] != SIGHUP || m_previous[i].sa_handler != SIG_IGN)
            ::sigaction(kSignals[i], &action, nullptr);
    }
}

TerminationSignal::~TerminationSignal()
{
    if (m_sockets[0] < 0)
        return;
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    g_writeSocket = -1;
    m_notifier.reset();
    ::close(m_sockets[0]);
    ::close(m_sockets[1]);
}

void TerminationSignal::deliverTo(std::function<void()> onSignal)
{
    m_onSignal = std::move(onSignal);
    if (m_sockets[1] < 0 || m_notifier)
        return;
    // A byte written before now is still in the socket, so the notifier
    // reports it on the first pass of the event loop.
    m_notifier = std::make_unique<QSocketNotifier>(m_sockets[1], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { drain(); });
}

void TerminationSignal::drain()
{
    char buffer[64];
    while (::read(m_sockets[1], buffer, sizeof buffer) > 0) { }
    if (m_onSignal)
        m_onSignal();
}

} // namespace hc::app
