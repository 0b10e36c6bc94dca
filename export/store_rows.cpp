/*
 * Reads the export rows from a store: a local store uses its own selectRows overload, and any
 * other store is walked record by record through the filter.
 */
#include "export/store_rows.h"

#include "records/store_backend.h"

namespace hc::exporting {

Selection selectRows(const records::StoreBackend& store, const ExportFilter& filter)
{
    if (const records::ExamStore* local = store.localStore())
        return selectRows(*local, filter);
    Selection out;
    const RowFilter rowFilter(filter);
    // out.failed comes from forEachRecord's result, and rows gathered before a failure stay in
    // out.rows.
    out.failed = !store.forEachRecord(records::WithPicture::No, [&](const records::ExamRecord& r) {
        if (rowFilter.takes(r))
            out.rows.push_back(rowOf(r));
        return true;
    });
    return out;
}

} // namespace hc::exporting
