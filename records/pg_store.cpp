/*
 * Keeps the examination tree in a PostgreSQL database through libpq. hc_exams holds one row per
 * record with its position pos; hc_pictures holds pictures keyed by row id. ServerStore::open
 * connects, refuses a format newer than the program's, and runs the schema steps up to
 * kServerStoreVersion. Every query goes through Impl's exec, scalar or stream, which record the
 * server's message in one shared error string. Writers hold a transaction-scoped advisory lock and
 * notify kTreeChannel before commit, so saves and deletes from several clients serialize and
 * listeners learn of changes. Multi-read operations use a repeatable-read, read-only transaction
 * for one snapshot.
 */
#include "records/pg_store.h"

#include "platform/unique_uid.h"
#include "records/tree_statistics.h"

#include <libpq-fe.h>
#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <regex>

namespace hc::records {

namespace {

// The advisory lock keys: one for the writers of the tree, one for schema steps.
constexpr std::int64_t kTreeLock = 0x68635f74726565; // "hc_tree"
// Both keys are taken only with pg_advisory_xact_lock, so each is released when its transaction
// ends.
constexpr std::int64_t kSchemaLock = 0x68635f736368; // "hc_sch"

// The 24 columns of hc_exams after pos, in the order of the fields (图象 lives in hc_pictures).
constexpr std::array<std::string_view, kFieldCount> kColumnOf { "item_number", "item_index", "parent_index",
    "image_index", "selected_image_index", "expanded", "cut", "scratch", "copy_index", "copy_parent",
    "item_name", "name", "sex", "age_unit", "age", "address_kind", "address", "department", "findings",
    "impression", "notes", "referring_doctor", "examining_doctor", "exam_time", "" };
// The picture field is last and has no column (its name is ""), so the stored columns are all
// fields but the last.
constexpr int kStoredColumns = kFieldCount - 1;

// For example, prefix "e." gives "e.item_number, e.item_index, …, e.exam_time". addRecordParams
// and recordFrom rely on this same order.
std::string columnList(std::string_view prefix = {})
{
    std::string out;
    for (int i = 0; i < kStoredColumns; ++i) {
        if (i > 0)
            out += ", ";
        out += prefix;
        out += kColumnOf[static_cast<std::size_t>(i)];
    }
    return out;
}

// The text the search looks for words in: the 14 fields from 项目名称 to 时间
// in their text form, one per line. The trigram index is made over exactly
// this expression, so the planner finds it.
const std::string kWordsText
    = "(item_name || E'\\n' || name || E'\\n' || sex::text || E'\\n' || age_unit::text"
      " || E'\\n' || age || E'\\n' || address_kind::text || E'\\n' || address || E'\\n'"
      " || department || E'\\n' || findings || E'\\n' || impression || E'\\n' || notes"
      " || E'\\n' || referring_doctor || E'\\n' || examining_doctor || E'\\n'"
      " || coalesce(exam_time, ''))";

// The schema's steps, by the version they bring the store to.
const std::vector<std::vector<std::string>>& schemaSteps()
{
    // Step k (from 1) brings the store to version k. A store already at a version never reruns
    // that version's statements, so any change needs a new step.
    static const std::vector<std::vector<std::string>> steps {
        {
            "CREATE TABLE hc_store_format (version integer NOT NULL)",
            "INSERT INTO hc_store_format (version) VALUES (0)",
            "CREATE TABLE hc_exams ("
            " id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
            " pos integer NOT NULL,"
            " item_number integer NOT NULL DEFAULT 0, item_index integer NOT NULL DEFAULT 0,"
            " parent_index integer NOT NULL DEFAULT 0, image_index integer NOT NULL DEFAULT 0,"
            " selected_image_index integer NOT NULL DEFAULT 0, expanded boolean NOT NULL DEFAULT false,"
            " cut boolean NOT NULL DEFAULT false, scratch boolean NOT NULL DEFAULT false,"
            " copy_index text NOT NULL DEFAULT '', copy_parent text NOT NULL DEFAULT '',"
            " item_name text NOT NULL DEFAULT '', name text NOT NULL DEFAULT '',"
            " sex integer NOT NULL DEFAULT 0, age_unit integer NOT NULL DEFAULT 0, age text NOT NULL DEFAULT "
            "'',"
            " address_kind integer NOT NULL DEFAULT 0, address text NOT NULL DEFAULT '',"
            " department text NOT NULL DEFAULT '', findings text NOT NULL DEFAULT '',"
            " impression text NOT NULL DEFAULT '', notes text NOT NULL DEFAULT '',"
            " referring_doctor text NOT NULL DEFAULT '', examining_doctor text NOT NULL DEFAULT '',"
            " exam_time text,"
            // Positions shift together when a range is deleted: checked at commit.
            " CONSTRAINT hc_exams_pos UNIQUE (pos) DEFERRABLE INITIALLY IMMEDIATE)",
            "CREATE INDEX hc_exams_children ON hc_exams (parent_index, item_index)",
            "CREATE INDEX hc_exams_item ON hc_exams (item_index)",
            "CREATE INDEX hc_exams_number ON hc_exams (item_number)",
            "CREATE TABLE hc_pictures (exam_id bigint PRIMARY KEY REFERENCES hc_exams (id) ON DELETE CASCADE,"
            " bytes bytea NOT NULL)",
        },
        {
            "CREATE EXTENSION IF NOT EXISTS pg_trgm",
            "CREATE INDEX hc_exams_words ON hc_exams USING gin (" + kWordsText + " gin_trgm_ops)",
        },
        {
            // The tree columns in position order beside the rows: the log-in
            // reads them from the index alone, never the wide rows with the texts.
            "CREATE INDEX hc_exams_tree ON hc_exams (pos)"
            " INCLUDE (item_index, parent_index, image_index, selected_image_index, item_name)",
        },
        {
            // The DICOM identity of an examination: the worklist step it was
            // made from, and the study its pictures go to in the PACS.
            "ALTER TABLE hc_exams ADD COLUMN IF NOT EXISTS patient_id text NOT NULL DEFAULT '',"
            " ADD COLUMN IF NOT EXISTS accession text NOT NULL DEFAULT '',"
            " ADD COLUMN IF NOT EXISTS study_uid text NOT NULL DEFAULT ''",
        },
    };
    return steps;
}

using ResultPtr = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Values bound to $1, $2, …: text, except bytes sent as they are.
class Params {
public:
    // Every value pushes one entry into each of the three vectors, keeping them the same length
    // and aligned with $1, $2, ….
    Params& text(std::string value)
    {
        m_values.push_back(std::move(value));
        m_formats.push_back(0);
        m_null.push_back(false);
        return *this;
    }
    // Numbers travel as decimal text and are converted by the server.
    Params& number(std::int64_t value) { return text(std::to_string(value)); }
    // "t" and "f" are PostgreSQL's text forms for boolean.
    Params& boolean(bool value) { return text(value ? "t" : "f"); }
    Params& null()
    {
        // The empty placeholder keeps the vectors aligned. The flag makes pointers() pass nullptr,
        // which libpq sends as NULL.
        text({});
        m_null.back() = true;
        return *this;
    }
    Params& bytes(const std::vector<std::uint8_t>& value)
    {
        text(std::string(value.begin(), value.end()));
        // Format 1 sends the bytes raw, with their length, so zero bytes and any other value go
        // through without escaping.
        m_formats.back() = 1;
        return *this;
    }

