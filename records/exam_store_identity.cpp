// The DICOM identity of examinations, in a table of its own keyed like the record.

#include "records/exam_store_impl.h"

namespace hc::records {

using namespace detail;
using sql::Use;

// The identity of the record at this position. It comes back empty when the store is closed, the
// file is older than format 5, the position has no key, the query does not prepare or no row
// exists.
ExamIdentity ExamStore::identityAt(int position) const
{
    ExamIdentity identity;
    if (!m_impl || m_impl->version < kDicomVersion)
        return identity;
    const auto key = m_impl->keyAt(position);
    if (!key)
        return identity;
    Use s(m_impl->prepared("SELECT \"患者编号\", \"检查号\", \"研究UID\" FROM main." + str(kIdentityTable)
        + " WHERE " + str(kKey) + " = ?1"));
    if (!s)
        return identity;
    s->bind(1, *key);
    if (s->step() == SQLITE_ROW) {
        identity.patientId = std::string(s->columnText(0));
        identity.accession = std::string(s->columnText(1));
        identity.studyUid = std::string(s->columnText(2));
    }
    return identity;
}

bool ExamStore::setIdentity(int position, const ExamIdentity& identity)
{
    if (!m_impl)
        return false;
    // A file older than format 5 has no identity table, so the call reports success without
    // storing anything.
    if (m_impl->version < kDicomVersion)
        return true;
    const auto key = m_impl->keyAt(position);
    if (!key)
        return false;
    // The write runs inside a transaction on this store.
    Transaction t(*this);
    if (!t.ok())
        return false;
    Use s(m_impl->prepared("INSERT OR REPLACE INTO main." + str(kIdentityTable) + " (" + str(kKey)
        + ", \"患者编号\", \"检查号\", \"研究UID\") VALUES (?1, ?2, ?3, ?4)"));
    if (!s)
        return false;
    s->bind(1, *key);
    s->bind(2, identity.patientId);
    s->bind(3, identity.accession);
    s->bind(4, identity.studyUid);
    // `&&` short-circuits, so the commit is attempted only once the insert reports SQLITE_DONE.
    return s->step() == SQLITE_DONE && t.commit();
}

} // namespace hc::records
