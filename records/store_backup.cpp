/*
 * Backs up, verifies and restores the SQLite pair, the .edb and its companion .edt, which is
 * attached under the schema name "附属". StoreBackup copies both files with SQLite's online backup
 * in small steps, driven by step() or run(). It moves through Copy, Check (an integrity check on
 * its own thread), Compare (examination digests of the source against the copy) and Record
 * (writing the record file whose presence marks the backup as complete). Any failure removes the
 * new folder. verifyBackup tests a finished backup against its record file, and restoreBackup uses
 * only a backup that passes it. backupsIn and pruneBackups list and trim the recorded backups of
 * an open store.
 */
#include "records/store_backup.h"

#include "records/audit_trail.h"
#include "records/exam_digest.h"
#include "records/exam_store.h"
#include "records/sqlite_statement.h"
#include "records/store_pairing.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace hc::records {

namespace fs = std::filesystem;

namespace {

// The record file in each backup folder. A folder without it counts as unfinished: the constructor
// deletes such folders, and verifyBackup rejects them.
constexpr std::string_view kRecordName = "校验.txt";
// First line of the record file, checked exactly by readRecord.
constexpr std::string_view kRecordHeader = "hcultws backup 1";
// Examinations compared per step() call during Compare; 120 keys take three calls of 50, 50 and
// 20.
constexpr int kCompareSlice = 50;

// Fixed width, 8 date digits, '-', then 6 time digits: 15 characters. isBackupFolderOf relies on
// this length, and backupsIn relies on it for name order.
std::string stamp(const platform::DateTime& t)
{
    char text[32];
    std::snprintf(
        text, sizeof text, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
    return text;
}

// Two lowercase hex digits per byte, high nibble first; the byte 0x3c gives "3c". An empty span
// gives "".
std::string hexOf(std::span<const std::uint8_t> bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t c : bytes) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

// The pair's identity blob as hex, from a schema such as "main". nullopt when the table cannot be
// read or has no row.
std::optional<std::string> identityOf(sqlite3* db, std::string_view schema)
{
    sql::Statement s(db, "SELECT \"标识\" FROM " + std::string(schema) + ".\"配对\"");
    if (!s.ok() || s.step() != SQLITE_ROW)
        return std::nullopt;
    return hexOf(s.columnBlob(0));
}

// The generation counter of one schema of a pair; nullopt when unreadable or empty.
std::optional<std::int64_t> generationOf(sqlite3* db, std::string_view schema)
{
    sql::Statement s(db, "SELECT \"值\" FROM " + std::string(schema) + ".\"世代\"");
    if (!s.ok() || s.step() != SQLITE_ROW)
        return std::nullopt;
    return s.columnInt64(0);
}

// Turns a SQLite result code from writing the copy into a message for the user.
std::string writeFailure(int rc)
{
    // Masking with 0xff reduces an extended result code to its primary code, so that the extended
    // variants of SQLITE_FULL and the others match these cases.
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return "备份文件夹所在的磁盘空间不足";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
        return "备份文件夹不能写入";
    default:
        return std::string("备份失败：") + sqlite3_errstr(rc);
    }
}

// Flushes a file or a directory to disk through its own descriptor. False when it cannot be opened
// or fsync fails.
bool syncFile(const fs::path& p)
{
    const int fd = ::open(p.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A backup folder's name: the database's name, '-', a stamp (and maybe "-2"...).
bool isBackupFolderOf(const fs::path& folder, const fs::path& database)
{
    const std::string name = folder.filename().string();
    const std::string prefix = database.stem().string() + "-";
    // The name must start with "<stem>-" and have at least 15 more characters, room for the stamp.
    // The folder must also hold a "<stem>.edb" regular file.
    return name.size() >= prefix.size() + 15 && name.compare(0, prefix.size(), prefix) == 0
        && fs::is_regular_file(folder / database.stem().replace_extension(".edb"));
}

// The .edb of a backup given by its .edb or its folder.
fs::path backupEdb(const fs::path& given)
{
    std::error_code ec;
    // A path that is not a directory, or cannot be examined, is taken to be the .edb itself.
    if (!fs::is_directory(given, ec))
        return given;
    for (const auto& entry : fs::directory_iterator(given, ec)) {
        if (entry.path().extension() == ".edb")
            return entry.path();
    }
    // No .edb in the folder: the returned path is one the callers' file checks then test like any
    // other.
    return given / "?.edb";
}

// The parsed contents of a record file: pair identity, generation, and (key, digest) for each
// compared examination.
struct Record {
    std::string identity;
    std::int64_t generation = 0;
    std::vector<std::pair<std::int64_t, std::string>> digests;
};

// Expects the header line, then "identity <hex>", "generation <n>" and "examinations <count>",
// then whitespace-separated key and digest pairs until input ends. Any other layout gives nullopt.
std::optional<Record> readRecord(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line) || line != kRecordHeader)
        return std::nullopt;
    Record r;
    std::string word;
    if (!(in >> word >> r.identity) || word != "identity" || !(in >> word >> r.generation)
        || word != "generation")
        return std::nullopt;
    std::size_t count = 0;
    if (!(in >> word >> count) || word != "examinations")
        return std::nullopt;
    std::int64_t key;
    std::string digest;
    while (in >> key >> digest)
        r.digests.emplace_back(key, digest);
    // The declared count must equal the pairs read; "examinations 2" followed by three pairs is
    // rejected.
    if (r.digests.size() != count)
        return std::nullopt;
    return r;
}

// A connection to a pair of files, "main" and "附属", read-only unless asked.
struct Pair {
    sqlite3* db = nullptr;
    int rc = SQLITE_OK;
    // rc keeps the first failure, whether from opening or from attaching the companion. Callers
    // test rc before using db.
    Pair(const fs::path& edb, bool create)
    {
        rc = sqlite3_open_v2(edb.c_str(), &db,
            create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY, nullptr);
        if (rc == SQLITE_OK) {
            sql::Statement attach(db, "ATTACH DATABASE ?1 AS \"附属\"");
            attach.bind(1, std::string_view(ExamStore::companionPath(edb).string()));
            // A successful ATTACH steps to SQLITE_DONE, which is turned into SQLITE_OK here so
            // that callers test rc against SQLITE_OK only.
            rc = attach.ok() ? attach.step() : attach.prepareResult();
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
    }
    // Closes the handle even when opening failed, since sqlite3_open_v2 can still hand one back.
    ~Pair() { sqlite3_close_v2(db); }
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;
};

// Counts rows whose 图片索引 lies in 0..3. It gives 0 both for an empty table and for a query that
// cannot run.
int examinationCount(sqlite3* db)
{
    sql::Statement s(db, "SELECT count(*) FROM main.\"超声库\" WHERE \"图片索引\" BETWEEN 0 AND 3");
    return s.ok() && s.step() == SQLITE_ROW ? s.columnInt(0) : 0;
}

} // namespace

// ---------------------------------------------------------------- the backup

struct StoreBackup::State {
    // Copy, Check, Compare and Record follow each other in order. Done and Failed end the backup.
    enum class Phase { Copy, Check, Compare, Record, Done, Failed };
    ExamStore& source;
    std::string actor;
    platform::DateTime now;
    fs::path folder; // the new backup folder
    fs::path edb;
    // Starts as Failed, so a constructor that returns early leaves the backup finished, with only
    // outcome.error set.
    Phase phase = Phase::Failed;
    std::unique_ptr<Pair> target;
    sqlite3_backup* copy = nullptr; // the .edb
    sqlite3_backup* companionCopy = nullptr; // the .edt
    // Keys read before the copy began. Compare walks exactly these, skipping any deleted since.
    std::vector<std::int64_t> keys; // the examinations when the copy began
    int stepPages = kStepPages;
    std::size_t compared = 0;
    // Digests of the examinations that matched, written to the record in key order.
    std::vector<std::pair<std::int64_t, std::string>> digests;
    std::unique_ptr<detail::DigestReader> sourceReader;
    std::unique_ptr<detail::DigestReader> targetReader;
    std::future<std::vector<std::string>> checking;
    BackupOutcome outcome;

