// Format 6: the audit trail, the recycle bin and the generation mark.
//
// 操作记录 is append-only: triggers refuse any change or removal of an entry.
// 回收站 holds the short fields of examinations moved to the bin under their
// own keys; their texts (长字段) and pictures (图象数据) stay where they were.
// 世代 holds one number in each file, moved on together by every commit that
// writes the companion, so an older copy of either file put back beside the
// other no longer matches.

#include "records/exam_store_impl.h"

namespace hc::records::detail {

namespace {

const std::string kCompanionSchema = str(kCompanion);

std::string generationTable(std::string_view schema)
{
    return str(schema) + "." + str(kGenerationTable);
}

bool tableExists(sqlite3* db, std::string_view schema, std::string_view name)
{
    sql::Statement s(
        db, "SELECT 1 FROM " + str(schema) + ".sqlite_schema WHERE type = 'table' AND name = ?1");
    if (!s.ok())
        return false;
    s.bind(1, name);
    return s.step() == SQLITE_ROW;
}

std::optional<std::int64_t> generationOf(sqlite3* db, std::string_view schema)
{
    if (!tableExists(db, schema, "世代"))
        return std::nullopt;
    return pragmaInt(db, "SELECT \"值\" FROM " + generationTable(schema));
}

// A pair without generation marks is one of the same time when every picture
// of the companion belongs to a record (or a deleted one still to be freed),
// and no examination after the companion's last picture lacks its picture:
// a companion older than the ".edb" ends early, a newer one holds pictures of
// records the ".edb" never had.
bool keysAgree(sqlite3* db)
{
    const std::string key = str(kKey);
    std::string pending;
    if (tableExists(db, "main", "待清除"))
        pending = " AND NOT EXISTS (SELECT 1 FROM main." + str(kPendingTable) + " AS r WHERE p." + key
            + " BETWEEN r.\"起\" AND r.\"止\")";
    const auto orphans = pragmaInt(db,
        "SELECT count(*) FROM " + kCompanionSchema + "." + str(kPictureTable)
            + " AS p WHERE NOT EXISTS "
              "(SELECT 1 FROM main."
            + str(kTable) + " AS s WHERE s." + key + " = p." + key + ")" + pending);
    const auto missing = pragmaInt(db,
        "SELECT count(*) FROM main." + str(kTable) + " AS s WHERE s.\"图片索引\" BETWEEN 0 AND 3 AND s." + key
            + " > (SELECT max(" + key + ") FROM " + kCompanionSchema + "." + str(kPictureTable)
            + ") AND NOT EXISTS (SELECT 1 FROM " + kCompanionSchema + "." + str(kPictureTable)
            + " AS p WHERE p." + key + " = s." + key + ")");
    return orphans == 0 && missing == 0;
}

} // namespace

std::vector<std::string> format6Statements()
{
    const std::string audit = "main." + str(kAuditTable);
    std::vector<std::string> out {
        "CREATE TABLE IF NOT EXISTS " + audit
            + " (\"序号\" INTEGER PRIMARY KEY, \"时间\" TEXT NOT NULL, \"操作者\" TEXT NOT NULL, "
              "\"操作\" TEXT NOT NULL, \"项目索引\" INTEGER, \"姓名\" TEXT NOT NULL DEFAULT '', "
              "\"检查时间\" TEXT NOT NULL DEFAULT '', \"摘要\" TEXT NOT NULL DEFAULT '')",
        "CREATE TRIGGER IF NOT EXISTS main.\"操作记录_不改\" BEFORE UPDATE ON " + str(kAuditTable)
            + " BEGIN SELECT RAISE(ABORT, '操作记录不能修改'); END",
        "CREATE TRIGGER IF NOT EXISTS main.\"操作记录_不删\" BEFORE DELETE ON " + str(kAuditTable)
            + " BEGIN SELECT RAISE(ABORT, '操作记录不能删除'); END",
        "CREATE TABLE IF NOT EXISTS main." + str(kBinTable)
            + " (\"键\" INTEGER PRIMARY KEY, \"删除时间\" TEXT NOT NULL, \"项目名称\" TEXT NOT NULL DEFAULT "
              "'', "
              "\"姓名\" TEXT NOT NULL DEFAULT '', \"性别\" INTEGER NOT NULL DEFAULT 0, "
              "\"年龄单位\" INTEGER NOT NULL DEFAULT 0, \"年龄\" TEXT NOT NULL DEFAULT '', "
              "\"地址标识\" INTEGER NOT NULL DEFAULT 0, \"地址\" TEXT NOT NULL DEFAULT '', "
              "\"送检科室\" TEXT NOT NULL DEFAULT '', \"送检医师\" TEXT NOT NULL DEFAULT '', "
              "\"检查医师\" TEXT NOT NULL DEFAULT '', \"时间\" TEXT, \"患者编号\" TEXT NOT NULL DEFAULT '', "
              "\"检查号\" TEXT NOT NULL DEFAULT '', \"研究UID\" TEXT NOT NULL DEFAULT '')",
    };
    for (const std::string& schema : { std::string("main"), kCompanionSchema }) {
        out.push_back("CREATE TABLE IF NOT EXISTS " + generationTable(schema) + " (\"值\" INTEGER NOT NULL)");
        out.push_back("INSERT INTO " + generationTable(schema) + " SELECT 1 WHERE NOT EXISTS (SELECT 1 FROM "
            + generationTable(schema) + ")");
    }
    return out;
}

int addFormat6(sqlite3* db)
{
    int rc = execute(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return rc;
    auto fail = [&](int why) {
        noteFailure(db, why);
        execute(db, "ROLLBACK");
        return why;
    };
    const bool marked = tableExists(db, "main", "世代") || tableExists(db, kCompanionSchema, "世代");
    if (!marked && !keysAgree(db))
        return fail(SQLITE_MISMATCH);
    for (const std::string& statement : format6Statements()) {
        if ((rc = execute(db, statement)) != SQLITE_OK)
            return fail(rc);
    }
    if ((rc = execute(db, "PRAGMA main.user_version = " + std::to_string(kAuditVersion))) != SQLITE_OK)
        return fail(rc);
    if ((rc = execute(db, "COMMIT")) != SQLITE_OK)
        return fail(rc);
    return SQLITE_OK;
}

bool generationsAgree(sqlite3* db)
{
    return generationOf(db, "main") == generationOf(db, kCompanionSchema);
}

int advanceGeneration(sqlite3* db)
{
    for (const std::string& schema : { std::string("main"), kCompanionSchema }) {
        const int rc = execute(db, "UPDATE " + generationTable(schema) + " SET \"值\" = \"值\" + 1");
        if (rc != SQLITE_OK)
            return rc;
    }
    return SQLITE_OK;
}

} // namespace hc::records::detail
