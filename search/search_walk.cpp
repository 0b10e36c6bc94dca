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

namespace {

// What every match must hold: the name and the doctors in their fields
// (compared as bytes, as the walk does), and the keyword where it is
// required (in all items too: the sex rule that lets a record match without
// it is for "男" and "女" alone) and the index can look for it.
ExamStore::Narrowing narrowingOf(const Criteria& c)
{
    using Where = ExamStore::IndexedText;
    ExamStore::Narrowing n;
    for (const auto& [word, field] : { std::pair { &c.name, records::Field::Name },
             std::pair { &c.referrer, records::Field::ReferringDoctor },
             std::pair { &c.examiner, records::Field::ExaminingDoctor } }) {
        if (!word->empty())
            n.containing.emplace_back(field, *word);
    }
    if (ExamStore::textIndexCanFind(c.keyword))
        n.indexed.push_back({ c.keyword,
            c.scope == Scope::Impression     ? Where::Impression
                : c.scope == Scope::Findings ? Where::Findings
                                             : Where::Any });
    return n;
}

} // namespace

SearchWalk::SearchWalk(const ExamStore& store, Criteria criteria)
    : m_store(store)
    , m_matcher(std::move(criteria))
{
    // The result row needs 项目名称, 姓名 and 性别 besides what the criteria read.
    m_slots = m_matcher.slotsRead();
    for (std::size_t slot : { kItemNameSlot, kNameSlot, kSexSlot }) {
        if (std::find(m_slots.begin(), m_slots.end(), slot) == m_slots.end())
            m_slots.push_back(slot);
    }
    for (std::size_t slot : m_slots)
        m_fields.push_back(kAllItemsFields[slot]);
    // Through the text index where the pair has it and the criteria narrow
    // the walk; a word in much of the database is walked instead, which
    // reads the texts in their order rather than record by record.
    if (store.hasTextIndex()) {
        m_narrowing = narrowingOf(m_matcher.criteria());
        if (!m_narrowing.indexed.empty()) {
            const int limit = std::max(256, store.recordsAbout() / 16);
            const auto hits = store.countIndexed(m_narrowing.indexed, limit);
            if (!hits || *hits >= limit)
                m_narrowing.indexed.clear();
        }
        if (!m_narrowing.indexed.empty() || !m_narrowing.containing.empty()) {
            m_indexed = true;
            m_next = 0;
            return;
        }
    }
    startFullWalk();
}

void SearchWalk::startFullWalk()
{
    m_indexed = false;
    m_found = 0;
    // The tree shape is read once in a fast pass over the tree columns; the
    // paths of the rows found come from it.
    auto rows = m_store.treeRows();
    const auto links = records::linkTree(rows);
    m_parents.clear();
    m_names.clear();
    m_parents.reserve(links.size());
    m_names.reserve(rows.size());
    for (const auto& link : links)
        m_parents.push_back(link.parent);
    for (auto& row : rows)
        m_names.push_back(std::move(row.itemName));
    const bool texts = std::any_of(m_fields.begin(), m_fields.end(),
        [](records::Field f) { return records::definitionOf(f).type == records::FieldType::Memo; });
    m_next = static_cast<int>(rows.size()) - 1;
    if (m_store.count() != static_cast<int>(rows.size())) {
        m_failed = true;
        m_next = -1;
    }
    // A walk through every record's texts: from a cold disk that goes far
    // faster as large reads started now. A walk over names and doctors only
    // reads the small table and needs none.
    if (texts && !m_failed)
        m_store.readAhead();
}

std::optional<std::string> SearchWalk::folderPathOfItem(int itemIndex)
{
    auto cached = m_folderPaths.find(itemIndex);
    if (cached != m_folderPaths.end())
        return cached->second;
    // Years and months: at most two levels up to the root in a sound table.
    std::vector<std::string> names;
    for (int at = itemIndex; at >= 0;) {
        const auto row = m_store.treeRowOfItem(at);
        if (!row || row->itemIndex != at || row->parentIndex >= at || names.size() > 8)
            return std::nullopt;
        names.push_back(row->itemName);
        at = row->parentIndex;
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty())
            path += '\\';
        path += *it;
    }
    return m_folderPaths.emplace(itemIndex, std::move(path)).first->second;
}

bool SearchWalk::stepIndexed(std::vector<ResultRow>& found)
{
    // The record's 父项索引 comes along for its path.
    std::vector<records::Field> fields = m_fields;
    fields.push_back(records::Field::ParentIndex);
    // Rows go straight into `found`; should the pass fail, they go again
    // before the full walk starts over.
    const std::size_t start = found.size();
    std::vector<ResultRow>& rows = found;
    int number = 0;
    bool sound = true;
    const bool read = m_store.scanNarrowed(
        m_narrowing, fields, [&](int itemIndex, std::span<const std::string_view> columns) {
            if (!sound)
                return;
            AllItemsViews texts {};
            for (std::size_t i = 0; i < m_slots.size(); ++i)
                texts[m_slots[i]] = columns[i];
            int sex = 0;
            const std::string_view sexText = texts[kSexSlot];
            std::from_chars(sexText.data(), sexText.data() + sexText.size(), sex);
            if (!m_matcher.matches(texts, sex))
                return;
            int parent = -1;
            const std::string_view parentText = columns[m_slots.size()];
            std::from_chars(parentText.data(), parentText.data() + parentText.size(), parent);
            std::string path;
            if (parent >= 0) {
                const auto folder = parent < itemIndex ? folderPathOfItem(parent) : std::nullopt;
                if (!folder) {
                    sound = false;
                    return;
                }
                path.reserve(folder->size() + 1 + texts[kItemNameSlot].size());
                path += *folder;
                path += '\\';
            }
            path += texts[kItemNameSlot];
            rows.push_back(resultRowOf(
                texts[kItemNameSlot], texts[kNameSlot], sex, itemIndex, std::move(path), ++number));
        });
    if (!read || !sound) {
        found.resize(start);
        return false;
    }
    m_found = number;
    m_next = -1;
    return true;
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
    if (m_indexed && m_next >= 0) {
        if (stepIndexed(found))
            return false;
        // The index could not answer (or the table breaks the tree's rules):
        // every record is walked instead.
        m_folderPaths.clear();
        startFullWalk();
    }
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
