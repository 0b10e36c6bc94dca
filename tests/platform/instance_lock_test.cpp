#include "platform/instance_lock.h"

#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using hc::platform::InstanceLock;
using hc::testing::TempFolder;

namespace {

// What a second process sees when it tries the lock: runs the attempt in a
// forked child (a lock is per process) and passes the state back as exit code.
InstanceLock::State stateInAnotherProcess(const std::filesystem::path& marker)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        const InstanceLock lock(marker);
        ::_exit(static_cast<int>(lock.state()));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return static_cast<InstanceLock::State>(WEXITSTATUS(status));
}

TEST(InstanceLock, SecondProcessSeesTheFirstAndMayRunAfterIt)
{
    TempFolder folder;
    const auto marker = folder / "hcultws.txt";
    {
        const InstanceLock first(marker);
        ASSERT_EQ(first.state(), InstanceLock::State::Acquired);
        EXPECT_TRUE(std::filesystem::exists(marker));
        EXPECT_EQ(stateInAnotherProcess(marker), InstanceLock::State::HeldElsewhere);
    }
    // The marker stays on disk, but without a holder it blocks nobody.
    EXPECT_TRUE(std::filesystem::exists(marker));
    EXPECT_EQ(stateInAnotherProcess(marker), InstanceLock::State::Acquired);
}

TEST(InstanceLock, ACrashedHolderDoesNotBlockTheNextStart)
{
    TempFolder folder;
    const auto marker = folder / "hcultws.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        InstanceLock lock(marker);
        ::abort(); // dies holding the lock
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(InstanceLock(marker).state(), InstanceLock::State::Acquired);
}

TEST(InstanceLock, HolderLeavesTheMarkerEmpty)
{
    TempFolder folder;
    const auto marker = folder / "hcultws.txt";
    hc::testing::putFile(marker, "left by an older version");
    const InstanceLock lock(marker);
    ASSERT_EQ(lock.state(), InstanceLock::State::Acquired);
    EXPECT_EQ(hc::testing::fileBytes(marker), "");
}

TEST(InstanceLock, MarkerThatCannotBeMadeGivesNoGuard)
{
    TempFolder folder;
    const InstanceLock lock(folder / "missing-folder" / "hcultws.txt");
    EXPECT_EQ(lock.state(), InstanceLock::State::Unavailable);
    EXPECT_FALSE(lock.heldElsewhere());
}

} // namespace
