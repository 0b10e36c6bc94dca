#pragma once

// The examination table store on SQLite.
//
// Files: the ".edb" file the user names is an SQLite database holding the
// field list and every short field; the companion ".edt" (same name, extension
// ".edt") is attached to it and holds the long texts and, in a table of its
// own, the picture bytes. Scans, renumbering and the tree read touch only the
// ".edb" file. A change spanning both files commits atomically (rollback
// journal, synchronous FULL).
//
// Records keep a physical order: position 0 .. count()-1 (the record number
// minus 1). New records are appended; deleting a range closes the gap.
//
// An open store holds both files exclusively: another process (or another
// store in this one) cannot open them until close().
//
// Field names reach SQL only after they were found in the file's own field
// list, and then quoted; values are always bound. All member functions are to
// be called from one thread. Errors are results, never exceptions.

#include "records/exam_identity.h"
#include "records/exam_record.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;

namespace hc::records {

// The format version kept in PRAGMA user_version of the ".edb" file. Each
// version's step runs at open, in order: 3 keeps the long texts in the
// ".edb", 4 adds the index on 姓名 and 性别 that finds a patient's earlier
// examinations, 5 the DICOM identity of the examinations and the send queue,
// 6 the audit trail, the recycle bin and the generation mark both files carry
// (records/exam_store_format6.cpp), 7 the text index of the search and the
// index on 时间. The steps up to 6 are quick and run at open; the text index
// of a large pair takes minutes and is built only when asked (buildTextIndex).
inline constexpr int kStoreVersion = 7;
inline constexpr int kNameIndexVersion = 4;
// The first format with the audit trail and the recycle bin.
inline constexpr int kAuditVersion = 6;

// The companion's size above which the login warns that the store is near its limit.
inline constexpr std::uintmax_t kCompanionSizeLimit = 2'144'000'000;

enum class OpenStatus {
    Ok,
    Missing, // the ".edb" or its ".edt" companion does not exist
    Locked, // another process (or store) has it open
    NotAStore, // not an SQLite file, damaged, truncated, or not our layout
    ReadOnly, // the files cannot be written
    TooNew, // written by a newer version of this program
    Mismatched, // the ".edt" companion belongs to another database (or one of the two is not marked)
    NameTooLong, // the file name or path is too long for the store's journals
    OutOfStep, // the two files are of one pair but not of one time (an older copy of one of them)
};

// A short English description for logs and the command line.
std::string_view describe(OpenStatus status);

// After an open refused as NotAStore or Mismatched: the file of the pair that is
// damaged, if one is. A file of this program's whose pages cannot all be read is
// damaged; so is a database file that is not readable beside a sound companion.
enum class DamagedFile { None, Database, Companion };
DamagedFile damagedFileOf(const std::filesystem::path& edb);

// Why an open failed, in English for the command line: the missing or damaged
// file is named, otherwise describe(status).
std::string openFailureText(OpenStatus status, const std::filesystem::path& edb);

// A field value. Blank: 0, false, "", no date (monostate), no bytes.
using Value
    = std::variant<std::monostate, std::int32_t, bool, std::string, DateTime, std::vector<std::uint8_t>>;

// A field as the open file lists it.
struct FieldInfo {
    std::string name;
    FieldType type;
    int width = 0;
};

enum class Compare { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, StartsWith };

// One clause of a condition; a condition holds when all its clauses do.
// Equal with a blank DateTime (monostate) means "no date".
struct Clause {
    Field field;
    Compare op;
    Value value;
};

// The greatest or smallest value of a field and the first record (by position) holding it.
struct Extreme {
    Value value;
    int position = -1;
};

// A record found through its 项目索引.
struct LocatedRecord {
    int position = -1;
    ExamRecord record;
};

enum class WithPicture { No, Yes };

enum class UpgradeStatus { NotNeeded, Done, Failed };

// An examination waiting in the send queue (format 5).
struct QueuedSend {
    std::int64_t id = 0; // its row in the queue
    int position = -1; // the examination's position now
    DateTime added; // when it was queued
    int failures = 0; // attempts that failed so far
    DateTime nextAttempt; // not to be tried before
    std::string lastError; // why the last attempt failed (UTF-8); empty before the first
};

class ExamStore {
public:
    ExamStore();
    ~ExamStore();
    ExamStore(const ExamStore&) = delete;
    ExamStore& operator=(const ExamStore&) = delete;

