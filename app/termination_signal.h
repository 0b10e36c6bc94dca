#pragma once

#include <functional>
#include <memory>

class QSocketNotifier;

namespace hc::app {

// Turns SIGTERM and SIGHUP (a logout or system shutdown) into a call of
// `onSignal` from the event loop of the main thread, so the main window can
// close the normal way and shutdown runs as after any close. The signal
// handler only writes one byte into a socket pair; everything else happens
// in the event loop. One object at a time; its destructor restores the
// default handlers. Needs a QCoreApplication.
class TerminationSignal {
public:
    explicit TerminationSignal(std::function<void()> onSignal);
    ~TerminationSignal();
    TerminationSignal(const TerminationSignal&) = delete;
    TerminationSignal& operator=(const TerminationSignal&) = delete;

private:
    void drain();

    int m_sockets[2] = { -1, -1 };
    std::function<void()> m_onSignal;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace hc::app
