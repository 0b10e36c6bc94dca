/*
 * Runs the report search over any store backend. A local store takes the whole stepped walk of
 * searchAll. Any other store is scanned newest first through scanTextsBackward, with a hint of the
 * words every match holds, and each record it sends is tested by one RecordMatcher. The paths of
 * the found rows are then fetched in a single call at the end.
 */
#include "search/store_search.h"

#include "records/store_backend.h"

#include <algorithm>
#include <charconv>

namespace hc::search {

SearchOutcome searchStore(const records::StoreBackend& store, const Criteria& criteria)
{
    if (const records::ExamStore* local = store.localStore())
        return searchAll(*local, criteria);
    SearchOutcome out;
    const RecordMatcher matcher(criteria);
    std::vector<std::size_t> slots = matcher.slotsRead();
    // The row itself needs the item name, name and sex, so these slots are read even when no
    // criterion tests them.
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
    const bool read
        = store.scanTextsBackward(fields, hint, [&](int position, std::span<const std::string_view> columns) {
              AllItemsViews texts {};
              for (std::size_t i = 0; i < slots.size(); ++i)
                  texts[slots[i]] = columns[i];
              int sex = 0;
              const std::string_view sexText = texts[kSexSlot];
              // A sex text that is empty or not a number leaves sex at 0, so the row shows the
              // item name with the other image.
              std::from_chars(sexText.data(), sexText.data() + sexText.size(), sex);
              if (matcher.matches(texts, sex))
                  out.rows.push_back(
                      resultRowOf(texts[kItemNameSlot], texts[kNameSlot], sex, position, {}, ++found));
              return true;
          });
    // The paths of the rows found only: the tree is not read whole.
    std::vector<int> positions;
    for (const ResultRow& row : out.rows)
        positions.push_back(row.treeIndex);
    auto paths = read ? store.pathsOf(positions) : std::nullopt;
    // A failed scan, or a path count that differs from the row count, marks the outcome failed;
    // the rows found so far are returned without their paths.
    if (!paths || paths->size() != out.rows.size()) {
        out.failed = true;
        return out;
    }
    for (std::size_t i = 0; i < out.rows.size(); ++i)
        out.rows[i].path = std::move((*paths)[i]);
    return out;
}

} // namespace hc::search
