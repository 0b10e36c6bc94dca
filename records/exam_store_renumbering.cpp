// Deleting a range of items and closing the gap in 项目索引 and 父项索引.

#include "records/exam_store_impl.h"


namespace hc::records {

namespace fs = std::filesystem;
using namespace detail;
using sql::sqlName;
using sql::Statement;
using sql::Use;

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

} // namespace hc::records
