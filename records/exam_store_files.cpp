// Files and locking: creating the pair of files, opening them exclusively,
// the field list, and the connection helpers of Impl.

#include "records/exam_store_impl.h"
#include "records/store_pairing.h"
#include "records/store_path_limits.h"

#include <set>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace hc::records {

namespace fs = std::filesystem;
using namespace detail;
using sql::sqlName;
using sql::Statement;
using sql::Use;

namespace detail {

OpenStatus statusOf(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return OpenStatus::Locked;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return OpenStatus::ReadOnly;
    default:
        return OpenStatus::NotAStore;
    }
}

void removeQuietly(const fs::path& p)
{
    std::error_code ec;
    fs::remove(p, ec);
}

fs::path withSuffix(const fs::path& p, std::string_view suffix)
{
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// Removes a pair of store files with any rollback journals they left.
void removePair(const fs::path& edb)
{
    const fs::path edt = ExamStore::companionPath(edb);
    for (const fs::path& p : { edb, edt }) {
        removeQuietly(p);
        removeQuietly(withSuffix(p, "-journal"));
    }
}

// What an interrupted run left beside a pair that is now open exclusively
// (its hot journals already played back): super-journals no journal names any
// more, and the half-written copies of an upgrade. A journal still there is
// not hot (a transaction that never reached that file's commit, or one only
// partly cleared) but may hold old page content, pictures being freed among
// it: it is cut to nothing. No transaction is open, so SQLite, which may hold
// the file, starts its next journal from the beginning anyway.
void removeLeftovers(const fs::path& edb)
{
    std::error_code ec;
    for (const fs::path& journal :
        { withSuffix(edb, "-journal"), withSuffix(ExamStore::companionPath(edb), "-journal") }) {
        if (fs::is_regular_file(journal, ec) && fs::file_size(journal, ec) > 0)
            fs::resize_file(journal, 0, ec);
    }
    const std::string superJournal = edb.filename().string() + "-mj";
    for (fs::directory_iterator it(edb.parent_path().empty() ? fs::path(".") : edb.parent_path(), ec), end;
         !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with(superJournal))
            removeQuietly(it->path());
    }
    removeQuietly(withSuffix(edb, ".part"));
    removeQuietly(withSuffix(ExamStore::companionPath(edb), ".part"));
}

int execute(sqlite3* db, std::string_view text)
{
    return sqlite3_exec(db, std::string(text).c_str(), nullptr, nullptr, nullptr);
}

int executeInOneTransaction(sqlite3* db, std::initializer_list<std::string> statements)
{
    int rc = execute(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return rc;
    for (const std::string& statement : statements) {
        if ((rc = execute(db, statement)) != SQLITE_OK) {
            noteFailure(db, rc);
            execute(db, "ROLLBACK");
            return rc;
        }
    }
    if ((rc = execute(db, "COMMIT")) != SQLITE_OK) {
        noteFailure(db, rc);
        execute(db, "ROLLBACK");
    }
    return rc;
}

int attach(sqlite3* db, const fs::path& file, std::string_view schema)
{
    Statement s(db, "ATTACH DATABASE ?1 AS " + std::string(schema));
    if (!s.ok())
        return s.prepareResult();
    s.bind(1, std::string_view(file.string()));
    const int rc = s.step();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::optional<std::int64_t> pragmaInt(sqlite3* db, std::string_view text)
{
    Statement s(db, text);
    if (!s.ok() || s.step() != SQLITE_ROW)
        return std::nullopt;
    return s.columnInt64(0);
}

bool readCatalogue(sqlite3* db, std::string_view schema, std::string_view companion, std::vector<Column>& out,
    std::string* memoSchema)
{
    out.clear();
    const auto memoAt = memoSchemaOf(db, schema, companion);
    if (!memoAt)
        return false;
    if (memoSchema)
        *memoSchema = *memoAt;
    Statement s(db,
        "SELECT \"名称\", \"类型\", \"宽度\" FROM " + std::string(schema) + "." + std::string(kCatalogue)
            + " ORDER BY \"序号\"");
    if (!s.ok())
        return false;
    std::set<std::string> seen;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        const auto type = typeOfToken(s.columnText(1));
        std::string name(s.columnText(0));
        if (!type || name.empty() || !seen.insert(name).second)
            return false;
        out.push_back({ { std::move(name), *type, s.columnInt(2) }, groupOf(*type) });
    }
    if (rc != SQLITE_DONE)
        return false;
    // The tables must hold what the list says.
    std::string main = "SELECT " + std::string(kKey);
    std::string memo = "SELECT " + std::string(kKey);
    std::string picture = "SELECT " + std::string(kKey);
    for (const Column& c : out) {
        std::string& target = c.group == Group::Main ? main : c.group == Group::Memo ? memo : picture;
        target += ", " + sqlName(c.info.name);
    }
    main += " FROM " + std::string(schema) + "." + std::string(kTable) + " LIMIT 0";
    memo += " FROM " + *memoAt + "." + std::string(kMemoTable) + " LIMIT 0";
    picture += " FROM " + std::string(companion) + "." + std::string(kPictureTable) + " LIMIT 0";
    return Statement(db, main).ok() && Statement(db, memo).ok() && Statement(db, picture).ok();
}

} // namespace detail

