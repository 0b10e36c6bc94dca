/*
 * Writes the export rows under a row of column titles, to .xls or .xlsx as writeWorkbook chooses.
 * Column widths come from widthsOf, over the titles and every row, before any cell is written. The
 * .xlsx path checks the target, writes through libxlsxwriter in constant-memory mode into a
 * mkstemp file beside it, syncs that file and renames it over the target. The .xls path builds the
 * whole table in memory, has xlsWorkbook make the bytes and hands them to writeFileAtomically.
 * Both consult the progress callback every kProgressRows rows, and once more before the file takes
 * the target's name.
 */
#include "export/workbook_writer.h"

#include "export/sheet_cells.h"
#include "export/xls_writer.h"
#include "platform/text_file.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

namespace hc::exporting {

namespace fs = std::filesystem;

namespace {

// Rows between two reports of progress (and chances to stop).
constexpr std::size_t kProgressRows = 256;

// Printed on A4, across: the 13 columns are wide.
constexpr std::uint8_t kPaperA4 = 9;

// The titles are measured too, so each column is at least as wide as its title.
ColumnWidths widthsOf(const std::vector<Row>& rows)
{
    ColumnWidths widths;
    widths.addRow(kColumnTitles);
    for (const Row& row : rows)
        widths.addRow(row);
    return widths;
}

// An empty progress function never stops the write.
bool goOn(const WriteProgress& progress, std::size_t rowsDone)
{
    return !progress || progress(rowsDone);
}

// An existing target that may not be written stays as it is.
bool targetWritable(const fs::path& path)
{
    // When existence cannot be checked, exists returns false, and the later steps decide.
    std::error_code ec;
    if (!fs::exists(path, ec))
        return true;
    // A directory or other non-regular file at the path counts as not writable.
    return fs::is_regular_file(path, ec) && ::access(path.c_str(), W_OK) == 0;
}

bool syncFile(const fs::path& path)
{
    // The file is opened read-only just to fsync it, so its contents reach the disk before the
    // rename.
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

WriteResult writeXlsx(const fs::path& path, const std::vector<Row>& rows, const WriteProgress& progress)
{
    if (!targetWritable(path))
        return { WriteStatus::CannotWrite };
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return { WriteStatus::CannotWrite };
    ::close(fd);
    auto fail = [&temp](WriteStatus status) {
        std::error_code ec;
        fs::remove(temp, ec);
        return WriteResult { status };
    };

    // Rows go out one by one in order, so the library need not hold them.
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    // The options keep only a pointer, and tmpdir lives until the function returns, past
    // workbook_close.
    const std::string tmpdir = folder.string();
    options.tmpdir = const_cast<char*>(tmpdir.c_str());
    lxw_workbook* book = workbook_new_opt(temp.c_str(), &options);
    if (!book)
        return fail(WriteStatus::CannotWrite);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "sheet1");
    lxw_format* format = workbook_add_format(book);
    format_set_font_name(format, "宋体");
    format_set_font_size(format, 10);
    format_set_text_wrap(format);
    bool ok = sheet != nullptr;
    if (ok) {
        // The column set-up goes before the first row in constant-memory mode.
        const std::vector<double> widths = widthsOf(rows).widths();
        for (std::size_t c = 0; ok && c < widths.size(); ++c)
            ok = worksheet_set_column(
                     sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr)
                == LXW_NO_ERROR;
        worksheet_freeze_panes(sheet, 1, 0);
        worksheet_set_landscape(sheet);
        worksheet_set_paper(sheet, kPaperA4);
        // One page wide and unlimited pages down, as the .xls SETUP record does.
        worksheet_fit_to_pages(sheet, 1, 0);
        // ok comes first so that an earlier column failure is not overwritten.
        ok = ok && worksheet_repeat_rows(sheet, 0, 0) == LXW_NO_ERROR;
    }
    WriteResult result;
    // Takes any range of texts, so the title array and a Row share it; it stops at the first cell
    // that fails.
    auto writeRow = [&](lxw_row_t r, const auto& cells) {
        lxw_col_t c = 0;
        for (const auto& cell : cells) {
            std::string text = withLfBreaks(cell);
            if (fitToCell(text))
                ++result.cutCells;
            if (worksheet_write_string(sheet, r, c++, text.c_str(), format) != LXW_NO_ERROR)
                return false;
        }
        return true;
    };
    // Data rows start at sheet row 1 beneath the titles; rows[0] goes to row 1.
    ok = ok && writeRow(0, kColumnTitles);
    for (std::size_t r = 0; ok && r < rows.size(); ++r) {
        // Asked at r = 0, 256, 512 …; on a stop, the book is freed without being written and the
        // temporary file is removed.
        if (r % kProgressRows == 0 && !goOn(progress, r)) {
            lxw_workbook_free(book);
            return fail(WriteStatus::Cancelled);
        }
        ok = writeRow(static_cast<lxw_row_t>(r + 1), rows[r]);
    }
    const bool closed = workbook_close(book) == LXW_NO_ERROR;
    if (!ok || !closed || ::chmod(temp.c_str(), 0644) != 0 || !syncFile(temp))
        return fail(WriteStatus::CannotWrite);
    // This is the last chance to stop, reporting every row done; after the rename the target is
    // replaced.
    if (!goOn(progress, rows.size()))
        return fail(WriteStatus::Cancelled);
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec)
        return fail(WriteStatus::CannotWrite);
    return result;
}

WriteResult writeXls(const fs::path& path, const std::vector<Row>& rows, const WriteProgress& progress)
{
    // rows excludes the title row, which kXlsMaxRows does not count either.
    if (rows.size() > static_cast<std::size_t>(kXlsMaxRows))
        return { WriteStatus::TooManyForXls };
    WriteResult result;
    XlsSheetSetup setup;
    setup.columnWidths = widthsOf(rows).widths();
    setup.titleRow = true;
    std::vector<std::vector<std::string>> table;
    table.reserve(rows.size() + 1);
    table.emplace_back(kColumnTitles.begin(), kColumnTitles.end());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Stopping here leaves the target untouched, since nothing is written before
        // writeFileAtomically.
        if (r % kProgressRows == 0 && !goOn(progress, r))
            return { WriteStatus::Cancelled };
        auto& cells = table.emplace_back(rows[r].begin(), rows[r].end());
        for (std::string& text : cells)
            result.cutCells += fitToCell(text) ? 1 : 0;
    }
    const std::string bytes = xlsWorkbook(table, setup);
    // The final check comes after the bytes are built and before the file is written.
    if (!goOn(progress, rows.size()))
        return { WriteStatus::Cancelled };
    if (!platform::writeFileAtomically(path, bytes))
        return { WriteStatus::CannotWrite };
    return result;
}

} // namespace

std::optional<WorkbookFormat> formatOfPath(const fs::path& path)
{
    std::string ext = path.extension().string();
    // Lower-cased byte by byte so ".XLSX" matches; the unsigned char keeps tolower defined for
    // bytes above 127.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".xls")
        return WorkbookFormat::Xls;
    if (ext == ".xlsx")
        return WorkbookFormat::Xlsx;
    // A path such as "a.csv", or one with no extension, gives nullopt.
    return std::nullopt;
}

WriteResult writeWorkbook(
    const fs::path& path, WorkbookFormat format, const std::vector<Row>& rows, const WriteProgress& progress)
{
    // Any format other than Xlsx goes to writeXls.
    return format == WorkbookFormat::Xlsx ? writeXlsx(path, rows, progress) : writeXls(path, rows, progress);
}

} // namespace hc::exporting
