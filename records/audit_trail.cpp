/*
 * Maps AuditAction values to the text stored in the 操作 column, appends entries to the 操作记录 table
 * and reads them back filtered by time. Both the append and the read first compare store.version()
 * with kAuditVersion, so an older store gives a plain failure instead of a statement error on a
 * missing table.
 */
#include "records/audit_trail.h"

#include "records/exam_store.h"
#include "records/sqlite_statement.h"

#include <array>
#include <ctime>
#include <utility>

namespace hc::records {

namespace {

// One table serves both directions; its text is what the 操作 column holds.
constexpr std::array<std::pair<AuditAction, std::string_view>, 8> kActions { {
    { AuditAction::Save, "记录备案" },
    { AuditAction::Delete, "删除" },
    { AuditAction::ToBin, "放入回收站" },
    { AuditAction::FromBin, "从回收站恢复" },
    { AuditAction::EmptyBin, "清空回收站" },
    { AuditAction::Backup, "备份" },
    { AuditAction::Restore, "恢复" },
    { AuditAction::LogIn, "登录" },
} };

// Widens a date to the first or last second of its day, for example "YYYY-MM-DD 23:59:59" for an
// end, so that BETWEEN includes the whole last day.
std::string dayText(const platform::DateTime& d, bool end)
{
    platform::DateTime t { d.year, d.month, d.day, end ? 23 : 0, end ? 59 : 0, end ? 59 : 0 };
    return t.toText();
}

} // namespace

std::string_view actionText(AuditAction action)
{
    for (const auto& [a, text] : kActions) {
        if (a == action)
            return text;
    }
    // An action missing from the table gives an empty view.
    return {};
}

std::optional<AuditAction> actionOfText(std::string_view text)
{
    for (const auto& [a, t] : kActions) {
        if (t == text)
            return a;
    }
    return std::nullopt;
}

platform::DateTime localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    // localtime_r avoids the shared buffer of localtime; tm_year counts from 1900 and tm_mon from
    // 0.
    localtime_r(&now, &local);
    return { local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec };
}

bool appendAudit(ExamStore& store, const AuditEntry& entry)
{
    if (store.version() < kAuditVersion)
        return false;
    ExamStore::Transaction t(store);
    if (!t.ok())
        return false;
    sqlite3* db = store.connection();
    sql::Statement s(db,
        "INSERT INTO main.\"操作记录\" (\"时间\", \"操作者\", \"操作\", \"项目索引\", \"姓名\", "
        "\"检查时间\", \"摘要\") "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    if (!s.ok())
        return false;
    s.bind(1, entry.time);
    s.bind(2, entry.actor);
    s.bind(3, entry.action);
    // An entry that concerns no examination stores NULL.
    if (entry.itemIndex)
        s.bind(4, *entry.itemIndex);
    else
        s.bindNull(4);
    s.bind(5, entry.name);
    s.bind(6, entry.examTime);
    s.bind(7, entry.digest);
    const int rc = s.step();
    if (rc != SQLITE_DONE) {
        sql::noteFailure(db, rc);
        return false;
    }
    return t.commit();
}

std::optional<std::vector<AuditEntry>> auditEntries(
    const ExamStore& store, std::optional<platform::DateTime> from, std::optional<platform::DateTime> to)
{
    if (store.version() < kAuditVersion)
        return std::nullopt;
    sql::Statement s(store.connection(),
        "SELECT \"时间\", \"操作者\", \"操作\", \"项目索引\", \"姓名\", \"检查时间\", \"摘要\" FROM "
        "main.\"操作记录\" "
        "WHERE \"时间\" BETWEEN ?1 AND ?2 ORDER BY \"序号\"");
    if (!s.ok())
        return std::nullopt;
    // Open ends use text bounds: an empty string sorts before any time, and "9999" sorts after any
    // "YYYY-…" time beginning with a four-digit year below it.
    s.bind(1, from ? dayText(*from, false) : std::string());
    s.bind(2, to ? dayText(*to, true) : std::string("9999"));
    std::vector<AuditEntry> out;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        AuditEntry e;
        e.time = std::string(s.columnText(0));
        e.actor = std::string(s.columnText(1));
        e.action = std::string(s.columnText(2));
        if (!s.isNull(3))
            e.itemIndex = s.columnInt(3);
        e.name = std::string(s.columnText(4));
        e.examTime = std::string(s.columnText(5));
        e.digest = std::string(s.columnText(6));
        out.push_back(std::move(e));
    }
    // Any step other than the end, including a failure partway, gives nullopt, and rows already
    // read are dropped.
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return out;
}

} // namespace hc::records
