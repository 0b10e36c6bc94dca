// Bringing files of older versions to the examination schema.

#include "records/exam_store_impl.h"

namespace hc::records::detail {

std::string nameIndexStatement()
{
    return "CREATE INDEX IF NOT EXISTS main." + sql::sqlName("超声库_姓名性别") + " ON " + str(kTable) + " ("
        + sql::sqlName(nameOf(Field::Name)) + ", " + sql::sqlName(nameOf(Field::Sex)) + ")";
}

int addNameIndex(sqlite3* db, int version)
{
    return executeInOneTransaction(
        db, { nameIndexStatement(), "PRAGMA main.user_version = " + std::to_string(version) });
}

std::string identityTableStatement()
{
    return "CREATE TABLE IF NOT EXISTS main." + str(kIdentityTable) + " (" + str(kKey)
        + " INTEGER PRIMARY KEY, \"患者编号\" TEXT NOT NULL DEFAULT '', \"检查号\" TEXT NOT NULL DEFAULT '', "
          "\"研究UID\" TEXT NOT NULL DEFAULT '')";
}

std::string sendQueueTableStatement()
{
    // 加入 and 下次 are "YYYY-MM-DD HH:MM:SS" local time; 次数 the failed attempts.
    return "CREATE TABLE IF NOT EXISTS main." + str(kSendQueueTable) + " (\"序号\" INTEGER PRIMARY KEY, "
        + str(kKey)
        + " INTEGER NOT NULL, \"加入\" TEXT NOT NULL, \"次数\" INTEGER NOT NULL DEFAULT 0, \"下次\" TEXT NOT "
          "NULL "
          "DEFAULT '', \"错误\" TEXT NOT NULL DEFAULT '')";
}

std::string identityTriggerStatement()
{
    return "CREATE TRIGGER IF NOT EXISTS main." + sql::sqlName("超声库_删除标识") + " AFTER DELETE ON "
        + str(kTable) + " BEGIN DELETE FROM " + str(kIdentityTable) + " WHERE " + str(kKey) + " = old."
        + str(kKey) + "; DELETE FROM " + str(kSendQueueTable) + " WHERE " + str(kKey) + " = old." + str(kKey)
        + "; END";
}

int addDicomTables(sqlite3* db, int version)
{
    return executeInOneTransaction(db,
        { identityTableStatement(), sendQueueTableStatement(), identityTriggerStatement(),
            "PRAGMA main.user_version = " + std::to_string(version) });
}

} // namespace hc::records::detail

namespace hc::records {

namespace fs = std::filesystem;
using namespace detail;
using sql::sqlName;
using sql::Statement;
using sql::Use;

bool ExamStore::renameField(std::string_view from, std::string_view to)
{
    if (!m_impl || to.empty() || to == "记录号" || to == "键")
        return false;
    const Column* c = m_impl->column(from);
    if (!c || m_impl->column(to))
        return false;
    const std::string table = m_impl->tableOf(c->group);
    // Statements naming the old column die with it.
    m_impl->cache.clear();
    Transaction t(*this);
    if (!t.ok())
        return false;
    if (m_impl->exec("ALTER TABLE " + table + " RENAME COLUMN " + sqlName(from) + " TO " + sqlName(to))
        != SQLITE_OK)
        return false;
    Statement s(
        m_impl->db, "UPDATE main." + std::string(kCatalogue) + " SET \"名称\" = ?1 WHERE \"名称\" = ?2");
    if (!s.ok())
        return false;
    s.bind(1, to);
    s.bind(2, from);
    if (s.step() != SQLITE_DONE)
        return false;
    s.reset();
    if (!t.commit())
        return false;
    for (Column& col : m_impl->columns) {
        if (col.info.name == from)
            col.info.name = std::string(to);
    }
    return true;
}

bool ExamStore::needsUpgrade() const
{
    return isOpen()
        && (fieldExists("科别") || fieldExists("住址") || !fieldExists(nameOf(Field::AddressKind)));
}

UpgradeStatus ExamStore::upgrade(const fs::path& scratchFolder)
{
    if (!isOpen())
        return UpgradeStatus::Failed;
    if (!needsUpgrade())
        return UpgradeStatus::NotNeeded;
    const fs::path database = m_impl->path;
    // The copy below replaces the companion before the main file: both must
    // hold their texts in today's layout, or a stop between the two renames
    // would leave a pair without its texts. open() moved them; a pair whose
    // move failed (a full disk) waits for the next login.
    if (m_impl->memoSchema != "main")
        return UpgradeStatus::Failed;

    // 1, 2: with 地址标识 present the renames are the whole upgrade, in one
    // transaction.
    if (fieldExists(nameOf(Field::AddressKind))) {
        Transaction t(*this);
        if (!t.ok())
            return UpgradeStatus::Failed;
        if (fieldExists("科别") && !renameField("科别", nameOf(Field::Department)))
            return UpgradeStatus::Failed;
        if (fieldExists("住址") && !renameField("住址", nameOf(Field::Address)))
            return UpgradeStatus::Failed;
        if (m_impl->exec(nameIndexStatement()) != SQLITE_OK
            || m_impl->exec(identityTableStatement()) != SQLITE_OK
            || m_impl->exec(sendQueueTableStatement()) != SQLITE_OK
            || m_impl->exec(identityTriggerStatement()) != SQLITE_OK)
            return UpgradeStatus::Failed;
        for (const std::string& statement : format6Statements()) {
            if (m_impl->exec(statement) != SQLITE_OK)
                return UpgradeStatus::Failed;
        }
        if (m_impl->exec("PRAGMA main.user_version = " + std::to_string(kAuditVersion)) != SQLITE_OK)
            return UpgradeStatus::Failed;
        if (!t.commit()) {
            // The renames were undone: the field list in memory must follow.
            close();
            open(database);
            return UpgradeStatus::Failed;
        }
        m_impl->version = kAuditVersion;
        m_impl->format6 = true;
        return UpgradeStatus::Done;
    }

    // 3: 地址标识 is missing. Every record goes through the sort table, the
    // renamed fields under their old names, and the finished copy then
    // replaces the file. The original is not written before that, so a stop
    // at any moment leaves either it or the upgraded file (the copy keeps the
    // record keys and the pair's identity, so even a stop between the two
    // renames leaves a sound pair that is upgraded again at the next login).
    const fs::path sortTable = sortTablePath(scratchFolder);
    removePair(sortTable);
    bool ok = create(sortTable);
    close();
    if (ok) {
        ExamStore sort;
        ok = sort.open(sortTable) == OpenStatus::Ok && sort.appendAllFrom(database) && sort.copyTo(database);
    }
    return open(database) == OpenStatus::Ok && ok ? UpgradeStatus::Done : UpgradeStatus::Failed;
}

} // namespace hc::records
