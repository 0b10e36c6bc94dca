// Record I/O: positions and keys, reading records and fields, writing fields,
// appending.

#include "records/exam_store_impl.h"


namespace hc::records {

namespace fs = std::filesystem;
using namespace detail;
using sql::sqlName;
using sql::Statement;
using sql::Use;

// Rebuilds the key list from the main table in ascending key order, so keys[i] is the key of the
// record at position i and a position is a rank by key. If stepping ends in anything but
// SQLITE_DONE, the list is emptied and keysValid stays false, so a partial list is never kept.
bool ExamStore::Impl::loadKeys()
{
    keys.clear();
    keysValid = false;
    Use st(prepared("SELECT " + str(kKey) + " FROM main." + str(kTable) + " ORDER BY " + str(kKey)));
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

// One past the largest living key, but never below keyFloor. For example, keys {3, 7} with
// keyFloor 12 give 12; with keyFloor 0 they give 8; an empty list and floor 0 give 0. If the key
// list cannot be had, keyFloor alone is returned.
std::int64_t ExamStore::Impl::nextKey()
{
    if (!ensureKeys())
        return keyFloor;
    return std::max(keyFloor, keys.empty() ? 0 : keys.back() + 1);
}

// Positions run from 0 to size - 1; with five keys, both -1 and 5 give nullopt.
std::optional<std::int64_t> ExamStore::Impl::keyAt(int position)
{
    if (!ensureKeys() || position < 0 || position >= static_cast<int>(keys.size()))
        return std::nullopt;
    return keys[static_cast<std::size_t>(position)];
}

// A binary search is enough because loadKeys reads the keys sorted. A key with no living record,
// such as one whose record was deleted, gives nullopt.
std::optional<int> ExamStore::Impl::positionOf(std::int64_t key)
{
    if (!ensureKeys())
        return std::nullopt;
    const auto it = std::lower_bound(keys.begin(), keys.end(), key);
    if (it == keys.end() || *it != key)
        return std::nullopt;
    return static_cast<int>(it - keys.begin());
}

// keyFloor becomes one past the largest key in the memo and binary tables, or stays 0 when both
// are empty (max yields NULL). A failed prepare or step returns false, possibly leaving a value
// from the first table only.
bool ExamStore::Impl::loadKeyFloor()
{
    keyFloor = 0;
    for (Group g : { Group::Memo, Group::Binary }) {
        Statement s(db, "SELECT max(" + str(kKey) + ") FROM " + tableOf(g));
        if (!s.ok())
            return false;
        const int rc = s.step();
        if (rc != SQLITE_ROW)
            return false;
        if (!s.isNull(0))
            keyFloor = std::max(keyFloor, s.columnInt64(0) + 1);
    }
    return true;
}

// Builds one column per schema field in schema order, which is what readRecord relies on when it
// reads column i into field i. The memo table is joined whenever any field lives there; the
// picture table only when pictures are asked for and a field lives there. Callers append their own
// WHERE on the alias s.
std::string ExamStore::Impl::recordSelect(bool withPicture) const
{
    std::string list;
    for (std::size_t i = 0; i < kExamSchema.size(); ++i) {
        const Field f = static_cast<Field>(i);
        if (i)
            list += ", ";
        // NULL keeps the column count and the column indexes the same when pictures are left out.
        if (definitionOf(f).type == FieldType::Binary && !withPicture)
            list += "NULL";
        else
            list += expr(f);
    }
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

// Expects a statement built by recordSelect, with one column per field in Field order.
ExamRecord ExamStore::Impl::readRecord(const Statement& s)
{
    ExamRecord r;
    for (int i = 0; i < kFieldCount; ++i)
        readMember(r, static_cast<Field>(i), s, i);
    return r;
}

// A main column is updated in place. A binary column given no bytes is nulled, and its row is
// removed once every binary column is null. Any other value is upserted into its group's table, so
// the first write creates the companion row. The caller provides the transaction.
bool ExamStore::Impl::write(int position, const Column& c, const Value& value)
{
    const std::string name = sqlName(c.info.name);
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
        // Checking the change count makes a missing main row a failure instead of a silent no-op.
        return s->step() == SQLITE_DONE && sqlite3_changes(db) == 1;
    }
    const std::string table = tableOf(c.group);
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value);
    if (c.group == Group::Binary
        && (std::holds_alternative<std::monostate>(value) || (bytes && bytes->empty()))) {
        // No bytes: the column goes blank, and a row left without any bytes goes.
        std::string empty;
        // With binary columns A (the one written) and B, the DELETE gets " AND B IS NULL"; with A
        // alone it has no extra condition and always removes the row.
        for (const Column& other : columns) {
            if (other.group == Group::Binary && &other != &c)
                empty += " AND " + sqlName(other.info.name) + " IS NULL";
        }
        Use s(prepared(
            "UPDATE " + table + " SET " + name + " = NULL WHERE " + std::string(kKey) + " = ?1"));
        // Runs after the UPDATE, so its condition sees the column just nulled.
        Use drop(prepared("DELETE FROM " + table + " WHERE " + std::string(kKey) + " = ?1" + empty));
        if (!s || !drop)
            return false;
        s->bind(1, *key);
        drop->bind(1, *key);
        return s->step() == SQLITE_DONE && drop->step() == SQLITE_DONE;
    }
    Use s(prepared("INSERT INTO " + table + " (" + std::string(kKey) + ", " + name
        + ") VALUES (?1, ?2) ON CONFLICT(" + std::string(kKey) + ") DO UPDATE SET " + name
        + " = excluded." + name));
    if (!s)
        return false;
    s->bind(1, *key);
    bindValue(*s, 2, value, c.info.type);
    return s->step() == SQLITE_DONE;
}

int ExamStore::count() const
{
    return m_impl ? m_impl->count() : 0;
}

std::optional<ExamRecord> ExamStore::recordAt(int position, WithPicture picture) const
{
    const auto key = m_impl ? m_impl->keyAt(position) : std::nullopt;
    if (!key)
        return std::nullopt;
    Use s(m_impl->prepared(
        m_impl->recordSelect(picture == WithPicture::Yes) + " WHERE s." + std::string(kKey) + " = ?1"));
    if (!s)
        return std::nullopt;
    s->bind(1, *key);
    if (s->step() != SQLITE_ROW)
        return std::nullopt;
    return Impl::readRecord(*s);
}

// Takes the lowest key whose item index matches and turns it into a position; because positions
// follow key order, this is the earliest such record. Without an item index column, or with no
// match, the result is nullopt.
std::optional<int> ExamStore::findItem(int itemIndex) const
{
    if (!m_impl || !m_impl->column(Field::ItemIndex))
        return std::nullopt;
    const auto key = m_impl->scalar("SELECT min(" + std::string(kKey) + ") FROM main." + std::string(kTable)
            + " WHERE " + sqlName(nameOf(Field::ItemIndex)) + " = ?1",
        itemIndex);
    return key ? m_impl->positionOf(*key) : std::nullopt;
}

std::optional<LocatedRecord> ExamStore::recordByItem(int itemIndex, WithPicture picture) const
{
    const auto pos = findItem(itemIndex);
    if (!pos)
        return std::nullopt;
    auto record = recordAt(*pos, picture);
    if (!record)
        return std::nullopt;
    return LocatedRecord { *pos, std::move(*record) };
}

// Reads the bytes straight from the picture table, without the join that recordSelect builds. The
// result is empty when the picture field is not in the binary group, when the position is bad, or
// when the record has no picture row.
std::vector<std::uint8_t> ExamStore::pictureAt(int position) const
{
    std::vector<std::uint8_t> out;
    const Column* c = m_impl ? m_impl->column(Field::Picture) : nullptr;
    const auto key = c && c->group == Group::Binary ? m_impl->keyAt(position) : std::nullopt;
    if (!key)
        return out;
    Use s(m_impl->prepared("SELECT " + sqlName(c->info.name) + " FROM " + std::string(kCompanion) + "."
        + std::string(kPictureTable) + " WHERE " + std::string(kKey) + " = ?1"));
    if (!s)
        return out;
    s->bind(1, *key);
    if (s->step() == SQLITE_ROW) {
        const auto bytes = s->columnBlob(0);
        out.assign(bytes.begin(), bytes.end());
    }
    return out;
}

Value ExamStore::readField(int position, Field field) const
{
    return readField(position, nameOf(field));
}

Value ExamStore::readField(int position, std::string_view name) const
{
    const Column* c = m_impl ? m_impl->column(name) : nullptr;
    const auto key = c ? m_impl->keyAt(position) : std::nullopt;
    if (!key)
        return std::monostate {};
    // Only the table of this one column's group is joined, so reading a short field never touches
    // the companion. A failed read gives monostate, the same as a NULL.
    Use s(m_impl->prepared("SELECT " + Impl::expr(*c) + " FROM "
        + m_impl->fromClause(c->group == Group::Memo, c->group == Group::Binary) + " WHERE s."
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
    // The commit is reached only after write succeeds.
    Transaction t(*this);
    return t.ok() && m_impl->write(position, *c, value) && t.commit();
}

// Inserts one row per table under a single new key, inside one transaction. Group 0 is always
// inserted, so every appended record has a main row even when it has no main fields. The picture
// row is skipped when the record has no picture bytes, which matches write's rule that no row is
// kept without bytes.
std::optional<int> ExamStore::append(const ExamRecord& record)
{
    if (!m_impl || !m_impl->ensureKeys())
        return std::nullopt;
    Impl& d = *m_impl;
    Transaction t(*this);
    if (!t.ok())
        return std::nullopt;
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
        // For example, two fields in one group give names ", X, Y" and values ", ?2, ?3": the size
        // after each push_back is 1 and then 2.
        values[g] += ", ?" + std::to_string(fields[g].size() + 1);
    }
    const bool anyPicture = !fields[2].empty() && !record.picture.empty();
    // The long texts go in before the short fields: the text index takes the
    // record in once, when its row of 超声库 arrives.
    for (const int g : { 1, 0, 2 }) {
        if (g > 0 && (fields[g].empty() || (g == 2 && !anyPicture)))
            continue;
        const std::string table = d.tableOf(static_cast<Group>(g));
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
    // The new key is above every key in the list, so appending keeps the list sorted and the new
    // record's position is the last index.
    d.keys.push_back(key);
    return static_cast<int>(d.keys.size()) - 1;
}

// Adds only a main row holding the key. Every other column takes its table default, and no
// companion rows are made.
std::optional<int> ExamStore::appendBlank()
{
    if (!m_impl || !m_impl->ensureKeys())
        return std::nullopt;
    Transaction t(*this);
    if (!t.ok())
        return std::nullopt;
    const std::int64_t key = m_impl->nextKey();
    Use s(m_impl->prepared(
        "INSERT INTO main." + std::string(kTable) + " (" + std::string(kKey) + ") VALUES (?1)"));
    if (!s)
        return std::nullopt;
    s->bind(1, key);
    if (s->step() != SQLITE_DONE || !t.commit())
        return std::nullopt;
    m_impl->keys.push_back(key);
    return static_cast<int>(m_impl->keys.size()) - 1;
}

} // namespace hc::records