std::string_view describe(OpenStatus status)
{
    switch (status) {
    case OpenStatus::Ok:
        return "open";
    case OpenStatus::Missing:
        return "the database file or its .edt companion does not exist";
    case OpenStatus::Locked:
        return "the database is open in another program";
    case OpenStatus::NotAStore:
        return "not an examination database, or damaged";
    case OpenStatus::ReadOnly:
        return "the database cannot be written";
    case OpenStatus::TooNew:
        return "the database was written by a newer version";
    case OpenStatus::Mismatched:
        return "the .edt companion does not belong to this database (it was copied from another one, or one "
               "of the two files was replaced)";
    case OpenStatus::NameTooLong:
        return "the file name or path is too long";
    case OpenStatus::OutOfStep:
        return "the .edb and its .edt companion are not of the same time (an older copy of one of them was "
               "put back): pictures would be lost or shown with the wrong examination";
    }
    return "unknown";
}

// ---------------------------------------------------------------- Impl: the connection

ExamStore::Impl::~Impl()
{
    cache.clear();
    if (db)
        sqlite3_close_v2(db);
    // A later connection may get the same address: what failed here is not its failure.
    if (sql::lastFailure.db == db)
        sql::lastFailure = {};
}

int ExamStore::Impl::exec(std::string_view text) const
{
    const int rc = execute(db, text);
    if (rc != SQLITE_OK)
        noteFailure(db, rc);
    return rc;
}

ExamStore::Impl::Statement* ExamStore::Impl::prepared(const std::string& text)
{
    auto it = cache.find(text);
    if (it == cache.end()) {
        auto s = std::make_unique<Statement>(db, text);
        if (!s->ok()) {
            noteFailure(db, s->prepareResult());
            return nullptr;
        }
        it = cache.emplace(text, std::move(s)).first;
    }
    return it->second.get();
}

const ExamStore::Impl::Column* ExamStore::Impl::column(std::string_view name) const
{
    for (const Column& c : columns) {
        if (c.info.name == name)
            return &c;
    }
    return nullptr;
}

std::string ExamStore::Impl::expr(Field f) const
{
    if (const Column* c = column(f))
        return expr(*c);
    return str(blankOf(definitionOf(f).type));
}

std::string ExamStore::Impl::expr(const Column& c)
{
    return str(aliasOf(c.group)) + "." + sqlName(c.info.name);
}

bool ExamStore::Impl::needsJoin(Field f, Group g) const
{
    const Column* c = column(f);
    return c && c->group == g;
}

std::string ExamStore::Impl::fromClause(bool memo, bool picture) const
{
    std::string from = "main." + str(kTable) + " AS s";
    if (memo)
        from += " LEFT JOIN " + tableOf(Group::Memo) + " AS m ON m." + str(kKey) + " = s." + str(kKey);
    if (picture)
        from += " LEFT JOIN " + tableOf(Group::Binary) + " AS p ON p." + str(kKey) + " = s." + str(kKey);
    return from;
}

