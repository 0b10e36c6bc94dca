/*
 * Applies a batch of expansion changes in one store transaction. It writes each item's expanded
 * flag and, when the item's current folder image matches the old state, the swapped images. It
 * then reports which images changed.
 */
#include "records/tree_state.h"

#include "records/exam_store.h"

#include <unordered_map>

namespace hc::records {

TreeStateOutcome writeTreeStates(ExamStore& store, std::span<const TreeStateChange> changes)
{
    TreeStateOutcome out;
    auto fail = [&] {
        // Reset so that a failure returns none of the images gathered so far.
        out = {};
        out.error = store.errorText();
        if (out.error.empty())
            out.error = "数据库不能写入";
        return out;
    };
    if (!store.isOpen())
        return fail();
    ExamStore::Transaction t(store);
    if (!t.ok())
        return fail();
    // Where each item's final images stand in changedImages.
    std::unordered_map<int, std::size_t> slot;
    for (const TreeStateChange& change : changes) {
        const auto position = store.findItem(change.itemIndex);
        if (!position)
            continue;
        if (!store.writeField(*position, Field::Expanded, change.expanded))
            return fail();
        const Value image = store.readField(*position, Field::ImageIndex);
        const auto* current = std::get_if<std::int32_t>(&image);
        const int from = change.expanded ? kImageFolderClosed : kImageFolderOpen;
        const int to = change.expanded ? kImageFolderOpen : kImageFolderClosed;
        // An image that is not an integer, or not the expected folder, is left alone, though the
        // flag is already written.
        if (!current || *current != from)
            continue;
        if (!store.writeField(*position, Field::ImageIndex, std::int32_t { to })
            || !store.writeField(*position, Field::SelectedImageIndex, std::int32_t { to + 1 }))
            return fail();
        const TreeImages images { change.itemIndex, to, to + 1 };
        // A repeated item keeps its first position but takes its last images: expanding then
        // collapsing item 5 reports 5 with images 4/5.
        const auto [it, added] = slot.emplace(change.itemIndex, out.changedImages.size());
        if (added)
            out.changedImages.push_back(images);
        else
            out.changedImages[it->second] = images;
    }
    if (!t.commit())
        return fail();
    out.ok = true;
    return out;
}

} // namespace hc::records