    int size() const { return static_cast<int>(m_values.size()); }
    // The pointers refer into m_values, so they stay valid only while this Params lives unchanged.
    std::vector<const char*> pointers() const
    {
        std::vector<const char*> out;
        for (std::size_t i = 0; i < m_values.size(); ++i)
            out.push_back(m_null[i] ? nullptr : m_values[i].data());
        return out;
    }
    // The server uses the lengths for binary parameters; text parameters are read up to their
    // terminator.
    std::vector<int> lengths() const
    {
        std::vector<int> out;
        for (const std::string& v : m_values)
            out.push_back(static_cast<int>(v.size()));
        return out;
    }
    const int* formats() const { return m_formats.data(); }

private:
    std::vector<std::string> m_values;
    std::vector<int> m_formats;
    std::vector<bool> m_null;
};

// Trailing newlines and spaces are dropped, and inner newlines become spaces. A null message gives
// "".
std::string oneLine(const char* message)
{
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

std::int32_t toInt(const char* text)
{
    std::int32_t value = 0;
    // from_chars leaves value untouched on failure, so text that does not start with a number
    // gives 0 and "12x" gives 12.
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

// Adds 24 parameters in kColumnOf order. Booleans go as "t"/"f", and an absent time as NULL.
void addRecordParams(Params& p, const ExamRecord& r)
{
    p.number(r.itemNumber).number(r.itemIndex).number(r.parentIndex).number(r.imageIndex);
    p.number(r.selectedImageIndex).boolean(r.expanded).boolean(r.cut).boolean(r.scratch);
    p.text(r.copyIndex).text(r.copyParent).text(r.itemName).text(r.name).number(r.sex).number(r.ageUnit);
    p.text(r.age).number(r.addressKind).text(r.address).text(r.department).text(r.findings);
    p.text(r.impression).text(r.notes).text(r.referringDoctor).text(r.examiningDoctor);
    if (r.time)
        p.text(r.time->toText());
    else
        p.null();
}

std::vector<std::uint8_t> unescapeBytes(const char* text)
{
    std::size_t length = 0;
    // Results come in text form, so bytea arrives escaped. A failed unescape gives an empty
    // vector, and the buffer is returned with PQfreemem.
    unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &length);
    if (raw == nullptr)
        return {};
    std::vector<std::uint8_t> out(raw, raw + length);
    PQfreemem(raw);
    return out;
}

// A record from the text columns first.. of a result row (the 24 stored
// columns, then the picture when `picture`).
ExamRecord recordFrom(const PGresult* res, int row, int first, bool picture)
{
    // Indices are relative to first, so the same code serves results that start with pos and those
    // that do not.
    auto at = [&](int i) { return PQgetvalue(res, row, first + i); };
    auto boolean = [&](int i) { return at(i)[0] == 't'; };
    ExamRecord r;
    r.itemNumber = toInt(at(0));
    r.itemIndex = toInt(at(1));
    r.parentIndex = toInt(at(2));
    r.imageIndex = toInt(at(3));
    r.selectedImageIndex = toInt(at(4));
    r.expanded = boolean(5);
    r.cut = boolean(6);
    r.scratch = boolean(7);
    r.copyIndex = at(8);
    r.copyParent = at(9);
    r.itemName = at(10);
    r.name = at(11);
    r.sex = toInt(at(12));
    r.ageUnit = toInt(at(13));
    r.age = at(14);
    r.addressKind = toInt(at(15));
    r.address = at(16);
    r.department = at(17);
    r.findings = at(18);
    r.impression = at(19);
    r.notes = at(20);
    r.referringDoctor = at(21);
    r.examiningDoctor = at(22);
    // A NULL exam_time leaves the time empty.
    if (!PQgetisnull(res, row, first + 23))
        r.time = DateTime::fromText(at(23));
    // Column 24 exists only when the picture was selected. The LEFT JOIN gives NULL where no
    // picture row exists, which leaves the vector empty.
    if (picture && !PQgetisnull(res, row, first + 24))
        r.picture = unescapeBytes(at(24));
    return r;
}

// A LIKE pattern finding `word` anywhere.
std::string containsPattern(std::string_view word)
{
    std::string out = "%";
    for (char c : word) {
        if (c == '%' || c == '_' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "%";
}

std::size_t characters(std::string_view utf8)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). For example, "超声" is 6
    // bytes but 2 characters.
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The text form of a field in a scan, as ExamStore::scanTexts gives it.
std::string scanExpression(Field field)
{
    const std::string column(kColumnOf[static_cast<std::size_t>(field)]);
    // Booleans read as '1'/'0', an absent time as '', and the picture as '', since it has no
    // column here.
    switch (definitionOf(field).type) {
    case FieldType::Int32:
        return column + "::text";
    case FieldType::Boolean:
        return "CASE WHEN " + column + " THEN '1' ELSE '0' END";
    case FieldType::Text:
    case FieldType::Memo:
        return column;
    case FieldType::DateTime:
        return "coalesce(" + column + ", '')";
    case FieldType::Binary:
        return "''";
    }
    return "''";
}

// The same separator examItemName writes between the day and the name. countMessage splits on it.
constexpr std::string_view kDash = "—";

} // namespace

RecordDigest digestOf(const ExamRecord& r)
{
    // The static runs sodium_init once, before the first hash.
    static const bool ready = sodium_init() >= 0;
    (void)ready;
    crypto_generichash_state state;
    // An unkeyed 32-byte libsodium generic hash.
    crypto_generichash_init(&state, nullptr, 0, 32);
    auto bytes = [&](const void* data, std::size_t size) {
        // Each piece is hashed after its 8-byte length, so field boundaries cannot shift: "ab"
        // then "c" differs from "a" then "bc".
        const std::uint64_t length = size;
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&length), sizeof length);
        crypto_generichash_update(&state, static_cast<const unsigned char*>(data), size);
    };
    // Numbers are hashed in their in-memory byte layout. Booleans convert to int32 0 or 1.
    auto number = [&](std::int32_t v) { bytes(&v, sizeof v); };
    auto text = [&](const std::string& v) { bytes(v.data(), v.size()); };
    number(r.itemNumber);
    number(r.itemIndex);
    number(r.parentIndex);
    number(r.imageIndex);
    number(r.selectedImageIndex);
    number(r.expanded);
    number(r.cut);
    number(r.scratch);
    text(r.copyIndex);
    text(r.copyParent);
    text(r.itemName);
    text(r.name);
    number(r.sex);
    number(r.ageUnit);
    text(r.age);
    number(r.addressKind);
    text(r.address);
    text(r.department);
    text(r.findings);
    text(r.impression);
    text(r.notes);
    text(r.referringDoctor);
    text(r.examiningDoctor);
    // An absent time hashes as "-", which differs from any time's text.
    text(r.time ? r.time->toText() : std::string("-"));
    bytes(r.picture.data(), r.picture.size());
    RecordDigest out {};
    crypto_generichash_final(&state, out.data(), out.size());
    return out;
}

// Owns the connection and closes it on destruction. error is mutable so const reads can record why
// they failed.
struct ServerStore::Impl {
    PGconn* conn = nullptr;
    std::string uri;
    mutable std::string error;