std::string ExamStore::Impl::tableOf(Group g) const
{
    switch (g) {
    case Group::Main:
        return "main." + str(kTable);
    case Group::Memo:
        return memoSchema + "." + str(kMemoTable);
    case Group::Binary:
        break;
    }
    return str(kCompanion) + "." + str(kPictureTable);
}

bool ExamStore::Impl::hasGroup(Group g) const
{
    return std::any_of(columns.begin(), columns.end(), [g](const Column& c) { return c.group == g; });
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> ExamStore::Impl::fileId(const fs::path& p)
{
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0)
        return std::nullopt;
    return std::make_pair(static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino));
}

bool ExamStore::Impl::filesInPlace() const
{
    return fileId(path) == mainFile && fileId(ExamStore::companionPath(path)) == companionFile;
}

bool ExamStore::Impl::filesWritable() const
{
    return ::access(path.c_str(), W_OK) == 0 && ::access(ExamStore::companionPath(path).c_str(), W_OK) == 0;
}

std::optional<std::int64_t> ExamStore::Impl::scalar(const std::string& text, std::optional<std::int64_t> arg)
{
    Use s(prepared(text));
    if (!s)
        return std::nullopt;
    if (arg)
        s->bind(1, *arg);
    if (s->step() != SQLITE_ROW || s->isNull(0))
        return std::nullopt;
    return s->columnInt64(0);
}

// ---------------------------------------------------------------- ExamStore: files

ExamStore::ExamStore() = default;
ExamStore::~ExamStore() = default;

fs::path ExamStore::companionPath(const fs::path& edb)
{
    return fs::path(edb).replace_extension(".edt");
}

bool ExamStore::create(const fs::path& edb)
{
    return create(edb, kExamSchema);
}

