/*
 * Keeps a queue of paths that one worker thread, started in the constructor, takes one at a time,
 * syncing each file's data and then its parent folder. All shared state sits under one mutex.
 * m_wake wakes the worker for new work or for shutdown. m_idle tells waiters once the queue has
 * drained and no file is in flight.
 */
#include "capture/file_flusher.h"

#include <fcntl.h>
#include <unistd.h>

namespace hc::capture {

namespace {

bool syncFile(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Opened read-only, fdatasync still forces the file's data; a file that can no longer be
    // opened counts as not flushed, and its folder is not synced.
    const bool synced = ::fdatasync(fd) == 0;
    ::close(fd);
    return synced;
}

// The rename is durable only once the folder's entry is.
void syncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

FileFlusher::FileFlusher()
    : m_thread([this] { run(); })
{
}

FileFlusher::~FileFlusher()
{
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_wake.notify_one();
    // The worker returns only once the queue is empty, so every file requested before destruction
    // is synced before the join returns.
    m_thread.join();
}

void FileFlusher::flush(std::filesystem::path file)
{
    {
        std::lock_guard lock(m_lock);
        m_queue.push_back(std::move(file));
    }
    m_wake.notify_one();
}

void FileFlusher::waitUntilIdle()
{
    std::unique_lock lock(m_lock);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

int FileFlusher::flushedCount() const
{
    std::lock_guard lock(m_lock);
    return m_flushed;
}

void FileFlusher::run()
{
    std::unique_lock lock(m_lock);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty())
            return; // stopping, with nothing left to flush
        const std::filesystem::path file = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        // The sync runs unlocked so flush and flushedCount are not held up by a slow disk; m_busy
        // keeps waitUntilIdle waiting meanwhile.
        lock.unlock();
        const bool synced = syncFile(file);
        if (synced)
            syncFolder(file.parent_path());
        lock.lock();
        m_busy = false;
        m_flushed += synced ? 1 : 0;
        if (m_queue.empty())
            m_idle.notify_all();
    }
}

} // namespace hc::capture
