// The text index of the search (format 7): an FTS5 trigram index over the
// searched texts of every record, and the index on 时间.
//
// The index reads its texts from the view 搜索文本 (external content): per
// record 描述, 诊断, and in 其他 every other field the keyword looks at, in
// their text form, one per line. It stores no copy of them. Triggers on
// 超声库 and 长字段 keep it in step with every writer in the writer's own
// transaction: before a searched field changes, the record's entry is taken
// out (FTS5 reads the old texts through the view, which still shows them),
// and afterwards it is put in again from the new ones. The record's two rows
// may come and go in either order; an entry exists exactly while its row in
// 超声库 does.
//
// The index answers which records may hold a word: every record that does,
// and perhaps a few more (letter case is folded beyond ASCII, the fields of
// 其他 run together). The search tests each of them as the walk would.

#include "records/exam_store_impl.h"

namespace hc::records {

using namespace detail;
using sql::sqlName;
using sql::Statement;
using sql::Use;

namespace detail {

namespace {

constexpr std::string_view kIndexTable = "\"搜索索引\"";
constexpr std::string_view kIndexView = "\"搜索文本\"";

// The searched fields of 超声库 (all but the long texts, which 长字段 holds).
constexpr Field kOtherMainFields[]
    = { Field::ItemName, Field::Name, Field::Sex, Field::AgeUnit, Field::Age, Field::AddressKind,
          Field::Address, Field::Department, Field::ReferringDoctor, Field::ExaminingDoctor, Field::Time };

std::string col(Field f)
{
    return sqlName(nameOf(f));
}

std::string viewStatement()
{
    std::string other;
    const auto add = [&other](const std::string& term) {
        other += (other.empty() ? "" : " || char(10) || ") + ("coalesce(" + term + ", '')");
    };
    for (Field f : kOtherMainFields)
        add(f == Field::Time ? "replace(s." + col(f) + ", 'T', ' ')" : "s." + col(f));
    add("m." + col(Field::Notes));
    return "CREATE VIEW IF NOT EXISTS main." + str(kIndexView) + " AS SELECT s." + str(kKey) + " AS "
        + str(kKey) + ", coalesce(m." + col(Field::Findings) + ", '') AS " + col(Field::Findings)
        + ", coalesce(m." + col(Field::Impression) + ", '') AS " + col(Field::Impression) + ", " + other
        + " AS \"其他\" FROM " + str(kTable) + " AS s LEFT JOIN " + str(kMemoTable) + " AS m ON m."
        + str(kKey) + " = s." + str(kKey);
}

std::string putIn(std::string_view keyOf)
{
    // Trigger bodies name the tables of their own file unqualified.
    return "INSERT INTO " + str(kIndexTable) + " (rowid, " + col(Field::Findings) + ", "
        + col(Field::Impression) + ", \"其他\") SELECT " + str(kKey) + ", " + col(Field::Findings) + ", "
        + col(Field::Impression) + ", \"其他\" FROM " + str(kIndexView) + " WHERE " + str(kKey) + " = "
        + str(keyOf) + "." + str(kKey) + ";";
}

std::string takeOut(std::string_view keyOf)
{
    return "DELETE FROM " + str(kIndexTable) + " WHERE rowid = " + str(keyOf) + "." + str(kKey) + ";";
}

std::string trigger(std::string_view name, std::string_view when, std::string_view table,
    std::string_view condition, const std::string& body)
{
    return "CREATE TRIGGER IF NOT EXISTS main." + sqlName(name) + " " + str(when) + " ON " + str(table)
        + (condition.empty() ? "" : " WHEN " + str(condition)) + " BEGIN " + body + " END";
}

} // namespace

std::vector<std::string> textIndexStatements()
{
    std::string mainColumns = str(kKey);
    for (Field f : kOtherMainFields)
        mainColumns += ", " + col(f);
    const std::string memoColumns
        = str(kKey) + ", " + col(Field::Findings) + ", " + col(Field::Impression) + ", " + col(Field::Notes);
    // A row of 长字段 counts only while its record is in 超声库: the texts of
    // deleted records wait there to be freed.
    const auto recordOf = [](std::string_view keyOf) {
        return "EXISTS (SELECT 1 FROM " + str(kTable) + " WHERE " + str(kKey) + " = " + str(keyOf) + "."
            + str(kKey) + ")";
    };
    return {
        "CREATE INDEX IF NOT EXISTS main." + sqlName("超声库_时间") + " ON " + str(kTable) + " ("
            + col(Field::Time) + ")",
        viewStatement(),
        "CREATE VIRTUAL TABLE IF NOT EXISTS main." + str(kIndexTable) + " USING fts5(" + col(Field::Findings)
            + ", " + col(Field::Impression) + ", \"其他\", content=" + str(kIndexView)
            + ", content_rowid=" + str(kKey) + ", tokenize='trigram', detail=full)",
        trigger("搜索_库增", "AFTER INSERT", kTable, "", putIn("new")),
        trigger("搜索_库改前", "BEFORE UPDATE OF " + mainColumns, kTable, "", takeOut("old")),
        trigger("搜索_库改后", "AFTER UPDATE OF " + mainColumns, kTable, "", putIn("new")),
        trigger("搜索_库删", "BEFORE DELETE", kTable, "", takeOut("old")),
        // An upsert fires BEFORE INSERT even when it ends as an update, whose
        // own triggers then take the entry out.
        trigger("搜索_文增前", "BEFORE INSERT", kMemoTable,
            recordOf("new") + " AND NOT EXISTS (SELECT 1 FROM " + str(kMemoTable) + " WHERE " + str(kKey)
                + " = new." + str(kKey) + ")",
            takeOut("new")),
        trigger("搜索_文增后", "AFTER INSERT", kMemoTable, recordOf("new"), putIn("new")),
        trigger(
            "搜索_文改前", "BEFORE UPDATE OF " + memoColumns, kMemoTable, recordOf("old"), takeOut("old")),
        trigger("搜索_文改后", "AFTER UPDATE OF " + memoColumns, kMemoTable, recordOf("new"), putIn("new")),
        trigger("搜索_文删前", "BEFORE DELETE", kMemoTable, recordOf("old"), takeOut("old")),
        trigger("搜索_文删后", "AFTER DELETE", kMemoTable, recordOf("old"), putIn("old")),
    };
}

bool hasTextIndexTable(sqlite3* db)
{
    Statement s(db, "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = '搜索索引'");
    return s.ok() && s.step() == SQLITE_ROW;
}

} // namespace detail

namespace {

// The length in characters of valid UTF-8 (shortest forms, no surrogates);
// nullopt for anything else.
std::optional<std::size_t> utf8Length(std::string_view text)
{
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++characters) {
        const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned lead = byte(i);
        std::size_t length;
        std::uint32_t code;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return std::nullopt;
        }
        if (i + length > text.size())
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80)
                return std::nullopt;
            code = code << 6 | (byte(i + k) & 0x3F);
        }
        if ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF))
            || (code >= 0xD800 && code <= 0xDFFF) || code == 0)
            return std::nullopt;
        i += length;
    }
    return characters;
}

