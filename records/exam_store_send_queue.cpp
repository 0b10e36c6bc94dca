// The send queue: examinations waiting to go to the PACS, by record key.

#include "records/exam_store_impl.h"

namespace hc::records {

using namespace detail;
using sql::Use;

// The entry is stored by record key, not by position. The time it was added and the next attempt
// are both set to now, with no failures and an empty error. Files older than kDicomVersion have no
// queue, and every queue function fails or returns empty for them.
bool ExamStore::queueSend(int position, const DateTime& now)
{
    if (!m_impl || m_impl->version < kDicomVersion)
        return false;
    const auto key = m_impl->keyAt(position);
    if (!key)
        return false;
    Transaction t(*this);
    if (!t.ok())
        return false;
    Use s(m_impl->prepared("INSERT INTO main." + str(kSendQueueTable) + " (" + str(kKey)
        + ", \"加入\", \"次数\", \"下次\", \"错误\") VALUES (?1, ?2, 0, ?2, '')"));
    if (!s)
        return false;
    s->bind(1, *key);
    s->bind(2, now.toText());
    return s->step() == SQLITE_DONE && t.commit();
}

// Reads every queue row in 序号 order, then looks up the record's current position for each key.
// Rows whose key has no record are left out.
std::vector<QueuedSend> ExamStore::queuedSends() const
{
    std::vector<QueuedSend> out;
    if (!m_impl || m_impl->version < kDicomVersion)
        return out;
    Use s(m_impl->prepared("SELECT \"序号\", " + str(kKey)
        + ", \"加入\", \"次数\", \"下次\", \"错误\" FROM main." + str(kSendQueueTable)
        + " ORDER BY \"序号\""));
    if (!s)
        return out;
    std::vector<std::pair<QueuedSend, std::int64_t>> rows;
    while (s->step() == SQLITE_ROW) {
        QueuedSend q;
        q.id = s->columnInt64(0);
        q.added = DateTime::fromText(s->columnText(2)).value_or(DateTime {});
        q.failures = s->columnInt(3);
        q.nextAttempt = DateTime::fromText(s->columnText(4)).value_or(DateTime {});
        q.lastError = std::string(s->columnText(5));
        rows.emplace_back(std::move(q), s->columnInt64(1));
    }
    // The queue read is finished before the positions are looked up.
    s->reset();
    for (auto& [q, key] : rows) {
        // The trigger deletes a row with its record; a row without one is never sent.
        if (const auto position = m_impl->positionOf(key)) {
            q.position = *position;
            out.push_back(std::move(q));
        }
    }
    return out;
}

// Counts one more failure and stores the error and the next attempt time. An id with no row
// changes nothing but still returns true.
bool ExamStore::noteSendFailure(std::int64_t id, const std::string& error, const DateTime& nextAttempt)
{
    if (!m_impl || m_impl->version < kDicomVersion)
        return false;
    Transaction t(*this);
    if (!t.ok())
        return false;
    Use s(m_impl->prepared("UPDATE main." + str(kSendQueueTable)
        + " SET \"次数\" = \"次数\" + 1, \"下次\" = ?2, \"错误\" = ?3 WHERE \"序号\" = ?1"));
    if (!s)
        return false;
    s->bind(1, id);
    s->bind(2, nextAttempt.toText());
    s->bind(3, error);
    return s->step() == SQLITE_DONE && t.commit();
}

bool ExamStore::removeSend(std::int64_t id)
{
    if (!m_impl || m_impl->version < kDicomVersion)
        return false;
    Transaction t(*this);
    if (!t.ok())
        return false;
    Use s(m_impl->prepared("DELETE FROM main." + str(kSendQueueTable) + " WHERE \"序号\" = ?1"));
    if (!s)
        return false;
    s->bind(1, id);
    return s->step() == SQLITE_DONE && t.commit();
}

// Makes every queued send due now; failure counts and errors are kept.
bool ExamStore::retryAllSends(const DateTime& now)
{
    if (!m_impl || m_impl->version < kDicomVersion)
        return false;
    Transaction t(*this);
    if (!t.ok())
        return false;
    Use s(m_impl->prepared("UPDATE main." + str(kSendQueueTable) + " SET \"下次\" = ?1"));
    if (!s)
        return false;
    s->bind(1, now.toText());
    return s->step() == SQLITE_DONE && t.commit();
}

} // namespace hc::records
