// Where the long texts live. Format 2 and older kept 长字段 in the companion
// among the pictures, so reading every text meant reading pages strewn
// through gigabytes of picture data; today it sits in the main file.

#include "records/exam_store_impl.h"

namespace hc::records::detail {

using sql::Statement;

namespace {

// The CREATE statement of a table as SQLite keeps it (schema name left out);
// empty when there is no such table.
std::string tableSql(sqlite3* db, std::string_view schema, std::string_view name)
{
    Statement s(db, "SELECT sql FROM " + std::string(schema) + ".sqlite_master WHERE type = 'table' AND name = ?1");
    if (!s.ok())
        return {};
    s.bind(1, name);
    return s.step() == SQLITE_ROW ? std::string(s.columnText(0)) : std::string();
}

constexpr std::string_view kMemoName = "长字段";

} // namespace

std::optional<std::string> memoSchemaOf(sqlite3* db, std::string_view schema, std::string_view companion)
{
    const bool inMain = !tableSql(db, schema, kMemoName).empty();
    const bool inCompanion = !tableSql(db, companion, kMemoName).empty();
    if (inMain == inCompanion)
        return std::nullopt;
    return std::string(inMain ? schema : companion);
}

int moveMemoTable(sqlite3* db, int version)
{
    const std::string from = str(kCompanion) + "." + str(kMemoTable);
    const std::string to = "main." + str(kMemoTable);
    // The table is made again from its own statement, so that its columns
    // and their declarations come over exactly as they are.
    const std::string sql = tableSql(db, kCompanion, kMemoName);
    constexpr std::string_view kPrefix = "CREATE TABLE ";
    if (!sql.starts_with(kPrefix))
        return SQLITE_CORRUPT;
    // One transaction over both files: a stop at any moment leaves the table
    // in exactly one of them (the rollback journals name a shared super-journal).
    return executeInOneTransaction(db,
        { "CREATE TABLE main." + sql.substr(kPrefix.size()), "INSERT INTO " + to + " SELECT * FROM " + from,
            "DROP TABLE " + from, "PRAGMA main.user_version = " + std::to_string(version) });
}

} // namespace hc::records::detail