    State(ExamStore& s)
        : source(s)
    {
    }
    bool finished() const { return phase == Phase::Done || phase == Phase::Failed; }

    // Records the error and undoes everything, including the new folder.
    void fail(std::string why)
    {
        outcome.ok = false;
        outcome.error = std::move(why);
        phase = Phase::Failed;
        clear();
    }
    void clear()
    {
        // Finishing the backups first releases their hold on both connections. The readers are
        // released before target because targetReader reads through target's connection.
        for (sqlite3_backup* b : { copy, companionCopy }) {
            if (b)
                sqlite3_backup_finish(b);
        }
        copy = companionCopy = nullptr;
        sourceReader.reset();
        targetReader.reset();
        target.reset();
        // The check's thread reads the folder: it ends first.
        if (checking.valid())
            checking.wait();
        std::error_code ec;
        // folder is still empty when creating the directory failed, so nothing outside the backup
        // is removed.
        if (!folder.empty())
            fs::remove_all(folder, ec);
    }
    bool startCopy()
    {
        // Both copies read from the source's live connection. If the first cannot start, the
        // second is not tried.
        copy = sqlite3_backup_init(target->db, "main", source.connection(), "main");
        companionCopy = copy ? sqlite3_backup_init(target->db, "附属", source.connection(), "附属") : nullptr;
        if (!copy || !companionCopy) {
            fail(writeFailure(sqlite3_errcode(target->db)));
            return false;
        }
        // No page yet: this learns the sizes, so that neither copy ends early.
        for (sqlite3_backup* b : { copy, companionCopy }) {
            const int rc = sqlite3_backup_step(b, 0);
            if (rc != SQLITE_OK) {
                fail(writeFailure(rc));
                return false;
            }
        }
        return true;
    }
    void stepCopy();
    void check();
    void compare();
    void writeRecord();
};

StoreBackup::StoreBackup(
    ExamStore& source, fs::path folder, std::string actor, const platform::DateTime& now, int stepPages)
    : m_state(std::make_unique<State>(source))
{
    State& s = *m_state;
    // A step size below 1 is raised to 1.
    s.stepPages = std::max(1, stepPages);
    s.actor = std::move(actor);
    s.now = now;
    std::error_code ec;
    // Pairs older than kAuditVersion are refused, as are closed ones; no folder is created for
    // either.
    if (!source.isOpen() || source.version() < kAuditVersion) {
        s.outcome.error = "数据库未打开";
        return;
    }
    if (!fs::is_directory(folder, ec)) {
        s.outcome.error = "备份文件夹不存在：" + folder.string();
        return;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        s.outcome.error = "备份文件夹不能写入：" + folder.string();
        return;
    }
    // What a backup that was stopped half way left goes now.
    const fs::path database = source.path();
    // Only this database's unfinished backups are removed. Folders of other databases, and those
    // holding a record file, stay.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_directory() && isBackupFolderOf(entry.path(), database)
            && !fs::exists(entry.path() / kRecordName))
            fs::remove_all(entry.path(), ec);
    }
    fs::path target = folder / (database.stem().string() + "-" + stamp(now));
    // A name already taken gets "-2", then "-3" and so on, all with the same stamp.
    for (int n = 2; fs::exists(target, ec); ++n)
        target = folder / (database.stem().string() + "-" + stamp(now) + "-" + std::to_string(n));
    if (!fs::create_directory(target, ec)) {
        s.outcome.error = "备份文件夹不能写入：" + folder.string();
        return;
    }
    s.folder = target;
    // The copy's .edb keeps the database's own stem. Pair creates it and attaches a companion
    // beside it.
    s.edb = target / database.stem().replace_extension(".edb");
    s.target = std::make_unique<Pair>(s.edb, true);
    if (s.target->rc != SQLITE_OK) {
        s.fail(writeFailure(s.target->rc));
        return;
    }
    // The copy is synced once at its end; until the record is written it
    // does not count, so no journal is needed on the way.
    for (const char* pragma : { "PRAGMA main.journal_mode=OFF", "PRAGMA \"附属\".journal_mode=OFF",
             "PRAGMA main.synchronous=OFF", "PRAGMA \"附属\".synchronous=OFF" })
        sqlite3_exec(s.target->db, pragma, nullptr, nullptr, nullptr);
    sql::Statement keys(source.connection(),
        "SELECT \"键\" FROM main.\"超声库\" WHERE \"图片索引\" BETWEEN 0 AND 3 ORDER BY \"键\"");
    // rc starts as SQLITE_ROW only so the loop can run. A failed prepare leaves the prepare error
    // in rc, and the test below then fails the backup.
    int rc = keys.ok() ? SQLITE_ROW : keys.prepareResult();
    while (keys.ok() && (rc = keys.step()) == SQLITE_ROW)
        s.keys.push_back(keys.columnInt64(0));
    if (rc != SQLITE_DONE) {
        s.fail("读取数据库出错，未能备份");
        return;
    }
    if (s.startCopy())
        s.phase = State::Phase::Copy;
}

