#pragma once

// The rows of a workbook export read from either store (the pair or a server).

#include "export/export_rows.h"

namespace hc::records {
class StoreBackend;
}

namespace hc::exporting {

Selection selectRows(const records::StoreBackend& store, const ExportFilter& filter);

} // namespace hc::exporting
