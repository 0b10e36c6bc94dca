// Reading many records in one pass: the slices of the search and the export.

#include "records/exam_store_impl.h"

#include <algorithm>

namespace hc::records {

using namespace detail;
using sql::Use;

std::optional<std::vector<ExamRecord>> ExamStore::recordsIn(int first, int last, ScanOrder order) const
{
    if (!m_impl)
        return std::nullopt;
    std::vector<ExamRecord> out;
    first = std::max(first, 0);
    last = std::min(last, m_impl->count() - 1);
    const auto from = m_impl->keyAt(first);
    const auto to = m_impl->keyAt(last);
    if (first > last || !from || !to)
        return out;
    Use s(m_impl->prepared(m_impl->recordSelect(false) + " WHERE s." + std::string(kKey) + " BETWEEN ?1 AND ?2"
        + " ORDER BY s." + std::string(kKey) + (order == ScanOrder::Backward ? " DESC" : " ASC")));
    if (!s)
        return std::nullopt;
    s->bind(1, *from);
    s->bind(2, *to);
    out.reserve(static_cast<std::size_t>(last - first + 1));
    int rc;
    while ((rc = s->step()) == SQLITE_ROW)
        out.push_back(Impl::readRecord(*s));
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return out;
}

} // namespace hc::records
