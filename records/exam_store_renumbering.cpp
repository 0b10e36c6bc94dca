// Deleting a range of items and closing the gap in 项目索引 and 父项索引.
//
// The records go at once; their texts and pictures in the companion file are
// freed afterwards in small slices (freeDeletedContent), since freeing a year
// of pictures in one go walks and overwrites gigabytes. Until then they sit
// under keys no record has, listed in 待清除; no new record gets such a key
// (keyFloor), so nothing ever shows them again.

#include "records/exam_store_impl.h"

namespace hc::records {

using namespace detail;
using sql::sqlName;
using sql::Statement;
using sql::Use;

namespace {

const std::string kPending = "main." + str(kPendingTable);

} // namespace

bool ExamStore::Impl::hasPendingTable() const
{
    Statement s(db, "SELECT 1 FROM main.sqlite_schema WHERE type = 'table' AND name = '待清除'");
    return s.ok() && s.step() == SQLITE_ROW;
}

bool ExamStore::deleteRange(int first, int last)
{
    if (!m_impl || first > last)
        return false;
    Impl& d = *m_impl;
    const Column* index = d.column(Field::ItemIndex);
    const Column* parent = d.column(Field::ParentIndex);
    if (!index || !parent || index->group != Group::Main || parent->group != Group::Main)
        return false;
    const auto firstPosition = findItem(first);
    if (!firstPosition)
        return false;
    const Value parentValue = readField(*firstPosition, Field::ParentIndex);
    const std::int32_t p = std::get<std::int32_t>(parentValue);
    const auto greatestIndex = greatest(Field::ItemIndex);
    const std::int64_t m = greatestIndex ? std::get<std::int32_t>(greatestIndex->value) : last;
    const std::int64_t n = static_cast<std::int64_t>(last) - first + 1;
    // The renumbering walks from record number a (position a - 1) onward.
    const auto walkFrom = d.keyAt(std::max(0, first - 1));
    if (!walkFrom)
        return false;
    const std::string t = "main." + str(kTable);
    const std::string key = str(kKey);
    const std::string idx = sqlName(index->info.name);
    const std::string par = sqlName(parent->info.name);
    const std::string inRange = " WHERE " + idx + " BETWEEN ?1 AND ?2";

    Transaction tx(*this);
    if (!tx.ok())
        return false;
    // Positions change wholesale: the key list is read again when next needed.
    d.keysValid = false;

    // The keys of the deleted records, for the companion rows to free later.
    std::int64_t lowKey = 0;
    std::int64_t highKey = -1;
    {
        Statement s(d.db, "SELECT min(" + key + "), max(" + key + ") FROM " + t + inRange);
        if (!s.ok())
            return false;
        s.bind(1, first);
        s.bind(2, last);
        if (s.step() != SQLITE_ROW)
            return false;
        if (!s.isNull(0)) {
            lowKey = s.columnInt64(0);
            highKey = s.columnInt64(1);
        }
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
    if (highKey >= lowKey) {
        if (d.exec("CREATE TABLE IF NOT EXISTS " + kPending
                + " (\"起\" INTEGER NOT NULL, \"止\" INTEGER NOT NULL)")
            != SQLITE_OK)
            return false;
        Statement s(d.db, "INSERT INTO " + kPending + " (\"起\", \"止\") VALUES (?1, ?2)");
        if (!s.ok())
            return false;
        s.bind(1, lowKey);
        s.bind(2, highKey);
        if (s.step() != SQLITE_DONE)
            return false;
        d.keyFloor = std::max(d.keyFloor, highKey + 1);
    }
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
    return tx.commit();
}

bool ExamStore::hasDeletedContent() const
{
    if (!m_impl || !m_impl->hasPendingTable())
        return false;
    return m_impl->scalar("SELECT count(*) FROM (SELECT 1 FROM " + kPending + " LIMIT 1)").value_or(0) > 0;
}

bool ExamStore::freeDeletedContent(int maxRecords)
{
    if (!m_impl)
        return false;
    Impl& d = *m_impl;
    if (!d.hasPendingTable())
        return true;
    Transaction tx(*this);
    if (!tx.ok())
        return false;
    std::int64_t low = 0;
    std::int64_t high = 0;
    std::int64_t row = 0;
    {
        Use s(d.prepared("SELECT rowid, \"起\", \"止\" FROM " + kPending + " ORDER BY rowid LIMIT 1"));
        if (!s)
            return false;
        const int rc = s->step();
        if (rc == SQLITE_DONE)
            return tx.commit();
        if (rc != SQLITE_ROW)
            return false;
        row = s->columnInt64(0);
        low = s->columnInt64(1);
        high = s->columnInt64(2);
    }
    // Only rows no record holds: a range never covers a living record, but a
    // table that breaks the tree order must not lose texts or pictures by it.
    // Nor rows of examinations in the recycle bin.
    const std::string inBin = d.format6 ? " AND NOT EXISTS (SELECT 1 FROM main." + str(kBinTable)
            + " AS b WHERE b." + str(kKey) + " = c." + str(kKey) + ")"
                                        : std::string();
    int freed = 0;
    for (Group g : { Group::Binary, Group::Memo }) {
        const std::string companion = d.tableOf(g);
        Use s(d.prepared("DELETE FROM " + companion + " WHERE " + str(kKey) + " IN (SELECT c." + str(kKey)
            + " FROM " + companion + " AS c WHERE c." + str(kKey)
            + " BETWEEN ?1 AND ?2 AND NOT EXISTS (SELECT 1 FROM main." + str(kTable) + " AS s WHERE s."
            + str(kKey) + " = c." + str(kKey) + ")" + inBin + " LIMIT ?3)"));
        if (!s)
            return false;
        s->bind(1, low);
        s->bind(2, high);
        s->bind(3, std::max(1, maxRecords));
        if (s->step() != SQLITE_DONE)
            return false;
        freed += sqlite3_changes(d.db);
    }
    if (freed == 0) {
        Use s(d.prepared("DELETE FROM " + kPending + " WHERE rowid = ?1"));
        if (!s)
            return false;
        s->bind(1, row);
        if (s->step() != SQLITE_DONE)
            return false;
    }
    return tx.commit();
}

} // namespace hc::records
