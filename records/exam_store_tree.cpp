// The tree rows: one pass over the five tree columns in physical order. The
// open makes that pass (it reads every page of the table, so damage shows at
// once) and keeps the rows for the login's tree fill, so a login scans once.

#include "records/exam_store_impl.h"

#include <cstdint>

#include <sys/mman.h>

namespace hc::records {

using namespace detail;
using sql::Use;

namespace {

// The row table of a large database is megabytes of fresh memory, and a fresh
// process takes a page fault for every 4 KB of it: a fifth of the log-in. Huge
// pages, where the system grants them, take one fault per 2 MB.
void adviseHugePages(const void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + kHuge - 1) & ~(kHuge - 1);
    const std::uintptr_t end = (start + bytes) & ~(kHuge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace

bool ExamStore::Impl::scanTree(std::vector<TreeRow>& rows)
{
    rows.clear();
    Use s(prepared("SELECT " + expr(Field::ItemIndex) + ", " + expr(Field::ParentIndex) + ", "
        + expr(Field::ImageIndex) + ", " + expr(Field::SelectedImageIndex) + ", " + expr(Field::ItemName)
        + ", s." + str(kKey) + " FROM main." + str(kTable) + " AS s ORDER BY s." + str(kKey)));
    keysValid = false;
    if (!s)
        return false;
    // The same pass refreshes the key list. Room for every row is made at
    // once: the greatest key (one lookup) is at least the number of rows, and
    // no row takes fewer than 16 bytes of the file (which bounds what a
    // damaged key could ask for).
    std::size_t expected = keys.size();
    if (expected == 0) {
        const auto last = scalar("SELECT max(" + str(kKey) + ") FROM main." + str(kTable));
        const auto pages = pragmaInt(db, "PRAGMA main.page_count");
        const auto pageSize = pragmaInt(db, "PRAGMA main.page_size");
        if (last && pages && pageSize && *last >= 0)
            expected = static_cast<std::size_t>(std::min(*last + 1, *pages * *pageSize / 16));
    }
    rows.reserve(expected);
    adviseHugePages(rows.data(), rows.capacity() * sizeof(TreeRow));
    keys.clear();
    keys.reserve(expected);
    int rc;
    while ((rc = s->step()) == SQLITE_ROW) {
        TreeRow& row = rows.emplace_back();
        row.itemIndex = s->columnInt(0);
        row.parentIndex = s->columnInt(1);
        row.imageIndex = s->columnInt(2);
        row.selectedImageIndex = s->columnInt(3);
        row.itemName = s->columnText(4);
        keys.push_back(s->columnInt64(5));
    }
    keysValid = rc == SQLITE_DONE;
    if (!keysValid) {
        keys.clear();
        rows.clear();
    }
    return keysValid;
}

std::vector<TreeRow> ExamStore::treeRows() const
{
    std::vector<TreeRow> rows;
    if (!m_impl)
        return rows;
    if (m_impl->openingRows) {
        rows = std::move(*m_impl->openingRows);
        m_impl->openingRows.reset();
        return rows;
    }
    m_impl->scanTree(rows);
    return rows;
}

} // namespace hc::records
