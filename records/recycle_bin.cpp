/*
 * Lists, restores and purges recycle-bin entries in the SQLite store. Each operation refuses
 * stores below kAuditVersion. Restoring reads the bin row joined with its long texts and picture
 * by key, saves it anew through saveExaminationRecord, and deletes the bin row. Both restoring and
 * emptying write in one ExamStore transaction, queue the old key in 待清除 for later freeing, and
 * append one audit entry per examination before committing. Failures come back as nullopt or as a
 * BinRestore carrying an error.
 */
#include "records/recycle_bin.h"

#include "records/audit_trail.h"
#include "records/exam_store.h"
#include "records/sqlite_statement.h"

#include <ctime>

namespace hc::records {

namespace {

// The store's own error text wins; the user-facing fallback is used only when the store recorded
// none.
BinRestore refused(const ExamStore& store, std::string fallback)
{
    BinRestore out;
    out.error = store.errorText();
    if (out.error.empty())
        out.error = std::move(fallback);
    return out;
}

bool run(sqlite3* db, sql::Statement& s)
{
    // Both SQLITE_DONE and SQLITE_ROW count as success; any other code is noted on the connection.
    const int rc = s.step();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        sql::noteFailure(db, rc);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// The companion rows of a key no record holds any more go with the deleted
// ones, freed in slices at idle time.
bool freeLater(sqlite3* db, std::int64_t key)
{
    // The queue table is made on first use. Each key goes in as a one-key range, with 起 and 止 both
    // set to the key.
    if (sqlite3_exec(db,
            "CREATE TABLE IF NOT EXISTS main.\"待清除\" (\"起\" INTEGER NOT NULL, \"止\" INTEGER NOT NULL)",
            nullptr, nullptr, nullptr)
        != SQLITE_OK)
        return false;
    sql::Statement s(db, "INSERT INTO main.\"待清除\" (\"起\", \"止\") VALUES (?1, ?1)");
    if (!s.ok())
        return false;
    s.bind(1, key);
    return run(db, s);
}

std::string daysBefore(const platform::DateTime& now, int days)
{
    std::tm t {};
    t.tm_year = now.year - 1900;
    t.tm_mon = now.month - 1;
    // Subtracting the days may leave tm_mday at zero or below, and mktime normalizes it. For
    // example, 2024-03-02 minus 5 gives tm_mday −3, which becomes 2024-02-26. tm_isdst −1 lets
    // mktime work out daylight saving.
    t.tm_mday = now.day - days;
    t.tm_hour = now.hour;
    t.tm_min = now.minute;
    t.tm_sec = now.second;
    t.tm_isdst = -1;
    std::mktime(&t);
    return platform::DateTime { t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec }
        .toText();
}

} // namespace

std::optional<std::vector<BinEntry>> binEntries(const ExamStore& store)
{
    if (store.version() < kAuditVersion)
        return std::nullopt;
    // Newest deletions come first, with ties ordered by key. A missing 时间 reads as "".
    sql::Statement s(store.connection(),
        "SELECT \"键\", \"删除时间\", \"姓名\", coalesce(\"时间\", ''), \"项目名称\" FROM main.\"回收站\" "
        "ORDER BY \"删除时间\" DESC, \"键\"");
    if (!s.ok())
        return std::nullopt;
    std::vector<BinEntry> out;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        out.push_back({ s.columnInt64(0), std::string(s.columnText(1)), std::string(s.columnText(2)),
            std::string(s.columnText(3)), std::string(s.columnText(4)) });
    }
    // A step error discards everything read so far.
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return out;
}

BinRestore restoreFromBin(
    ExamStore& store, std::int64_t id, std::string_view actor, const platform::DateTime& now)
{
    if (store.version() < kAuditVersion)
        return refused(store, "数据库需要升级");
    ExamStore::Transaction t(store);
    if (!t.ok())
        return refused(store, "数据库不能写入");
    sqlite3* db = store.connection();
    // The LEFT JOINs keep the bin row even when it has no long-text row or no picture row.
    sql::Statement read(db,
        "SELECT b.\"项目名称\", b.\"姓名\", b.\"性别\", b.\"年龄单位\", b.\"年龄\", b.\"地址标识\", "
        "b.\"地址\", "
        "b.\"送检科室\", b.\"送检医师\", b.\"检查医师\", b.\"时间\", m.\"描述\", m.\"诊断\", m.\"备注\", "
        "p.\"图象\", "
        "b.\"患者编号\", b.\"检查号\", b.\"研究UID\" "
        "FROM main.\"回收站\" AS b LEFT JOIN main.\"长字段\" AS m ON m.\"键\" = b.\"键\" "
        "LEFT JOIN \"附属\".\"图象数据\" AS p ON p.\"键\" = b.\"键\" WHERE b.\"键\" = ?1");
    if (!read.ok())
        return refused(store, "读取数据库出错");
    read.bind(1, id);
    const int rc = read.step();
    // SQLITE_DONE here means no bin row has this key.
    if (rc == SQLITE_DONE)
        return refused(store, "回收站中没有这一项");
    if (rc != SQLITE_ROW) {
        sql::noteFailure(db, rc);
        return refused(store, "读取数据库出错");
    }
    ExamRecord r;
    r.itemName = std::string(read.columnText(0));
    r.name = std::string(read.columnText(1));
    r.sex = read.columnInt(2);
    r.ageUnit = read.columnInt(3);
    r.age = std::string(read.columnText(4));
    r.addressKind = read.columnInt(5);
    r.address = std::string(read.columnText(6));
    r.department = std::string(read.columnText(7));
    r.referringDoctor = std::string(read.columnText(8));
    r.examiningDoctor = std::string(read.columnText(9));
    if (!read.isNull(10))
        r.time = DateTime::fromText(read.columnText(10));
    r.findings = std::string(read.columnText(11));
    r.impression = std::string(read.columnText(12));
    r.notes = std::string(read.columnText(13));
    const auto picture = read.columnBlob(14);
    r.picture.assign(picture.begin(), picture.end());
    const ExamIdentity identity { std::string(read.columnText(15)), std::string(read.columnText(16)),
        std::string(read.columnText(17)) };
    // The read statement is reset before the writes that follow on the same connection.
    read.reset();
    // Sex 1 takes the male image, and the selected image is always the next one.
    r.imageIndex = r.sex == 1 ? kImageMale : kImageOther;
    r.selectedImageIndex = r.imageIndex + 1;

    // This gives the record new 项目编号, 项目索引 and 父项索引, under year and month records made when
    // needed.
    const auto saved = saveExaminationRecord(store, r, identity);
    if (!saved)
        return refused(store, "恢复失败");
    sql::Statement remove(db, "DELETE FROM main.\"回收站\" WHERE \"键\" = ?1");
    if (!remove.ok())
        return refused(store, "恢复失败");
    remove.bind(1, id);
    if (!run(db, remove) || !freeLater(db, id))
        return refused(store, "恢复失败");
    const AuditEntry e { now.toText(), std::string(actor), std::string(actionText(AuditAction::FromBin)),
        saved->examIndex, r.name, r.time ? r.time->toText() : std::string(), {} };
    // The commit happens only after the audit entry is written, so a restore is never stored
    // without it.
    if (!appendAudit(store, e) || !t.commit())
        return refused(store, "恢复失败");
    BinRestore out;
    out.ok = true;
    out.saved = *saved;
    return out;
}

std::optional<int> emptyBin(
    ExamStore& store, std::optional<int> olderThanDays, std::string_view actor, const platform::DateTime& now)
{
    if (store.version() < kAuditVersion)
        return std::nullopt;
    ExamStore::Transaction t(store);
    if (!t.ok())
        return std::nullopt;
    sqlite3* db = store.connection();
    sql::Statement pick(db,
        "SELECT \"键\", \"姓名\", coalesce(\"时间\", '') FROM main.\"回收站\" WHERE \"删除时间\" < ?1 ORDER "
        "BY \"键\"");
    if (!pick.ok())
        return std::nullopt;
    // Without a limit, "9999" compares above every 删除时间 text starting with an earlier year, so the
    // textual comparison picks every row.
    pick.bind(1, olderThanDays ? daysBefore(now, *olderThanDays) : std::string("9999"));
    // The keys and their audit entries are collected first, and deletions start only after the
    // pick statement has finished.
    std::vector<std::pair<std::int64_t, AuditEntry>> gone;
    int rc;
    while ((rc = pick.step()) == SQLITE_ROW) {
        gone.push_back({ pick.columnInt64(0),
            AuditEntry { now.toText(), std::string(actor), std::string(actionText(AuditAction::EmptyBin)),
                std::nullopt, std::string(pick.columnText(1)), std::string(pick.columnText(2)), {} } });
    }
    if (rc != SQLITE_DONE) {
        sql::noteFailure(db, rc);
        return std::nullopt;
    }
    pick.reset();
    sql::Statement remove(db, "DELETE FROM main.\"回收站\" WHERE \"键\" = ?1");
    if (!remove.ok())
        return std::nullopt;
    // The single delete statement is reset and rebound for each key. Any failure returns before
    // commit, so nothing of the emptying is kept.
    for (const auto& [key, entry] : gone) {
        remove.reset();
        remove.bind(1, key);
        if (!run(db, remove) || !freeLater(db, key) || !appendAudit(store, entry))
            return std::nullopt;
    }
    if (!t.commit())
        return std::nullopt;
    // The count is the number of rows picked, which may be zero.
    return static_cast<int>(gone.size());
}

} // namespace hc::records