StoreBackup::~StoreBackup()
{
    // Any backup not Done, whether stopped half way or already failed, has its folder removed.
    // Only a complete backup remains.
    if (m_state->phase != State::Phase::Done)
        m_state->clear();
}

void StoreBackup::State::stepCopy()
{
    // Neither copy may end before the other: a copy that has ended no longer
    // follows the growth of its file, and saves between the two ends would
    // leave copies of two different moments. Each goes on while more than a
    // step is left; the last pages of both are then copied in one step, with
    // no save in between.
    for (sqlite3_backup* b : { copy, companionCopy }) {
        // The main copy is stepped first until no more than one step is left, then the companion.
        // Busy and locked results are retried on the next call. With stepPages 100 and 250 pages
        // remaining, the main copy takes 100, then 100, and stops at 50.
        if (sqlite3_backup_remaining(b) > stepPages) {
            const int rc = sqlite3_backup_step(b, stepPages);
            if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
                fail(writeFailure(rc));
            return;
        }
    }
    // A count of -1 copies every remaining page, so each copy must end in SQLITE_DONE here.
    for (sqlite3_backup* b : { copy, companionCopy }) {
        const int rc = sqlite3_backup_step(b, -1);
        if (rc != SQLITE_DONE) {
            fail(writeFailure(rc));
            return;
        }
    }
    // Both copies are finished before either result is tested, so neither is left open. The main
    // copy's error is reported first.
    const int finishMain = sqlite3_backup_finish(copy);
    const int finishCompanion = sqlite3_backup_finish(companionCopy);
    copy = companionCopy = nullptr;
    if (finishMain != SQLITE_OK || finishCompanion != SQLITE_OK) {
        fail(writeFailure(finishMain != SQLITE_OK ? finishMain : finishCompanion));
        return;
    }
    // The writing connection is closed before Check, which opens the copy on a connection of its
    // own.
    target.reset();
    phase = Phase::Check;
}

