#pragma once

#include <filesystem>

namespace hc::platform {

// Marks a running copy of the program: an exclusive advisory lock (flock) on a
// marker file, held for the life of the object (in practice the process).
// The marker file itself stays on disk between runs; only the lock marks a
// running copy, so a copy that crashed never blocks the next start, because
// the kernel drops the lock with the process.
class InstanceLock {
public:
    enum class State {
        Acquired, // this process now holds the lock
        HeldElsewhere, // another process holds it
        Unavailable, // the marker could not be opened; no guard is possible
    };

    explicit InstanceLock(const std::filesystem::path& markerFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    State state() const { return m_state; }
    bool heldElsewhere() const { return m_state == State::HeldElsewhere; }

private:
    int m_fd = -1;
    State m_state = State::Unavailable;
};

} // namespace hc::platform