    // The companion of "x.edb" is "x.edt" (the extension replaced).
    static std::filesystem::path companionPath(const std::filesystem::path& edb);

    // Creates the two files with the examination schema and no records, both
    // marked with one new pair identity. Never replaces or truncates a file:
    // false when the ".edb" or its ".edt" companion already exists (a companion
    // whose ".edb" is lost still holds every text and picture).
    static bool create(const std::filesystem::path& edb);
    // The same with any field list and format version (older shapes, tests).
    static bool create(
        const std::filesystem::path& edb, std::span<const FieldDef> fields, int version = kStoreVersion);

    // Opens for reading and writing, denying everybody else. Closes first if open.
    // Both files must carry the same pair identity (Mismatched otherwise; the
    // files are left untouched); a pair from before identities existed gets one.
    // TreeRead::AtOpen reads the order of the records and the tree rows at
    // once (damage in the main table shows then); WhenAsked leaves that to
    // the first use that needs it, for work that reads only a few rows.
    enum class TreeRead { AtOpen, WhenAsked };
    OpenStatus open(const std::filesystem::path& edb, TreeRead treeRead = TreeRead::AtOpen);
    void close();
    bool isOpen() const;
    const std::filesystem::path& path() const;

    // ---- fields
    std::vector<FieldInfo> fields() const; // in the file's order
    bool fieldExists(std::string_view name) const;
    bool renameField(std::string_view from, std::string_view to);
    int version() const; // PRAGMA user_version; 0 when closed

    // True when the file has a field "科别" or "住址", or none named "地址标识".
    bool needsUpgrade() const;
    // Brings an older file to the examination schema in one step: with
    // 地址标识 present, renames 科别 → 送检科室 and 住址 → 地址 in one
    // transaction; without it, copies every record through the sort table
    // "排序库.edb" in scratchFolder (old records read 地址标识 0, "地址", the
    // renamed fields under their new names) and replaces the file with the
    // finished copy. Until then the original is not written, so an interrupted
    // upgrade leaves it as it was. The store is open on the file again
    // afterwards (also after a failure, when possible).
    UpgradeStatus upgrade(const std::filesystem::path& scratchFolder);

    // ---- the text index (format 7): a trigram index over the searched texts
    // of every record, kept in step with every write by triggers in the file.
    // True when the file has it.
    bool hasTextIndex() const;
    // True when the pair is of today's schema but its text index is not built yet.
    bool needsTextIndex() const;
    // Builds the text index in one transaction and raises the format version:
    // a stop at any moment (also a false from `progress`, asked between
    // slices with the records done and the total) leaves the pair as it was.
    // Safe to run again: NotNeeded when there is an index already.
    using Progress = std::function<bool(int done, int total)>;
    UpgradeStatus buildTextIndex(const Progress& progress = {});
    // Whether the index can answer for a word: three or more characters of
    // valid UTF-8 (it holds every run of three characters, case folded).
    static bool textIndexCanFind(std::string_view word);
    // A word a record must hold, in one column of the index: 描述, 诊断, or
    // any searched field.
    enum class IndexedText { Findings, Impression, Other, Any };
    struct IndexTerm {
        std::string word; // textIndexCanFind(word)
        IndexedText where = IndexedText::Any;
    };
    // What narrows a pass to fewer records: words in the text index, and
    // short fields of 超声库 that contain given bytes (letter case counts).
    struct Narrowing {
        std::vector<IndexTerm> indexed;
        std::vector<std::pair<Field, std::string>> containing;
    };
    // Every record that may satisfy all of the narrowing (at least those
    // that do; the caller tests each), from the newest record to the oldest:
    // `visit` gets its 项目索引 and the text form of `fields` as scanTexts
    // gives them. False when the store could not answer (no text index for
    // indexed words, or a read failed).
    using IndexedVisitor = std::function<void(int itemIndex, std::span<const std::string_view> texts)>;
    bool scanNarrowed(
        const Narrowing& narrowing, std::span<const Field> fields, const IndexedVisitor& visit) const;
    // How many records the index names for all the terms, counting up to
    // `limit` at most (a cheap question however many there are); nullopt
    // when it cannot answer.
    std::optional<int> countIndexed(std::span<const IndexTerm> terms, int limit) const;
    // The greatest key in use plus one: about the number of records, at no cost.
    int recordsAbout() const;
    // The tree columns of the record whose 项目索引 is itemIndex (the first
    // such by position), read through the index on 项目索引.
    std::optional<TreeRow> treeRowOfItem(int itemIndex) const;

