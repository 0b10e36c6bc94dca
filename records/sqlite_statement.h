#pragma once

// A thin owner of one prepared SQLite statement, used inside records/ only.

#include <sqlite3.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace hc::records::sql {

// The last failing step or prepare on this thread, so that the words for why a
// write failed survive the rollback that follows it.
struct Failure {
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    int systemErrno = 0;
};
inline thread_local Failure lastFailure;

inline void noteFailure(sqlite3* db, int rc)
{
    lastFailure = { db, rc, db ? sqlite3_system_errno(db) : 0 };
}

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, std::string_view text)
    {
        m_rc = sqlite3_prepare_v3(
            db, text.data(), static_cast<int>(text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
        if (m_rc != SQLITE_OK) {
            noteFailure(db, m_rc);
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(Statement&& other) noexcept
        : m_stmt(std::exchange(other.m_stmt, nullptr))
        , m_rc(other.m_rc)
    {
    }
    Statement& operator=(Statement&& other) noexcept
    {
        std::swap(m_stmt, other.m_stmt);
        std::swap(m_rc, other.m_rc);
        return *this;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    int prepareResult() const { return m_rc; }
    sqlite3_stmt* get() const { return m_stmt; }

    // Binding; indices are 1-based as in SQLite. Texts and blobs are copied.
    void bindNull(int i) { sqlite3_bind_null(m_stmt, i); }
    void bind(int i, std::int64_t v) { sqlite3_bind_int64(m_stmt, i, v); }
    void bind(int i, int v) { sqlite3_bind_int(m_stmt, i, v); }
    void bind(int i, std::string_view v)
    {
        sqlite3_bind_text(m_stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void bindBlob(int i, std::span<const std::uint8_t> v)
    {
        if (v.empty())
            sqlite3_bind_zeroblob(m_stmt, i, 0);
        else
            sqlite3_bind_blob(m_stmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }

    int step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            noteFailure(sqlite3_db_handle(m_stmt), rc);
        return rc;
    }
    // Ready for another use, bindings cleared.
    void reset()
    {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }

    bool isNull(int col) const { return sqlite3_column_type(m_stmt, col) == SQLITE_NULL; }
    int columnInt(int col) const { return sqlite3_column_int(m_stmt, col); }
    std::int64_t columnInt64(int col) const { return sqlite3_column_int64(m_stmt, col); }
    std::string_view columnText(int col) const
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col));
        const int size = sqlite3_column_bytes(m_stmt, col);
        return text ? std::string_view(text, static_cast<std::size_t>(size)) : std::string_view();
    }
    std::span<const std::uint8_t> columnBlob(int col) const
    {
        const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_stmt, col));
        const int size = sqlite3_column_bytes(m_stmt, col);
        return data ? std::span<const std::uint8_t>(data, static_cast<std::size_t>(size))
                    : std::span<const std::uint8_t>();
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

// Resets a borrowed statement when the use ends, so no read stays open.
class Use {
public:
    explicit Use(Statement* s)
        : m_s(s)
    {
    }
    ~Use()
    {
        if (m_s)
            m_s->reset();
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    explicit operator bool() const { return m_s != nullptr; }
    Statement* operator->() const { return m_s; }
    Statement& operator*() const { return *m_s; }

private:
    Statement* m_s;
};

// "name" with inner quotes doubled: an identifier that SQL reads literally.
inline std::string sqlName(std::string_view identifier)
{
    std::string out;
    out.reserve(identifier.size() + 2);
    out += '"';
    for (char c : identifier) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

} // namespace hc::records::sql
