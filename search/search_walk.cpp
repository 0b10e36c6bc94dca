#include "search/search_walk.h"

#include "records/exam_store.h"
#include "records/record_tree.h"

#include <algorithm>
#include <charconv>

namespace hc::search {

using records::ExamRecord;
using records::ExamStore;

ResultRow resultRowOf(const ExamRecord& r, int treeIndex, std::string path, int number)
{
    return resultRowOf(r.itemName, r.name, r.sex, treeIndex, std::move(path), number);
}

ResultRow resultRowOf(
    std::string_view itemName, std::string_view name, int sex, int treeIndex, std::string path, int number)
{
    ResultRow row;
    const bool male = sex == records::kSexMale;
    const bool female = sex == records::kSexOther;
    row.nameColumn = male || female ? name : itemName;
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
    auto rows = store.treeRows();
    const auto links = records::linkTree(rows);
    m_parents.reserve(links.size());
    m_names.reserve(rows.size());
    for (const auto& link : links)
        m_parents.push_back(link.parent);
    for (auto& row : rows)
        m_names.push_back(std::move(row.itemName));
    // The result row needs 项目名称, 姓名 and 性别 besides what the criteria read.
    m_slots = m_matcher.slotsRead();
    for (std::size_t slot : { kItemNameSlot, kNameSlot, kSexSlot }) {
        if (std::find(m_slots.begin(), m_slots.end(), slot) == m_slots.end())
            m_slots.push_back(slot);
    }
    bool texts = false;
    for (std::size_t slot : m_slots) {
        m_fields.push_back(kAllItemsFields[slot]);
        texts = texts || records::definitionOf(kAllItemsFields[slot]).type == records::FieldType::Memo;
    }
    m_next = static_cast<int>(rows.size()) - 1;
    if (store.count() != static_cast<int>(rows.size())) {
        m_failed = true;
        m_next = -1;
    }
    // A walk through every record's texts: from a cold disk that goes far
    // faster as large reads started now. A walk over names and doctors only
    // reads the small table and needs none.
    if (texts && !m_failed)
        store.readAhead();
}

std::string SearchWalk::pathOf(int treeIndex) const
{
    const auto parentOf = [this](int i) { return m_parents[static_cast<std::size_t>(i)]; };
    if (treeIndex < 0 || treeIndex >= static_cast<int>(m_parents.size()))
        return {};
    const std::string& name = m_names[static_cast<std::size_t>(treeIndex)];
    const int parent = parentOf(treeIndex);
    if (parent < 0)
        return name;
    // The parents' paths (years and months) are few and asked for again and
    // again: kept once made.
    auto cached = m_folderPaths.find(parent);
    if (cached == m_folderPaths.end()) {
        std::vector<int> chain;
        for (int i = parent; i >= 0; i = parentOf(i)) {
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
        cached = m_folderPaths.emplace(parent, std::move(path)).first;
    }
    std::string path;
    path.reserve(cached->second.size() + 1 + name.size());
    path += cached->second;
    path += '\\';
    path += name;
    return path;
}

bool SearchWalk::step(int records, std::vector<ResultRow>& found)
{
    if (m_next < 0)
        return false;
    const int first = std::max(0, m_next - std::max(records, 1) + 1);
    int seen = 0;
    std::vector<ResultRow> rows; // kept only when the whole slice was read
    const bool read = m_store.scanTexts(first, m_next, ExamStore::ScanOrder::Backward, m_fields,
        [&](int position, std::span<const std::string_view> columns) {
            AllItemsViews texts {};
            for (std::size_t i = 0; i < m_slots.size(); ++i)
                texts[m_slots[i]] = columns[i];
            int sex = 0;
            const std::string_view sexText = texts[kSexSlot];
            std::from_chars(sexText.data(), sexText.data() + sexText.size(), sex);
            if (m_matcher.matches(texts, sex))
                rows.push_back(resultRowOf(
                    texts[kItemNameSlot], texts[kNameSlot], sex, position, pathOf(position), ++m_found));
            ++seen;
            return true;
        });
    if (!read || seen != m_next - first + 1) {
        m_failed = true;
        m_next = -1;
        return false;
    }
    found.insert(found.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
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