    ~Impl()
    {
        if (conn)
            PQfinish(conn);
    }

    // Prefers the result's message, then the connection's, then a fixed text. It always returns
    // false, so callers can return its value directly.
    bool failed(const PGresult* res) const
    {
        const char* message = res ? PQresultErrorMessage(res) : PQerrorMessage(conn);
        error = oneLine(message && *message ? message : PQerrorMessage(conn));
        if (error.empty())
            error = "the server refused the statement";
        return false;
    }

    // The server infers parameter types (none are passed), and results come back as text. Any
    // status other than command-ok or rows-ok yields a null result with error set.
    ResultPtr exec(const std::string& sql, const Params& p = {}) const
    {
        const auto values = p.pointers();
        const auto lengths = p.lengths();
        ResultPtr res(
            PQexecParams(conn, sql.c_str(), p.size(), nullptr, values.data(), lengths.data(), p.formats(), 0),
            PQclear);
        const ExecStatusType status = res ? PQresultStatus(res.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            failed(res.get());
            return ResultPtr(nullptr, PQclear);
        }
        return res;
    }

    bool run(const std::string& sql, const Params& p = {}) const { return exec(sql, p) != nullptr; }

    // Reads the first column of the first row. A failure, no rows, or NULL all give nothing; text
    // that does not parse gives 0.
    std::optional<std::int64_t> scalar(const std::string& sql, const Params& p = {}) const
    {
        auto res = exec(sql, p);
        if (!res || PQntuples(res.get()) < 1 || PQgetisnull(res.get(), 0, 0))
            return std::nullopt;
        std::int64_t value = 0;
        const char* text = PQgetvalue(res.get(), 0, 0);
        std::from_chars(text, text + std::strlen(text), value);
        return value;
    }

    // Rows one at a time, never the whole result in memory.
    bool stream(
        const std::string& sql, const Params& p, const std::function<bool(const PGresult*)>& row) const
    {
        const auto values = p.pointers();
        const auto lengths = p.lengths();
        if (!PQsendQueryParams(
                conn, sql.c_str(), p.size(), nullptr, values.data(), lengths.data(), p.formats(), 0)) {
            return failed(nullptr);
        }
        // Single-row mode must be set right after the send, before the first PQgetResult. Each row
        // then arrives as its own result.
        PQsetSingleRowMode(conn);
        bool ok = true;
        bool wanted = true;
        // Results are drained to the end even after the callback declines more, because the
        // connection takes no new query until then. Declined rows are just discarded.
        while (PGresult* res = PQgetResult(conn)) {
            const ExecStatusType status = PQresultStatus(res);
            if (status == PGRES_SINGLE_TUPLE) {
                if (wanted)
                    wanted = row(res);
            } else if (status != PGRES_TUPLES_OK) {
                ok = failed(res);
            }
            PQclear(res);
        }
        return ok;
    }

    // Rolls back unless committed.
    class Tx {
    public:
        // ok() is false if BEGIN fails or, when asked for, if the tree lock cannot be taken.
        explicit Tx(const Impl& d, bool writerLock)
            : m_d(d)
        {
            m_ok = m_d.run("BEGIN");
            if (m_ok && writerLock)
                m_ok = m_d.run("SELECT pg_advisory_xact_lock($1)", Params().number(kTreeLock));
        }
        ~Tx()
        {
            // Rolls back only when not committed and the connection is still inside a transaction.
            // The earlier error text is restored so the ROLLBACK's own message does not replace
            // the cause.
            if (!m_done && PQtransactionStatus(m_d.conn) != PQTRANS_IDLE) {
                const std::string kept = m_d.error;
                m_d.run("ROLLBACK");
                m_d.error = kept;
            }
        }
        bool ok() const { return m_ok; }
        bool commit()
        {
            // Marked done even if COMMIT fails, so the destructor issues no ROLLBACK afterwards.
            m_done = true;
            return m_d.run("COMMIT");
        }

    private:
        const Impl& m_d;
        bool m_ok = false;
        bool m_done = false;
    };

    bool notifyTree() const
    {
        // PostgreSQL delivers a notification only when its transaction commits, so listeners hear
        // nothing of a rolled-back write.
        return run("SELECT pg_notify($1, 'changed')", Params().text(std::string(kTreeChannel)));
    }

    int version() const
    {
        // Gives -1 when the version cannot be read.
        return static_cast<int>(scalar("SELECT version FROM hc_store_format LIMIT 1").value_or(-1));
    }

    bool hasStore() const
    {
        // to_regclass is NULL when the table does not exist. A failed query also gives false, but
        // it leaves error set, which open and create check.
        const auto found
            = scalar("SELECT CASE WHEN to_regclass('hc_store_format') IS NULL THEN 0 ELSE 1 END");
        return found.value_or(0) == 1;
    }

    // The steps from the stored version up, each in its own transaction.
    bool upgrade() const
    {
        const auto& steps = schemaSteps();
        // Each step takes the schema lock and rereads the version inside its own transaction, so
        // clients upgrading at once apply each step only once. For example, with a stored version
        // 2 and four steps, targets 1 and 2 are skipped and 3 and 4 run.
        for (int target = 1; target <= static_cast<int>(steps.size()); ++target) {
            Tx tx(*this, false);
            if (!tx.ok() || !run("SELECT pg_advisory_xact_lock($1)", Params().number(kSchemaLock)))
                return false;
            // Another room may have run the step meanwhile.
            const int now = hasStore() ? version() : 0;
            // Leaving the scope ends the transaction by rollback in Tx's destructor, which
            // releases the lock.
            if (now >= target)
                continue;
            for (const std::string& statement : steps[static_cast<std::size_t>(target - 1)]) {
                if (!run(statement))
                    return false;
            }
            if (!run("UPDATE hc_store_format SET version = $1", Params().number(target)) || !tx.commit())
                return false;
        }
        return true;
    }

    // ---- the tree, read through the indices

