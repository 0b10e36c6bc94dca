/*
 * Works on subtrees as runs of 项目索引: a subtree ends just before the first later item whose 父项索引 is
 * at or below the root's own 父项索引. For example, take year 0, month 1, exams 2 and 3 under month 1,
 * and month 4 under year 0. Then subtreeEnd(1) finds 4 and gives 3, and countMonth(1) is 3−1 = 2.
 * countYear(0) finds no later root, so the end is the greatest index, 4, and the count is 4−0
 * minus the two months = 2.
 */
#include "records/record_subtree.h"

#include "records/exam_store.h"

#include <string>

namespace hc::records {

namespace {

// A field that is not an int32 counts as 0.
std::int32_t asInt(const Value& v)
{
    const auto* i = std::get_if<std::int32_t>(&v);
    return i ? *i : 0;
}

constexpr std::string_view kDash = "—";

} // namespace

std::optional<int> subtreeEnd(const ExamStore& store, int a)
{
    const auto position = store.findItem(a);
    if (!position)
        return std::nullopt;
    const std::int32_t p = asInt(store.readField(*position, Field::ParentIndex));
    // With no greatest 项目索引 the table is empty, so there is no end.
    const auto m = store.greatest(Field::ItemIndex);
    if (!m)
        return std::nullopt;
    const Clause after[] = {
        { Field::ItemIndex, Compare::Greater, std::int32_t { a } },
        { Field::ItemIndex, Compare::LessEqual, m->value },
        { Field::ParentIndex, Compare::LessEqual, std::int32_t { p } },
    };
    if (const auto s = store.smallest(Field::ItemIndex, after))
        return asInt(s->value) - 1;
    return asInt(m->value);
}

int countDay(const ExamStore& store, int a)
{
    const auto located = store.recordByItem(a);
    if (!located)
        return 0;
    const std::string& text = located->record.itemName;
    // Without "—" in the name, find gives npos, so the whole name is the day.
    const std::string day = text.substr(0, text.find(kDash));
    const std::int32_t month = located->record.parentIndex;
    const Clause withDash[] = {
        { Field::ParentIndex, Compare::Equal, month },
        { Field::ItemName, Compare::StartsWith, day + std::string(kDash) },
    };
    const Clause bare[] = {
        { Field::ParentIndex, Compare::Equal, month },
        { Field::ItemName, Compare::Equal, day },
    };
    // Both counts include item a itself; the bare-name clause catches a day written without "—".
    return store.countWhere(withDash) + store.countWhere(bare);
}

int countMonth(const ExamStore& store, int a)
{
    const auto end = subtreeEnd(store, a);
    return end ? *end - a : 0;
}

int countYear(const ExamStore& store, int a)
{
    const auto end = subtreeEnd(store, a);
    if (!end)
        return 0;
    const Clause months[] = { { Field::ParentIndex, Compare::Equal, std::int32_t { a } } };
    return *end - a - store.countWhere(months);
}

std::optional<DeletedSubtree> deleteSubtree(ExamStore& store, int a)
{
    ExamStore::Transaction t(store);
    if (!t.ok())
        return std::nullopt;
    const auto position = store.findItem(a);
    const auto end = subtreeEnd(store, a);
    if (!position || !end)
        return std::nullopt;
    DeletedSubtree out;
    out.first = a;
    out.last = *end;
    out.parentIndex = asInt(store.readField(*position, Field::ParentIndex));
    // Any failure returns before commit.
    if (!store.deleteRange(a, *end))
        return std::nullopt;

    // The parent shows a closed folder again.
    if (const auto parent = store.findItem(out.parentIndex)) {
        if (asInt(store.readField(*parent, Field::ImageIndex)) == kImageFolderOpen) {
            if (!store.writeField(*parent, Field::ImageIndex, std::int32_t { kImageFolderClosed })
                || !store.writeField(
                    *parent, Field::SelectedImageIndex, std::int32_t { kImageFolderClosed + 1 })
                || !store.writeField(*parent, Field::Expanded, false))
                return std::nullopt;
        }
    }
    // The item that followed the subtree when it is a sibling, else the one before.
    out.selection = a - 1;
    // Once the gap is closed, index a names what followed the subtree. It is chosen only when it
    // shares the deleted root's parent; otherwise the item before, a−1, is selected.
    if (const auto next = store.findItem(a)) {
        if (asInt(store.readField(*next, Field::ParentIndex)) == out.parentIndex)
            out.selection = a;
    }
    if (!t.commit())
        return std::nullopt;
    return out;
}

} // namespace hc::records
