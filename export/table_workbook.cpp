/*
 * Writes a small text table, title row first, to either workbook format. Column widths are
 * measured over every row, the title row included. For .xlsx the table goes through libxlsxwriter
 * into a mkstemp file beside the target, which is renamed over it. For .xls the cells are cut on a
 * copy and xlsWorkbook builds the bytes that writeFileAtomically stores. Every cell cut to fit is
 * counted in cutCells.
 */
#include "export/table_workbook.h"

#include "export/sheet_cells.h"
#include "export/xls_writer.h"
#include "platform/text_file.h"

#include <xlsxwriter.h>

#include <system_error>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hc::exporting {

namespace fs = std::filesystem;

namespace {

WriteResult writeXlsx(const fs::path& path, const TextTable& table, const std::vector<double>& widths)
{
    // A bare file name gets its temporary file in the current folder, so the rename never crosses
    // folders.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // mkstemp replaces the six X's in place, which is why temp is a mutable string; "out.xlsx"
    // becomes a hidden ".out.xlsx." name plus six random characters.
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    // Only the name is reserved here; the descriptor is closed and libxlsxwriter opens the file
    // again by name.
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return { WriteStatus::CannotWrite };
    ::close(fd);
    // Every failure after mkstemp goes through here, so no temporary file is left behind.
    const auto fail = [&temp] {
        std::error_code ec;
        fs::remove(temp, ec);
        return WriteResult { WriteStatus::CannotWrite };
    };
    lxw_workbook* book = workbook_new(temp.c_str());
    if (!book)
        return fail();
    lxw_worksheet* sheet = workbook_add_worksheet(book, "sheet1");
    lxw_format* format = workbook_add_format(book);
    format_set_font_name(format, "宋体");
    format_set_font_size(format, 10);
    format_set_text_wrap(format);
    // A missing sheet makes ok false; the loops below are then skipped, but the book is still
    // closed and freed.
    bool ok = sheet != nullptr;
    WriteResult result;
    for (std::size_t c = 0; ok && c < widths.size(); ++c)
        ok = worksheet_set_column(
                 sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr)
            == LXW_NO_ERROR;
    if (ok) {
        // Row 0 stays above the scrolled rows and is printed at the top of each page.
        worksheet_freeze_panes(sheet, 1, 0);
        ok = worksheet_repeat_rows(sheet, 0, 0) == LXW_NO_ERROR;
    }
    for (std::size_t r = 0; ok && r < table.size(); ++r) {
        for (std::size_t c = 0; ok && c < table[r].size(); ++c) {
            // CR LF becomes LF before the text is cut, so "a\r\nb" is stored as "a\nb" and counts
            // one unit less.
            std::string text = withLfBreaks(table[r][c]);
            result.cutCells += fitToCell(text) ? 1 : 0;
            ok = worksheet_write_string(
                     sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), text.c_str(), format)
                == LXW_NO_ERROR;
        }
    }
    // The book is closed even after a failed write so that it is freed; the close result is
    // checked on its own.
    const bool closed = workbook_close(book) == LXW_NO_ERROR;
    // mkstemp creates the file with mode 0600, so it is widened before it takes the target's name.
    if (!ok || !closed || ::chmod(temp.c_str(), 0644) != 0)
        return fail();
    std::error_code ec;
    // The rename replaces an older target in one step; if it fails, the older file stays.
    fs::rename(temp, path, ec);
    if (ec)
        return fail();
    return result;
}

} // namespace

WriteResult writeTableWorkbook(const fs::path& path, WorkbookFormat format, const TextTable& table)
{
    ColumnWidths columns;
    for (const auto& row : table)
        columns.addRow(row);
    if (format == WorkbookFormat::Xlsx)
        return writeXlsx(path, table, columns.widths());
    // table includes its title row, so it is checked against the sheet's full row count.
    if (table.size() > static_cast<std::size_t>(kXlsSheetRows))
        return { WriteStatus::TooManyForXls };
    WriteResult result;
    // The caller's table is const, so the cells are cut on a copy; unlike .xlsx, CR LF is kept as
    // it is.
    TextTable cells = table;
    for (auto& row : cells) {
        for (std::string& text : row)
            result.cutCells += fitToCell(text) ? 1 : 0;
    }
    XlsSheetSetup setup;
    setup.columnWidths = columns.widths();
    setup.titleRow = true;
    if (!platform::writeFileAtomically(path, xlsWorkbook(cells, setup)))
        return { WriteStatus::CannotWrite };
    return result;
}

} // namespace hc::exporting
