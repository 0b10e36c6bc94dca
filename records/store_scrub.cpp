/*
 * Reads the store's tables row by row to bring damaged pages to light, and quick-checks the .edb
 * before writes. StoreScrub walks kTables in order and keeps in m_table and m_after where it
 * stopped, so each step resumes after the last rowid read. Damage sets m_problem, which ends the
 * walk. checkBeforeWriting runs one bounded check and marks the store damaged when it finds
 * something.
 */
#include "records/store_scrub.h"

#include "records/exam_store.h"
#include "records/sqlite_statement.h"

#include <array>
#include <string_view>

namespace hc::records {

namespace {

struct Table {
    std::string_view name; // schema-qualified
    std::string_view file;
};

constexpr std::array<Table, 4> kTables { {
    { "main.\"超声库\"", ".edb" },
    { "main.\"长字段\"", ".edb" },
    { "\"附属\".\"图象数据\"", ".edt" },
    { "main.\"操作记录\"", ".edb" },
} };

bool isDamage(int rc)
{
    // Extended result codes carry the primary code in their low byte.
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

} // namespace

StoreScrub::StoreScrub(ExamStore& store)
    : m_store(store)
{
}

StoreScrub::~StoreScrub() = default;

bool StoreScrub::step(int rows)
{
    if (damaged() || m_table >= kTables.size() || !m_store.isOpen())
        return false;
    const Table& table = kTables[m_table];
    sqlite3* db = m_store.connection();
    sql::Statement s(
        db, "SELECT rowid, * FROM " + std::string(table.name) + " WHERE rowid > ?1 ORDER BY rowid LIMIT ?2");
    if (!s.ok()) {
        // A table this file does not have (an older format) has nothing to read.
        if (isDamage(s.prepareResult()))
            m_problem = std::string("数据库文件") + std::string(table.file) + "已损坏";
        ++m_table;
        m_after = -1;
        return !damaged();
    }
    s.bind(1, m_after);
    s.bind(2, rows);
    int read = 0;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        ++read;
        m_after = s.columnInt64(0);
        // Every value in full: long texts and pictures lie on overflow pages.
        for (int col = 1; col < sqlite3_column_count(s.get()); ++col)
            (void)s.columnBlob(col);
    }
    if (rc != SQLITE_DONE) {
        if (isDamage(rc)) {
            m_problem = std::string("数据库文件") + std::string(table.file) + "已损坏";
            m_store.markDamaged();
            return false;
        }
        // m_after already holds the last rowid read, so the retry continues right after it.
        return true; // tried again at the next step
    }
    // Fewer rows than asked means the table is done. With 64 asked and 64 read, the scrub stays on
    // the table; if the table held exactly 64, the next step reads none and moves on.
    if (read < rows) {
        ++m_table;
        m_after = -1;
    }
    return m_table < kTables.size();
}

std::optional<std::string> checkBeforeWriting(ExamStore& store)
{
    if (!store.isOpen())
        return std::nullopt;
    sql::Statement check(store.connection(), "PRAGMA main.quick_check(5)");
    std::string finding;
    int rc = check.ok() ? SQLITE_ROW : check.prepareResult();
    while (check.ok() && finding.empty() && (rc = check.step()) == SQLITE_ROW) {
        if (check.columnText(0) != "ok")
            finding = std::string(check.columnText(0));
    }
    // A failure that is not damage, such as a busy database, yields no finding, so the function
    // returns nullopt.
    if (finding.empty() && isDamage(rc))
        finding = sqlite3_errstr(rc);
    if (finding.empty())
        return std::nullopt;
    store.markDamaged();
    return ".edb: " + finding;
}

} // namespace hc::records