// The integrity check of the copy reads all of it: it runs on a thread of its
// own, with a connection of its own, while the steps only look whether it
// has finished, so that no save waits for it.
static std::vector<std::string> checkCopy(const fs::path& edb)
{
    // The copy was written without syncs: all of it reaches the disk now, before it is read back.
    if (!syncFile(edb) || !syncFile(ExamStore::companionPath(edb)) || !syncFile(edb.parent_path()))
        return { "备份文件不能写入磁盘" };
    Pair copy(edb, false);
    if (copy.rc != SQLITE_OK)
        return { "备份不能打开" };
    // The main schema is checked before the companion. Only the first schema with problems is
    // reported.
    for (std::string_view schema : { std::string_view("main"), std::string_view("\"附属\"") }) {
        auto problems = detail::integrityProblems(copy.db, schema);
        if (!problems.empty())
            return problems;
    }
    return {};
}

void StoreBackup::State::check()
{
    // The first call only starts the thread; the result is collected on later calls.
    if (!checking.valid()) {
        checking = std::async(std::launch::async, checkCopy, edb);
        return;
    }
    // A short wait, so that a caller stepping in a loop does not spin.
    if (checking.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        return;
    const auto problems = checking.get();
    if (!problems.empty()) {
        fail("备份的完整性检查未通过：" + problems.front());
        return;
    }
    // The copy is reopened read-only for the identity test and for Compare.
    target = std::make_unique<Pair>(edb, false);
    if (target->rc != SQLITE_OK) {
        fail("备份不能打开");
        return;
    }
    // The two copied files must match each other, and their identity must equal the source's.
    // Otherwise the copy is not this database's pair.
    if (detail::pairState(target->db, "main", "\"附属\"") != detail::PairState::Matched
        || identityOf(target->db, "main") != identityOf(source.connection(), "main")) {
        fail("备份的两个文件不是本数据库的一对");
        return;
    }
    sourceReader
        = std::make_unique<detail::DigestReader>(source.connection(), "main", "\"附属\"", "\"超声库\"");
    targetReader = std::make_unique<detail::DigestReader>(target->db, "main", "\"附属\"", "\"超声库\"");
    phase = Phase::Compare;
}

void StoreBackup::State::compare()
{
    // Handles at most kCompareSlice keys per call, resuming at `compared`.
    const std::size_t end = std::min(keys.size(), compared + kCompareSlice);
    for (; compared < end; ++compared) {
        const std::int64_t key = keys[compared];
        const auto original = sourceReader->read(key);
        if (!original) {
            // Deleted since the copy began: nothing to compare it with.
            if (sourceReader->failed()) {
                fail("读取数据库出错，未能校验备份");
                return;
            }
            continue;
        }
        const auto copied = targetReader->read(key);
        // A key missing from the copy, or present with a different digest, fails the backup and
        // names that examination.
        if (!copied || copied->digest != original->digest) {
            fail("备份与数据库不一致：" + original->name + " " + original->time);
            return;
        }
        digests.emplace_back(key, copied->digest);
    }
    // Record begins only after every key is handled.
    if (compared == keys.size())
        phase = Phase::Record;
}

void StoreBackup::State::writeRecord()
{
    // Identity and generation are read from the copy. The number of examinations counts the copy's
    // own rows, which may differ from the number of digests, because only the keys read at the
    // start are compared.
    const auto identity = identityOf(target->db, "main");
    const auto generation = generationOf(target->db, "main");
    outcome.examinations = examinationCount(target->db);
    sourceReader.reset();
    targetReader.reset();
    target.reset();
    if (!identity || !generation) {
        fail("备份的两个文件不是本数据库的一对");
        return;
    }
    // Written under a ".part" name and renamed once synced, so the record file is either absent or
    // whole.
    const fs::path part = folder / (std::string(kRecordName) + ".part");
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << kRecordHeader << "\nidentity " << *identity << "\ngeneration " << *generation
            << "\nexaminations " << digests.size() << "\n";
        for (const auto& [key, digest] : digests)
            out << key << ' ' << digest << '\n';
        out.flush();
        if (!out) {
            fail("备份文件夹所在的磁盘空间不足");
            return;
        }
    }
    std::error_code ec;
    // The rename happens inside the condition through the comma operator, and then ec is tested.
    // Syncing the folder makes the new name durable.
    if (!syncFile(part) || (fs::rename(part, folder / kRecordName, ec), ec) || !syncFile(folder)) {
        fail("备份文件不能写入磁盘");
        return;
    }
    // Done is set before the audit entry, so the outcome does not depend on that entry.
    outcome.ok = true;
    outcome.edb = edb;
    phase = Phase::Done;
    const AuditEntry e { now.toText(), actor, std::string(actionText(AuditAction::Backup)), std::nullopt, {},
        {}, {} };
    // The backup stands even when the entry cannot be written (a full disk).
    appendAudit(source, e);
}

