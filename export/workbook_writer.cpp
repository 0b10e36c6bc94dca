#include "export/workbook_writer.h"

#include "export/xls_writer.h"
#include "platform/text_file.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

namespace hc::exporting {

namespace fs = std::filesystem;

namespace {

std::vector<std::vector<std::string>> withTitles(const std::vector<Row>& rows)
{
    std::vector<std::vector<std::string>> table;
    table.reserve(rows.size() + 1);
    table.emplace_back(kColumnTitles.begin(), kColumnTitles.end());
    for (const Row& row : rows)
        table.emplace_back(row.begin(), row.end());
    return table;
}

// An existing target that may not be written stays as it is.
bool targetWritable(const fs::path& path)
{
    std::error_code ec;
    if (!fs::exists(path, ec))
        return true;
    return fs::is_regular_file(path, ec) && ::access(path.c_str(), W_OK) == 0;
}

bool syncFile(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

WriteStatus writeXlsx(const fs::path& path, const std::vector<Row>& rows)
{
    if (!targetWritable(path))
        return WriteStatus::CannotWrite;
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return WriteStatus::CannotWrite;
    ::close(fd);
    auto fail = [&temp] {
        std::error_code ec;
        fs::remove(temp, ec);
        return WriteStatus::CannotWrite;
    };

    // Rows go out one by one in order, so the library need not hold them.
    lxw_workbook_options options {};
    options.constant_memory = LXW_TRUE;
    const std::string tmpdir = folder.string();
    options.tmpdir = const_cast<char*>(tmpdir.c_str());
    lxw_workbook* book = workbook_new_opt(temp.c_str(), &options);
    if (!book)
        return fail();
    lxw_worksheet* sheet = workbook_add_worksheet(book, "sheet1");
    lxw_format* format = workbook_add_format(book);
    format_set_font_name(format, "宋体");
    format_set_font_size(format, 10);
    format_set_text_wrap(format);
    bool ok = sheet != nullptr;
    const auto table = withTitles(rows);
    for (std::size_t r = 0; ok && r < table.size(); ++r) {
        for (std::size_t c = 0; ok && c < table[r].size(); ++c)
            ok = worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                     table[r][c].c_str(), format)
                == LXW_NO_ERROR;
    }
    const bool closed = workbook_close(book) == LXW_NO_ERROR;
    if (!ok || !closed || ::chmod(temp.c_str(), 0644) != 0 || !syncFile(temp))
        return fail();
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec)
        return fail();
    return WriteStatus::Ok;
}

} // namespace

std::optional<WorkbookFormat> formatOfPath(const fs::path& path)
{
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".xls")
        return WorkbookFormat::Xls;
    if (ext == ".xlsx")
        return WorkbookFormat::Xlsx;
    return std::nullopt;
}

WriteStatus writeWorkbook(const fs::path& path, WorkbookFormat format, const std::vector<Row>& rows)
{
    if (format == WorkbookFormat::Xlsx)
        return writeXlsx(path, rows);
    if (rows.size() > static_cast<std::size_t>(kXlsMaxRows))
        return WriteStatus::TooManyForXls;
    return platform::writeFileAtomically(path, xlsWorkbook(withTitles(rows))) ? WriteStatus::Ok
                                                                               : WriteStatus::CannotWrite;
}

} // namespace hc::exporting
