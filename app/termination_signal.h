#pragma once

#include <array>
#include <functional>
#include <memory>

#include <signal.h>

class QSocketNotifier;

namespace hc::app {

// Turns SIGTERM, SIGHUP (a logout or system shutdown) and SIGINT (Ctrl+C in
// the terminal that started the program) into a call from the event loop of
// the main thread, so the program ends through its normal shutdown.
//
// Made first thing in main(), before anything that shutdown must undo: from
// then on these signals no longer end the process on the spot. A signal that
// arrives before deliverTo() waits in a socket pair and is delivered as soon
// as the event loop runs. The signal handler only writes one byte; everything
// else happens in the event loop. One object at a time; its destructor
// restores the handlers found before, so keep it until shutdown is over.
// SIGHUP ignored by the starter (nohup) stays ignored.
class TerminationSignal {
public:
    TerminationSignal();
    ~TerminationSignal();
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

    // From now on each signal (and one that came earlier) calls `onSignal`
    // from the event loop. Needs a QCoreApplication.
    void deliverTo(std::function<void()> onSignal);

private:
    void drain();

    int m_sockets[2] = { -1, -1 };
    std::array<struct sigaction, 3> m_previous {}; // SIGTERM, SIGHUP, SIGINT as they were
    std::function<void()> m_onSignal;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace hc::app