bool StoreBackup::step()
{
    State& s = *m_state;
    // Called while the source is inside a transaction (a save letting
    // messages run): the step waits for the next call.
    if (!s.finished() && s.source.isOpen() && !sqlite3_get_autocommit(s.source.connection()))
        return true;
    // Each call does one unit of the current phase. Calls made while the source is inside a
    // transaction do nothing and return true.
    switch (s.phase) {
    case State::Phase::Copy:
        s.stepCopy();
        break;
    case State::Phase::Check:
        s.check();
        break;
    case State::Phase::Compare:
        s.compare();
        break;
    case State::Phase::Record:
        s.writeRecord();
        break;
    case State::Phase::Done:
    case State::Phase::Failed:
        return false;
    }
    // True while more calls are needed.
    return s.phase != State::Phase::Done && s.phase != State::Phase::Failed;
}

const BackupOutcome& StoreBackup::run()
{
    // Calls step() repeatedly until the backup is Done or Failed.
    while (step()) { }
    return m_state->outcome;
}

bool StoreBackup::finished() const
{
    return m_state->phase == State::Phase::Done || m_state->phase == State::Phase::Failed;
}

const BackupOutcome& StoreBackup::outcome() const
{
    return m_state->outcome;
}

// ---------------------------------------------------------------- verification

