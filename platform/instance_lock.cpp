#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace hc::platform {

InstanceLock::InstanceLock(const std::filesystem::path& markerFile)
{
    // Read access is enough for flock, and it lets us open a marker another
    // user's copy left behind in a shared temporary folder.
    m_fd = ::open(markerFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (m_fd < 0)
        m_fd = ::open(markerFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        return;
    int rc;
    do {
        rc = ::flock(m_fd, LOCK_EX | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        m_state = State::Acquired;
        // The marker is an empty file; whatever an older copy left in it goes.
        [[maybe_unused]] const int truncated = ::ftruncate(m_fd, 0);
        return;
    }
    m_state = errno == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    ::close(m_fd);
    m_fd = -1;
}

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace hc::platform
