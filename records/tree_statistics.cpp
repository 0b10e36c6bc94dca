/*
 * Counts examinations below tree items from store queries alone. subtreeEnd finds the last index
 * of a subtree, which countMonth and countYear turn into counts. countDay matches item names under
 * one month, and countMessage picks which count to give from the item's image and parent.
 */
#include "records/tree_statistics.h"

#include "records/exam_store.h"

namespace hc::records {

namespace {

std::int32_t asInt(const Value& v)
{
    const auto* i = std::get_if<std::int32_t>(&v);
    return i ? *i : 0;
}

constexpr std::string_view kDash = "—";

} // namespace

// These read through the indexes on 项目索引 and 父项索引 only: a count costs
// the rows it counts, not the order of every record.
int subtreeEnd(const ExamStore& store, int itemIndex)
{
    const auto root = store.treeRowOfItem(itemIndex);
    if (!root)
        return -1;
    const std::int32_t p = root->parentIndex;
    const auto m = store.greatestValue(Field::ItemIndex);
    if (!m)
        return -1;
    const Clause after[] = {
        { Field::ItemIndex, Compare::Greater, std::int32_t { itemIndex } },
        { Field::ItemIndex, Compare::LessEqual, *m },
        { Field::ParentIndex, Compare::LessEqual, std::int32_t { p } },
    };
    // The first later record at or above the root's level starts the next subtree: a year at 0
    // (parent -1) followed by a year at 20 ends at 19.
    if (const auto s = store.smallestValue(Field::ItemIndex, after))
        return asInt(*s) - 1;
    return asInt(*m);
}

int countDay(const ExamStore& store, int itemIndex)
{
    const auto row = store.treeRowOfItem(itemIndex);
    if (!row)
        return 0;
    const std::string& text = row->itemName;
    // A name without a dash is taken whole, because find returns npos.
    const std::string day = text.substr(0, text.find(kDash));
    const std::int32_t month = row->parentIndex;
    // "12—…" must not count for the 1st: the day is compared up to the dash.
    const Clause withDash[] = {
        { Field::ParentIndex, Compare::Equal, month },
        { Field::ItemName, Compare::StartsWith, day + std::string(kDash) },
    };
    const Clause bare[] = {
        { Field::ParentIndex, Compare::Equal, month },
        { Field::ItemName, Compare::Equal, day },
    };
    // The second count takes names that consist of the day alone.
    return store.countWhere(withDash) + store.countWhere(bare);
}

int countMonth(const ExamStore& store, int itemIndex)
{
    const int end = subtreeEnd(store, itemIndex);
    // Every item of the subtree except the month itself: a month at 5 ending at 12 counts 7.
    return end < 0 ? 0 : end - itemIndex;
}

int countYear(const ExamStore& store, int itemIndex)
{
    const int end = subtreeEnd(store, itemIndex);
    if (end < 0)
        return 0;
    const Clause months[] = { { Field::ParentIndex, Compare::Equal, std::int32_t { itemIndex } } };
    // The direct children are the months: a year at 0 ending at 19 with 3 months counts 16.
    return end - itemIndex - store.countWhere(months);
}

std::optional<std::string> countMessage(const ExamStore& store, int itemIndex)
{
    const auto row = store.treeRowOfItem(itemIndex);
    if (!row)
        return std::nullopt;
    // An image below the closed folder marks an examination; a year has no parent (-1).
    if (row->imageIndex < kImageFolderClosed)
        return "此日人数为：" + std::to_string(countDay(store, itemIndex));
    if (row->parentIndex == -1)
        return "此年人数为：" + std::to_string(countYear(store, itemIndex));
    return "此月人数为：" + std::to_string(countMonth(store, itemIndex));
}

} // namespace hc::records
