/*
 * Keeps examination records in a pair of SQLite files: the main file holds the field catalogue and
 * the short fields keyed by 键, and the companion, attached as 附属, holds memo fields and binary
 * fields in two tables joined to the main rows by the same key. An open store keeps an exclusive
 * lock on both files, caches prepared statements by their SQL text, and holds the ascending key
 * list that turns a record position into a key and back. Reads select from the main table,
 * left-joining a companion table only when a field used lives there. Writes nest through begin,
 * commit and rollback, counted by depth, where any inner failure makes the outermost commit roll
 * back. appendAllFrom and copyTo refuse to run inside an open transaction, and upgrade chains them
 * through a sort table.
 */
#include "records/exam_store.h"

#include "records/sqlite_statement.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <system_error>

// File layout
//   x.edb  字段表 (序号, 名称, 类型, 宽度): the field list in order
//          超声库 (键 INTEGER PRIMARY KEY, <short fields>)
//            键 gives the physical order and ties a record to its companion rows.
//            It never changes: deleting leaves gaps, and the position of a
//            record is its rank, kept in memory as the ordered list of keys
//            (the store is exclusive, so nobody else changes it).
//   x.edt  长字段 (键, <memo fields>), 图象数据 (键, <binary fields>)
// Both files carry application_id kApplicationId; x.edb carries the format
// version in user_version.

namespace hc::records {

namespace fs = std::filesystem;
using sql::sqlName;
using sql::Statement;
using sql::Use;

namespace {

constexpr int kApplicationId = 0x48435553; // "HCUS"
// The schema name the .edt file is attached under, quoted for SQL; sqlite3_db_readonly below takes
// the same name unquoted.
constexpr std::string_view kCompanion = "\"附属\"";
constexpr std::string_view kCatalogue = "\"字段表\"";
constexpr std::string_view kTable = "\"超声库\"";
constexpr std::string_view kMemoTable = "\"长字段\"";
constexpr std::string_view kPictureTable = "\"图象数据\"";
constexpr std::string_view kKey = "\"键\"";

// Which table holds a field. The integer value indexes the three-element arrays in append and
// appendAllFrom: 0 the main table, 1 the memo table, 2 the picture table.
enum class Group { Main, Memo, Binary };

// Memo and Binary fields go to the companion; every other type stays in the main table.
Group groupOf(FieldType type)
{
    switch (type) {
    case FieldType::Memo:
        return Group::Memo;
    case FieldType::Binary:
        return Group::Binary;
    default:
        return Group::Main;
    }
}

// Must match the aliases fromClause gives the three tables, since expr prefixes every column with
// one of them.
std::string_view aliasOf(Group group)
{
    switch (group) {
    case Group::Memo:
        return "m";
    case Group::Binary:
        return "p";
    default:
        return "s";
    }
}

// The tokens stored in the catalogue's 类型 column. create writes them with tokenOf and
// readCatalogue reads them back with typeOfToken, so renaming a token makes files written earlier
// open as NotAStore.
constexpr std::array<std::pair<FieldType, std::string_view>, 6> kTypeTokens { {
    { FieldType::Int32, "int32" },
    { FieldType::Boolean, "boolean" },
    { FieldType::Text, "text" },
    { FieldType::Memo, "memo" },
    { FieldType::DateTime, "datetime" },
    { FieldType::Binary, "binary" },
} };

// A type not found in the table is written as text.
std::string_view tokenOf(FieldType type)
{
    for (const auto& [t, token] : kTypeTokens) {
        if (t == type)
            return token;
    }
    return "text";
}

// nullopt for an unknown token, which makes readCatalogue reject the whole catalogue.
std::optional<FieldType> typeOfToken(std::string_view token)
{
    for (const auto& [t, name] : kTypeTokens) {
        if (name == token)
            return t;
    }
    return std::nullopt;
}

// Numbers and texts are NOT NULL with a default, so a row inserted with only its key (appendBlank)
// reads 0 or ''. Date-times and binaries stay nullable, and NULL is their blank.
std::string_view declarationOf(FieldType type)
{
    switch (type) {
    case FieldType::Int32:
    case FieldType::Boolean:
        return "INTEGER NOT NULL DEFAULT 0";
    case FieldType::Text:
    case FieldType::Memo:
        return "TEXT NOT NULL DEFAULT ''";
    case FieldType::DateTime:
        return "TEXT";
    case FieldType::Binary:
        return "BLOB";
    }
    return "TEXT";
}

// The SQL literal of a field's blank, matching the defaults above. It stands in for a field the
// file lacks, and appendAllFrom compares the result with the text "NULL" to decide whether to wrap
// a column in coalesce.
std::string_view blankOf(FieldType type)
{
    switch (type) {
    case FieldType::Int32:
    case FieldType::Boolean:
        return "0";
    case FieldType::Text:
    case FieldType::Memo:
        return "''";
    default:
        return "NULL";
    }
}

// ---- ExamRecord members in schema order

using Member = std::variant<std::int32_t ExamRecord::*, bool ExamRecord::*, std::string ExamRecord::*,
    std::optional<DateTime> ExamRecord::*, std::vector<std::uint8_t> ExamRecord::*>;

// Indexed by static_cast<size_t>(Field), so the order must match the Field enumeration; the
// pointer type of each entry selects the Member alternative, and with it how the visitors below
// bind or read that member.
const std::array<Member, kFieldCount> kMembers {
    &ExamRecord::itemNumber,
    &ExamRecord::itemIndex,
    &ExamRecord::parentIndex,
    &ExamRecord::imageIndex,
    &ExamRecord::selectedImageIndex,
    &ExamRecord::expanded,
    &ExamRecord::cut,
    &ExamRecord::scratch,
    &ExamRecord::copyIndex,
    &ExamRecord::copyParent,
    &ExamRecord::itemName,
    &ExamRecord::name,
    &ExamRecord::sex,
    &ExamRecord::ageUnit,
    &ExamRecord::age,
    &ExamRecord::addressKind,
    &ExamRecord::address,
    &ExamRecord::department,
    &ExamRecord::findings,
    &ExamRecord::impression,
    &ExamRecord::notes,
    &ExamRecord::referringDoctor,
    &ExamRecord::examiningDoctor,
    &ExamRecord::time,
    &ExamRecord::picture,
};

// Merges the lambdas given to std::visit into one visitor with one operator() per member type.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// Binds one member of a record; texts and bytes are copied by SQLite.
void bindMember(Statement& s, int i, const ExamRecord& r, Field f)
{
    std::visit(Overloaded {
                   [&](std::int32_t ExamRecord::*m) { s.bind(i, static_cast<int>(r.*m)); },
                   [&](bool ExamRecord::*m) { s.bind(i, r.*m ? 1 : 0); },
                   [&](std::string ExamRecord::*m) { s.bind(i, std::string_view(r.*m)); },
                   [&](std::optional<DateTime> ExamRecord::*m) {
                       // An absent date-time binds NULL, which the nullable TEXT column keeps. A
                       // present one is stored as toText, the form readMember and columnValue
                       // parse back with fromText.
                       if (r.*m)
                           s.bind(i, std::string_view((r.*m)->toText()));
                       else
                           s.bindNull(i);
                   },
                   [&](std::vector<std::uint8_t> ExamRecord::*m) { s.bindBlob(i, r.*m); },
               },
        kMembers[static_cast<std::size_t>(f)]);
}

// Reads column `col` into the member for field `f`. readRecord passes the field's own index as the
// column, so the SELECT list must be in schema order.
void readMember(ExamRecord& r, Field f, const Statement& s, int col)
{
    std::visit(Overloaded {
                   [&](std::int32_t ExamRecord::*m) { r.*m = s.columnInt(col); },
                   [&](bool ExamRecord::*m) { r.*m = s.columnInt(col) != 0; },
                   [&](std::string ExamRecord::*m) { r.*m = s.columnText(col); },
                   [&](std::optional<DateTime> ExamRecord::*m) {
                       // A NULL column gives nullopt; otherwise the member takes whatever fromText
                       // yields for the stored text.
                       r.*m = s.isNull(col) ? std::nullopt : DateTime::fromText(s.columnText(col));
                   },
                   [&](std::vector<std::uint8_t> ExamRecord::*m) {
                       const auto bytes = s.columnBlob(col);
                       (r.*m).assign(bytes.begin(), bytes.end());
                   },
               },
        kMembers[static_cast<std::size_t>(f)]);
}

// Builds the Value alternative that matches the field type. A NULL date-time and one whose text
// does not parse both come back as monostate, so callers cannot tell them apart.
Value columnValue(const Statement& s, int col, FieldType type)
{
    switch (type) {
    case FieldType::Int32:
        return static_cast<std::int32_t>(s.columnInt(col));
    case FieldType::Boolean:
        return s.columnInt(col) != 0;
    case FieldType::Text:
    case FieldType::Memo:
        return std::string(s.columnText(col));
    case FieldType::DateTime: {
        if (s.isNull(col))
            return std::monostate {};
        if (auto t = DateTime::fromText(s.columnText(col)))
            return *t;
        return std::monostate {};
    }
    case FieldType::Binary: {
        const auto bytes = s.columnBlob(col);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }
    }
    return std::monostate {};
}

// Binds a value as the field type stores it; a blank value binds the blank.
void bindValue(Statement& s, int i, const Value& v, FieldType type)
{
    // A monostate binds the same blank that blankOf names: 0 for numbers, an empty text for texts,
    // NULL for date-times and binaries.
    std::visit(Overloaded {
                   [&](std::monostate) {
                       if (type == FieldType::Int32 || type == FieldType::Boolean)
                           s.bind(i, 0);
                       else if (type == FieldType::Text || type == FieldType::Memo)
                           s.bind(i, std::string_view());
                       else
                           s.bindNull(i);
                   },
                   [&](std::int32_t x) { s.bind(i, static_cast<int>(x)); },
                   [&](bool x) { s.bind(i, x ? 1 : 0); },
                   [&](const std::string& x) { s.bind(i, std::string_view(x)); },
                   [&](const DateTime& x) { s.bind(i, std::string_view(x.toText())); },
                   [&](const std::vector<std::uint8_t>& x) { s.bindBlob(i, x); },
               },
        v);
}

// Masks to the primary result code because open switches on extended codes. For example,
// SQLITE_BUSY_SNAPSHOT (517) & 0xff is 5, SQLITE_BUSY, giving Locked. Every other code, including
// damage or a file that is not a database, maps to NotAStore.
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

// Errors are dropped, so a file that does not exist is not a failure.
void removeQuietly(const fs::path& p)
{
    std::error_code ec;
    fs::remove(p, ec);
}

// Appends to the whole file name rather than replacing the extension: "x.edb" with "-journal"
// gives "x.edb-journal".
fs::path withSuffix(const fs::path& p, std::string_view suffix)
{
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// Removes a pair of store files with any rollback journals they left.
void removePair(const fs::path& edb)
{
    // Each file and its "-journal" are removed, so an old rollback journal cannot be played back
    // into files later created at the same path.
    const fs::path edt = ExamStore::companionPath(edb);
    for (const fs::path& p : { edb, edt }) {
        removeQuietly(p);
        removeQuietly(withSuffix(p, "-journal"));
    }
}

// Runs one or more statements without a row callback and returns the SQLite code; the error
// message is discarded.
int execute(sqlite3* db, std::string_view text)
{
    return sqlite3_exec(db, std::string(text).c_str(), nullptr, nullptr, nullptr);
}

// The schema name is spliced into the text and the file name is bound. The SQLITE_DONE of a
// successful step is mapped to SQLITE_OK, so callers test it the same way they test execute.
int attach(sqlite3* db, const fs::path& file, std::string_view schema)
{
    Statement s(db, "ATTACH DATABASE ?1 AS " + std::string(schema));
    if (!s.ok())
        return s.prepareResult();
    s.bind(1, std::string_view(file.string()));
    const int rc = s.step();
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// nullopt when the text does not prepare or yields no row.
std::optional<std::int64_t> pragmaInt(sqlite3* db, std::string_view text)
{
    Statement s(db, text);
    if (!s.ok() || s.step() != SQLITE_ROW)
        return std::nullopt;
    return s.columnInt64(0);
}

// One catalogue entry together with the table group that its type puts it in.
struct Column {
    FieldInfo info;
    Group group = Group::Main;
};

// Reads the field list of the store attached under `schema` with its companion
// under `companion` (both quoted names), and checks the tables hold those fields.
bool readCatalogue(sqlite3* db, std::string_view schema, std::string_view companion, std::vector<Column>& out)
{
    out.clear();
    // Ordered by 序号, so `out` lists the fields in the catalogue's own order.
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
        // An unknown type token, an empty name or a repeated name makes the whole catalogue
        // invalid.
        if (!type || name.empty() || !seen.insert(name).second)
            return false;
        out.push_back({ { std::move(name), *type, s.columnInt(2) }, groupOf(*type) });
    }
    // A step that ends in an error rather than SQLITE_DONE fails the read as well.
    if (rc != SQLITE_DONE)
        return false;
    // The tables must hold what the list says.
    std::string main = "SELECT " + std::string(kKey);
    std::string memo = "SELECT " + std::string(kKey);
    std::string picture = "SELECT " + std::string(kKey);
    // One SELECT per table naming the key and that table's fields, with LIMIT 0. Preparing alone
    // proves every listed column exists, and no rows are read. If the list names 诊断 as memo but
    // 长字段 lacks that column, the memo statement fails to prepare and the catalogue is rejected.
    for (const Column& c : out) {
        std::string& target = c.group == Group::Main ? main : c.group == Group::Memo ? memo : picture;
        target += ", " + sqlName(c.info.name);
    }
    main += " FROM " + std::string(schema) + "." + std::string(kTable) + " LIMIT 0";
    memo += " FROM " + std::string(companion) + "." + std::string(kMemoTable) + " LIMIT 0";
    picture += " FROM " + std::string(companion) + "." + std::string(kPictureTable) + " LIMIT 0";
    // Checked left to right; each temporary Statement is finalized at the end of the expression.
    return Statement(db, main).ok() && Statement(db, memo).ok() && Statement(db, picture).ok();
}

} // namespace

// Message text for each status, with "unknown" for a value the switch does not name.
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
    }
    return "unknown";
}

