#pragma once

// The inside of ExamStore, shared by the files that implement it (one file per
// concern: files and locking, values, conditions, record I/O, transactions,
// tree rows, renumbering, upgrade, whole-table copies, scratch tables).
// Not for use outside records/exam_store_*.cpp.
//
// File layout
//   x.edb  字段表 (序号, 名称, 类型, 宽度): the field list in order
//          超声库 (键 INTEGER PRIMARY KEY, <short fields>)
//            键 gives the physical order and ties a record to its companion rows.
//            It never changes: deleting leaves gaps, and the position of a
//            record is its rank, kept in memory as the ordered list of keys
//            (the store is exclusive, so nobody else changes it).
//          长字段 (键, <memo fields>): the long texts, beside the short fields
//            so that a pass over every text (the search) reads one compact
//            file rather than pages strewn among the pictures
//          检查标识 (键, 患者编号, 检查号, 研究UID): the DICOM identity of an
//            examination (format 5), deleted with its record by a trigger
//          待发送 (序号, 键, 加入, 次数, 下次, 错误): examinations waiting to be
//            sent to the PACS (format 5)
//          待清除 (起, 止): key ranges of deleted records whose companion rows
//            are still to be freed (created on the first deletion)
//   x.edt  图象数据 (键, <binary fields>)
// Both files carry application_id kApplicationId; x.edb carries the format
// version in user_version. Files of format 2 and older kept 长字段 in x.edt;
// open() moves it (exam_store_layout.cpp).

#include "records/exam_store.h"
#include "records/sqlite_statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hc::records::detail {

namespace fs = std::filesystem;

inline constexpr int kApplicationId = 0x48435553; // "HCUS"
inline constexpr std::string_view kCompanion = "\"附属\"";
inline constexpr std::string_view kCatalogue = "\"字段表\"";
inline constexpr std::string_view kTable = "\"超声库\"";
inline constexpr std::string_view kMemoTable = "\"长字段\"";
inline constexpr std::string_view kPictureTable = "\"图象数据\"";
inline constexpr std::string_view kPendingTable = "\"待清除\"";
inline constexpr std::string_view kKey = "\"键\"";

inline std::string str(std::string_view text)
{
    return std::string(text);
}

// Where a field's values live: the main table, the memo table or the picture table.
enum class Group { Main, Memo, Binary };

// ---- values (exam_store_values.cpp)
Group groupOf(FieldType type);
std::string_view aliasOf(Group group);
std::string_view tokenOf(FieldType type);
std::optional<FieldType> typeOfToken(std::string_view token);
std::string_view declarationOf(FieldType type);
std::string_view blankOf(FieldType type);
void bindMember(sql::Statement& s, int i, const ExamRecord& r, Field f);
void readMember(ExamRecord& r, Field f, const sql::Statement& s, int col);
Value columnValue(const sql::Statement& s, int col, FieldType type);
void bindValue(sql::Statement& s, int i, const Value& v, FieldType type);

// ---- files (exam_store_files.cpp)
OpenStatus statusOf(int rc);
void removeQuietly(const fs::path& p);
fs::path withSuffix(const fs::path& p, std::string_view suffix);
void removePair(const fs::path& edb); // both files and any journals they left
int execute(sqlite3* db, std::string_view text);
// Runs the statements in one immediate transaction: all of them or, at the
// first failure (noted and rolled back), none. The first error, or SQLITE_OK.
int executeInOneTransaction(sqlite3* db, std::initializer_list<std::string> statements);
int attach(sqlite3* db, const fs::path& file, std::string_view schema);
std::optional<std::int64_t> pragmaInt(sqlite3* db, std::string_view text);

struct Column {
    FieldInfo info;
    Group group = Group::Main;
};

// Reads the field list of the store attached under `schema` with its companion
// under `companion` (both quoted names), and checks the tables hold those fields.
// `memoSchema` receives the one of the two that holds 长字段.
bool readCatalogue(sqlite3* db, std::string_view schema, std::string_view companion, std::vector<Column>& out,
    std::string* memoSchema = nullptr);

