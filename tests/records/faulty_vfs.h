#pragma once

// A SQLite VFS over the platform's own that fails writes on demand, as a full
// disk does: after a budget of successful writes every further write (to a
// database or a journal) returns SQLITE_FULL until the budget is lifted.
// In a child process it can instead end the process at once before a given
// write or file deletion, as a kill does (killAt).
// While a FaultyVfs exists it is the default VFS, so every connection opened
// meanwhile goes through it. It never syncs.

#include <sqlite3.h>

#include <cstring>

#include <unistd.h>

namespace hc::records::test {

class FaultyVfs {
public:
    FaultyVfs()
    {
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.iVersion = s_real->iVersion;
        m_vfs.zName = "hc-faulty";
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + s_real->szOsFile;
        m_vfs.pNext = nullptr;
        m_vfs.xOpen = &FaultyVfs::open;
        m_vfs.xDelete = &FaultyVfs::remove;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FaultyVfs()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
        s_writesLeft = -1;
        s_eventsToKill = -1;
    }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // From now on `writes` more writes succeed, then the disk is full.
    static void failAfter(long writes) { s_writesLeft = writes; }
    // The disk has room again.
    static void lift() { s_writesLeft = -1; }
    // The process ends with exit status kKilled just before the `event`-th
    // write or file deletion from now on (0: the next one), leaving the files
    // as a kill at that moment would. For a child process made to be killed.
    static constexpr int kKilled = 77;
    static void killAt(long event) { s_eventsToKill = event; }
    // Whether a write was refused since the last call.
    static bool refusedWrites()
    {
        const bool refused = s_refused;
        s_refused = false;
        return refused;
    }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        File* f = self(file);
        std::memset(f, 0, sizeof(File));
        const int rc = s_real->xOpen(s_real, name, f->real(), flags, outFlags);
        // SQLite calls xClose only when pMethods is set.
        f->base.pMethods = f->real()->pMethods ? &kMethods : nullptr;
        return rc;
    }

    static int close(sqlite3_file* f) { return self(f)->real()->pMethods->xClose(self(f)->real()); }
    static int read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
    {
        return self(f)->real()->pMethods->xRead(self(f)->real(), buffer, amount, offset);
    }
    static void countTowardsKill()
    {
        if (s_eventsToKill == 0)
            ::_exit(kKilled);
        if (s_eventsToKill > 0)
            --s_eventsToKill;
    }
    static int remove(sqlite3_vfs*, const char* name, int syncDir)
    {
        countTowardsKill();
        return s_real->xDelete(s_real, name, syncDir);
    }
    static int write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset)
    {
        countTowardsKill();
        if (s_writesLeft == 0) {
            s_refused = true;
            return SQLITE_FULL;
        }
        if (s_writesLeft > 0)
            --s_writesLeft;
        return self(f)->real()->pMethods->xWrite(self(f)->real(), buffer, amount, offset);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size)
    {
        countTowardsKill();
        return self(f)->real()->pMethods->xTruncate(self(f)->real(), size);
    }
    // Syncs are skipped: these tests are about write errors, not power loss,
    // and hundreds of durable commits would make them slow.
    static int sync(sqlite3_file*, int) { return SQLITE_OK; }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size)
    {
        return self(f)->real()->pMethods->xFileSize(self(f)->real(), size);
    }
    static int lock(sqlite3_file* f, int level) { return self(f)->real()->pMethods->xLock(self(f)->real(), level); }
    static int unlock(sqlite3_file* f, int level)
    {
        return self(f)->real()->pMethods->xUnlock(self(f)->real(), level);
    }
    static int checkReservedLock(sqlite3_file* f, int* out)
    {
        return self(f)->real()->pMethods->xCheckReservedLock(self(f)->real(), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg)
    {
        return self(f)->real()->pMethods->xFileControl(self(f)->real(), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return self(f)->real()->pMethods->xSectorSize(self(f)->real()); }
    static int deviceCharacteristics(sqlite3_file* f)
    {
        return self(f)->real()->pMethods->xDeviceCharacteristics(self(f)->real());
    }

    // Version 1: no shared memory and no memory mapping, as the store (rollback
    // journal, exclusive) needs neither.
    static constexpr sqlite3_io_methods kMethods = { 1, &close, &read, &write, &truncate, &sync, &fileSize, &lock,
        &unlock, &checkReservedLock, &fileControl, &sectorSize, &deviceCharacteristics, nullptr, nullptr, nullptr,
        nullptr, nullptr, nullptr };

    sqlite3_vfs m_vfs {};
    static inline sqlite3_vfs* s_real = nullptr;
    static inline long s_writesLeft = -1;
    static inline long s_eventsToKill = -1;
    static inline bool s_refused = false;
};

} // namespace hc::records::test