Verification verifyBackup(const fs::path& given)
{
    Verification v;
    const fs::path edb = backupEdb(given);
    std::error_code ec;
    // Both files must exist before anything is opened.
    if (!fs::is_regular_file(edb, ec) || !fs::is_regular_file(ExamStore::companionPath(edb), ec)) {
        v.problem = "备份的文件不全：" + edb.string();
        return v;
    }
    // The record must sit beside the .edb, in the same folder.
    const auto record = readRecord(edb.parent_path() / kRecordName);
    if (!record) {
        v.problem = "这不是经过校验的备份（备份未完成、被中断，或不是本程序的备份）";
        return v;
    }
    v.identity = record->identity;
    Pair pair(edb, false);
    if (pair.rc != SQLITE_OK) {
        v.problem = "备份不能打开";
        return v;
    }
    for (std::string_view schema : { std::string_view("main"), std::string_view("\"附属\"") }) {
        const auto problems = detail::integrityProblems(pair.db, schema);
        if (!problems.empty()) {
            v.problem = std::string("备份的") + (schema == "main" ? ".edb" : ".edt") + "文件已损坏："
                + problems.front();
            return v;
        }
    }
    // Identity must match the record, and both schemas must carry the generation the record holds.
    if (detail::pairState(pair.db, "main", "\"附属\"") != detail::PairState::Matched
        || identityOf(pair.db, "main") != record->identity
        || generationOf(pair.db, "main") != record->generation
        || generationOf(pair.db, "\"附属\"") != record->generation) {
        v.problem = "备份的两个文件不是校验时的一对";
        return v;
    }
    detail::DigestReader reader(pair.db, "main", "\"附属\"", "\"超声库\"");
    // Only examinations listed in the record are checked. The copy may hold more rows than these.
    for (const auto& [key, digest] : record->digests) {
        const auto summary = reader.read(key);
        if (!summary || summary->digest != digest) {
            v.problem = summary ? "备份中的检查记录已被改动：" + summary->name + " " + summary->time
                                : "备份中缺少检查记录";
            return v;
        }
    }
    // The count is of the backup's rows, not of the record's digests.
    v.examinations = examinationCount(pair.db);
    v.ok = true;
    return v;
}

// ---------------------------------------------------------------- restore

