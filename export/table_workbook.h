#pragma once

// A small table (a title row and rows of texts) written to a workbook in
// either format, laid out as the examination export is: columns as wide as
// their content, the title row frozen and repeated on every printed page. For
// summaries such as the workload counts; the file appears whole or not at all.

#include "export/workbook_writer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace hc::exporting {

using TextTable = std::vector<std::vector<std::string>>;

// table[0] is the title row. TooManyForXls when .xls cannot hold the rows.
WriteResult writeTableWorkbook(
    const std::filesystem::path& path, WorkbookFormat format, const TextTable& table);

} // namespace hc::exporting