bool ExamStore::create(const fs::path& edb, std::span<const FieldDef> fields, int version)
{
    // A sound field list: names present and distinct, none of our own columns.
    std::set<std::string_view> names;
    for (const FieldDef& f : fields) {
        if (f.name.empty() || f.name == "记录号" || f.name == "键" || !names.insert(f.name).second)
            return false;
    }
    // Nothing that exists is ever replaced: an .edt whose .edb was lost still
    // holds every text and picture of that database.
    std::error_code ec;
    if (storePathTooLong(edb) || fs::exists(edb, ec) || fs::exists(companionPath(edb), ec) || ec)
        return false;

    sqlite3* db = nullptr;
    const int rc
        = sqlite3_open_v2(edb.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto closeDb = [&db] {
        sqlite3_close_v2(db);
        db = nullptr;
    };
    if (rc != SQLITE_OK) {
        closeDb();
        removePair(edb);
        return false;
    }
    bool ok = attach(db, companionPath(edb), kCompanion) == SQLITE_OK;
    std::string main
        = "CREATE TABLE main." + std::string(kTable) + " (" + std::string(kKey) + " INTEGER PRIMARY KEY";
    std::string memo
        = "CREATE TABLE main." + std::string(kMemoTable) + " (" + std::string(kKey) + " INTEGER PRIMARY KEY";
    std::string picture = "CREATE TABLE " + std::string(kCompanion) + "." + std::string(kPictureTable) + " ("
        + std::string(kKey) + " INTEGER PRIMARY KEY";
    for (const FieldDef& f : fields) {
        std::string& target = groupOf(f.type) == Group::Main ? main
            : groupOf(f.type) == Group::Memo                 ? memo
                                                             : picture;
        target += ", " + sqlName(f.name) + " " + std::string(declarationOf(f.type));
    }
    main += ")";
    memo += ")";
    picture += ")";
    ok = ok && execute(db, "PRAGMA main.journal_mode=DELETE") == SQLITE_OK
        && execute(db, "PRAGMA " + std::string(kCompanion) + ".journal_mode=DELETE") == SQLITE_OK
        && execute(db, "BEGIN IMMEDIATE") == SQLITE_OK;
    ok = ok
        && execute(db,
               "CREATE TABLE main." + std::string(kCatalogue)
                   + " (\"序号\" INTEGER PRIMARY KEY, \"名称\" TEXT NOT NULL UNIQUE, \"类型\" TEXT NOT NULL, "
                     "\"宽度\" INTEGER NOT NULL DEFAULT 0)")
            == SQLITE_OK
        && execute(db, main) == SQLITE_OK && execute(db, memo) == SQLITE_OK
        && execute(db, picture) == SQLITE_OK;
    if (ok) {
        Statement s(db,
            "INSERT INTO main." + std::string(kCatalogue)
                + " (\"序号\", \"名称\", \"类型\", \"宽度\") VALUES (?1, ?2, ?3, ?4)");
        ok = s.ok();
        int number = 0;
        for (const FieldDef& f : fields) {
            if (!ok)
                break;
            s.bind(1, ++number);
            s.bind(2, f.name);
            s.bind(3, tokenOf(f.type));
            s.bind(4, f.width);
            ok = s.step() == SQLITE_DONE;
            s.reset();
        }
    }
    // The lookups of the tree, the save and the deletion.
    auto indexOn = [&](std::string_view indexName, std::initializer_list<Field> on) {
        std::string cols;
        for (Field f : on) {
            if (!names.count(nameOf(f)) || groupOf(definitionOf(f).type) != Group::Main)
                return true;
            cols += (cols.empty() ? "" : ", ") + sqlName(nameOf(f));
        }
        return execute(db,
                   "CREATE INDEX main." + sqlName(indexName) + " ON " + std::string(kTable) + " (" + cols
                       + ")")
            == SQLITE_OK;
    };
    ok = ok && indexOn("超声库_项目索引", { Field::ItemIndex })
        && indexOn("超声库_父项索引", { Field::ParentIndex, Field::ItemIndex })
        && indexOn("超声库_项目编号", { Field::ItemNumber })
        && indexOn("超声库_姓名性别", { Field::Name, Field::Sex });
    if (version >= kDicomVersion) {
        for (const std::string& statement :
            { identityTableStatement(), sendQueueTableStatement(), identityTriggerStatement() })
            ok = ok && execute(db, statement) == SQLITE_OK;
    }
    // The text index, where the file is of that format and has every field it reads.
    const bool searchedFields = std::all_of(kExamSchema.begin(), kExamSchema.end(),
        [&](const FieldDef& f) { return groupOf(f.type) == Group::Binary || names.count(f.name); });
    if (version >= kStoreVersion && searchedFields) {
        for (const std::string& statement : textIndexStatements())
            ok = ok && execute(db, statement) == SQLITE_OK;
    }
    ok = ok && execute(db, "PRAGMA main.application_id = " + std::to_string(kApplicationId)) == SQLITE_OK
        && execute(db,
               "PRAGMA " + std::string(kCompanion) + ".application_id = " + std::to_string(kApplicationId))
            == SQLITE_OK
        && execute(db, "PRAGMA main.user_version = " + std::to_string(version)) == SQLITE_OK;
    ok = ok && markPair(db, "main", kCompanion);
    if (version >= kAuditVersion) {
        for (const std::string& statement : format6Statements())
            ok = ok && execute(db, statement) == SQLITE_OK;
    }
    ok = ok && execute(db, "COMMIT") == SQLITE_OK;
    closeDb();
    if (!ok)
        removePair(edb);
    return ok;
}

OpenStatus ExamStore::open(const fs::path& edb, TreeRead treeRead)
{
    close();
    if (storePathTooLong(edb))
        return OpenStatus::NameTooLong;
    std::error_code ec;
    const fs::path edt = companionPath(edb);
    if (!fs::is_regular_file(edb, ec) || !fs::is_regular_file(edt, ec))
        return OpenStatus::Missing;

    auto impl = std::make_unique<Impl>();
    // One thread uses a store (see exam_store.h): the per-call locks of a
    // serialized connection would only cost time on every column read.
    int rc = sqlite3_open_v2(
        edb.string().c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        return rc == SQLITE_CANTOPEN ? OpenStatus::ReadOnly : statusOf(rc);
    sqlite3_extended_result_codes(impl->db, 1);
    sqlite3_busy_timeout(impl->db, 0);

    // Exclusive for the whole time it is open: the first write transaction
    // takes the lock of both files, and exclusive mode never gives it back.
    if ((rc = impl->exec("PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK)
        return statusOf(rc);
    // A row replaced by INSERT OR REPLACE leaves the text index through the
    // delete triggers, which fire for it only with this on.
    if ((rc = impl->exec("PRAGMA recursive_triggers=ON")) != SQLITE_OK)
        return statusOf(rc);
    if ((rc = attach(impl->db, edt, kCompanion)) != SQLITE_OK)
        return statusOf(rc);
    // Both files must be ours before anything below may write: a write
    // transaction turns an empty file into an empty database, and the journal
    // mode is kept in the file. Reading takes a shared lock, so a file another
    // process holds shows up here as locked.
    for (std::string_view schema : { std::string_view("main"), kCompanion }) {
        Statement s(impl->db, "PRAGMA " + std::string(schema) + ".application_id");
        if (!s.ok())
            return statusOf(s.prepareResult());
        if ((rc = s.step()) != SQLITE_ROW)
            return statusOf(rc);
        if (s.columnInt64(0) != kApplicationId)
            return OpenStatus::NotAStore;
    }
    // Freed pages are overwritten, whatever the SQLite build's default: deleted
    // examinations must not stay readable in the files. Nor in the journals,
    // which hold the old content of every page a transaction changes: in
    // exclusive mode a journal stays between transactions with only its header
    // cleared, unless its size limit is 0, when every commit cuts it to nothing
    // (and the close deletes it).
    for (std::string_view pragma : { "PRAGMA main.journal_mode=DELETE", "PRAGMA main.journal_size_limit=0",
             "PRAGMA main.synchronous=FULL", "PRAGMA main.secure_delete=ON" }) {
        if ((rc = impl->exec(pragma)) != SQLITE_OK)
            return statusOf(rc);
    }
    for (std::string_view pragma :
        { ".journal_mode=DELETE", ".journal_size_limit=0", ".synchronous=FULL", ".secure_delete=ON" }) {
        if ((rc = impl->exec("PRAGMA " + std::string(kCompanion) + std::string(pragma))) != SQLITE_OK)
            return statusOf(rc);
    }
    // A deletion renumbers every later record of the .edb in one transaction.
    // Spilling its changed pages into the file half way would sync the journal
    // once per spill; up to 64 MB of changed .edb pages wait for the commit
    // instead (a year of 100,000 examinations changes about 20 MB). The
    // companion keeps the default: copies and upgrades change far more of it
    // than memory should hold.
    if ((rc = impl->exec("PRAGMA main.cache_spill=16384")) != SQLITE_OK)
        return statusOf(rc);
    // Taking the write lock of both files is all this transaction is for. It
    // ends in a rollback: in exclusive mode that keeps the locks, whereas a
    // commit of two files writes and syncs a super-journal even when nothing
    // changed.
    if ((rc = impl->exec("BEGIN EXCLUSIVE")) != SQLITE_OK)
        return statusOf(rc);
    if ((rc = impl->exec("ROLLBACK")) != SQLITE_OK)
        return statusOf(rc);
    if (sqlite3_db_readonly(impl->db, "main") == 1 || sqlite3_db_readonly(impl->db, "附属") == 1)
        return OpenStatus::ReadOnly;

    // The two files must be one pair. One without a mark in either file comes
    // from before marks existed and is marked now; any other difference is
    // refused without writing a byte into either file.
    switch (pairState(impl->db, "main", kCompanion)) {
    case PairState::Matched:
        break;
    case PairState::Mismatched:
        return OpenStatus::Mismatched;
    case PairState::Unreadable:
        return OpenStatus::NotAStore;
    case PairState::Unmarked:
        if ((rc = impl->exec("BEGIN IMMEDIATE")) != SQLITE_OK)
            return statusOf(rc);
        if (!markPair(impl->db, "main", kCompanion) || (rc = impl->exec("COMMIT")) != SQLITE_OK) {
            execute(impl->db, "ROLLBACK");
            return OpenStatus::NotAStore;
        }
        break;
    }

    const auto version = pragmaInt(impl->db, "PRAGMA main.user_version");
    if (!version)
        return OpenStatus::NotAStore;
    if (*version > kStoreVersion)
        return OpenStatus::TooNew;
    impl->version = static_cast<int>(*version);
    // A pair of format 2 or older keeps its texts in the companion: they move
    // now. Should that fail (a full disk), the pair is used as it is and the
    // move is tried again at the next open. Format 1 keeps its number: its
    // field names still want the upgrade.
    if (memoSchemaOf(impl->db, "main", kCompanion) == std::string(kCompanion)) {
        const int movedVersion = impl->version >= 2 ? kMemoInMainVersion : impl->version;
        if (moveMemoTable(impl->db, movedVersion) == SQLITE_OK)
            impl->version = movedVersion;
    }
    if (!readCatalogue(impl->db, "main", kCompanion, impl->columns, &impl->memoSchema))
        return OpenStatus::NotAStore;
    // Format 3 gains the index of the patient lookup. Should that fail (a full
    // disk), the pair is used without it and the step runs at the next open.
    // The text index of format 7 is built only when asked (buildTextIndex).
    if (impl->version == kMemoInMainVersion && impl->memoSchema == "main" && impl->column(nameOf(Field::Name))
        && impl->column(nameOf(Field::Sex)) && addNameIndex(impl->db, kNameIndexVersion) == SQLITE_OK)
        impl->version = kNameIndexVersion;
    // Format 4 gains the DICOM identity and the send queue, the same way.
    if (impl->version == kNameIndexVersion && impl->memoSchema == "main"
        && addDicomTables(impl->db, kDicomVersion) == SQLITE_OK)
        impl->version = kDicomVersion;
    // Format 5 gains the audit trail, the bin and the generation mark; a pair
    // whose files are not of one time is refused rather than marked as one.
    // Should the step fail otherwise, it runs at the next open.
    if (impl->version == kDicomVersion) {
        rc = addFormat6(impl->db);
        if (rc == SQLITE_MISMATCH)
            return OpenStatus::OutOfStep;
        if (rc == SQLITE_OK)
            impl->version = kAuditVersion;
    }
    if (impl->version >= kAuditVersion) {
        if (!generationsAgree(impl->db))
            return OpenStatus::OutOfStep;
        impl->format6 = true;
    }

    // The order of the records and the tree rows in one pass; reading every
    // key also reads every page of the table, so damage shows now rather than later.
    if (treeRead == TreeRead::AtOpen) {
        std::vector<TreeRow> rows;
        if (!impl->scanTree(rows))
            return OpenStatus::NotAStore;
        impl->openingRows = std::move(rows);
    }
    if (!impl->loadKeyFloor())
        return OpenStatus::NotAStore;

    impl->path = edb;
    const auto mainId = Impl::fileId(edb);
    const auto companionId = Impl::fileId(edt);
    if (!mainId || !companionId)
        return OpenStatus::Missing;
    impl->mainFile = *mainId;
    impl->companionFile = *companionId;
    m_impl = std::move(impl);
    sql::lastFailure = {};
    removeLeftovers(edb);
    return OpenStatus::Ok;
}

void ExamStore::close()
{
    m_impl.reset();
}

bool ExamStore::isOpen() const
{
    return m_impl != nullptr;
}

sqlite3* ExamStore::connection() const
{
    return m_impl ? m_impl->db : nullptr;
}

const fs::path& ExamStore::path() const
{
    static const fs::path none;
    return m_impl ? m_impl->path : none;
}
// ---- fields

std::vector<FieldInfo> ExamStore::fields() const
{
    std::vector<FieldInfo> out;
    if (m_impl) {
        for (const Column& c : m_impl->columns)
            out.push_back(c.info);
    }
    return out;
}

bool ExamStore::fieldExists(std::string_view name) const
{
    return m_impl && m_impl->column(name);
}

int ExamStore::version() const
{
    return m_impl ? m_impl->version : 0;
}

} // namespace hc::records