RestoreOutcome restoreBackup(
    const fs::path& given, const fs::path& database, std::string_view actor, const platform::DateTime& now)
{
    RestoreOutcome out;
    const fs::path backup = backupEdb(given);
    const Verification v = verifyBackup(backup);
    if (!v.ok) {
        out.error = "备份未通过校验，不能恢复：" + v.problem;
        return out;
    }
    std::error_code ec;
    const fs::path edt = ExamStore::companionPath(database);
    // A database counts as present when either file of its pair exists.
    const bool present = fs::exists(database, ec) || fs::exists(edt, ec);
    if (present) {
        Pair current(database, false);
        if (current.rc == SQLITE_OK) {
            // Reading application_id is a cheap statement that must touch the file, so it reveals
            // a lock held by another connection.
            sql::Statement probe(current.db, "PRAGMA main.application_id");
            const int rc = probe.ok() ? probe.step() : probe.prepareResult();
            if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
                out.error = "数据库正被使用，请先关闭它";
                return out;
            }
            const auto identity = identityOf(current.db, "main");
            // A pair that opens but has no readable identity does not block the restore. Only a
            // differing identity does.
            if (identity && *identity != v.identity) {
                out.error = "这个备份属于另一个数据库，不能用来恢复它";
                return out;
            }
        }
    }
    // The current pair stays, under another name.
    if (present) {
        // The current pair is kept as "<stem>.before-restore-<stamp>.edb" with its companion, and
        // out.aside names it on success.
        const std::string base = database.stem().string() + ".before-restore-" + stamp(now);
        out.aside = database.parent_path() / (base + ".edb");
        fs::rename(database, out.aside, ec);
        if (!ec && fs::exists(edt))
            fs::rename(edt, ExamStore::companionPath(out.aside), ec);
        // If moving the companion fails, the .edb is moved back, so the pair stays together under
        // its own name.
        if (ec) {
            fs::rename(out.aside, database, ec);
            out.error = "数据库文件不能改名，未恢复";
            out.aside.clear();
            return out;
        }
    }
    // Undoes the restore: it removes whatever now stands at the database paths and moves the
    // set-aside pair back. Errors are ignored.
    auto putBack = [&] {
        std::error_code ignored;
        fs::remove(database, ignored);
        fs::remove(edt, ignored);
        if (!out.aside.empty()) {
            fs::rename(out.aside, database, ignored);
            fs::rename(ExamStore::companionPath(out.aside), edt, ignored);
        }
        out.aside.clear();
    };
    // The backup is copied under ".part" names and synced. Only then is it renamed over the
    // database paths, the .edt first and the .edb last.
    const fs::path partEdb = fs::path(database.string() + ".part");
    const fs::path partEdt = fs::path(edt.string() + ".part");
    fs::copy_file(backup, partEdb, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::copy_file(ExamStore::companionPath(backup), partEdt, fs::copy_options::overwrite_existing, ec);
    if (ec || !syncFile(partEdb) || !syncFile(partEdt)) {
        fs::remove(partEdb, ec);
        fs::remove(partEdt, ec);
        putBack();
        out.error = "备份不能复制到数据库所在的文件夹（磁盘已满或不能写入）";
        return out;
    }
    fs::rename(partEdt, edt, ec);
    if (!ec)
        fs::rename(partEdb, database, ec);
    if (ec) {
        putBack();
        out.error = "备份不能复制到数据库所在的文件夹";
        return out;
    }

    // The trail of the replaced pair comes along; then the restore itself.
    ExamStore store;
    if (store.open(database) != OpenStatus::Ok) {
        putBack();
        out.error = "恢复后的数据库不能打开，已放回原来的数据库";
        return out;
    }
    sqlite3* db = store.connection();
    bool attached = false;
    // The set-aside pair is attached so that its audit trail can be copied into the restored one.
    if (!out.aside.empty()) {
        sql::Statement attach(db, "ATTACH DATABASE ?1 AS \"旧\"");
        attach.bind(1, std::string_view(out.aside.string()));
        attached = attach.ok() && attach.step() == SQLITE_DONE;
    }
    {
        ExamStore::Transaction t(store);
        // A damaged or older pair has no trail to give: the restore goes on.
        if (t.ok() && attached)
            sqlite3_exec(db, "INSERT OR IGNORE INTO main.\"操作记录\" SELECT * FROM \"旧\".\"操作记录\"",
                nullptr, nullptr, nullptr);
        const AuditEntry e { now.toText(), std::string(actor), std::string(actionText(AuditAction::Restore)),
            std::nullopt, {}, {}, {} };
        // Any failure to start the transaction, append the restore entry or commit closes the
        // store and puts the original pair back.
        if (!t.ok() || !appendAudit(store, e) || !t.commit()) {
            store.close();
            putBack();
            out.error = "恢复的数据库不能写入，已放回原来的数据库";
            return out;
        }
    }
    // Detached before closing so that the set-aside files are no longer open.
    if (attached)
        sqlite3_exec(db, "DETACH DATABASE \"旧\"", nullptr, nullptr, nullptr);
    store.close();
    out.ok = true;
    return out;
}

std::vector<fs::path> backupsIn(const fs::path& folder, const ExamStore& store)
{
    std::vector<fs::path> out;
    // With no open store, or no readable identity, the list is empty.
    const auto identity = store.isOpen() ? identityOf(store.connection(), "main") : std::nullopt;
    if (!identity)
        return out;
    const fs::path database = store.path();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_directory() || !isBackupFolderOf(entry.path(), database))
            continue;
        const auto record = readRecord(entry.path() / kRecordName);
        if (record && record->identity == *identity)
            out.push_back(entry.path() / database.stem().replace_extension(".edb"));
    }
    // Descending folder names put newer stamps first, because the stamp has a fixed width. Within
    // the same stamp, "-2" sorts before the unsuffixed name.
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
        return a.parent_path().filename().string() > b.parent_path().filename().string();
    });
    return out;
}

void pruneBackups(const fs::path& folder, const ExamStore& store, int keep)
{
    const auto backups = backupsIn(folder, store);
    std::error_code ec;
    // Keeps the first `keep` backups, which are the newest, and never fewer than one; keep 0 still
    // keeps one. Removes the folders of the rest.
    for (std::size_t i = static_cast<std::size_t>(std::max(keep, 1)); i < backups.size(); ++i)
        fs::remove_all(backups[i].parent_path(), ec);
}

} // namespace hc::records