// A word as one FTS5 phrase: quoted, its quotes doubled.
std::string phrase(std::string_view word)
{
    std::string out = "\"";
    for (char c : word) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

} // namespace

bool ExamStore::textIndexCanFind(std::string_view word)
{
    const auto length = utf8Length(word);
    return length && *length >= 3;
}

bool ExamStore::hasTextIndex() const
{
    return m_impl && m_impl->version >= kStoreVersion && hasTextIndexTable(m_impl->db);
}

bool ExamStore::needsTextIndex() const
{
    return m_impl && !needsUpgrade() && m_impl->memoSchema == "main" && !hasTextIndex();
}

UpgradeStatus ExamStore::buildTextIndex(const Progress& progress)
{
    if (!m_impl || m_impl->depth > 0 || needsUpgrade() || m_impl->memoSchema != "main")
        return UpgradeStatus::Failed;
    if (hasTextIndex())
        return UpgradeStatus::NotNeeded;
    const auto last = m_impl->scalar("SELECT max(" + str(kKey) + ") FROM main." + str(kTable));
    const auto rows = m_impl->scalar("SELECT count(*) FROM main." + str(kTable));
    if (!rows)
        return UpgradeStatus::Failed;
    // Statements prepared before the schema change would be prepared again anyway.
    m_impl->cache.clear();
    Transaction t(*this);
    if (!t.ok())
        return UpgradeStatus::Failed;
    for (const std::string& statement : textIndexStatements()) {
        if (m_impl->exec(statement) != SQLITE_OK)
            return UpgradeStatus::Failed;
    }
    // Slices of keys, so that the progress can be shown and the build stopped.
    constexpr std::int64_t kSlice = 2048;
    Statement fill(m_impl->db,
        "INSERT INTO main." + str(kIndexTable) + " (rowid, " + col(Field::Findings) + ", "
            + col(Field::Impression) + ", \"其他\") SELECT " + str(kKey) + ", " + col(Field::Findings) + ", "
            + col(Field::Impression) + ", \"其他\" FROM main." + str(kIndexView) + " WHERE " + str(kKey)
            + " BETWEEN ?1 AND ?2");
    if (!fill.ok())
        return UpgradeStatus::Failed;
    const int total = static_cast<int>(*rows);
    int done = 0;
    if (progress && !progress(0, total))
        return UpgradeStatus::Failed;
    for (std::int64_t from = 0; last && from <= *last; from += kSlice) {
        fill.bind(1, from);
        fill.bind(2, from + kSlice - 1);
        const int rc = fill.step();
        fill.reset();
        if (rc != SQLITE_DONE) {
            sql::noteFailure(m_impl->db, rc);
            return UpgradeStatus::Failed;
        }
        done += sqlite3_changes(m_impl->db);
        if (progress && !progress(std::min(done, total), total))
            return UpgradeStatus::Failed;
    }
    if (m_impl->exec("PRAGMA main.user_version = " + std::to_string(kStoreVersion)) != SQLITE_OK
        || !t.commit()) {
        m_impl->version = static_cast<int>(pragmaInt(m_impl->db, "PRAGMA main.user_version").value_or(0));
        return UpgradeStatus::Failed;
    }
    m_impl->version = kStoreVersion;
    return UpgradeStatus::Done;
}