// ---- layout (exam_store_layout.cpp)
// Which of the two schemas holds 长字段: `schema` (today's layout), `companion`
// (format 2 and older), or nullopt when neither or both do (not our layout).
std::optional<std::string> memoSchemaOf(sqlite3* db, std::string_view schema, std::string_view companion);
// Moves 长字段 from the companion into the main file and sets the format
// version to `version`, in one transaction over both files: SQLITE_OK, or why
// it failed (and then nothing has changed).
int moveMemoTable(sqlite3* db, int version);

// ---- upgrade steps (exam_store_upgrade.cpp)
// The format that keeps the long texts in the main file.
inline constexpr int kMemoInMainVersion = 3;
// The index on 姓名 and 性别 (format 4). Safe to run again.
std::string nameIndexStatement();
// Adds it and sets the format version to `version` in one transaction:
// SQLITE_OK, or why it failed (and then nothing has changed).
int addNameIndex(sqlite3* db, int version);

// ---- format 6 (exam_store_format6.cpp): the audit trail, the recycle bin
// and the generation mark of both files.
inline constexpr std::string_view kAuditTable = "\"操作记录\"";
inline constexpr std::string_view kBinTable = "\"回收站\"";
inline constexpr std::string_view kGenerationTable = "\"世代\"";
// The tables and triggers of format 6, each safe to run again.
std::vector<std::string> format6Statements();
// The step from format 4 in one transaction. A pair that carries no
// generation mark yet gets one only when the picture keys of the ".edt" and
// the records of the ".edb" agree (SQLITE_MISMATCH otherwise, nothing
// changed); SQLITE_OK, or why it failed.
int addFormat6(sqlite3* db);
// The generations of both files agree (true for a pair without marks).
bool generationsAgree(sqlite3* db);
// One step further in both files; inside a write transaction.
int advanceGeneration(sqlite3* db);

// The format with the DICOM identity table and the send queue.
inline constexpr int kDicomVersion = 5;
inline constexpr std::string_view kIdentityTable = "\"检查标识\"";
inline constexpr std::string_view kSendQueueTable = "\"待发送\"";
// The statements of format 5 (the two tables and the trigger that deletes
// their rows with the record). Safe to run again.
std::string identityTableStatement();
std::string sendQueueTableStatement();
std::string identityTriggerStatement();
// Runs them and sets the format version to `version` in one transaction:
// SQLITE_OK, or why it failed (and then nothing has changed).
int addDicomTables(sqlite3* db, int version);

// ---- scans (exam_store_scan.cpp)
// The text form of some fields of a row, as ExamStore::scanTexts gives them;
// the views last until the next read.
class RowTexts {
public:
    explicit RowTexts(std::span<const Field> fields);
    std::span<const std::string_view> read(const sql::Statement& s, int firstColumn);

private:
    std::span<const Field> m_fields;
    std::vector<std::array<char, 24>> m_buffers; // numbers and dates are written here
    std::vector<std::string_view> m_texts;
};

// ---- the text index (exam_store_text_index.cpp)
// The statements that make the text index, its triggers and the index on
// 时间 (all IF NOT EXISTS), and whether the file has the text index.
std::vector<std::string> textIndexStatements();
bool hasTextIndexTable(sqlite3* db);

// ---- failures (exam_store_transactions.cpp)
using sql::noteFailure;
// The user's words for a failure (UTF-8); empty for none.
std::string failureText(int rc, int systemErrno);

} // namespace hc::records::detail

namespace hc::records {

struct ExamStore::Impl {
    using Column = detail::Column;
    using Group = detail::Group;
    using Statement = sql::Statement;