    std::optional<int> nextPosition() const
    {
        // One past the greatest position, or 0 when the table is empty. This relies on positions
        // being contiguous from 0.
        const auto next = scalar("SELECT coalesce(max(pos) + 1, 0) FROM hc_exams");
        return next ? std::optional<int>(static_cast<int>(*next)) : std::nullopt;
    }

    std::optional<std::int32_t> greatestItemNumber() const
    {
        auto res = exec("SELECT max(item_number) FROM hc_exams");
        if (!res)
            return std::nullopt;
        // max over no rows is NULL, read as 0, so the first record gets number 1.
        return PQgetisnull(res.get(), 0, 0) ? 0 : toInt(PQgetvalue(res.get(), 0, 0));
    }

    // The newest child (greatest 项目索引, the first by position) of a parent: 项目索引 and 项目名称.
    std::optional<std::pair<int, std::string>> newestChild(int parent, bool& ok) const
    {
        // Ties on item index are broken by the lowest position.
        auto res = exec("SELECT item_index, item_name FROM hc_exams WHERE parent_index = $1"
                        " ORDER BY item_index DESC, pos LIMIT 1",
            Params().number(parent));
        // ok separates a failed query from a parent that has no children.
        ok = res != nullptr;
        if (!res || PQntuples(res.get()) == 0)
            return std::nullopt;
        return std::make_pair(toInt(PQgetvalue(res.get(), 0, 0)), std::string(PQgetvalue(res.get(), 0, 1)));
    }

    std::optional<int> insert(const ExamRecord& r, int position, const ExamIdentity& identity = {}) const
    {
        Params p;
        p.number(position);
        addRecordParams(p, r);
        // After pos ($1) and the 24 record fields ($2..$25), the identity takes $26..$28 and the
        // picture $29.
        p.text(identity.patientId).text(identity.accession).text(identity.studyUid);
        p.bytes(r.picture);
        std::string values;
        // Builds "$1, $2, …, $28" for the hc_exams row. The picture's parameter number follows
        // them.
        for (int i = 1; i <= kStoredColumns + 4; ++i)
            values += (i > 1 ? ", $" : "$") + std::to_string(i);
        const std::string picture = "$" + std::to_string(kStoredColumns + 5);
        // One statement inserts the row and, through the CTE's returned id, its picture row, which
        // is added only when the picture is non-empty.
        const std::string sql = "WITH e AS (INSERT INTO hc_exams (pos, " + columnList()
            + ", patient_id, accession, study_uid) VALUES (" + values
            + ") RETURNING id) INSERT INTO hc_pictures (exam_id, bytes) SELECT id, " + picture
            + "::bytea FROM e WHERE octet_length(" + picture + "::bytea) > 0";
        if (!run(sql, p))
            return std::nullopt;
        return position;
    }

    // One save as 记录备案 makes it, inside the caller's locked transaction.
    std::optional<SavedExamination> saveOne(const Examination& exam) const
    {
        // Positions and item numbers come from the current maxima, so they stay unique only while
        // the caller holds the tree lock. Up to three rows may be added: a year folder, a month
        // folder and the examination.
        SavedExamination out;
        auto next = nextPosition();
        auto number = greatestItemNumber();
        if (!next || !number)
            return std::nullopt;
        auto addFolder = [&](const std::string& name, int parent) -> std::optional<int> {
            ExamRecord r;
            // Each inserted row takes the next item number, one past the greatest.
            r.itemNumber = ++*number;
            // A new record's item index equals the position it is inserted at.
            r.itemIndex = *next;
            r.parentIndex = parent;
            r.itemName = name;
            r.imageIndex = kImageFolderClosed;
            r.selectedImageIndex = kImageFolderClosed + 1;
            if (!insert(r, (*next)++))
                return std::nullopt;
            return r.itemIndex;
        };
        const std::string yearText = yearItemName(exam.time);
        const std::string monthText = monthItemName(exam.time);
        bool ok = true;
        // Parent -1 means the top level. Only the newest year and its newest month are reused.
        std::optional<std::pair<int, std::string>> year = newestChild(-1, ok);
        std::optional<std::pair<int, std::string>> month;
        if (year && ok)
            month = newestChild(year->first, ok);
        if (!ok)
            return std::nullopt;
        int yearIndex = year ? year->first : -1;
        // A year folder is reused only when the newest top-level item has exactly this year's
        // name. Otherwise a new year starts, so an older date after a newer one also gets a new
        // folder.
        if (!(year && year->second == yearText)) {
            const auto added = addFolder(yearText, -1);
            if (!added)
                return std::nullopt;
            yearIndex = *added;
            out.yearIndex = yearIndex;
            out.yearName = yearText;
            // A new year has no months yet, so a new month folder must follow.
            month.reset();
        }
        int monthIndex = month ? month->first : -1;
        if (!(month && month->second == monthText)) {
            const auto added = addFolder(monthText, yearIndex);
            if (!added)
                return std::nullopt;
            monthIndex = *added;
            out.monthIndex = monthIndex;
            out.monthParent = yearIndex;
            out.monthName = monthText;
        }
        ExamRecord r = examinationRecord(exam);
        r.itemNumber = ++*number;
        r.itemIndex = *next;
        r.parentIndex = monthIndex;
        out.identity = exam.identity;
        // An examination without a study UID gets a generated one, which is also returned to the
        // caller.
        if (out.identity.studyUid.empty())
            out.identity.studyUid = platform::uuidDerivedUid();
        if (!insert(r, *next, out.identity))
            return std::nullopt;
        out.examIndex = r.itemIndex;
        out.examParent = monthIndex;
        out.imageIndex = r.imageIndex;
        out.examName = r.itemName;
        return out;
    }

    struct Located {
        int position = -1;
        std::int32_t parent = 0;
        std::int32_t image = 0;
        std::string name;
    };
    // Takes the lowest position with this item index. ok separates a failed query from no match.
    std::optional<Located> locate(int itemIndex, bool& ok) const
    {
        auto res = exec("SELECT pos, parent_index, image_index, item_name FROM hc_exams WHERE item_index = $1"
                        " ORDER BY pos LIMIT 1",
            Params().number(itemIndex));
        ok = res != nullptr;
        if (!res || PQntuples(res.get()) == 0)
            return std::nullopt;
        return Located { toInt(PQgetvalue(res.get(), 0, 0)), toInt(PQgetvalue(res.get(), 0, 1)),
            toInt(PQgetvalue(res.get(), 0, 2)), PQgetvalue(res.get(), 0, 3) };
    }

