#include "search/search_walk.h"

#include "records/exam_store.h"
#include "records/record_tree.h"

#include <algorithm>

namespace hc::search {

using records::ExamRecord;
using records::ExamStore;

ResultRow resultRowOf(const ExamRecord& r, int treeIndex, std::string path, int number)
{
    ResultRow row;
    const bool male = r.sex == records::kSexMale;
    const bool female = r.sex == records::kSexOther;
    row.nameColumn = male || female ? r.name : r.itemName;
    row.sexColumn = male ? "男" : female ? "女" : "";
    row.path = std::move(path);
    row.number = number;
    row.image = male ? 0 : female ? 2 : 4;
    row.selectedImage = row.image + 1;
    row.treeIndex = treeIndex;
    return row;
}

SearchWalk::SearchWalk(const ExamStore& store, Criteria criteria)
    : m_store(store)
    , m_matcher(std::move(criteria))
{
    // The tree shape is read once in a fast pass over the tree columns; the
    // paths of the rows found come from it.
    const auto rows = store.treeRows();
    const auto links = records::linkTree(rows);
    m_parents.reserve(links.size());
    m_names.reserve(rows.size());
    for (const auto& link : links)
        m_parents.push_back(link.parent);
    for (const auto& row : rows)
        m_names.push_back(row.itemName);
    m_next = static_cast<int>(rows.size()) - 1;
    if (store.count() != static_cast<int>(rows.size())) {
        m_failed = true;
        m_next = -1;
    }
}

std::string SearchWalk::pathOf(int treeIndex) const
{
    std::vector<int> chain;
    for (int i = treeIndex; i >= 0 && i < static_cast<int>(m_parents.size()); i = m_parents[static_cast<std::size_t>(i)]) {
        chain.push_back(i);
        if (chain.size() > m_parents.size())
            break; // a loop cannot come out of linkTree, but never spin
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty())
            path += '\\';
        path += m_names[static_cast<std::size_t>(*it)];
    }
    return path;
}

bool SearchWalk::step(int records, std::vector<ResultRow>& found)
{
    if (m_next < 0)
        return false;
    const int first = std::max(0, m_next - std::max(records, 1) + 1);
    const auto slice = m_store.recordsIn(first, m_next, ExamStore::ScanOrder::Backward);
    if (!slice || static_cast<int>(slice->size()) != m_next - first + 1) {
        m_failed = true;
        m_next = -1;
        return false;
    }
    int position = m_next;
    for (const ExamRecord& r : *slice) {
        if (m_matcher.matches(r))
            found.push_back(resultRowOf(r, position, pathOf(position), ++m_found));
        --position;
    }
    m_next = first - 1;
    return m_next >= 0;
}

SearchOutcome searchAll(const ExamStore& store, const Criteria& criteria)
{
    SearchOutcome out;
    SearchWalk walk(store, criteria);
    while (walk.step(4096, out.rows)) { }
    out.failed = walk.failed();
    return out;
}

} // namespace hc::search
