/*
 * Deletes one subtree of the record tree inside a single store transaction. subtreeEnd gives the
 * last index of the range, and deleteRange removes and renumbers it. Then the parent's folder
 * images are reset and the new selection is picked from the renumbered table. Every early return
 * leaves the transaction uncommitted.
 */
#include "records/tree_deletion.h"

#include "records/exam_store.h"
#include "records/tree_statistics.h"

namespace hc::records {

namespace {

std::int32_t asInt(const Value& v)
{
    const auto* i = std::get_if<std::int32_t>(&v);
    return i ? *i : 0;
}

DeletionOutcome failed(const ExamStore& store, std::string fallback)
{
    DeletionOutcome out;
    out.error = store.errorText();
    if (out.error.empty())
        out.error = std::move(fallback);
    return out;
}

} // namespace

DeletionOutcome deleteSubtree(ExamStore& store, int itemIndex)
{
    if (!store.isOpen())
        return failed(store, "数据库未打开");
    ExamStore::Transaction t(store);
    if (!t.ok())
        return failed(store, "数据库不能写入");
    const auto position = store.findItem(itemIndex);
    const int end = subtreeEnd(store, itemIndex);
    if (!position || end < 0)
        return failed(store, "没有这一项");
    // Read before deleting, while the root's record still exists.
    const std::int32_t parent = asInt(store.readField(*position, Field::ParentIndex));
    if (!store.deleteRange(itemIndex, end))
        return failed(store, "删除失败");

    // The parent shows a closed folder again.
    if (const auto at = store.findItem(parent)) {
        if (asInt(store.readField(*at, Field::ImageIndex)) == kImageFolderOpen) {
            if (!store.writeField(*at, Field::ImageIndex, std::int32_t { kImageFolderClosed })
                || !store.writeField(*at, Field::SelectedImageIndex, std::int32_t { kImageFolderClosed + 1 })
                || !store.writeField(*at, Field::Expanded, false))
                return failed(store, "删除失败");
        }
    }
    // The item that followed the subtree when it is a sibling, else the one before.
    DeletionOutcome out;
    out.first = itemIndex;
    out.last = end;
    out.newSelection = itemIndex - 1;
    // After renumbering, the item that followed the subtree holds itemIndex. Deleting 10..14 under
    // parent 3 makes the old 15 the new 10: it is selected if its parent is 3, otherwise 9 is.
    if (const auto next = store.findItem(itemIndex)) {
        if (asInt(store.readField(*next, Field::ParentIndex)) == parent)
            out.newSelection = itemIndex;
    }
    if (!t.commit())
        return failed(store, "删除失败");
    out.ok = true;
    return out;
}

} // namespace hc::records