// ---------------------------------------------------------------- Impl

struct ExamStore::Impl {
    // Owned by Impl; the destructor clears the cache first, so each cached statement is finalized
    // while the connection is still open, and then closes it.
    sqlite3* db = nullptr;
    fs::path path;
    std::vector<Column> columns;
    // The user_version read at open, raised by upgrade.
    int version = 0;
    // How many begin calls are open. Only the step from 0 to 1 issues BEGIN, and only the step
    // from 1 to 0 issues COMMIT or ROLLBACK.
    int depth = 0;
    // Set by a rollback at any depth; it makes every later commit in the same outermost
    // transaction fail and the outermost one roll back.
    bool failed = false;
    // The keys in physical order: position i is keys[i]. Reloaded after
    // anything that may have changed them wholesale (deletion, rollback).
    std::vector<std::int64_t> keys;
    bool keysValid = false;
    // Keyed by the full SQL text; std::less<> allows lookups without a temporary key. It is
    // cleared before columns are renamed and before schemas are attached or vacuumed.
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> cache;

    ~Impl()
    {
        cache.clear();
        if (db)
            sqlite3_close_v2(db);
    }

    int exec(std::string_view text) const { return execute(db, text); }

    // A prepared statement kept for the life of the open store (or until the
    // field list changes); nullptr when the text does not prepare.
    Statement* prepared(const std::string& text)
    {
        // A text that fails to prepare is not cached, so each later call tries to prepare it
        // again.
        auto it = cache.find(text);
        if (it == cache.end()) {
            auto s = std::make_unique<Statement>(db, text);
            if (!s->ok())
                return nullptr;
            it = cache.emplace(text, std::move(s)).first;
        }
        return it->second.get();
    }

    // Linear search by exact name; nullptr when the file has no such column.
    const Column* column(std::string_view name) const
    {
        for (const Column& c : columns) {
            if (c.info.name == name)
                return &c;
        }
        return nullptr;
    }
    const Column* column(Field f) const { return column(nameOf(f)); }