    // As subtreeEnd on the pair: the record before the next one whose
    // 父项索引 is not greater than the root's, or the greatest 项目索引.
    int subtreeEnd(int itemIndex, std::int32_t parent) const
    {
        // A subtree is the run of item indices after its root up to, but not including, the first
        // later record whose parent is at or above the root's parent. For example, root 10 with
        // parent 3, records 11..14 with parents at least 10, and record 15 with parent 3 give an
        // end of 14. With no such record the end is the greatest index; a failed read gives -1.
        const auto m = scalar("SELECT max(item_index) FROM hc_exams");
        if (!m)
            return -1;
        const auto s
            = scalar("SELECT min(item_index) FROM hc_exams WHERE item_index > $1 AND item_index <= $2"
                     " AND parent_index <= $3",
                Params().number(itemIndex).number(*m).number(parent));
        return static_cast<int>(s ? *s - 1 : *m);
    }
};

ServerStore::ServerStore(std::unique_ptr<Impl> impl)
    : m_impl(std::move(impl))
{
}

ServerStore::~ServerStore() = default;

namespace {

// With expand_dbname set to 1, libpq reads the dbname value as a full connection string or URI.
// The client encoding is UTF8, so texts arrive as UTF-8.
PGconn* connect(const std::string& uri, const std::string& password)
{
    const char* keys[] = { "dbname", "password", "fallback_application_name", "client_encoding", nullptr };
    const char* values[]
        = { uri.c_str(), password.empty() ? nullptr : password.c_str(), "hcultws", "UTF8", nullptr };
    // Without a password, that slot repeats the application name instead of passing an empty
    // password.
    if (password.empty()) {
        keys[1] = "fallback_application_name";
        values[1] = "hcultws";
    }
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    // The server's notices ("already exists, skipping") are not for the user.
    if (conn)
        PQsetNoticeProcessor(
            conn, [](void*, const char*) {}, nullptr);
    // A capture-less lambda converts to the function pointer PQsetNoticeProcessor expects.
    return conn;
}

} // namespace

ServerOpen ServerStore::open(const std::string& uri, const std::string& password)
{
    ServerOpen out;
    auto impl = std::make_unique<Impl>();
    impl->uri = uri;
    impl->conn = connect(uri, password);
    // Asks for a password only when the server wanted one and the connection failed for that
    // reason; otherwise it reports the server as unreachable.
    if (!impl->conn || PQstatus(impl->conn) != CONNECTION_OK) {
        out.status = impl->conn && PQconnectionNeedsPassword(impl->conn) ? ServerOpenStatus::PasswordNeeded
                                                                         : ServerOpenStatus::Unreachable;
        out.reason = impl->conn ? oneLine(PQerrorMessage(impl->conn)) : "out of memory";
        return out;
    }
    if (!impl->hasStore()) {
        // No store with an empty error means the table is absent; with an error, the query itself
        // failed.
        out.status = impl->error.empty() ? ServerOpenStatus::NoStore : ServerOpenStatus::Failed;
        out.reason = impl->error.empty() ? "the database holds no examination store" : impl->error;
        return out;
    }
    const int version = impl->version();
    // A newer format is refused rather than read, since its steps are unknown here.
    if (version > kServerStoreVersion) {
        out.status = ServerOpenStatus::TooNew;
        out.reason = "the store was made by a newer version of this program (format "
            + std::to_string(version) + ")";
        return out;
    }
    if (version < kServerStoreVersion && !impl->upgrade()) {
        out.reason = "the upgrade of the store failed: " + impl->error;
        return out;
    }
    out.status = ServerOpenStatus::Ok;
    // Only this path hands out a store, and only after the format is current.
    out.store.reset(new ServerStore(std::move(impl)));
    return out;
}

// Runs every schema step from version 0, but only on a database that holds no store yet.
bool ServerStore::create(const std::string& uri, std::string& reason)
{
    Impl d;
    d.conn = connect(uri, {});
    if (!d.conn || PQstatus(d.conn) != CONNECTION_OK) {
        reason = d.conn ? oneLine(PQerrorMessage(d.conn)) : "out of memory";
        return false;
    }
    if (d.hasStore()) {
        reason = "the database holds an examination store already";
        return false;
    }
    if (!d.error.empty() || !d.upgrade()) {
        reason = d.error;
        return false;
    }
    return true;
}

namespace {

const std::regex& userPassword()
{
    static const std::regex pattern(R"((://[^:/@?]*):[^@/?]*@)");
    return pattern;
}

const std::regex& passwordParameter()
{
    // Removes "?password=…" or "&password=…" up to the next "&".
    static const std::regex pattern(R"([?&]password=[^&]*)");
    return pattern;
}

} // namespace

std::string withoutPassword(const std::string& uri)
{
    std::string out
        = std::regex_replace(std::regex_replace(uri, userPassword(), "$1@"), passwordParameter(), "");
    // "?password=x&port=5" loses its "?" with the parameter.
    if (out.find('?') == std::string::npos) {
        // For example, "…/db?port=5&password=x" keeps its "?" and simply loses "&password=x".
        if (const auto amp = out.find('&'); amp != std::string::npos)
            out[amp] = '?';
    }
    return out;
}

bool holdsPassword(const std::string& uri)
{
    // True exactly when removing the password changes the text.
    return withoutPassword(uri) != uri;
}

std::string ServerStore::location() const
{
    return withoutPassword(m_impl->uri);
}

int ServerStore::version() const
{
    return m_impl->version();
}

bool ServerStore::configure(const std::string& setting, const std::string& value)
{
    // set_config with false holds the setting for the whole session, not just the current
    // transaction.
    return m_impl->run("SELECT set_config($1, $2, false)", Params().text(setting).text(value));
}

int ServerStore::count() const
{
    // -1 reports a failed count.
    return static_cast<int>(m_impl->scalar("SELECT count(*) FROM hc_exams").value_or(-1));
}

std::optional<std::vector<TreeRow>> ServerStore::treeRows() const
{
    // Only the columns the covering index holds are read. With contiguous positions, row i is
    // position i.
    auto res = m_impl->exec("SELECT item_index, parent_index, image_index, selected_image_index, item_name "
                            "FROM hc_exams ORDER BY pos");
    if (!res)
        return std::nullopt;
    const int n = PQntuples(res.get());
    std::vector<TreeRow> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        TreeRow& row = rows[static_cast<std::size_t>(i)];
        row.itemIndex = toInt(PQgetvalue(res.get(), i, 0));
        row.parentIndex = toInt(PQgetvalue(res.get(), i, 1));
        row.imageIndex = toInt(PQgetvalue(res.get(), i, 2));
        row.selectedImageIndex = toInt(PQgetvalue(res.get(), i, 3));
        // The name is copied with its reported length.
        row.itemName.assign(
            PQgetvalue(res.get(), i, 4), static_cast<std::size_t>(PQgetlength(res.get(), i, 4)));
    }
    return rows;
}

namespace {

std::string recordQuery(bool withPicture, const std::string& where)
{
    // Column 0 is pos, columns 1..24 the stored fields, and column 25 the picture when joined.
    return "SELECT e.pos, " + columnList("e.")
        + (withPicture ? ", p.bytes FROM hc_exams e LEFT JOIN hc_pictures p ON p.exam_id = e.id"
                       : " FROM hc_exams e")
        + " WHERE " + where + " ORDER BY e.pos LIMIT 1";
}

} // namespace

