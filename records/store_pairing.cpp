/*
 * Reads, writes and checks the identity that the two attached schemas of a store share. identityOf
 * reads one schema's identity table and reports a read failure through a flag it shares with the
 * other call. pairState classifies the two results, and markPair writes one fresh random value
 * into both schemas. integrityProblems gathers the integrity check's findings as text.
 */
#include "records/store_pairing.h"

#include "records/sqlite_statement.h"

#include <array>

namespace hc::records::detail {

namespace {

constexpr std::string_view kPairTable = "\"配对\"";
constexpr int kIdentityBytes = 16;

std::string tableOf(std::string_view schema)
{
    return std::string(schema) + "." + std::string(kPairTable);
}

// nullopt: no identity table; an empty vector: a table without a sound
// identity; `damaged` set: SQLite could not read it (a damaged page).
std::optional<std::vector<unsigned char>> identityOf(sqlite3* db, std::string_view schema, bool& damaged)
{
    sql::Statement exists(db,
        "SELECT count(*) FROM " + std::string(schema) + ".sqlite_master WHERE type = 'table' AND name = '配对'");
    // A failed prepare reports its own result code, so any result other than a row, from prepare
    // or step, counts as damage.
    int rc = exists.ok() ? exists.step() : exists.prepareResult();
    if (rc != SQLITE_ROW) {
        damaged = true;
        return std::vector<unsigned char> {};
    }
    // No such table means an unmarked file, which is distinct from a table whose content is
    // unsound.
    if (exists.columnInt(0) == 0)
        return std::nullopt;
    sql::Statement read(db, "SELECT \"标识\" FROM " + tableOf(schema));
    rc = read.ok() ? read.step() : read.prepareResult();
    if (rc != SQLITE_ROW) {
        // An empty table (SQLITE_DONE) is malformed rather than damaged; any other code is a read
        // failure.
        damaged = rc != SQLITE_DONE;
        return std::vector<unsigned char> {};
    }
    // Copied before the next step: that step frees the column's bytes.
    const auto bytes = read.columnBlob(0);
    std::vector<unsigned char> identity(bytes.begin(), bytes.end());
    rc = read.step();
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        damaged = true;
    // A second row (SQLITE_ROW) or a length other than 16 bytes makes the identity malformed: an
    // empty vector, hence Mismatched.
    if (identity.size() != kIdentityBytes || rc != SQLITE_DONE)
        return std::vector<unsigned char> {};
    return identity;
}

} // namespace

PairState pairState(sqlite3* db, std::string_view mainSchema, std::string_view companionSchema)
{
    bool damaged = false;
    const auto main = identityOf(db, mainSchema, damaged);
    const auto companion = identityOf(db, companionSchema, damaged);
    // The flag is shared, so damage in either schema outranks any comparison.
    if (damaged)
        return PairState::Unreadable;
    if (!main && !companion)
        return PairState::Unmarked;
    // Two empty vectors are malformed, not equal, so they fall through to Mismatched.
    if (main && companion && !main->empty() && *main == *companion)
        return PairState::Matched;
    return PairState::Mismatched;
}

bool markPair(sqlite3* db, std::string_view mainSchema, std::string_view companionSchema)
{
    std::array<unsigned char, kIdentityBytes> identity {};
    sqlite3_randomness(kIdentityBytes, identity.data());
    for (const std::string_view schema : { mainSchema, companionSchema }) {
        // A plain CREATE TABLE fails where the table already exists, so an already marked schema
        // never gets a second row.
        if (sqlite3_exec(db, ("CREATE TABLE " + tableOf(schema) + " (\"标识\" BLOB NOT NULL)").c_str(), nullptr,
                nullptr, nullptr)
            != SQLITE_OK)
            return false;
        sql::Statement insert(db, "INSERT INTO " + tableOf(schema) + " VALUES (?1)");
        if (!insert.ok())
            return false;
        insert.bindBlob(1, std::span<const std::uint8_t>(identity.data(), identity.size()));
        if (insert.step() != SQLITE_DONE)
            return false;
    }
    return true;
}

std::vector<std::string> integrityProblems(sqlite3* db, std::string_view schema, int limit)
{
    std::vector<std::string> problems;
    sql::Statement check(db, "PRAGMA " + std::string(schema) + ".integrity_check(" + std::to_string(limit) + ")");
    if (!check.ok())
        return { "the integrity check cannot run: " + std::string(sqlite3_errmsg(db)) };
    int rc;
    while ((rc = check.step()) == SQLITE_ROW) {
        std::string line(check.columnText(0));
        if (line != "ok")
            problems.push_back(std::move(line));
    }
    // A check that ends on an error still returns the findings gathered before it.
    if (rc != SQLITE_DONE)
        problems.push_back("the integrity check stopped: " + std::string(sqlite3_errstr(rc)));
    return problems;
}

} // namespace hc::records::detail