    // The expression that reads a field in the joined FROM below; the blank
    // literal of the field's type when the file lacks it.
    std::string expr(Field f) const
    {
        // A field the file lacks reads as its type's blank literal: for an Int32 field, "0", so
        // every record reads 0 for it.
        if (const Column* c = column(f))
            return expr(*c);
        return std::string(blankOf(definitionOf(f).type));
    }
    static std::string expr(const Column& c)
    {
        // The group's table alias, a dot and the column name as sqlName gives it, for example
        // s.<name> for a short field.
        return std::string(aliasOf(c.group)) + "." + sqlName(c.info.name);
    }

    // True only when the file has the field and it lives in group g; a missing field reads as a
    // literal and needs no join.
    bool needsJoin(Field f, Group g) const
    {
        const Column* c = column(f);
        return c && c->group == g;
    }

    // The main table is always s. The memo (m) and picture (p) tables are LEFT JOINed on the key,
    // so a record with no companion row still appears and its companion columns read NULL.
    static std::string fromClause(bool memo, bool picture)
    {
        std::string from = "main." + std::string(kTable) + " AS s";
        if (memo)
            from += " LEFT JOIN " + std::string(kCompanion) + "." + std::string(kMemoTable) + " AS m ON m."
                + std::string(kKey) + " = s." + std::string(kKey);
        if (picture)
            from += " LEFT JOIN " + std::string(kCompanion) + "." + std::string(kPictureTable) + " AS p ON p."
                + std::string(kKey) + " = s." + std::string(kKey);
        return from;
    }

    bool hasGroup(Group g) const
    {
        return std::any_of(columns.begin(), columns.end(), [g](const Column& c) { return c.group == g; });
    }

    // nullopt when the text does not prepare, yields no row, or yields NULL, as min() over no rows
    // does.
    std::optional<std::int64_t> scalar(
        const std::string& text, std::optional<std::int64_t> arg = std::nullopt)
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

    // Keys are read in ascending order, which is the physical order. On a failed step the list is
    // emptied and marked invalid, so count() then reports 0 and keyAt finds nothing.
    bool loadKeys()
    {
        keys.clear();
        keysValid = false;
        Use st(prepared("SELECT " + std::string(kKey) + " FROM main." + std::string(kTable) + " ORDER BY "
            + std::string(kKey)));
        if (!st)
            return false;
        int rc;
        while ((rc = st->step()) == SQLITE_ROW)
            keys.push_back(st->columnInt64(0));
        keysValid = rc == SQLITE_DONE;
        if (!keysValid)
            keys.clear();
        return keysValid;
    }

    // Reads the keys only when they are marked invalid.
    bool ensureKeys() { return keysValid || loadKeys(); }

    // 0 both for an empty table and for a key list that cannot be read.
    int count() { return ensureKeys() ? static_cast<int>(keys.size()) : 0; }

    // One past the largest key, which is the last one because the list ascends; 0 for an empty
    // table, so the first record gets key 0.
    std::int64_t nextKey() { return ensureKeys() && !keys.empty() ? keys.back() + 1 : 0; }

    std::optional<std::int64_t> keyAt(int position)
    {
        // Positions count from 0; a negative position or one at or past the end gives nullopt.
        if (!ensureKeys() || position < 0 || position >= static_cast<int>(keys.size()))
            return std::nullopt;
        return keys[static_cast<std::size_t>(position)];
    }

    std::optional<int> positionOf(std::int64_t key)
    {
        if (!ensureKeys())
            return std::nullopt;
        // A binary search, which relies on the list ascending: loadKeys and treeRows read it ORDER
        // BY key, and append pushes a key larger than any before it.
        const auto it = std::lower_bound(keys.begin(), keys.end(), key);
        if (it == keys.end() || *it != key)
            return std::nullopt;
        return static_cast<int>(it - keys.begin());
    }

    // Conditions: SQL text plus the values to bind in order.
    struct Where {
        std::string text;
        // Pointers into the Clause span the caller passed, so a Where must not outlive that span.
        std::vector<std::pair<const Value*, FieldType>> binds;
        // Whether the conditions read memo or picture columns, and so need that join in the FROM.
        bool memo = false;
        bool picture = false;
    };

    // Clauses are joined with AND; an empty condition gives empty text and no binds.
    Where where(std::span<const Clause> condition) const
    {
        Where w;
        for (const Clause& clause : condition) {
            const std::string e = expr(clause.field);
            const FieldType type = definitionOf(clause.field).type;
            w.memo = w.memo || needsJoin(clause.field, Group::Memo);
            w.picture = w.picture || needsJoin(clause.field, Group::Binary);
            if (!w.text.empty())
                w.text += " AND ";
            // A monostate counts as blank only for date-time and binary fields, whose blank is
            // stored as NULL; for numbers and texts it binds 0 or '' and compares as a value.
            const bool blank = std::holds_alternative<std::monostate>(clause.value)
                && (type == FieldType::DateTime || type == FieldType::Binary);
            switch (clause.op) {
            case Compare::Equal:
                // A blank compares with IS NULL and binds nothing, since "= NULL" would never be
                // true.
                w.text += blank ? e + " IS NULL" : e + " = ?";
                break;
            case Compare::NotEqual:
                w.text += blank ? e + " IS NOT NULL" : e + " <> ?";
                break;
            case Compare::Less:
                // A monostate here binds NULL for date-time and binary fields, and a comparison
                // with NULL matches no row.
                w.text += e + " < ?";
                break;
            case Compare::LessEqual:
                w.text += e + " <= ?";
                break;
            case Compare::Greater:
                w.text += e + " > ?";
                break;
            case Compare::GreaterEqual:
                w.text += e + " >= ?";
                break;
            case Compare::StartsWith:
                // The value is bound twice, once for its length and once for the comparison. With
                // the value "张" and a field holding "张三", substr("张三", 1, 1) is "张", so the record
                // matches; length counts characters for text.
                w.text += "substr(" + e + ", 1, length(?)) = ?";
                w.binds.emplace_back(&clause.value, type);
                break;
            }
            // The binds follow the order of the "?" marks: StartsWith has already pushed its first
            // bind and pushes its second here, and only a blank Equal or NotEqual pushes none.
            if (!(blank && (clause.op == Compare::Equal || clause.op == Compare::NotEqual)))
                w.binds.emplace_back(&clause.value, type);
        }
        return w;
    }

    // Returns the next free parameter number, so a caller can bind more values after the
    // conditions.
    static int bindWhere(Statement& s, const Where& w, int first)
    {
        for (const auto& [value, type] : w.binds)
            bindValue(s, first++, *value, type);
        return first;
    }

    // Two queries. The first takes min or max of the field over the records that match; the second
    // finds the smallest key among the matching records holding that value, which is the first
    // such record in physical order. If ItemIndex has greatest value 42 held by keys 7 and 12, key
    // 7 is chosen and turned into its position.
    std::optional<Extreme> extreme(Field field, std::span<const Clause> condition, bool greatest)
    {
        Where w = where(condition);
        const std::string e = expr(field);
        // The join is needed when either the conditions or the field itself read a companion
        // table.
        const bool memo = w.memo || needsJoin(field, Group::Memo);
        const bool picture = w.picture || needsJoin(field, Group::Binary);
        const std::string from = fromClause(memo, picture);
        const std::string filter = w.text.empty() ? std::string() : " WHERE " + w.text;
        const FieldType type = definitionOf(field).type;

        Value value;
        {
            Use s(prepared(
                "SELECT " + std::string(greatest ? "max(" : "min(") + e + ") FROM " + from + filter));
            if (!s)
                return std::nullopt;
            bindWhere(*s, w, 1);
            // A NULL result means no record matched or every value was NULL.
            if (s->step() != SQLITE_ROW || s->isNull(0))
                return std::nullopt;
            value = columnValue(*s, 0, type);
        }
        // The condition is repeated so that a record outside it holding the same value cannot be
        // picked; the extreme value is bound after the condition's values.
        Use s(prepared("SELECT min(s." + std::string(kKey) + ") FROM " + from
            + (w.text.empty() ? " WHERE " : " WHERE " + w.text + " AND ") + e + " = ?"));
        if (!s)
            return std::nullopt;
        const int next = bindWhere(*s, w, 1);
        bindValue(*s, next, value, type);
        if (s->step() != SQLITE_ROW || s->isNull(0))
            return std::nullopt;
        // A key missing from the in-memory list gives nullopt rather than a wrong position.
        const auto position = positionOf(s->columnInt64(0));
        if (!position)
            return std::nullopt;
        return Extreme { std::move(value), *position };
    }

