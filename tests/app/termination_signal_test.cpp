#include "app/termination_signal.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <signal.h>

using hc::app::TerminationSignal;

namespace {

void processEventsUntil(const int& calls)
{
    // The signal's byte is already in the socket when raise() returns, so the
    // notifier fires on the next pass; a few passes are a generous bound.
    for (int passes = 0; calls == 0 && passes < 20; ++passes)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct SignalCase {
    int signal;
    bool beforeDelivery; // raised before deliverTo(), as early in start-up
};

class TerminationSignalTest : public testing::TestWithParam<SignalCase> { };

TEST_P(TerminationSignalTest, ArrivesAsOneCallInTheEventLoop)
{
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = { name, nullptr };
    QCoreApplication app(argc, argv);
    const SignalCase& c = GetParam();

    int calls = 0;
    {
        TerminationSignal handler;
        if (c.beforeDelivery)
            ::raise(c.signal); // the process survives: the handler is in place
        handler.deliverTo([&calls] { ++calls; });
        if (!c.beforeDelivery)
            ::raise(c.signal);
        EXPECT_EQ(calls, 0); // nothing runs inside the signal handler itself
        processEventsUntil(calls);
        EXPECT_EQ(calls, 1);
    }

    // Afterwards the handler found before is back.
    struct sigaction current { };
    ::sigaction(c.signal, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalTest,
    testing::Values(SignalCase { SIGTERM, false }, SignalCase { SIGHUP, false }, SignalCase { SIGINT, false },
        SignalCase { SIGTERM, true }, SignalCase { SIGHUP, true }, SignalCase { SIGINT, true }));

// nohup ignores SIGHUP, and that choice holds. A shell starts background jobs
// with SIGINT ignored, but a SIGINT sent to the program still ends it cleanly.
TEST(TerminationSignal, IgnoredByTheStarter)
{
    for (const auto& [signal, staysIgnored] : { std::pair { SIGHUP, true }, std::pair { SIGINT, false } }) {
        ::signal(signal, SIG_IGN);
        {
            const TerminationSignal handler;
            struct sigaction current { };
            ::sigaction(signal, nullptr, &current);
            EXPECT_EQ(current.sa_handler == SIG_IGN, staysIgnored) << signal;
        }
        struct sigaction current { };
        ::sigaction(signal, nullptr, &current);
        EXPECT_EQ(current.sa_handler, SIG_IGN) << signal; // as found
        ::signal(signal, SIG_DFL);
    }
}

} // namespace