std::optional<LocatedRecord> ServerStore::recordByItem(int itemIndex, WithPicture picture) const
{
    const bool withPicture = picture == WithPicture::Yes;
    auto res = m_impl->exec(recordQuery(withPicture, "e.item_index = $1"), Params().number(itemIndex));
    if (!res || PQntuples(res.get()) == 0)
        return std::nullopt;
    return LocatedRecord { toInt(PQgetvalue(res.get(), 0, 0)), recordFrom(res.get(), 0, 1, withPicture) };
}

std::optional<ExamRecord> ServerStore::recordAt(int position, WithPicture picture) const
{
    const bool withPicture = picture == WithPicture::Yes;
    auto res = m_impl->exec(recordQuery(withPicture, "e.pos = $1"), Params().number(position));
    if (!res || PQntuples(res.get()) == 0)
        return std::nullopt;
    return recordFrom(res.get(), 0, 1, withPicture);
}

// A failed query and a missing position both give a blank identity.
ExamIdentity ServerStore::identityAt(int position) const
{
    ExamIdentity identity;
    auto res = m_impl->exec(
        "SELECT patient_id, accession, study_uid FROM hc_exams WHERE pos = $1", Params().number(position));
    if (res && PQntuples(res.get()) == 1) {
        identity.patientId = PQgetvalue(res.get(), 0, 0);
        identity.accession = PQgetvalue(res.get(), 0, 1);
        identity.studyUid = PQgetvalue(res.get(), 0, 2);
    }
    return identity;
}

bool ServerStore::forEachRecordAndIdentity(
    WithPicture picture, const std::function<bool(const ExamRecord&, const ExamIdentity&)>& visit) const
{
    // One streamed query: no other may run on the connection while it streams.
    const bool withPicture = picture == WithPicture::Yes;
    return m_impl->stream("SELECT " + columnList("e.") + (withPicture ? ", p.bytes" : "")
            + ", e.patient_id, e.accession, e.study_uid FROM hc_exams e"
            + (withPicture ? " LEFT JOIN hc_pictures p ON p.exam_id = e.id" : "") + " ORDER BY e.pos",
        {}, [&](const PGresult* res) {
            // The identity columns follow the 24 fields, after the picture when it is selected.
            const int at = kStoredColumns + (withPicture ? 1 : 0);
            const ExamIdentity identity { PQgetvalue(res, 0, at), PQgetvalue(res, 0, at + 1),
                PQgetvalue(res, 0, at + 2) };
            return visit(recordFrom(res, 0, 0, withPicture), identity);
        });
}

std::optional<int> ServerStore::findSame(const ExamRecord& record) const
{
    Params p;
    p.number(record.itemNumber).text(record.itemName);
    if (record.time)
        p.text(record.time->toText());
    else
        p.null();
    // IS NOT DISTINCT FROM treats two NULLs as equal, so a record without a time matches only rows
    // without one.
    const auto position = m_impl->scalar("SELECT pos FROM hc_exams WHERE item_number = $1 AND item_name = $2"
                                         " AND exam_time IS NOT DISTINCT FROM $3 ORDER BY pos LIMIT 1",
        p);
    return position ? std::optional<int>(static_cast<int>(*position)) : std::nullopt;
}

bool ServerStore::forEachRecord(
    WithPicture picture, const std::function<bool(const ExamRecord&)>& visit) const
{
    const bool withPicture = picture == WithPicture::Yes;
    return m_impl->stream("SELECT " + columnList("e.")
            + (withPicture ? ", p.bytes FROM hc_exams e LEFT JOIN hc_pictures p ON p.exam_id = e.id"
                           : " FROM hc_exams e")
            + " ORDER BY e.pos",
        {}, [&](const PGresult* res) { return visit(recordFrom(res, 0, 0, withPicture)); });
}

std::optional<std::vector<std::string>> ServerStore::pathsOf(std::span<const int> positions) const
{
    // Only the ancestors of these items are read, a level at a time: in a
    // tree kept by the invariants a record's parent is the record at the
    // position its 父项索引 names.
    struct Item {
        int parent = -1;
        std::string name;
    };
    // Each level reads all wanted positions in one query, as an int array literal such as "{4,9}".
    // At most 16 levels are read.
    std::map<int, Item> items;
    std::vector<int> wanted(positions.begin(), positions.end());
    for (int level = 0; !wanted.empty() && level < 16; ++level) {
        std::string list = "{";
        for (int p : wanted)
            list += (list.size() > 1 ? "," : "") + std::to_string(p);
        list += "}";
        auto res
            = m_impl->exec("SELECT pos, parent_index, item_name FROM hc_exams WHERE pos = ANY($1::int[])",
                Params().text(list));
        if (!res)
            return std::nullopt;
        wanted.clear();
        for (int i = 0; i < PQntuples(res.get()); ++i) {
            Item item { toInt(PQgetvalue(res.get(), i, 1)), PQgetvalue(res.get(), i, 2) };
            // Only parents not read yet are asked for at the next level.
            if (item.parent >= 0 && !items.contains(item.parent))
                wanted.push_back(item.parent);
            items[toInt(PQgetvalue(res.get(), i, 0))] = std::move(item);
        }
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    }
    std::vector<std::string> out;
    for (int position : positions) {
        std::string path;
        for (int i = position, steps = 0; steps < 16; ++steps) {
            const auto it = items.find(i);
            if (it == items.end())
                break;
            path = path.empty() ? it->second.name : it->second.name + '\\' + path;
            // The walk stops at a top-level item, or at a parent not before its child, which
            // guards against cycles. For example, position 9 with parent 4 and top-level 0 gives
            // "name0\name4\name9".
            if (it->second.parent < 0 || it->second.parent >= i)
                break;
            i = it->second.parent;
        }
        out.push_back(std::move(path));
    }
    return out;
}

