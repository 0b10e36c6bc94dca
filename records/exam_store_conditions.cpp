// The condition builder: clauses over fields become WHERE text with bound
// values; find, count, greatest and smallest.

#include "records/exam_store_impl.h"


namespace hc::records {

namespace fs = std::filesystem;
using namespace detail;
using sql::sqlName;
using sql::Statement;
using sql::Use;

// Builds the WHERE text for a condition by joining its clauses with AND. Each bound entry points
// into the clause's own value, so the condition must outlive the Where until bindWhere has run.
// The memo and picture flags record whether any clause's field lives in the memo or picture table,
// so callers join only the tables that are needed.
ExamStore::Impl::Where ExamStore::Impl::where(std::span<const Clause> condition) const
{
    Where w;
    for (const Clause& clause : condition) {
        // A field that is not in the store's columns gives the blank literal of its type, so the
        // clause compares against a constant instead of failing.
        const std::string e = expr(clause.field);
        const FieldType type = definitionOf(clause.field).type;
        w.memo = w.memo || needsJoin(clause.field, Group::Memo);
        w.picture = w.picture || needsJoin(clause.field, Group::Binary);
        if (!w.text.empty())
            w.text += " AND ";
        // An empty value turns into a NULL test only on DateTime and Binary fields. For example,
        // Equal with an empty DateTime value gives "e IS NULL" with nothing bound. On other field
        // types an empty value is bound like any other value.
        const bool blank = std::holds_alternative<std::monostate>(clause.value)
            && (type == FieldType::DateTime || type == FieldType::Binary);
        switch (clause.op) {
        case Compare::Equal:
            w.text += blank ? e + " IS NULL" : e + " = ?";
            break;
        case Compare::NotEqual:
            w.text += blank ? e + " IS NOT NULL" : e + " <> ?";
            break;
        case Compare::Less:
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
        // The value is used twice, once inside length(?) and once after "=", so it is bound here
        // and again below. For example, "abc" gives substr(e, 1, 3) = 'abc'.
        case Compare::StartsWith:
            w.text += "substr(" + e + ", 1, length(?)) = ?";
            w.binds.emplace_back(&clause.value, type);
            break;
        }
        // Only the IS NULL and IS NOT NULL forms lack a placeholder. A blank value with Less or
        // Greater still gets bound.
        if (!(blank && (clause.op == Compare::Equal || clause.op == Compare::NotEqual)))
            w.binds.emplace_back(&clause.value, type);
    }
    return w;
}

// Binds in clause order starting at index first and returns the next free index. For example,
// first = 2 with three binds uses 2, 3 and 4 and returns 5, so a caller can add its own
// placeholders after the condition's.
int ExamStore::Impl::bindWhere(Statement& s, const Where& w, int first)
{
    for (const auto& [value, type] : w.binds)
        bindValue(s, first++, *value, type);
    return first;
}

// Joins are chosen for the condition's fields and for the aggregated field alike. Returns nothing
// on a prepare failure, or when the aggregate is NULL because no row matches or every value is
// NULL.
std::optional<Value> ExamStore::Impl::extremeValue(
    Field field, std::span<const Clause> condition, bool greatest)
{
    Where w = where(condition);
    Use s(prepared("SELECT " + std::string(greatest ? "max(" : "min(") + expr(field) + ") FROM "
        + fromClause(w.memo || needsJoin(field, Group::Memo), w.picture || needsJoin(field, Group::Binary))
        + (w.text.empty() ? std::string() : " WHERE " + w.text)));
    if (!s)
        return std::nullopt;
    bindWhere(*s, w, 1);
    if (s->step() != SQLITE_ROW || s->isNull(0))
        return std::nullopt;
    return columnValue(*s, 0, definitionOf(field).type);
}

// Runs two queries: the first finds the extreme value, and the second finds the smallest key among
// matching rows holding that value. Ties therefore resolve to the record with the lowest key,
// which is then turned into a position.
std::optional<Extreme> ExamStore::Impl::extreme(Field field, std::span<const Clause> condition, bool greatest)
{
    Where w = where(condition);
    const std::string e = expr(field);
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
        if (s->step() != SQLITE_ROW || s->isNull(0))
            return std::nullopt;
        value = columnValue(*s, 0, type);
    }
    // The "e = ?" test comes after the condition's own clauses, so its value is bound at the index
    // bindWhere returns.
    Use s(prepared("SELECT min(s." + std::string(kKey) + ") FROM " + from
        + (w.text.empty() ? " WHERE " : " WHERE " + w.text + " AND ") + e + " = ?"));
    if (!s)
        return std::nullopt;
    const int next = bindWhere(*s, w, 1);
    bindValue(*s, next, value, type);
    if (s->step() != SQLITE_ROW || s->isNull(0))
        return std::nullopt;
    const auto position = positionOf(s->columnInt64(0));
    // A key with no position gives nothing, even though the row exists.
    if (!position)
        return std::nullopt;
    return Extreme { std::move(value), *position };
}


// Finds the first matching record, in key order, whose key is at or after the key at fromPosition.
// A negative position counts as 0. Returns nothing when that position has no key or no record
// matches.
std::optional<int> ExamStore::findFirst(std::span<const Clause> condition, int fromPosition) const
{
    if (!m_impl)
        return std::nullopt;
    const auto from = m_impl->keyAt(std::max(0, fromPosition));
    if (!from)
        return std::nullopt;
    const auto w = m_impl->where(condition);
    Use s(m_impl->prepared("SELECT s." + std::string(kKey) + " FROM " + m_impl->fromClause(w.memo, w.picture)
        + " WHERE s." + std::string(kKey) + " >= ?" + (w.text.empty() ? "" : " AND " + w.text)
        + " ORDER BY s." + std::string(kKey) + " LIMIT 1"));
    if (!s)
        return std::nullopt;
    // Placeholder 1 is the starting key, so the condition's values begin at index 2.
    s->bind(1, *from);
    Impl::bindWhere(*s, w, 2);
    if (s->step() != SQLITE_ROW)
        return std::nullopt;
    return m_impl->positionOf(s->columnInt64(0));
}

// Returns 0 when no store is open, when the prepare fails or when no row comes back. An empty
// condition counts every record.
int ExamStore::countWhere(std::span<const Clause> condition) const
{
    if (!m_impl)
        return 0;
    const auto w = m_impl->where(condition);
    Use s(m_impl->prepared("SELECT count(*) FROM " + m_impl->fromClause(w.memo, w.picture)
        + (w.text.empty() ? "" : " WHERE " + w.text)));
    if (!s)
        return 0;
    Impl::bindWhere(*s, w, 1);
    return s->step() == SQLITE_ROW ? s->columnInt(0) : 0;
}

std::optional<Extreme> ExamStore::greatest(Field field, std::span<const Clause> condition) const
{
    return m_impl ? m_impl->extreme(field, condition, true) : std::nullopt;
}

std::optional<Value> ExamStore::greatestValue(Field field, std::span<const Clause> condition) const
{
    return m_impl ? m_impl->extremeValue(field, condition, true) : std::nullopt;
}

std::optional<Value> ExamStore::smallestValue(Field field, std::span<const Clause> condition) const
{
    return m_impl ? m_impl->extremeValue(field, condition, false) : std::nullopt;
}

std::optional<Extreme> ExamStore::smallest(Field field, std::span<const Clause> condition) const
{
    return m_impl ? m_impl->extreme(field, condition, false) : std::nullopt;
}

} // namespace hc::records
