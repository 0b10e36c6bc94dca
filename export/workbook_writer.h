#pragma once

// Writes the export rows (titles first) to a workbook file: .xls by our own
// writer, .xlsx through libxlsxwriter. The file appears whole under its name
// or not at all: it is written beside the target under a temporary name and
// renamed over it. Both formats lay the sheet out alike: columns as wide as
// their content, the title row frozen and repeated on every printed page,
// landscape and one page wide. A text longer than a cell holds is cut.

#include "export/export_rows.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hc::exporting {

enum class WorkbookFormat { Xls, Xlsx };

// By the file's extension (letter case ignored); nullopt for any other.
std::optional<WorkbookFormat> formatOfPath(const std::filesystem::path& path);

// Examinations one .xls sheet holds below its title row.
inline constexpr int kXlsMaxRows = 65535;

enum class WriteStatus {
    Ok,
    TooManyForXls, // nothing written
    CannotWrite, // nothing left under the name; an older file there is kept
    Cancelled, // stopped on request; nothing left under the name, an older file kept
};

struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    int cutCells = 0; // cells whose text was cut to fit
};

// Told now and then, on the writing thread, how many rows are done (of
// rows.size()); returning false stops the write.
using WriteProgress = std::function<bool(std::size_t rowsDone)>;

WriteResult writeWorkbook(const std::filesystem::path& path, WorkbookFormat format,
    const std::vector<Row>& rows, const WriteProgress& progress);
inline WriteStatus writeWorkbook(
    const std::filesystem::path& path, WorkbookFormat format, const std::vector<Row>& rows)
{
    return writeWorkbook(path, format, rows, {}).status;
}

} // namespace hc::exporting
