#include "search/store_search.h"

#include "records/record_tree.h"
#include "records/store_backend.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

namespace hc::search {

namespace {

// The path of each item, top down, joined by "\" (parents' paths kept once made).
class Paths {
public:
    explicit Paths(std::vector<records::TreeRow> rows)
    {
        for (const auto& link : records::linkTree(rows))
            m_parents.push_back(link.parent);
        for (auto& row : rows)
            m_names.push_back(std::move(row.itemName));
    }

    std::string of(int item)
    {
        if (item < 0 || item >= static_cast<int>(m_names.size()))
            return {};
        const int parent = m_parents[static_cast<std::size_t>(item)];
        const std::string& name = m_names[static_cast<std::size_t>(item)];
        if (parent < 0)
            return name;
        auto cached = m_folders.find(parent);
        if (cached == m_folders.end())
            cached = m_folders.emplace(parent, of(parent)).first;
        return cached->second + '\\' + name;
    }

private:
    std::vector<int> m_parents;
    std::vector<std::string> m_names;
    std::unordered_map<int, std::string> m_folders;
};

} // namespace

SearchOutcome searchStore(const records::StoreBackend& store, const Criteria& criteria)
{
    if (const records::ExamStore* local = store.localStore())
        return searchAll(*local, criteria);
    SearchOutcome out;
    auto rows = store.treeRows();
    if (!rows) {
        out.failed = true;
        return out;
    }
    Paths paths(std::move(*rows));
    const RecordMatcher matcher(criteria);
    std::vector<std::size_t> slots = matcher.slotsRead();
    for (std::size_t slot : { kItemNameSlot, kNameSlot, kSexSlot }) {
        if (std::find(slots.begin(), slots.end(), slot) == slots.end())
            slots.push_back(slot);
    }
    std::vector<records::Field> fields;
    for (std::size_t slot : slots)
        fields.push_back(kAllItemsFields[slot]);
    // The words every found record holds somewhere in its text; the
    // exclusion word narrows nothing.
    records::TextHint hint;
    for (const std::string* word : { &criteria.name, &criteria.referrer, &criteria.examiner }) {
        if (!word->empty())
            hint.exact.push_back(*word);
    }
    if (!criteria.keyword.empty())
        hint.folded.push_back(criteria.keyword);
    int found = 0;
    const bool read = store.scanTextsBackward(
        fields, hint, [&](int position, std::span<const std::string_view> columns) {
            AllItemsViews texts {};
            for (std::size_t i = 0; i < slots.size(); ++i)
                texts[slots[i]] = columns[i];
            int sex = 0;
            const std::string_view sexText = texts[kSexSlot];
            std::from_chars(sexText.data(), sexText.data() + sexText.size(), sex);
            if (matcher.matches(texts, sex))
                out.rows.push_back(
                    resultRowOf(texts[kItemNameSlot], texts[kNameSlot], sex, position, paths.of(position), ++found));
            return true;
        });
    out.failed = !read;
    return out;
}

} // namespace hc::search
