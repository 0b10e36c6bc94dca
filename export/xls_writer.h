#pragma once

// Our writer of the Excel 97-2003 workbook (.xls): BIFF8 records in a
// compound-file container. The workbook has the default font 宋体 10, one
// sheet "sheet1" and one cell format (a font of size 10, wrapping on) used by
// every cell; every cell is a text cell in the shared string table.
// Optionally the sheet has column widths and a title row: row 0 frozen on
// screen and repeated on every printed page (the built-in name
// Print_Titles), printed landscape on A4, one page wide.

#include <string>
#include <string_view>
#include <vector>

namespace hc::exporting {

// Rows of a BIFF8 sheet (0 .. 65,535).
inline constexpr int kXlsSheetRows = 65536;
// A cell holds at most this many UTF-16 units; longer texts are cut there.
inline constexpr int kXlsCellChars = 32767;

struct XlsSheetSetup {
    std::vector<double> columnWidths; // in characters, from column 0; empty: the default
    bool titleRow = false;
};

// The whole file for these rows of cells (texts in UTF-8). Rows beyond
// kXlsSheetRows are the caller's to refuse; they are not written.
std::string xlsWorkbook(const std::vector<std::vector<std::string>>& rows, const XlsSheetSetup& setup = {});

// The compound-file container with one stream "Workbook" (exposed for tests).
std::string compoundFile(std::string_view workbookStream);

} // namespace hc::exporting
