#include "app/termination_signal.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <signal.h>

using hc::app::TerminationSignal;

namespace {

int processEventsUntil(const bool& flag)
{
    // The signal's byte is already in the socket when raise() returns, so the
    // notifier fires on the next pass; a few passes are a generous bound.
    int passes = 0;
    while (!flag && passes < 20) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        ++passes;
    }
    return passes;
}

class TerminationSignalTest : public testing::TestWithParam<int> { };

TEST_P(TerminationSignalTest, ArrivesAsACallInTheEventLoop)
{
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = { name, nullptr };
    QCoreApplication app(argc, argv);

    bool called = false;
    {
        const TerminationSignal handler([&called] { called = true; });
        ::raise(GetParam());
        EXPECT_FALSE(called); // nothing runs inside the signal handler itself
        processEventsUntil(called);
        EXPECT_TRUE(called);
    }

    // Afterwards the default action is back.
    struct sigaction current { };
    ::sigaction(GetParam(), nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalTest, testing::Values(SIGTERM, SIGHUP));

} // namespace