    // ---- records (positions are 0-based record numbers)
    int count() const;
    // The record at a position; the picture is read only when asked for.
    std::optional<ExamRecord> recordAt(int position, WithPicture picture = WithPicture::No) const;
    // The record whose 项目索引 is itemIndex (the first such by position).
    std::optional<LocatedRecord> recordByItem(int itemIndex, WithPicture picture = WithPicture::No) const;
    std::optional<int> findItem(int itemIndex) const; // its position
    std::vector<std::uint8_t> pictureAt(int position) const;
    // The records at positions first..last (clipped to the table), without
    // pictures, read in one pass: in physical order, or from last down to
    // first. Long scans (search, export) read the table in such slices.
    // nullopt when the file could not be read (damage shows here, not as a
    // shorter list).
    enum class ScanOrder { Forward, Backward };
    std::optional<std::vector<ExamRecord>> recordsIn(
        int first, int last, ScanOrder order = ScanOrder::Forward) const;
    // The records whose 时间 falls on the days firstDay..lastDay (day numbers
    // year × 10000 + month × 100 + day, both included), without pictures, in
    // physical order: read through the index on 时间, so the cost follows the
    // rows asked for. nullopt when the file could not be read.
    std::optional<std::vector<ExamRecord>> recordsOnDays(int firstDay, int lastDay) const;
    // The same pass without building records, for scans that only compare
    // text: `visit` gets each record's position and the text form of `fields`
    // in their order (texts as read, numbers as decimal digits, a date-time
    // as "YYYY-MM-DD HH:MM:SS", "" when blank, no bytes for a picture) -
    // what recordsIn would give in those members, without a copy. The views
    // last until `visit` returns; it returns false to stop the pass. False
    // when the file could not be read.
    using TextVisitor = std::function<bool(int position, std::span<const std::string_view> texts)>;
    bool scanTexts(int first, int last, ScanOrder order, std::span<const Field> fields,
        const TextVisitor& visit) const;
    // Asks the system to read the ".edb" (the short fields and the texts, kept
    // together there) into its file cache in large reads, ahead of a pass over
    // every record: such a pass reads the pages one by one and newest first,
    // backwards through the file, where the system's own read-ahead never
    // starts. Returns at once; the reads go on meanwhile.
    void readAhead() const;

    // The first record at or after fromPosition satisfying every clause.
    std::optional<int> findFirst(std::span<const Clause> condition, int fromPosition = 0) const;
    int countWhere(std::span<const Clause> condition) const;
    // Over the records satisfying the condition; nullopt when none does.
    std::optional<Extreme> greatest(Field field, std::span<const Clause> condition = {}) const;
    std::optional<Extreme> smallest(Field field, std::span<const Clause> condition = {}) const;
    // The value alone, without finding its record's position (which needs
    // the order of every record).
    std::optional<Value> greatestValue(Field field, std::span<const Clause> condition = {}) const;
    std::optional<Value> smallestValue(Field field, std::span<const Clause> condition = {}) const;

    // Field access by schema field or by the file's own field name.
    Value readField(int position, Field field) const;
    Value readField(int position, std::string_view name) const;
    bool writeField(int position, Field field, const Value& value);
    bool writeField(int position, std::string_view name, const Value& value);

    // Appends at the end; returns the new position. Fields the file lacks are skipped.
    std::optional<int> append(const ExamRecord& record);
    std::optional<int> appendBlank();