namespace {

// The FTS5 query for all the terms; empty when one of them cannot be asked.
std::string matchQuery(std::span<const ExamStore::IndexTerm> terms)
{
    std::string query;
    for (const ExamStore::IndexTerm& term : terms) {
        if (!ExamStore::textIndexCanFind(term.word))
            return {};
        query += query.empty() ? "" : " AND ";
        switch (term.where) {
        case ExamStore::IndexedText::Findings:
            query += "{" + str(nameOf(Field::Findings)) + "} : ";
            break;
        case ExamStore::IndexedText::Impression:
            query += "{" + str(nameOf(Field::Impression)) + "} : ";
            break;
        case ExamStore::IndexedText::Other:
            query += "{其他} : ";
            break;
        case ExamStore::IndexedText::Any:
            break;
        }
        query += phrase(term.word);
    }
    return query;
}

} // namespace

std::optional<int> ExamStore::countIndexed(std::span<const IndexTerm> terms, int limit) const
{
    const std::string query = matchQuery(terms);
    if (query.empty() || !hasTextIndex())
        return std::nullopt;
    Use s(m_impl->prepared("SELECT count(*) FROM (SELECT rowid FROM main." + str(kIndexTable) + " WHERE "
        + str(kIndexTable) + " MATCH ?1 LIMIT ?2)"));
    if (!s)
        return std::nullopt;
    s->bind(1, std::string_view(query));
    s->bind(2, limit);
    if (s->step() != SQLITE_ROW)
        return std::nullopt;
    return s->columnInt(0);
}

