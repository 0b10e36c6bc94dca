#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

namespace hc::capture {

// Forces files already written and renamed into place to the disk, with the entry
// in their folder, on a thread of its own: the press of 采集图像 is answered at
// once, and a power cut a few seconds later loses no picture. Requests come from
// any thread; a file gone by its turn (deleted, moved) is passed over.
class FileFlusher {
public:
    FileFlusher();
    // Flushes what was requested, then ends the thread.
    ~FileFlusher();

    FileFlusher(const FileFlusher&) = delete;
    FileFlusher& operator=(const FileFlusher&) = delete;

    void flush(std::filesystem::path file);
    // Returns once every file requested so far is flushed (or passed over).
    void waitUntilIdle();
    // How many files were forced to the disk so far.
    int flushedCount() const;

private:
    void run();

    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::filesystem::path> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    int m_flushed = 0;
    std::thread m_thread;
};

} // namespace hc::capture