    // Deletes the records whose 项目索引 lies in first..last and closes the gap:
    // the physical order moves up, and every later record with 项目索引 in
    // last+1..m (m the greatest 项目索引 before) gets 项目索引 − n, and 父项索引 − n
    // when its 父项索引 is greater than the 父项索引 p of the record first
    // (n = last − first + 1). The texts and pictures of the deleted records are
    // no longer reachable at once, and are freed by freeDeletedContent().
    bool deleteRange(int first, int last);

    // Deleted records whose texts and pictures still occupy the companion file.
    bool hasDeletedContent() const;
    // Frees (and overwrites) the texts and pictures of up to maxRecords deleted
    // records in one short transaction; call at idle time until
    // hasDeletedContent() is false. Safe to stop at any moment.
    bool freeDeletedContent(int maxRecords = 16);

    // Appends every record of another store file (which must not be open),
    // matching fields by name (送检科室 and 地址 also under their older names
    // 科别 and 住址); fields the source lacks take their blank value. The
    // examinations' DICOM identities come along. Into an
    // empty table the source's record keys and pair identity come along.
    // Not inside a transaction.
    bool appendAllFrom(const std::filesystem::path& sourceEdb);
    // Copies this table, structure and records, to another pair of files (replaced).
    // Not inside a transaction.
    bool copyTo(const std::filesystem::path& targetEdb) const;

    // ---- the DICOM identity of an examination (format 5), kept beside its record
    // and deleted with it. Blank when none was stored or the file is older.
    ExamIdentity identityAt(int position) const;
    // Replaces it; a file of an older format keeps nothing (and that is no failure).
    bool setIdentity(int position, const ExamIdentity& identity);

    // ---- the send queue (format 5): examinations waiting to go to the PACS, kept
    // until sent, deleted with their examination. A file of an older format has none.
    bool queueSend(int position, const DateTime& now);
    // In the order queued.
    std::vector<QueuedSend> queuedSends() const;
    bool noteSendFailure(std::int64_t id, const std::string& error, const DateTime& nextAttempt);
    bool removeSend(std::int64_t id);
    // Makes every queued send due at `now` (a restart, or 重新发送).
    bool retryAllSends(const DateTime& now);

    // ---- the record tree: one fast pass over the five tree columns, in physical order.
    std::vector<TreeRow> treeRows() const;

    // ---- transactions: nested begin/commit pairs join the outermost one.
    bool begin();
    bool commit();
    void rollback();
    // Why the last write since the outermost begin() failed, in the user's words
    // (UTF-8: disk full, file read-only, database gone …); empty when none did.
    // Once a statement has met a damaged page, no further write is begun.
    std::string errorText() const;

    // Takes no more writes, as after a statement met a damaged page: a check
    // found damage, and writing into a damaged file can only spread it.
    void markDamaged();
    bool isDamaged() const;

    // SQLite's integrity check of both files: empty when both are sound,
    // otherwise one line per finding, each naming its file (".edb"/".edt").
    std::vector<std::string> integrityProblems() const;

    // The connection, for the engines of this folder that work on the files
    // as a whole (audit trail, recycle bin, backup): "main" is the ".edb",
    // "附属" the ".edt". nullptr when closed. Writes through it belong inside
    // a Transaction of this store.
    sqlite3* connection() const;

    // Groups writes into one transaction; rolls back unless committed.
    class Transaction {
    public:
        explicit Transaction(ExamStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        bool ok() const { return m_ok; }
        bool commit();

    private:
        ExamStore& m_store;
        bool m_ok = false;
        bool m_done = false;
    };

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// ---- the scratch tables in the attached-files folder

std::filesystem::path scratchTablePath(const std::filesystem::path& folder); // 临时库.edb
std::filesystem::path sortTablePath(const std::filesystem::path& folder); // 排序库.edb

// Creates 临时库 fresh (examination schema, no records) and returns it open;
// nullptr when the folder cannot take it.
std::unique_ptr<ExamStore> createScratchTables(const std::filesystem::path& folder);
// Deletes both scratch tables with their companions (close them first).
void deleteScratchTables(const std::filesystem::path& folder);

// The login's size check: the companion named by replacing every "edb" of the
// path text (in any letter case) by "edt" is larger than kCompanionSizeLimit.
bool companionNearLimit(const std::filesystem::path& edb);

} // namespace hc::records
