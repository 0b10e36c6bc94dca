#pragma once

// Writes the export rows (titles first) to a workbook file: .xls by our own
// writer, .xlsx through libxlsxwriter. The file appears whole under its name
// or not at all: it is written beside the target under a temporary name and
// renamed over it.

#include "export/export_rows.h"

#include <filesystem>
#include <optional>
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
};

WriteStatus writeWorkbook(const std::filesystem::path& path, WorkbookFormat format, const std::vector<Row>& rows);

} // namespace hc::exporting