bool ServerStore::scanTextsBackward(
    std::span<const Field> fields, const TextHint& hint, const ExamStore::TextVisitor& visit) const
{
    // Column 0 is pos, and the requested fields follow in their text forms.
    std::string sql = "SELECT pos";
    for (Field f : fields)
        sql += ", " + scanExpression(f);
    sql += " FROM hc_exams";
    // Words of three characters or more go through the trigram index; shorter
    // ones cannot, and are tested on the rows it leaves (or on all of them).
    Params p;
    std::string where;
    auto clause = [&](const std::string& word, bool folded) {
        if (word.empty())
            return;
        where += where.empty() ? " WHERE " : " AND ";
        // The count is in characters, not bytes. A one-character word such as "肝" goes through
        // strpos; "超声波" goes through LIKE. Folded words compare through ILIKE or lower(). All
        // words must match.
        if (characters(word) >= 3) {
            p.text(containsPattern(word));
            where += kWordsText + (folded ? " ILIKE $" : " LIKE $") + std::to_string(p.size());
        } else {
            p.text(word);
            const std::string param = "$" + std::to_string(p.size());
            where += folded ? "strpos(lower(" + kWordsText + "), lower(" + param + ")) > 0"
                            : "strpos(" + kWordsText + ", " + param + ") > 0";
        }
    };
    for (const std::string& word : hint.exact)
        clause(word, false);
    for (const std::string& word : hint.folded)
        clause(word, true);
    sql += where + " ORDER BY pos DESC";
    // The views point into the current row's result, so they are valid only during that visit
    // call.
    std::vector<std::string_view> texts(fields.size());
    return m_impl->stream(sql, p, [&](const PGresult* res) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const int col = static_cast<int>(i) + 1;
            texts[i] = std::string_view(
                PQgetvalue(res, 0, col), static_cast<std::size_t>(PQgetlength(res, 0, col)));
        }
        return visit(toInt(PQgetvalue(res, 0, 0)), texts);
    });
}

std::optional<SavedExamination> ServerStore::save(const Examination& exam)
{
    // One examination is saved as a batch of one.
    auto saved = saveAll(std::span<const Examination>(&exam, 1));
    if (!saved)
        return std::nullopt;
    return saved->front();
}

std::optional<std::vector<SavedExamination>> ServerStore::saveAll(std::span<const Examination> exams)
{
    m_impl->error.clear();
    // The whole batch is saved in one locked transaction. Any failure returns before commit, and
    // Tx rolls everything back.
    Impl::Tx tx(*m_impl, true);
    if (!tx.ok())
        return std::nullopt;
    std::vector<SavedExamination> out;
    out.reserve(exams.size());
    for (const Examination& exam : exams) {
        auto saved = m_impl->saveOne(exam);
        if (!saved)
            return std::nullopt;
        out.push_back(std::move(*saved));
    }
    if (!m_impl->notifyTree() || !tx.commit())
        return std::nullopt;
    return out;
}