    sqlite3* db = nullptr;
    std::filesystem::path path;
    std::vector<Column> columns;
    // The schema holding 长字段: "main", or the companion in a file whose
    // move failed at open (the next open tries again).
    std::string memoSchema = "main";
    int version = 0;
    // Format 6: both files carry a generation mark, moved on by every commit
    // that writes the companion; the bin's entries keep their companion rows.
    bool format6 = false;
    int depth = 0;
    bool failed = false;
    // A statement met a damaged page: nothing more is written to these files.
    bool damaged = false;
    // The keys in physical order: position i is keys[i]. Reloaded after
    // anything that may have changed them wholesale (deletion, rollback).
    std::vector<std::int64_t> keys;
    bool keysValid = false;
    // Keys at or above this are free in all three tables: companion rows of
    // deleted records waiting to be freed keep theirs until then.
    std::int64_t keyFloor = 0;
    // The files as opened (device, inode): a write begins only while both are
    // still there, since writes into a file removed under us would be lost.
    std::pair<std::uint64_t, std::uint64_t> mainFile {}, companionFile {};
    // The tree rows read by the scan at open, handed out by the first treeRows().
    std::optional<std::vector<TreeRow>> openingRows;
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> cache;

    ~Impl();

    int exec(std::string_view text) const;

    // A prepared statement kept for the life of the open store (or until the
    // field list changes); nullptr when the text does not prepare.
    Statement* prepared(const std::string& text);

    const Column* column(std::string_view name) const;
    const Column* column(Field f) const { return column(nameOf(f)); }

    // The expression that reads a field in the joined FROM below; the blank
    // literal of the field's type when the file lacks it.
    std::string expr(Field f) const;
    static std::string expr(const Column& c);
    bool needsJoin(Field f, Group g) const;
    std::string fromClause(bool memo, bool picture) const;
    // The table of a group of fields, schema-qualified.
    std::string tableOf(Group g) const;
    bool hasGroup(Group g) const;

    // The device and inode of a file; nullopt when it is not there.
    static std::optional<std::pair<std::uint64_t, std::uint64_t>> fileId(const std::filesystem::path& p);
    bool filesInPlace() const;
    // Whether both files may still be written: one made read-only while we
    // hold it open would otherwise go on taking writes through our handle.
    bool filesWritable() const;

    std::optional<std::int64_t> scalar(const std::string& text, std::optional<std::int64_t> arg = std::nullopt);

    // ---- keys and positions (exam_store_records.cpp)
    bool loadKeys();
    bool ensureKeys() { return keysValid || loadKeys(); }
    int count() { return ensureKeys() ? static_cast<int>(keys.size()) : 0; }
    std::int64_t nextKey();
    std::optional<std::int64_t> keyAt(int position);
    std::optional<int> positionOf(std::int64_t key);
    // Reads the greatest key of the companion tables into keyFloor.
    bool loadKeyFloor();

    // ---- conditions (exam_store_conditions.cpp)
    struct Where {
        std::string text;
        std::vector<std::pair<const Value*, FieldType>> binds;
        bool memo = false;
        bool picture = false;
    };
    Where where(std::span<const Clause> condition) const;
    static int bindWhere(Statement& s, const Where& w, int first);
    std::optional<Extreme> extreme(Field field, std::span<const Clause> condition, bool greatest);
    std::optional<Value> extremeValue(Field field, std::span<const Clause> condition, bool greatest);

    // ---- record I/O (exam_store_records.cpp)
    // SELECT list of the 25 schema fields (the picture only when asked for).
    std::string recordSelect(bool withPicture) const;
    static ExamRecord readRecord(const Statement& s);
    // Writes one field of the record at this position.
    bool write(int position, const Column& c, const Value& value);

    // ---- tree rows (exam_store_tree.cpp)
    // One pass over the tree columns in physical order that also reloads the keys.
    bool scanTree(std::vector<TreeRow>& rows);

    // ---- deferred freeing (exam_store_renumbering.cpp)
    bool hasPendingTable() const;
};

} // namespace hc::records