int ExamStore::recordsAbout() const
{
    if (!m_impl)
        return 0;
    const auto last = m_impl->scalar("SELECT max(" + str(kKey) + ") FROM main." + str(kTable));
    return last ? static_cast<int>(*last + 1) : 0;
}

bool ExamStore::scanNarrowed(
    const Narrowing& narrowing, std::span<const Field> fields, const IndexedVisitor& visit) const
{
    if (!m_impl || (narrowing.indexed.empty() && narrowing.containing.empty()))
        return false;
    const std::string query = matchQuery(narrowing.indexed);
    if (!narrowing.indexed.empty() && (query.empty() || !hasTextIndex()))
        return false;
    std::string list = "s." + col(Field::ItemIndex);
    bool memo = false;
    for (const Field f : fields) {
        list += ", " + (definitionOf(f).type == FieldType::Binary ? std::string("NULL") : m_impl->expr(f));
        memo = memo || m_impl->needsJoin(f, Group::Memo);
    }
    // The index names the keys; the rows come from the tables, as a scan
    // reads them. Bytes are compared as bytes, whatever the text holds.
    std::string from = m_impl->fromClause(memo, false);
    std::string where;
    int parameter = 1;
    if (!query.empty()) {
        from.insert(from.find(" AS s") + 5, " ON s." + str(kKey) + " = i." + str(kKey));
        from = "(SELECT rowid AS " + str(kKey) + " FROM main." + str(kIndexTable) + " WHERE "
            + str(kIndexTable) + " MATCH ?1) AS i JOIN " + from;
        ++parameter;
    }
    for (const auto& [field, bytes] : narrowing.containing) {
        const Column* c = m_impl->column(field);
        if (!c || c->group != Group::Main || bytes.empty())
            return false;
        where += (where.empty() ? " WHERE " : " AND ") + std::string("instr(CAST(") + Impl::expr(*c)
            + " AS BLOB), ?" + std::to_string(parameter++) + ") > 0";
    }
    Use s(
        m_impl->prepared("SELECT " + list + " FROM " + from + where + " ORDER BY s." + str(kKey) + " DESC"));
    if (!s)
        return false;
    parameter = 1;
    if (!query.empty())
        s->bind(parameter++, std::string_view(query));
    for (const auto& [field, bytes] : narrowing.containing)
        sqlite3_bind_blob(
            s->get(), parameter++, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    RowTexts texts(fields);
    int rc;
    while ((rc = s->step()) == SQLITE_ROW)
        visit(s->columnInt(0), texts.read(*s, 1));
    if (rc != SQLITE_DONE)
        sql::noteFailure(m_impl->db, rc);
    return rc == SQLITE_DONE;
}

std::optional<TreeRow> ExamStore::treeRowOfItem(int itemIndex) const
{
    if (!m_impl)
        return std::nullopt;
    Use s(
        m_impl->prepared("SELECT " + m_impl->expr(Field::ItemIndex) + ", " + m_impl->expr(Field::ParentIndex)
            + ", " + m_impl->expr(Field::ImageIndex) + ", " + m_impl->expr(Field::SelectedImageIndex) + ", "
            + m_impl->expr(Field::ItemName) + " FROM main." + str(kTable) + " AS s WHERE s."
            + col(Field::ItemIndex) + " = ?1 ORDER BY s." + str(kKey) + " LIMIT 1"));
    if (!s)
        return std::nullopt;
    s->bind(1, itemIndex);
    if (s->step() != SQLITE_ROW)
        return std::nullopt;
    TreeRow row;
    row.itemIndex = s->columnInt(0);
    row.parentIndex = s->columnInt(1);
    row.imageIndex = s->columnInt(2);
    row.selectedImageIndex = s->columnInt(3);
    row.itemName = s->columnText(4);
    return row;
}

} // namespace hc::records