std::optional<std::string> ServerStore::countMessage(int itemIndex) const
{
    const Impl& d = *m_impl;
    // One snapshot for the several reads of a count.
    if (!d.run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"))
        return std::nullopt;
    struct End {
        const Impl& d;
        ~End() { d.run("COMMIT"); }
    } end { d };
    bool ok = true;
    const auto located = d.locate(itemIndex, ok);
    if (!located)
        return std::nullopt;
    // An image below the closed folder marks an examination. It counts the siblings sharing its
    // day. For example, "7—张三" gives day "7" and counts names starting "7—" or equal to "7".
    if (located->image < kImageFolderClosed) {
        const std::string day = located->name.substr(0, located->name.find(kDash));
        const auto n = d.scalar("SELECT count(*) FROM hc_exams WHERE parent_index = $1"
                                " AND (starts_with(item_name, $2) OR item_name = $3)",
            Params().number(located->parent).text(day + std::string(kDash)).text(day));
        return n ? std::optional<std::string>("此日人数为：" + std::to_string(*n)) : std::nullopt;
    }
    const int last = d.subtreeEnd(itemIndex, located->parent);
    if (last < 0)
        return std::nullopt;
    // A month's subtree holds only examinations after it, so the subtree size without the month
    // itself is the count.
    if (located->parent != -1)
        return "此月人数为：" + std::to_string(last - itemIndex);
    const auto months
        = d.scalar("SELECT count(*) FROM hc_exams WHERE parent_index = $1", Params().number(itemIndex));
    if (!months)
        return std::nullopt;
    // A year's subtree also holds its month folders, which are its direct children. For example,
    // year 10 ending at 25 with 3 months gives 25 − 10 − 3 = 12.
    return "此年人数为：" + std::to_string(last - itemIndex - *months);
}

DeletionOutcome ServerStore::deleteSubtree(int itemIndex)
{
    Impl& d = *m_impl;
    d.error.clear();
    auto failed = [&](std::string fallback) {
        DeletionOutcome out;
        out.error = d.error.empty() ? std::move(fallback) : d.error;
        return out;
    };
    Impl::Tx tx(d, true);
    if (!tx.ok())
        return failed("数据库不能写入");
    bool ok = true;
    const auto root = d.locate(itemIndex, ok);
    const int last = root ? d.subtreeEnd(itemIndex, root->parent) : -1;
    if (!root || last < 0)
        return failed("没有这一项");
    const std::int32_t p = root->parent;
    const auto m = d.scalar("SELECT max(item_index) FROM hc_exams");
    if (!m)
        return failed("删除失败");
    // The count of item indices removed. Later indices move down by this much.
    const std::int64_t n = static_cast<std::int64_t>(last) - itemIndex + 1;
    // As on the pair: the later records from the one before the range on move
    // down by n, and so does their parent when it lies beyond the root's parent.
    const auto firstGone = d.scalar("SELECT min(pos) FROM hc_exams WHERE item_index BETWEEN $1 AND $2",
        Params().number(itemIndex).number(last));
    // Deferring the unique constraint lets the renumbering pass through duplicate positions, which
    // are checked only at commit.
    if (!d.run("SET CONSTRAINTS hc_exams_pos DEFERRED")
        || !d.run("DELETE FROM hc_exams WHERE item_index BETWEEN $1 AND $2",
            Params().number(itemIndex).number(last)))
        return failed("删除失败");
    // The shift runs only when records lie beyond the deleted range.
    if (last < *m
        && !d.run("UPDATE hc_exams SET parent_index = CASE WHEN parent_index > $1 THEN parent_index - $2"
                  " ELSE parent_index END, item_index = item_index - $2"
                  " WHERE pos >= $3 AND item_index BETWEEN $4 AND $5",
            Params().number(p).number(n).number(std::max(0, itemIndex - 1)).number(last + 1).number(*m)))
        return failed("删除失败");
    // The positions close up behind the first record deleted.
    if (firstGone
        && !d.run(
            "UPDATE hc_exams e SET pos = r.moved FROM (SELECT id, $1 + row_number() OVER (ORDER BY pos) - 1"
            " AS moved FROM hc_exams WHERE pos > $1) r WHERE e.id = r.id AND e.pos <> r.moved",
            Params().number(*firstGone)))
        return failed("删除失败");
    // The parent shows a closed folder again.
    if (!d.run("UPDATE hc_exams SET image_index = $2, selected_image_index = $3, expanded = false"
               " WHERE pos = (SELECT pos FROM hc_exams WHERE item_index = $1 ORDER BY pos LIMIT 1)"
               " AND image_index = $4",
            Params()
                .number(p)
                .number(kImageFolderClosed)
                .number(kImageFolderClosed + 1)
                .number(kImageFolderOpen)))
        return failed("删除失败");
    DeletionOutcome out;
    out.first = itemIndex;
    out.last = last;
    // The selection moves to the item before, unless the root's next sibling has moved down into
    // the deleted index.
    out.newSelection = itemIndex - 1;
    const auto next = d.locate(itemIndex, ok);
    if (!ok)
        return failed("删除失败");
    if (next && next->parent == p)
        out.newSelection = itemIndex;
    if (!d.notifyTree() || !tx.commit())
        return failed("删除失败");
    out.ok = true;
    return out;
}

std::vector<Problem> ServerStore::check() const
{
    const Impl& d = *m_impl;
    std::vector<Problem> problems;
    // One snapshot for all the reads of the check.
    if (!d.run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"))
        return { { -1, "the store cannot be read: " + d.error } };
    struct End {
        const Impl& d;
        ~End() { d.run("COMMIT"); }
    } end { d };
    const auto rows = treeRows();
    const auto total = d.scalar("SELECT count(*) FROM hc_exams");
    const auto lastPosition = d.scalar("SELECT coalesce(max(pos), -1) FROM hc_exams");
    if (!rows || !total || !lastPosition)
        return { { -1, "the store cannot be read: " + d.error } };
    // Positions are unique and start at 0, so max + 1 equals the count only when there are no
    // gaps. For example, 0, 1 and 3 give 4 against 3.
    if (*lastPosition + 1 != *total)
        problems.push_back({ -1, "the positions of the records have gaps" });
    std::map<int, std::int32_t> sexes;
    std::vector<int> notJpeg;
    // Collects the sex of each examination and the positions of non-empty pictures that do not
    // begin with the JPEG start bytes, for checkTreeRows.
    if (!d.stream("SELECT pos, sex FROM hc_exams WHERE image_index < $1", Params().number(kImageFolderClosed),
            [&](const PGresult* res) {
                sexes[toInt(PQgetvalue(res, 0, 0))] = toInt(PQgetvalue(res, 0, 1));
                return true;
            })
        || !d.stream(
            "SELECT e.pos FROM hc_exams e JOIN hc_pictures p ON p.exam_id = e.id"
            " WHERE octet_length(p.bytes) > 0 AND substring(p.bytes FROM 1 FOR 3) <> '\\xffd8ff'::bytea",
            {}, [&](const PGresult* res) {
                notJpeg.push_back(toInt(PQgetvalue(res, 0, 0)));
                return true;
            }))
        return { { -1, "the store cannot be read: " + d.error } };
    auto more = checkTreeRows(
        *rows,
        [&](int position) -> std::optional<std::int32_t> {
            const auto it = sexes.find(position);
            return it == sexes.end() ? std::nullopt : std::optional<std::int32_t>(it->second);
        },
        [&](int position) { return std::find(notJpeg.begin(), notJpeg.end(), position) != notJpeg.end(); });
    problems.insert(problems.end(), more.begin(), more.end());
    return problems;
}

std::string ServerStore::errorText() const
{
    // A dead connection is reported ahead of the last statement's error.
    if (connectionLost())
        return "与服务器数据库的连接已断开：" + oneLine(PQerrorMessage(m_impl->conn));
    return m_impl->error;
}

bool ServerStore::underWriterLock(const std::function<bool()>& work)
{
    m_impl->error.clear();
    Impl::Tx tx(*m_impl, true);
    // The short-circuit order matters: work runs only under the lock, the notification only after
    // the work succeeds, and the commit last.
    return tx.ok() && work() && m_impl->notifyTree() && tx.commit();
}

bool ServerStore::appendAsIs(int count, const std::function<std::optional<ExamRecord>(int i)>& recordAt,
    const std::function<ExamIdentity(int i)>& identityAt)
{
    return underWriterLock([&] {
        auto next = m_impl->nextPosition();
        if (!next)
            return false;
        for (int i = 0; i < count; ++i) {
            const auto record = recordAt(i);
            // Records go in unchanged at the next positions. A missing record or a failed insert
            // abandons the whole batch.
            if (!record || !m_impl->insert(*record, (*next)++, identityAt ? identityAt(i) : ExamIdentity {}))
                return false;
        }
        return true;
    });
}

bool ServerStore::listen()
{
    // The channel name is written into the statement as is.
    return m_impl->run("LISTEN " + std::string(kTreeChannel));
}

int ServerStore::socket() const
{
    // The connection's socket, for waiting until notifications can be read.
    return PQsocket(m_impl->conn);
}

bool ServerStore::takeNotifications()
{
    // Returns false both when input cannot be read and when no notification was queued. Every
    // queued notification is consumed.
    if (!PQconsumeInput(m_impl->conn))
        return false;
    bool any = false;
    while (PGnotify* note = PQnotifies(m_impl->conn)) {
        any = true;
        PQfreemem(note);
    }
    return any;
}

bool ServerStore::connectionLost() const
{
    return PQstatus(m_impl->conn) == CONNECTION_BAD;
}

// Copies a local store into an empty server store, then reads the server back in position order
// and compares each record's digest with the file's.
MigrationOutcome migrateToServer(const ExamStore& source, ServerStore& target)
{
    MigrationOutcome out;
    const int existing = target.count();
    if (existing < 0) {
        out.error = target.errorText();
        return out;
    }
    // A server that already holds records is refused rather than merged.
    if (existing > 0) {
        out.refused = true;
        out.error = "the server database holds " + std::to_string(existing) + " records already";
        return out;
    }
    const int total = source.count();
    std::string readError;
    const bool copied = target.appendAsIs(
        total,
        [&](int position) -> std::optional<ExamRecord> {
            auto record = source.recordAt(position, WithPicture::Yes);
            if (!record)
                readError = "record " + std::to_string(position + 1) + " of the database file cannot be read";
            return record;
        },
        [&](int position) { return source.identityAt(position); });
    if (!copied) {
        out.error = readError.empty() ? target.errorText() : readError;
        return out;
    }
    // The check reads everything back from the server.
    const int stored = target.count();
    if (stored != total)
        out.differences.push_back(
            "the file holds " + std::to_string(total) + " records, the server " + std::to_string(stored));
    int position = 0;
    const bool read = target.forEachRecord(WithPicture::Yes, [&](const ExamRecord& copy) {
        // The source here is the local store, so no second query runs on the streaming server
        // connection.
        const auto original = source.recordAt(position, WithPicture::Yes);
        if (!original || digestOf(*original) != digestOf(copy))
            out.differences.push_back(
                "record " + std::to_string(position + 1) + " (" + copy.itemName + ") differs from the file");
        if (original && original->isExamination())
            ++out.examinations;
        ++position;
        // Reading stops once 100 differences are listed.
        return out.differences.size() < 100;
    });
    if (!read) {
        out.error = target.errorText();
        return out;
    }
    // Success requires that no record differed.
    out.ok = out.differences.empty();
    return out;
}

} // namespace hc::records