    // SELECT list of the 25 schema fields (the picture only when asked for).
    std::string recordSelect(bool withPicture) const
    {
        // The list follows kExamSchema order, which readRecord depends on.
        std::string list;
        for (std::size_t i = 0; i < kExamSchema.size(); ++i) {
            const Field f = static_cast<Field>(i);
            if (i)
                list += ", ";
            // Without the picture the column reads NULL, which leaves the member empty and spares
            // the picture join.
            if (definitionOf(f).type == FieldType::Binary && !withPicture)
                list += "NULL";
            else
                list += expr(f);
        }
        // The memo join is added whenever the file keeps any schema field in the memo table.
        const bool memo = std::any_of(kExamSchema.begin(), kExamSchema.end(), [&](const FieldDef& fs) {
            const Column* c = column(fs.name);
            return c && c->group == Group::Memo;
        });
        const bool picture
            = withPicture && std::any_of(kExamSchema.begin(), kExamSchema.end(), [&](const FieldDef& fs) {
                  const Column* c = column(fs.name);
                  return c && c->group == Group::Binary;
              });
        return "SELECT " + list + " FROM " + fromClause(memo, picture);
    }

    // Column i of the row must be schema field i, as recordSelect builds it.
    static ExamRecord readRecord(const Statement& s)
    {
        ExamRecord r;
        for (int i = 0; i < kFieldCount; ++i)
            readMember(r, static_cast<Field>(i), s, i);
        return r;
    }

    // Writes one field of the record with this key and position.
    bool write(int position, const Column& c, const Value& value)
    {
        const std::string name = sqlName(c.info.name);
        // A position outside the key list fails without touching the file.
        const auto key = keyAt(position);
        if (!key)
            return false;
        if (c.group == Group::Main) {
            Use s(prepared("UPDATE main." + std::string(kTable) + " SET " + name + " = ?1 WHERE "
                + std::string(kKey) + " = ?2"));
            if (!s)
                return false;
            bindValue(*s, 1, value, c.info.type);
            s->bind(2, *key);
            // Requiring exactly one changed row makes a write to a key with no main row a failure.
            return s->step() == SQLITE_DONE && sqlite3_changes(db) == 1;
        }
        // Memo and binary fields are written to their companion table.
        const std::string table = std::string(kCompanion) + "."
            + std::string(c.group == Group::Memo ? kMemoTable : kPictureTable);
        const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value);
        // A binary field given no bytes, either monostate or an empty vector, clears the field
        // instead of storing an empty blob.
        if (c.group == Group::Binary
            && (std::holds_alternative<std::monostate>(value) || (bytes && bytes->empty()))) {
            // No bytes: the column goes blank, and a row left without any bytes goes.
            std::string empty;
            // The DELETE condition gets one IS NULL test for every other binary column, so the row
            // goes only when all of them are empty too; with a single binary column it matches on
            // the key alone.
            for (const Column& other : columns) {
                if (other.group == Group::Binary && &other != &c)
                    empty += " AND " + sqlName(other.info.name) + " IS NULL";
            }
            Use s(prepared(
                "UPDATE " + table + " SET " + name + " = NULL WHERE " + std::string(kKey) + " = ?1"));
            Use drop(prepared("DELETE FROM " + table + " WHERE " + std::string(kKey) + " = ?1" + empty));
            if (!s || !drop)
                return false;
            s->bind(1, *key);
            drop->bind(1, *key);
            // The UPDATE runs first, so the DELETE sees this column cleared. When no companion row
            // exists, both steps succeed without changing anything.
            return s->step() == SQLITE_DONE && drop->step() == SQLITE_DONE;
        }
        // An upsert, because the companion row may not exist yet: append skips the picture row
        // when there are no bytes, and appendBlank writes only the main row. ON CONFLICT changes
        // only this column and leaves the row's other columns as they were.
        Use s(prepared("INSERT INTO " + table + " (" + std::string(kKey) + ", " + name
            + ") VALUES (?1, ?2) ON CONFLICT(" + std::string(kKey) + ") DO UPDATE SET " + name
            + " = excluded." + name));
        if (!s)
            return false;
        s->bind(1, *key);
        bindValue(*s, 2, value, c.info.type);
        return s->step() == SQLITE_DONE;
    }
};

// ---------------------------------------------------------------- ExamStore

ExamStore::ExamStore() = default;
ExamStore::~ExamStore() = default;

// replace_extension turns "x.edb" into "x.edt", and a name with no extension gets ".edt" added.
fs::path ExamStore::companionPath(const fs::path& edb)
{
    return fs::path(edb).replace_extension(".edt");
}

// Writes the full schema field list with the default version.
bool ExamStore::create(const fs::path& edb)
{
    return create(edb, kExamSchema);
}

bool ExamStore::create(const fs::path& edb, std::span<const FieldDef> fields, int version)
{
    // A sound field list: names present and distinct, none of our own columns.
    std::set<std::string_view> names;
    for (const FieldDef& f : fields) {
        // 记录号 and 键 are reserved names, 键 being the key column of every table; an empty or
        // repeated name also refuses the list.
        if (f.name.empty() || f.name == "记录号" || f.name == "键" || !names.insert(f.name).second)
            return false;
    }
    std::error_code ec;
    // Opening an existing pair reports Locked when another program holds it. Any other result lets
    // creation go on, and the probe closes at the end of the block, so its lock is gone before the
    // files are removed.
    if (fs::exists(edb, ec)) {
        // Never replace a pair another program holds open.
        ExamStore probe;
        if (probe.open(edb) == OpenStatus::Locked)
            return false;
    }
    // Any old pair and its journals go first, so no stale journal can be played back into the new
    // files.
    removePair(edb);

    sqlite3* db = nullptr;
    // OPEN_CREATE makes x.edb; the companion file is made by the ATTACH below.
    const int rc
        = sqlite3_open_v2(edb.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto closeDb = [&db] {
        sqlite3_close_v2(db);
        db = nullptr;
    };
    // Partial files are removed on any failure.
    if (rc != SQLITE_OK) {
        closeDb();
        removePair(edb);
        return false;
    }
    bool ok = attach(db, companionPath(edb), kCompanion) == SQLITE_OK;
    std::string main
        = "CREATE TABLE main." + std::string(kTable) + " (" + std::string(kKey) + " INTEGER PRIMARY KEY";
    std::string memo = "CREATE TABLE " + std::string(kCompanion) + "." + std::string(kMemoTable) + " ("
        + std::string(kKey) + " INTEGER PRIMARY KEY";
    std::string picture = "CREATE TABLE " + std::string(kCompanion) + "." + std::string(kPictureTable) + " ("
        + std::string(kKey) + " INTEGER PRIMARY KEY";
    // Each field is declared in the table of its group.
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
        // 序号 counts from 1 in the order given, and readCatalogue reads the fields back in that
        // order.
        int number = 0;
        for (const FieldDef& f : fields) {
            if (!ok)
                break;
            s.bind(1, ++number);
            s.bind(2, f.name);
            s.bind(3, tokenOf(f.type));
            s.bind(4, f.width);
            ok = s.step() == SQLITE_DONE;
            // Resets the statement for the next row; all four parameters are bound again each
            // time.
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
        && indexOn("超声库_项目编号", { Field::ItemNumber });
    // Both files get the application id, which open checks for each; only the main file carries
    // user_version.
    ok = ok && execute(db, "PRAGMA main.application_id = " + std::to_string(kApplicationId)) == SQLITE_OK
        && execute(db,
               "PRAGMA " + std::string(kCompanion) + ".application_id = " + std::to_string(kApplicationId))
            == SQLITE_OK
        && execute(db, "PRAGMA main.user_version = " + std::to_string(version)) == SQLITE_OK;
    ok = ok && execute(db, "COMMIT") == SQLITE_OK;
    // Closed whether or not the steps succeeded; after a failure both files are removed.
    closeDb();
    if (!ok)
        removePair(edb);
    return ok;
}

OpenStatus ExamStore::open(const fs::path& edb)
{
    // Any store already open is closed first, so after a failed open the object is closed.
    close();
    std::error_code ec;
    const fs::path edt = companionPath(edb);
    // Both files must already exist as regular files; the companion is never created here.
    if (!fs::is_regular_file(edb, ec) || !fs::is_regular_file(edt, ec))
        return OpenStatus::Missing;

    auto impl = std::make_unique<Impl>();
    int rc = sqlite3_open_v2(edb.string().c_str(), &impl->db, SQLITE_OPEN_READWRITE, nullptr);
    // SQLITE_CANTOPEN on a read-write open is reported as ReadOnly. Each early return destroys
    // impl, which closes the connection.
    if (rc != SQLITE_OK)
        return rc == SQLITE_CANTOPEN ? OpenStatus::ReadOnly : statusOf(rc);
    // Extended codes are switched on, which is why statusOf masks to the low byte.
    sqlite3_extended_result_codes(impl->db, 1);
    // A busy timeout of 0 makes a lock conflict fail at once with SQLITE_BUSY, reported as Locked,
    // instead of waiting.
    sqlite3_busy_timeout(impl->db, 0);

    // Exclusive for the whole time it is open: the first write transaction
    // takes the lock of both files, and exclusive mode never gives it back.
    if ((rc = impl->exec("PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK)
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
        // A file with any other id, including an empty file, which reads 0, is not a store.
        if (s.columnInt64(0) != kApplicationId)
            return OpenStatus::NotAStore;
    }
    // Journal mode and sync level are set for each schema in turn: first main, then the companion.
    for (std::string_view pragma : { "PRAGMA main.journal_mode=DELETE", "PRAGMA main.synchronous=FULL" }) {
        if ((rc = impl->exec(pragma)) != SQLITE_OK)
            return statusOf(rc);
    }
    for (std::string_view pragma : { ".journal_mode=DELETE", ".synchronous=FULL" }) {
        if ((rc = impl->exec("PRAGMA " + std::string(kCompanion) + std::string(pragma))) != SQLITE_OK)
            return statusOf(rc);
    }
    // An empty exclusive transaction takes the lock of the files now. Under locking_mode EXCLUSIVE
    // it is kept after COMMIT, so another program is shut out from here on, and a conflict at this
    // step reports Locked.
    if ((rc = impl->exec("BEGIN EXCLUSIVE")) != SQLITE_OK)
        return statusOf(rc);
    if ((rc = impl->exec("COMMIT")) != SQLITE_OK)
        return statusOf(rc);
    // A connection opened read-write may still have a schema it cannot write, for example because
    // of file permissions.
    if (sqlite3_db_readonly(impl->db, "main") == 1 || sqlite3_db_readonly(impl->db, "附属") == 1)
        return OpenStatus::ReadOnly;

    // A version above kStoreVersion is refused; older versions open, and upgrade decides what they
    // need.
    const auto version = pragmaInt(impl->db, "PRAGMA main.user_version");
    if (!version)
        return OpenStatus::NotAStore;
    if (*version > kStoreVersion)
        return OpenStatus::TooNew;
    impl->version = static_cast<int>(*version);
    if (!readCatalogue(impl->db, "main", kCompanion, impl->columns))
        return OpenStatus::NotAStore;

    // The order of the records; reading every key also reads every page of the
    // table, so damage shows now rather than later.
    if (!impl->loadKeys())
        return OpenStatus::NotAStore;

    // The store becomes open only after every check has passed.
    impl->path = edb;
    m_impl = std::move(impl);
    return OpenStatus::Ok;
}

void ExamStore::close()
{
    // Destroying Impl finalizes the cached statements, closes the connection and so releases the
    // exclusive lock.
    m_impl.reset();
}

bool ExamStore::isOpen() const
{
    return m_impl != nullptr;
}

const fs::path& ExamStore::path() const
{
    // A closed store returns a reference to this static empty path.
    static const fs::path none;
    return m_impl ? m_impl->path : none;
}

// ---- fields

std::vector<FieldInfo> ExamStore::fields() const
{
    // Catalogue order; empty when closed.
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

bool ExamStore::renameField(std::string_view from, std::string_view to)
{
    // The target name must not be empty or reserved, just as create requires.
    if (!m_impl || to.empty() || to == "记录号" || to == "键")
        return false;
    const Column* c = m_impl->column(from);
    // The source must exist and the target must not.
    if (!c || m_impl->column(to))
        return false;
    const std::string table = c->group == Group::Main ? "main." + std::string(kTable)
        : c->group == Group::Memo ? std::string(kCompanion) + "." + std::string(kMemoTable)
                                  : std::string(kCompanion) + "." + std::string(kPictureTable);
    // Statements naming the old column die with it.
    m_impl->cache.clear();
    // Nests inside a caller's transaction, as in upgrade; every failed step below returns early,
    // and the destructor rolls the transaction back.
    Transaction t(*this);
    if (!t.ok())
        return false;
    // The column and its catalogue row are renamed in the same transaction, so the catalogue
    // always names the real columns.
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
    // Memory follows only after a successful commit. Inside an outer transaction that commit only
    // decrements the depth, so an outer rollback leaves memory out of step, which upgrade repairs
    // by reopening.
    for (Column& col : m_impl->columns) {
        if (col.info.name == from)
            col.info.name = std::string(to);
    }
    return true;
}

int ExamStore::version() const
{
    return m_impl ? m_impl->version : 0;
}

bool ExamStore::needsUpgrade() const
{
    // Upgrade is needed while an old name (科别, 住址) survives or the AddressKind field is missing.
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

    // 1, 2: renames, together.
    {
        // One outer transaction, so both renames and the version change commit or roll back
        // together.
        Transaction t(*this);
        if (!t.ok())
            return UpgradeStatus::Failed;
        if (fieldExists("科别") && !renameField("科别", nameOf(Field::Department)))
            return UpgradeStatus::Failed;
        if (fieldExists("住址") && !renameField("住址", nameOf(Field::Address)))
            return UpgradeStatus::Failed;
        // The version is raised here only when AddressKind already exists; otherwise step 3
        // rebuilds the file.
        if (fieldExists(nameOf(Field::AddressKind))
            && m_impl->exec("PRAGMA main.user_version = " + std::to_string(kStoreVersion)) != SQLITE_OK)
            return UpgradeStatus::Failed;
        if (!t.commit()) {
            // The renames were undone: the field list in memory must follow.
            close();
            open(database);
            return UpgradeStatus::Failed;
        }
        if (fieldExists(nameOf(Field::AddressKind))) {
            m_impl->version = kStoreVersion;
            return UpgradeStatus::Done;
        }
    }

    // 3: 地址标识 is missing: every record goes through the sort table, which
    // then replaces the file.
    const fs::path sortTable = sortTablePath(scratchFolder);
    // create with the default schema, so the sort table has every schema field, AddressKind among
    // them.
    bool ok = create(sortTable);
    // This store is closed before the copy, releasing its exclusive lock so the sort store can
    // attach and read the file, and later be replaced by copyTo.
    close();
    if (ok) {
        ExamStore sort;
        // Into the empty sort table the records keep their keys. copyTo then puts vacuumed copies
        // of both sort files in place of the old pair.
        ok = sort.open(sortTable) == OpenStatus::Ok && sort.appendAllFrom(database) && sort.copyTo(database);
    }
    // The database is reopened whatever happened; Done needs both the copy and the reopen to
    // succeed.
    return open(database) == OpenStatus::Ok && ok ? UpgradeStatus::Done : UpgradeStatus::Failed;
}

// ---- records

int ExamStore::count() const
{
    // 0 when closed or when the key list cannot be read.
    return m_impl ? m_impl->count() : 0;
}

std::optional<ExamRecord> ExamStore::recordAt(int position, WithPicture picture) const
{
    const auto key = m_impl ? m_impl->keyAt(position) : std::nullopt;
    if (!key)
        return std::nullopt;
    // The statement is cached per picture choice, the key being bound as ?1.
    Use s(m_impl->prepared(
        m_impl->recordSelect(picture == WithPicture::Yes) + " WHERE s." + std::string(kKey) + " = ?1"));
    if (!s)
        return std::nullopt;
    s->bind(1, *key);
    // No row for the key gives nullopt.
    if (s->step() != SQLITE_ROW)
        return std::nullopt;
    return Impl::readRecord(*s);
}

std::optional<int> ExamStore::findItem(int itemIndex) const
{
    // Without an ItemIndex column there is nothing to search.
    if (!m_impl || !m_impl->column(Field::ItemIndex))
        return std::nullopt;
    // Among records sharing the item index, the one with the smallest key, and so the first in
    // physical order, is chosen; its position comes from the key list.
    const auto key = m_impl->scalar("SELECT min(" + std::string(kKey) + ") FROM main." + std::string(kTable)
            + " WHERE " + sqlName(nameOf(Field::ItemIndex)) + " = ?1",
        itemIndex);
    return key ? m_impl->positionOf(*key) : std::nullopt;
}

std::optional<LocatedRecord> ExamStore::recordByItem(int itemIndex, WithPicture picture) const
{
    // Finds the position, then reads the whole record there.
    const auto pos = findItem(itemIndex);
    if (!pos)
        return std::nullopt;
    auto record = recordAt(*pos, picture);
    if (!record)
        return std::nullopt;
    return LocatedRecord { *pos, std::move(*record) };
}

std::vector<std::uint8_t> ExamStore::pictureAt(int position) const
{
    std::vector<std::uint8_t> out;
    // Only a picture field kept in the picture table is read.
    const Column* c = m_impl ? m_impl->column(Field::Picture) : nullptr;
    const auto key = c && c->group == Group::Binary ? m_impl->keyAt(position) : std::nullopt;
    if (!key)
        return out;
    Use s(m_impl->prepared("SELECT " + sqlName(c->info.name) + " FROM " + std::string(kCompanion) + "."
        + std::string(kPictureTable) + " WHERE " + std::string(kKey) + " = ?1"));
    if (!s)
        return out;
    s->bind(1, *key);
    // No picture row, no key and a failure all give an empty vector, indistinguishable from each
    // other.
    if (s->step() == SQLITE_ROW) {
        const auto bytes = s->columnBlob(0);
        out.assign(bytes.begin(), bytes.end());
    }
    return out;
}

std::optional<int> ExamStore::findFirst(std::span<const Clause> condition, int fromPosition) const
{
    if (!m_impl)
        return std::nullopt;
    // A negative start counts as 0; a start at or past the end gives nullopt.
    const auto from = m_impl->keyAt(std::max(0, fromPosition));
    if (!from)
        return std::nullopt;
    const auto w = m_impl->where(condition);
    // Keys ascend with positions, so the smallest key at or above the start key is the first
    // matching position at or after fromPosition. The unnumbered "?" marks are numbered in order:
    // the key is parameter 1 and the conditions start at 2.
    Use s(m_impl->prepared("SELECT s." + std::string(kKey) + " FROM " + Impl::fromClause(w.memo, w.picture)
        + " WHERE s." + std::string(kKey) + " >= ?" + (w.text.empty() ? "" : " AND " + w.text)
        + " ORDER BY s." + std::string(kKey) + " LIMIT 1"));
    if (!s)
        return std::nullopt;
    s->bind(1, *from);
    Impl::bindWhere(*s, w, 2);
    if (s->step() != SQLITE_ROW)
        return std::nullopt;
    return m_impl->positionOf(s->columnInt64(0));
}

int ExamStore::countWhere(std::span<const Clause> condition) const
{
    if (!m_impl)
        return 0;
    const auto w = m_impl->where(condition);
    Use s(m_impl->prepared("SELECT count(*) FROM " + Impl::fromClause(w.memo, w.picture)
        + (w.text.empty() ? "" : " WHERE " + w.text)));
    if (!s)
        return 0;
    Impl::bindWhere(*s, w, 1);
    // 0 both when nothing matches and when the query fails.
    return s->step() == SQLITE_ROW ? s->columnInt(0) : 0;
}

std::optional<Extreme> ExamStore::greatest(Field field, std::span<const Clause> condition) const
{
    // nullopt when closed, when nothing matches, or when the value's record cannot be placed.
    return m_impl ? m_impl->extreme(field, condition, true) : std::nullopt;
}

std::optional<Extreme> ExamStore::smallest(Field field, std::span<const Clause> condition) const
{
    return m_impl ? m_impl->extreme(field, condition, false) : std::nullopt;
}

Value ExamStore::readField(int position, Field field) const
{
    return readField(position, nameOf(field));
}

Value ExamStore::readField(int position, std::string_view name) const
{
    const Column* c = m_impl ? m_impl->column(name) : nullptr;
    // A field the file lacks or a position out of range gives monostate.
    const auto key = c ? m_impl->keyAt(position) : std::nullopt;
    if (!key)
        return std::monostate {};
    // Only the table holding the column is joined.
    Use s(m_impl->prepared("SELECT " + Impl::expr(*c) + " FROM "
        + Impl::fromClause(c->group == Group::Memo, c->group == Group::Binary) + " WHERE s."
        + std::string(kKey) + " = ?1"));
    if (!s)
        return std::monostate {};
    s->bind(1, *key);
    if (s->step() != SQLITE_ROW)
        return std::monostate {};
    return columnValue(*s, 0, c->info.type);
}

bool ExamStore::writeField(int position, Field field, const Value& value)
{
    return writeField(position, nameOf(field), value);
}

bool ExamStore::writeField(int position, std::string_view name, const Value& value)
{
    const Column* c = m_impl ? m_impl->column(name) : nullptr;
    if (!c)
        return false;
    Transaction t(*this);
    // Inside a caller's transaction a failed write is rolled back by the destructor, which marks
    // the outer transaction failed.
    return t.ok() && m_impl->write(position, *c, value) && t.commit();
}

std::optional<int> ExamStore::append(const ExamRecord& record)
{
    // The keys must be loaded before the next key can be derived from them.
    if (!m_impl || !m_impl->ensureKeys())
        return std::nullopt;
    Impl& d = *m_impl;
    Transaction t(*this);
    if (!t.ok())
        return std::nullopt;
    // The key is taken after BEGIN IMMEDIATE holds the write lock.
    const std::int64_t key = d.nextKey();

    // One INSERT per table, naming the schema fields this file has; values
    // are numbered from ?2 in every table, ?1 being the key.
    std::string names[3];
    std::string values[3];
    std::vector<Field> fields[3];
    for (int i = 0; i < kFieldCount; ++i) {
        const Field f = static_cast<Field>(i);
        const Column* c = d.column(f);
        if (!c)
            continue;
        const int g = static_cast<int>(c->group);
        names[g] += ", " + sqlName(c->info.name);
        fields[g].push_back(f);
        // For a main table with three fields this builds "?2, ?3, ?4" after "?1", the key.
        values[g] += ", ?" + std::to_string(fields[g].size() + 1);
    }
    // A picture row is written only when the file has picture-table fields and the record's
    // picture member holds bytes.
    const bool anyPicture = !fields[2].empty() && !record.picture.empty();
    for (int g = 0; g <= 2; ++g) {
        // The main row is always inserted; the memo row whenever the file has memo fields, even
        // when they are empty.
        if (g > 0 && (fields[g].empty() || (g == 2 && !anyPicture)))
            continue;
        const std::string table = g == 0 ? "main." + std::string(kTable)
            : g == 1                     ? std::string(kCompanion) + "." + std::string(kMemoTable)
                                         : std::string(kCompanion) + "." + std::string(kPictureTable);
        Use s(d.prepared(
            "INSERT INTO " + table + " (" + std::string(kKey) + names[g] + ") VALUES (?1" + values[g] + ")"));
        if (!s)
            return std::nullopt;
        s->bind(1, key);
        for (std::size_t i = 0; i < fields[g].size(); ++i)
            bindMember(*s, static_cast<int>(i) + 2, record, fields[g][i]);
        if (s->step() != SQLITE_DONE)
            return std::nullopt;
    }
    if (!t.commit())
        return std::nullopt;
    // The key joins the list only after the commit succeeds; being one past the largest, it keeps
    // the list ascending, and the new record's position is the last index.
    d.keys.push_back(key);
    return static_cast<int>(d.keys.size()) - 1;
}

std::optional<int> ExamStore::appendBlank()
{
    if (!m_impl || !m_impl->ensureKeys())
        return std::nullopt;
    Transaction t(*this);
    if (!t.ok())
        return std::nullopt;
    const std::int64_t key = m_impl->nextKey();
    // Only the key is written; the other main columns take their defaults, and no companion rows
    // exist until a write creates them.
    Use s(m_impl->prepared(
        "INSERT INTO main." + std::string(kTable) + " (" + std::string(kKey) + ") VALUES (?1)"));
    if (!s)
        return std::nullopt;
    s->bind(1, key);
    if (s->step() != SQLITE_DONE || !t.commit())
        return std::nullopt;
    // Pushed after the commit, as in append.
    m_impl->keys.push_back(key);
    return static_cast<int>(m_impl->keys.size()) - 1;
}

bool ExamStore::deleteRange(int first, int last)
{
    // first and last are item index values, not positions; the range BETWEEN first AND last is
    // inclusive.
    if (!m_impl || first > last)
        return false;
    Impl& d = *m_impl;
    const Column* index = d.column(Field::ItemIndex);
    const Column* parent = d.column(Field::ParentIndex);
    // Both index fields must exist in the main table, since the statements below name them there.
    if (!index || !parent || index->group != Group::Main || parent->group != Group::Main)
        return false;
    const auto firstPosition = findItem(first);
    if (!firstPosition)
        return false;
    // p is the parent index of the item numbered first.
    const Value parentValue = readField(*firstPosition, Field::ParentIndex);
    const std::int32_t p = std::get<std::int32_t>(parentValue);
    const auto greatestIndex = greatest(Field::ItemIndex);
    // m is the largest item index left before the delete; without one, last is used, which skips
    // the renumbering.
    const std::int64_t m = greatestIndex ? std::get<std::int32_t>(greatestIndex->value) : last;
    // The number of indexes removed: first 5 and last 7 give n = 3.
    const std::int64_t n = static_cast<std::int64_t>(last) - first + 1;
    // The renumbering walks from record number a (position a - 1) onward.
    const auto walkFrom = d.keyAt(std::max(0, first - 1));
    if (!walkFrom)
        return false;
    const std::string t = "main." + std::string(kTable);
    const std::string key = std::string(kKey);
    const std::string idx = sqlName(index->info.name);
    const std::string par = sqlName(parent->info.name);

    Transaction tx(*this);
    if (!tx.ok())
        return false;
    // Positions change wholesale: the key list is read again when next needed.
    d.keysValid = false;
    const std::string inRange = " WHERE " + idx + " BETWEEN ?1 AND ?2";
    // Companion rows go first, because their keys are found through the main rows still in range;
    // after the main delete they could no longer be found.
    for (std::string_view table : { kMemoTable, kPictureTable }) {
        Statement s(d.db,
            "DELETE FROM " + std::string(kCompanion) + "." + std::string(table) + " WHERE " + key
                + " IN (SELECT " + key + " FROM " + t + inRange + ")");
        if (!s.ok())
            return false;
        s.bind(1, first);
        s.bind(2, last);
        if (s.step() != SQLITE_DONE)
            return false;
    }
    {
        Statement s(d.db, "DELETE FROM " + t + inRange);
        if (!s.ok())
            return false;
        s.bind(1, first);
        s.bind(2, last);
        if (s.step() != SQLITE_DONE)
            return false;
    }
    // Items last+1 to m move down by n, and parents above p move down by n too. With first 5, last
    // 7, m 10 and p 4, item 8 becomes 5, a parent of 9 becomes 6, and a parent of 4 stays 4. Only
    // records from the walk key onward are changed.
    if (last < m) {
        // Every later item moves down by n.
        Statement s(d.db,
            "UPDATE " + t + " SET " + par + " = CASE WHEN " + par + " > ?1 THEN " + par + " - ?2 ELSE " + par
                + " END, " + idx + " = " + idx + " - ?2 WHERE " + key + " >= ?3 AND " + idx
                + " BETWEEN ?4 AND ?5");
        if (!s.ok())
            return false;
        s.bind(1, static_cast<std::int64_t>(p));
        s.bind(2, n);
        s.bind(3, *walkFrom);
        s.bind(4, static_cast<std::int64_t>(last) + 1);
        s.bind(5, m);
        if (s.step() != SQLITE_DONE)
            return false;
    }
    // A failed step returns above and the destructor rolls everything back.
    return tx.commit();
}

bool ExamStore::appendAllFrom(const fs::path& sourceEdb)
{
    // ATTACH and DETACH cannot run inside a transaction, so an open one refuses the call.
    if (!m_impl || m_impl->depth > 0)
        return false;
    Impl& d = *m_impl;
    std::error_code ec;
    const fs::path sourceEdt = companionPath(sourceEdb);
    if (!fs::is_regular_file(sourceEdb, ec) || !fs::is_regular_file(sourceEdt, ec))
        return false;
    // The source's main file and its companion are attached under their own schema names.
    const std::string src = "\"源\"";
    const std::string srcCompanion = "\"源附\"";
    d.cache.clear();
    if (attach(d.db, sourceEdb, src) != SQLITE_OK) {
        // On failure the schemas are detached anyway, their errors ignored.
        d.exec("DETACH DATABASE " + src);
        return false;
    }
    if (attach(d.db, sourceEdt, srcCompanion) != SQLITE_OK) {
        d.exec("DETACH DATABASE " + src);
        d.exec("DETACH DATABASE " + srcCompanion);
        return false;
    }
    auto detach = [&] {
        d.exec("DETACH DATABASE " + srcCompanion);
        d.exec("DETACH DATABASE " + src);
    };
    std::vector<Column> source;
    // The source catalogue is checked the same way open checks ours.
    if (!readCatalogue(d.db, src, srcCompanion, source)) {
        detach();
        return false;
    }

    bool ok = true;
    {
        Transaction t(*this);
        ok = t.ok();
        // The source's records follow ours in their own order, their keys shifted
        // past ours (the same shift for the companion rows). Into an empty table
        // they keep their keys, so that during an upgrade's swap either main
        // file still matches either companion.
        const bool empty = d.count() == 0;
        const std::int64_t nextKey = d.nextKey();
        d.keysValid = false;
        // With our largest key 9, nextKey is 10, and source keys 3, 5 and 8 become 10, 12 and 15:
        // the smallest source key moves to nextKey and the gaps between keys stay.
        const std::string keyExpr = empty ? "s." + std::string(kKey)
                                          : "s." + std::string(kKey) + " - (SELECT min(" + std::string(kKey)
                + ") FROM " + src + "." + std::string(kTable) + ") + " + std::to_string(nextKey);
        const std::string from = src + "." + std::string(kTable) + " AS s LEFT JOIN " + srcCompanion + "."
            + std::string(kMemoTable) + " AS m ON m." + std::string(kKey) + " = s." + std::string(kKey)
            + " LEFT JOIN " + srcCompanion + "." + std::string(kPictureTable) + " AS p ON p."
            + std::string(kKey) + " = s." + std::string(kKey);
        // Target columns are matched by name. A NOT NULL target wraps the source column in
        // coalesce, since the LEFT JOIN gives NULL for a record without a companion row; a field
        // the source lacks becomes the blank literal.
        auto sourceExpr = [&](const Column& target) {
            for (const Column& c : source) {
                if (c.info.name == target.info.name) {
                    const std::string e = Impl::expr(c);
                    const std::string_view blank = blankOf(target.info.type);
                    return blank == "NULL" ? e : "coalesce(" + e + ", " + std::string(blank) + ")";
                }
            }
            return std::string(blankOf(target.info.type));
        };
        std::string names[3];
        std::string exprs[3];
        for (const Column& c : d.columns) {
            const int g = static_cast<int>(c.group);
            names[g] += ", " + sqlName(c.info.name);
            exprs[g] += ", " + sourceExpr(c);
        }
        // Each target table is filled from the same joined source with the same key expression, so
        // the main and companion rows of a record keep sharing one key.
        ok = ok
            && d.exec("INSERT INTO main." + std::string(kTable) + " (" + std::string(kKey) + names[0]
                   + ") SELECT " + keyExpr + exprs[0] + " FROM " + from)
                == SQLITE_OK;
        // One memo row per source record, even when the source has no memo data for it.
        ok = ok
            && d.exec("INSERT INTO " + std::string(kCompanion) + "." + std::string(kMemoTable) + " ("
                   + std::string(kKey) + names[1] + ") SELECT " + keyExpr + exprs[1] + " FROM " + from)
                == SQLITE_OK;
        // The test is true when any binary value has at least one byte.
        if (ok && !names[2].empty()) {
            // Only records that have bytes get a picture row.
            std::string any;
            for (const Column& c : d.columns) {
                if (c.group == Group::Binary)
                    any += (any.empty() ? "" : " OR ") + ("length(" + sourceExpr(c) + ") > 0");
            }
            ok = d.exec("INSERT INTO " + std::string(kCompanion) + "." + std::string(kPictureTable) + " ("
                     + std::string(kKey) + names[2] + ") SELECT " + keyExpr + exprs[2] + " FROM " + from
                     + " WHERE " + any)
                == SQLITE_OK;
        }
        // Commits inside the block, so the transaction is closed before the DETACH that follows.
        ok = ok && t.commit();
    }
    detach();
    return ok;
}

bool ExamStore::copyTo(const fs::path& targetEdb) const
{
    // VACUUM cannot run inside a transaction, so an open one refuses the copy.
    if (!m_impl || m_impl->depth > 0)
        return false;
    const fs::path targetEdt = companionPath(targetEdb);
    // Each copy is first written to a ".part" file beside its target, for example "x.edb.part",
    // and renamed into place only after both copies exist.
    const fs::path partEdb = withSuffix(targetEdb, ".part");
    const fs::path partEdt = withSuffix(targetEdt, ".part");
    removeQuietly(partEdb);
    removeQuietly(partEdt);
    // VACUUM INTO writes a compacted copy of one schema and refuses an existing non-empty file,
    // which is why the ".part" files are removed first.
    auto vacuumInto = [&](std::string_view schema, const fs::path& file) {
        Statement s(m_impl->db, "VACUUM " + std::string(schema) + " INTO ?1");
        if (!s.ok())
            return false;
        s.bind(1, std::string_view(file.string()));
        return s.step() == SQLITE_DONE;
    };
    m_impl->cache.clear();
    if (!vacuumInto("main", partEdb) || !vacuumInto(kCompanion, partEdt)) {
        removeQuietly(partEdb);
        removeQuietly(partEdt);
        return false;
    }
    // A journal left beside the target would be played back into the copy.
    removeQuietly(withSuffix(targetEdb, "-journal"));
    removeQuietly(withSuffix(targetEdt, "-journal"));
    std::error_code ec;
    // The companion is renamed first and rename replaces the target. If the second rename fails,
    // the new companion sits beside the old main file, which still matches it when the keys were
    // kept, as appendAllFrom does into an empty table.
    fs::rename(partEdt, targetEdt, ec);
    if (!ec)
        fs::rename(partEdb, targetEdb, ec);
    return !ec;
}

std::vector<TreeRow> ExamStore::treeRows() const
{
    std::vector<TreeRow> rows;
    if (!m_impl)
        return rows;
    Impl& d = *m_impl;
    // Reads only the main table in key order, so the rows come out in positional order.
    Use s(d.prepared("SELECT " + d.expr(Field::ItemIndex) + ", " + d.expr(Field::ParentIndex) + ", "
        + d.expr(Field::ImageIndex) + ", " + d.expr(Field::SelectedImageIndex) + ", "
        + d.expr(Field::ItemName) + ", s." + std::string(kKey) + " FROM main." + std::string(kTable)
        + " AS s ORDER BY s." + std::string(kKey)));
    if (!s)
        return rows;
    // The same pass refreshes the key list.
    const std::size_t expected = d.keysValid ? d.keys.size() : 0;
    rows.reserve(expected);
    d.keys.clear();
    d.keys.reserve(expected);
    int rc;
    while ((rc = s->step()) == SQLITE_ROW) {
        TreeRow& row = rows.emplace_back();
        row.itemIndex = s->columnInt(0);
        row.parentIndex = s->columnInt(1);
        row.imageIndex = s->columnInt(2);
        row.selectedImageIndex = s->columnInt(3);
        row.itemName = s->columnText(4);
        // The key list is rebuilt from the same rows, so row i belongs to position i.
        d.keys.push_back(s->columnInt64(5));
    }
    // A failed step clears both, so the caller never sees a partial tree.
    d.keysValid = rc == SQLITE_DONE;
    if (!d.keysValid) {
        d.keys.clear();
        rows.clear();
    }
    return rows;
}

// ---- transactions

bool ExamStore::begin()
{
    if (!m_impl)
        return false;
    // Only the outermost begin takes the write lock, at once, with BEGIN IMMEDIATE, and clears the
    // failure mark left by an earlier transaction.
    if (m_impl->depth == 0) {
        if (m_impl->exec("BEGIN IMMEDIATE") != SQLITE_OK)
            return false;
        m_impl->failed = false;
    }
    ++m_impl->depth;
    return true;
}

bool ExamStore::commit()
{
    if (!m_impl || m_impl->depth == 0)
        return false;
    // An inner commit only counts down and reports whether anything has failed so far.
    if (--m_impl->depth > 0)
        return !m_impl->failed;
    // A failed statement may have ended the transaction already (autocommit on).
    if (m_impl->failed || sqlite3_get_autocommit(m_impl->db) || m_impl->exec("COMMIT") != SQLITE_OK) {
        // The keys are marked stale because appended keys may have been undone.
        m_impl->exec("ROLLBACK");
        m_impl->keysValid = false;
        return false;
    }
    return true;
}

void ExamStore::rollback()
{
    if (!m_impl || m_impl->depth == 0)
        return;
    // An inner rollback only marks the failure; the outermost level rolls back. After begin,
    // begin, rollback, the final commit rolls back and returns false.
    m_impl->failed = true;
    m_impl->keysValid = false;
    if (--m_impl->depth == 0)
        m_impl->exec("ROLLBACK");
}

// When begin fails, m_ok stays false: commit then returns false and the destructor does nothing.
ExamStore::Transaction::Transaction(ExamStore& store)
    : m_store(store)
{
    m_ok = m_store.begin();
}

ExamStore::Transaction::~Transaction()
{
    // A transaction never committed is rolled back, so every early return aborts its work.
    if (m_ok && !m_done)
        m_store.rollback();
}

bool ExamStore::Transaction::commit()
{
    // A second commit, or one after a failed begin, returns false.
    if (!m_ok || m_done)
        return false;
    m_done = true;
    return m_store.commit();
}

// ---- scratch tables and the size check

fs::path scratchTablePath(const fs::path& folder)
{
    // The two scratch stores have fixed names inside the given folder.
    return folder / "临时库.edb";
}
fs::path sortTablePath(const fs::path& folder)
{
    return folder / "排序库.edb";
}

std::unique_ptr<ExamStore> createScratchTables(const fs::path& folder)
{
    const fs::path path = scratchTablePath(folder);
    // create removes any old pair at that path first; any failure gives nullptr.
    if (!ExamStore::create(path))
        return nullptr;
    auto store = std::make_unique<ExamStore>();
    if (store->open(path) != OpenStatus::Ok)
        return nullptr;
    return store;
}

void deleteScratchTables(const fs::path& folder)
{
    // Both scratch pairs go, with any journals they left.
    removePair(scratchTablePath(folder));
    removePair(sortTablePath(folder));
}

bool companionNearLimit(const fs::path& edb)
{
    std::string text = edb.string();
    // Every "edb" in the whole path text, in any case, becomes "edt": "/data/x.edb" gives
    // "/data/x.edt" and "X.EDB" gives "X.edt". Moving i by 2, plus the loop's own step, resumes
    // just past the replaced text.
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) == 'e' && lower(text[i + 1]) == 'd' && lower(text[i + 2]) == 'b') {
            text.replace(i, 3, "edt");
            i += 2;
        }
    }
    std::error_code ec;
    const auto size = fs::file_size(fs::path(text), ec);
    // A missing or unreadable companion gives false.
    return !ec && size > kCompanionSizeLimit;
}

} // namespace hc::records
