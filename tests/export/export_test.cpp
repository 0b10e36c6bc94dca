// Workbook export: which examinations go out and their cells, and the
// workbooks read back by readers we did not write (python3-xlrd for .xls,
// python3-openpyxl for .xlsx, LibreOffice where installed).

#include "export/export_rows.h"
#include "export/sheet_cells.h"
#include "export/workbook_writer.h"
#include "export/xls_writer.h"
#include "records/exam_store.h"
#include "records/save_examination.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using namespace hc::exporting;
using hc::records::DateTime;
using hc::records::ExamRecord;
using hc::records::ExamStore;
using hc::records::Examination;

using hc::testing::TempDir;

// ---- cells

TEST(ExportCells, DateText)
{
    // Zero parts are dropped only from the end: seconds when they are 0, minutes when the rest is
    // 0, and the hour when everything after the date is 0. A zero hour or minute before a non-zero
    // part is kept, as in 0时0分9秒. Nothing is zero-padded.
    const std::pair<DateTime, std::string> cases[] = {
        { { 2024, 3, 5, 8, 5, 3 }, "2024年3月5日8时5分3秒" },
        { { 2024, 3, 5, 0, 0, 9 }, "2024年3月5日0时0分9秒" },
        { { 2024, 11, 25, 14, 30, 0 }, "2024年11月25日14时30分" },
        { { 2024, 1, 1, 0, 7, 0 }, "2024年1月1日0时7分" },
        { { 2024, 1, 1, 9, 0, 0 }, "2024年1月1日9时" },
        { { 2024, 1, 1, 0, 0, 0 }, "2024年1月1日" },
    };
    for (const auto& [time, text] : cases)
        EXPECT_EQ(dateText(time), text) << text;
}

// rowOf gives 13 cells. addressKind 0–4 puts the address in column 4+kind, and the other four
// address columns stay empty.
TEST(ExportCells, AddressColumnsBy地址标识SexAndAgeUnit)
{
    ExamRecord r;
    r.name = "张三";
    r.age = "3";
    r.address = "X12";
    r.impression = "肝囊肿";
    r.department = "内科";
    r.referringDoctor = "李";
    r.examiningDoctor = "王";
    r.time = DateTime { 2024, 3, 5, 9, 0, 0 };
    for (int kind = 0; kind <= 4; ++kind) {
        r.addressKind = kind;
        const Row row = rowOf(r);
        for (int column = 4; column <= 8; ++column)
            EXPECT_EQ(row[static_cast<std::size_t>(column)], column == 4 + kind ? "X12" : "")
                << "地址标识 " << kind << " column " << column;
    }
    r.addressKind = 2;
    // With kind 2 the address lands in column 6. Sex 0 shows as 未知, and the default unit gives 3岁.
    const Row expected { "2024年3月5日9时", "张三", "未知", "3岁", "", "", "X12", "", "", "肝囊肿", "内科", "李", "王" };
    r.sex = 0;
    EXPECT_EQ(rowOf(r), expected);
    // Only 1 and 2 give a sex. Any other value, 7 included, shows 未知.
    const std::pair<int, std::string> sexes[] = { { 1, "男" }, { 2, "女" }, { 0, "未知" }, { 7, "未知" } };
    for (const auto& [sex, text] : sexes) {
        r.sex = sex;
        EXPECT_EQ(rowOf(r)[2], text);
    }
    // An unknown age unit leaves the bare number.
    const std::pair<int, std::string> units[] = { { 0, "3岁" }, { 1, "3月" }, { 2, "3天" }, { 5, "3" } };
    for (const auto& [unit, text] : units) {
        r.ageUnit = unit;
        EXPECT_EQ(rowOf(r)[3], text);
    }
}

// ---- which examinations

Examination exam(std::string name, std::string sex, DateTime when, std::string department)
{
    // The address caption 门诊号 is fixed, and the impression "诊断" plus the name makes each row
    // traceable.
    Examination e;
    e.name = std::move(name);
    e.sexText = std::move(sex);
    e.age = "30";
    e.ageUnitText = "岁";
    e.addressCaption = "门诊号";
    e.address = "M1";
    e.department = std::move(department);
    e.impression = "诊断" + e.name;
    e.time = when;
    return e;
}

// Six records lie around the edges of 2024-03-05, with one more in April. After saving, the last
// record's department is overwritten with "内 科".
class ExportTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<Examination> exams {
            exam("甲", "男", { 2024, 3, 4, 23, 59, 59 }, "内科"),
            exam("乙", "女", { 2024, 3, 5, 0, 0, 0 }, "外科"),
            exam("甲", "男", { 2024, 3, 5, 12, 0, 0 }, "内科"),
            exam("甲", "女", { 2024, 3, 5, 18, 0, 0 }, "内科"),
            exam("丙", "男", { 2024, 3, 6, 0, 0, 1 }, "内科"),
            exam("丁", "男", { 2024, 4, 1, 8, 0, 0 }, "内科"),
        };
        ASSERT_TRUE(ExamStore::create(m_dir / "t.edb"));
        ASSERT_EQ(m_store.open(m_dir / "t.edb"), hc::records::OpenStatus::Ok);
        ASSERT_TRUE(hc::records::saveExaminations(m_store, exams));
        // A department typed with a space inside, stored as typed by an older version.
        const auto last = m_store.count() - 1;
        ASSERT_TRUE(m_store.writeField(last, hc::records::Field::Department, std::string("内 科")));
    }

    // "name date" of the rows taken.
    std::vector<std::string> take(int from, int to, std::string department = "所有科",
        std::optional<Patient> patient = std::nullopt)
    {
        // Dates are yyyymmdd integers, and "所有科" takes every department. The test expects the
        // selection never to report failure.
        const Selection s = selectRows(m_store, { from, to, std::move(department), std::move(patient) });
        EXPECT_FALSE(s.failed);
        std::vector<std::string> out;
        for (const Row& r : s.rows)
            out.push_back(r[1] + " " + r[0]);
        return out;
    }

    TempDir m_dir;
    ExamStore m_store;
};

// 20240305 takes the three records from 00:00:00 to 18:00, and neither the 23:59:59 of the 4th nor
// the 00:00:01 of the 6th. An empty department acts like 所有科. Spaces typed in the wanted
// department are ignored, so "外 科" finds 外科 and "内 科" finds the same four as "内科". The stored "内
// 科" matches neither of them.
TEST_F(ExportTable, RangeDepartmentAndPatient)
{
    const std::vector<std::string> day5 { "乙 2024年3月5日", "甲 2024年3月5日12时", "甲 2024年3月5日18时" };
    EXPECT_EQ(take(20240305, 20240305), day5) << "one day, whatever the time of day";
    EXPECT_EQ(take(20240306, 20240304), take(20240304, 20240306)) << "backwards range";
    EXPECT_EQ(take(20240304, 20240306).size(), 5u);
    EXPECT_EQ(take(20240305, 20240305, ""), day5) << "empty department box";
    EXPECT_EQ(take(20240305, 20240305, "外 科"), std::vector<std::string> { "乙 2024年3月5日" });
    EXPECT_EQ(take(20240301, 20240430, "内科").size(), 4u) << "the record typed 内 科 does not match";
    EXPECT_EQ(take(20240301, 20240430, "内 科").size(), 4u);
    // The patient filter matches both name and sex. With wantedSex("") none of these records
    // match.
    EXPECT_EQ(take(20240301, 20240430, "所有科", Patient { "甲", wantedSex("男") }),
        (std::vector<std::string> { "甲 2024年3月4日23时59分59秒", "甲 2024年3月5日12时" }));
    EXPECT_EQ(take(20240301, 20240430, "内科", Patient { "甲", wantedSex("女") }),
        std::vector<std::string> { "甲 2024年3月5日18时" });
    EXPECT_TRUE(take(20240301, 20240430, "所有科", Patient { "甲", wantedSex("") }).empty());
    EXPECT_TRUE(take(20230101, 20231231).empty()) << "empty range";
}

// The records of the days are read through the index on 时间: the same rows as
// the filter takes from every record, at the edges of days and of the range.
TEST_F(ExportTable, ReadsOnlyItsDaysAndTakesWhatTheFilterTakesFromEveryRecord)
{
    // Every record is read once as the reference. The ranges cover single days, reversal,
    // 0..99999999, a negative start, a nine-digit end, day numbers 00 and 99 that are not dates,
    // and an empty year.
    const auto all = m_store.recordsIn(0, m_store.count() - 1);
    ASSERT_TRUE(all);
    const int ranges[][2] = { { 20240305, 20240305 }, { 20240304, 20240304 }, { 20240306, 20240306 },
        { 20240305, 20240401 }, { 20240401, 20240305 }, { 0, 99999999 }, { -5, 20240304 },
        { 20240401, 120240401 }, { 20240300, 20240399 }, { 20230101, 20231231 } };
    for (const auto& range : ranges) {
        const ExportFilter filter { range[0], range[1], "所有科", std::nullopt };
        // RowFilter applies the same filter to one record. The expected rows are built in store
        // order, so selectRows must keep that order as well.
        const RowFilter rowFilter(filter);
        std::vector<Row> expected;
        for (const auto& r : *all) {
            if (rowFilter.takes(r))
                expected.push_back(rowOf(r));
        }
        const Selection s = selectRows(m_store, filter);
        EXPECT_FALSE(s.failed);
        EXPECT_EQ(s.rows, expected) << range[0] << ".." << range[1];
    }
}

// ---- readers we did not write

// Runs a Python script with these arguments; its output, or nullopt when the
// interpreter or the reader module is missing.
struct PythonRun {
    // Stays -1 when the pipe cannot be opened or the interpreter does not exit normally.
    int exitCode = -1;
    std::string out;
};

// A zero status from system means the interpreter started and the import succeeded.
bool pythonHas(const std::string& module)
{
    const std::string command = "/usr/bin/python3 -c 'import " + module + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

// Writes the script to reader.py in dir, replacing it on each call, and quotes each argument with
// single quotes. It then collects the whole of stdout through popen.
PythonRun python(const TempDir& dir, const std::string& script, const std::vector<fs::path>& args)
{
    const fs::path file = dir / "reader.py";
    std::ofstream(file) << script;
    std::string command = "/usr/bin/python3 " + file.string();
    for (const fs::path& a : args)
        command += " '" + a.string() + "'";
    PythonRun run;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.out.append(buffer, n);
        const int status = ::pclose(pipe);
        // pclose gives a wait status, which is unpacked into an exit code only for a normal exit.
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// Prints every cell as "row,col=text|" lines, then the format facts.
constexpr const char* kXlrdReader = R"(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
print('sheets=' + ','.join(b.sheet_names()))
s = b.sheet_by_index(0)
print('size=%d,%d' % (s.nrows, s.ncols))
f = b.font_list[0]
print('default=%s,%d' % (f.name, f.height // 20))
kinds = set(); formats = set()
for r in range(s.nrows):
    for c in range(s.ncols):
        cell = s.cell(r, c)
        kinds.add(cell.ctype)
        xf = b.xf_list[s.cell_xf_index(r, c)]
        formats.add((xf.alignment.text_wrapped, b.font_list[xf.font_index].height // 20))
print('kinds=' + ','.join(sorted(str(k) for k in kinds)))
print('formats=' + ';'.join('%d,%d' % f for f in sorted(formats)))
if len(sys.argv) > 2:
    for r in range(s.nrows):
        print('|'.join(s.row_values(r)))
)";

// Puts kColumnTitles as row 0, matching what the readers see above the data.
std::vector<std::vector<std::string>> table(const std::vector<Row>& rows)
{
    std::vector<std::vector<std::string>> t { { kColumnTitles.begin(), kColumnTitles.end() } };
    for (const Row& r : rows)
        t.emplace_back(r.begin(), r.end());
    return t;
}

// Joins cells with '|' and ends every row with '\n', the same form the reader scripts print.
std::string listing(const std::vector<std::vector<std::string>>& t)
{
    std::string out;
    for (const auto& row : t) {
        for (std::size_t c = 0; c < row.size(); ++c)
            out += (c ? "|" : "") + row[c];
        out += "\n";
    }
    return out;
}

// There are 300 rows. Column 9 mixes runs of ASCII and CJK of varying length, which is what makes
// the shared strings split across CONTINUE records. Row 5 holds a CRLF.
TEST(XlsWorkbook, ReadBackByXlrd)
{
    if (!pythonHas("xlrd"))
        GTEST_SKIP() << "python3-xlrd is not installed (scripts/setup.sh installs it)";
    TempDir dir;
    // Long and many texts: the shared strings run over several CONTINUE
    // records, splitting texts of one-byte and of two-byte characters.
    std::vector<Row> rows;
    for (int i = 0; i < 300; ++i) {
        Row r;
        r[0] = "2024年3月" + std::to_string(i % 28 + 1) + "日";
        r[1] = "患者" + std::to_string(i);
        r[2] = i % 2 ? "男" : "女";
        r[3] = std::to_string(i % 90) + "岁";
        r[4 + static_cast<std::size_t>(i % 5)] = "地址" + std::to_string(i);
        r[9] = std::string(static_cast<std::size_t>(i * 7 % 900), i % 3 ? 'x' : 'y') + "肝囊肿，胆囊结石";
        for (int k = 0; k < i % 40; ++k)
            r[9] += "超声提示";
        r[10] = "内科";
        r[11] = "李医生";
        r[12] = "王医生";
        rows.push_back(r);
    }
    rows[5][9] = "第一行\r\n第二行 CDFI";
    const fs::path file = dir / "导出.xls";
    ASSERT_EQ(writeWorkbook(file, WorkbookFormat::Xls, rows), WriteStatus::Ok);

    const PythonRun run = python(dir, kXlrdReader, { file, "cells" });
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // xlrd must see one sheet named sheet1 with 301×13 cells and a default font of 宋体 at 10 pt
    // (its heights are in twentieths of a point). kinds=1 means every cell, empty ones included,
    // is a text cell. formats=1,10 means every cell wraps and uses 10 pt.
    const std::string head = "sheets=sheet1\nsize=301,13\ndefault=宋体,10\nkinds=1\nformats=1,10\n";
    ASSERT_EQ(run.out.substr(0, head.size()), head);
    EXPECT_EQ(run.out.substr(head.size()), listing(table(rows)));
}

TEST(XlsWorkbook, FullSheetAndTheRowLimit)
{
    if (!pythonHas("xlrd"))
        GTEST_SKIP() << "python3-xlrd is not installed (scripts/setup.sh installs it)";
    TempDir dir;
    // 65,535 examinations fill the sheet below the titles; the texts make the
    // file large enough to need more than 109 allocation sectors.
    std::vector<Row> rows(kXlsMaxRows);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i][1] = "姓名" + std::to_string(i);
        rows[i][9] = "诊断" + std::to_string(i) + std::string(40, 'z');
    }
    const fs::path full = dir / "full.xls";
    ASSERT_EQ(writeWorkbook(full, WorkbookFormat::Xls, rows), WriteStatus::Ok);
    // One 512-byte allocation sector holds 128 sector numbers, so 109 of them cover 109×128×512 =
    // 7,143,424 bytes. The file must be larger than that.
    EXPECT_GT(fs::file_size(full), 109u * 128 * 512);
    const PythonRun run = python(dir, R"(
import sys, xlrd
s = xlrd.open_workbook(sys.argv[1]).sheet_by_name('sheet1')
print('size=%d,%d' % (s.nrows, s.ncols))
print(s.cell_value(65535, 1) + ' ' + s.cell_value(65535, 9)[:7])
)",
        { full });
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // 65,536 rows means the title row plus kXlsMaxRows. Index 65535 is the last examination,
    // 姓名65534, and its first 7 characters are 诊断65534.
    EXPECT_NE(run.out.find("size=65536,13\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("姓名65534 诊断65534\n"), std::string::npos) << run.out.substr(run.out.size() - 200);

    // One row more is refused before any file is made. The message names the count and points to
    // .xlsx.
    rows.emplace_back();
    const fs::path over = dir / "over.xls";
    EXPECT_EQ(writeWorkbook(over, WorkbookFormat::Xls, rows), WriteStatus::TooManyForXls);
    EXPECT_FALSE(fs::exists(over));
    EXPECT_NE(tooManyForXls(65536).find("65536"), std::string::npos);
    EXPECT_NE(tooManyForXls(65536).find(".xlsx"), std::string::npos);

    const fs::path wide = dir / "over.xlsx";
    ASSERT_EQ(writeWorkbook(wide, WorkbookFormat::Xlsx, rows), WriteStatus::Ok);
    if (pythonHas("openpyxl")) {
        const PythonRun x = python(dir, R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1], read_only=True)['sheet1']
print(ws.max_row)
)",
            { wide });
        // The same rows fit in .xlsx: 65,536 examinations plus the title row.
        EXPECT_EQ(x.out, "65537\n");
    }
}

TEST(XlsxWorkbook, ReadBackByOpenpyxl)
{
    if (!pythonHas("openpyxl"))
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/setup.sh installs it)";
    TempDir dir;
    std::vector<Row> rows(3);
    rows[0] = { "2024年3月5日9时", "张三", "男", "45岁", "", "", "M7", "", "", "肝囊肿", "内科", "李", "王" };
    rows[1] = { "2024年3月6日", "李四", "女", "3月", "北京", "", "", "", "", "未见异常 CDFI", "外科", "赵", "王" };
    rows[2][1] = "王五";
    const fs::path file = dir / "导出.xlsx";
    ASSERT_EQ(writeWorkbook(file, WorkbookFormat::Xlsx, rows), WriteStatus::Ok);
    const PythonRun run = python(dir, R"(
import sys, openpyxl
b = openpyxl.load_workbook(sys.argv[1])
print('sheets=' + ','.join(b.sheetnames))
s = b['sheet1']
print('size=%d,%d' % (s.max_row, s.max_column))
print('formats=' + ';'.join(sorted({'%s,%d,%s' % (c.font.name, c.font.sz, c.alignment.wrap_text) for row in s.iter_rows() for c in row if c.value is not None})))
for row in s.iter_rows(values_only=True):
    print('|'.join('' if v is None else v for v in row))
)",
        { file });
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The one format is taken only over cells with a value. Empty cells read back as None and are
    // printed as empty.
    EXPECT_EQ(run.out, "sheets=sheet1\nsize=4,13\nformats=宋体,10,True\n" + listing(table(rows)));
}

// Two ways to fail are checked: a missing parent folder, and a name already taken by a folder. The
// folder must survive. Only the two folders may be left afterwards, so no temporary file remains.
TEST(Workbook, UnwritableTargetLeavesNothingBehind)
{
    TempDir dir;
    const std::vector<Row> rows(1);
    for (WorkbookFormat format : { WorkbookFormat::Xls, WorkbookFormat::Xlsx }) {
        const std::string ext = format == WorkbookFormat::Xls ? ".xls" : ".xlsx";
        // A folder that does not exist, and a name taken by a folder.
        EXPECT_EQ(writeWorkbook(dir / "missing" / ("a" + ext), format, rows), WriteStatus::CannotWrite);
        fs::create_directory(dir / ("taken" + ext));
        EXPECT_EQ(writeWorkbook(dir / ("taken" + ext), format, rows), WriteStatus::CannotWrite);
        EXPECT_TRUE(fs::is_directory(dir / ("taken" + ext)));
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> { "taken.xls", "taken.xlsx" }));
    // The extension is matched without regard to case, and an unknown extension gives nullopt.
    EXPECT_EQ(formatOfPath("a.XLS"), WorkbookFormat::Xls);
    EXPECT_EQ(formatOfPath("a.xlsx"), WorkbookFormat::Xlsx);
    EXPECT_EQ(formatOfPath("a.csv"), std::nullopt);
}

TEST(XlsWorkbook, OpensInLibreOffice)
{
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; the .xls is read back by xlrd only";
    TempDir dir;
    std::vector<Row> rows(2);
    rows[0] = { "2024年3月5日9时", "张三", "男", "45岁", "", "", "M7", "", "", "肝囊肿", "内科", "李", "王" };
    rows[1][1] = "李四";
    const fs::path file = dir / "book.xls";
    ASSERT_EQ(writeWorkbook(file, WorkbookFormat::Xls, rows), WriteStatus::Ok);
    // HOME points at the temporary folder, so LibreOffice makes its user profile there rather than
    // in the real home.
    const std::string command = "cd '" + dir.path().string()
        + "' && HOME='" + dir.path().string() + "' soffice --headless --convert-to csv:\"Text - txt - csv (StarCalc)\":44,34,76 book.xls >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(dir / "book.csv");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The first CSV line must be kColumnTitles in order.
    EXPECT_EQ(text.substr(0, text.find('\n')), "日期,姓名,性别,年龄,地址,住院号,门诊号,床号,部位,诊断,送检科室,送检医师,检查医师");
    EXPECT_NE(text.find("2024年3月5日9时,张三,男,45岁,,,M7,,,肝囊肿,内科,李,王"), std::string::npos) << text;
}

// ---- cells cut to fit, line breaks, the sheet's layout

std::string repeated(std::string_view text, std::size_t times)
{
    // Concatenates text the given number of times, reserving the full size first.
    std::string out;
    out.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

// U+1F600, two UTF-16 units.
const std::string kPair = "\xF0\x9F\x98\x80";

// fitToCell cuts text to 32,767 UTF-16 units and reports whether it cut. One CJK character is one
// unit, so 32,767 of them stay. A surrogate pair that would take units 32,767 and 32,768 is
// dropped whole. A pair in units 32,766–32,767 is kept.
TEST(SheetCells, CutOnACharacterBoundary)
{
    const struct {
        const char* what;
        std::string text;
        std::string kept;
    } cases[] = {
        { "full, not cut", std::string(32767, 'a'), std::string(32767, 'a') },
        { "one over", std::string(32768, 'a'), std::string(32767, 'a') },
        { "CJK, full", repeated("诊", 32767), repeated("诊", 32767) },
        { "CJK, over", repeated("诊", 40000), repeated("诊", 32767) },
        { "a pair across the limit is dropped whole", std::string(32766, 'a') + kPair + "b",
            std::string(32766, 'a') },
        { "a pair just inside is kept", std::string(32765, 'a') + kPair + "b",
            std::string(32765, 'a') + kPair },
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(fitToCell(text), c.text != c.kept) << c.what;
        EXPECT_EQ(text, c.kept) << c.what;
    }
}

// Reads cells back, one line each: UTF-16 length, then the text with CR and
// LF shown as \r and \n. Arguments: file, then row,column pairs.
constexpr const char* kCellsByXlrd = R"(
import sys, xlrd
s = xlrd.open_workbook(sys.argv[1]).sheet_by_name('sheet1')
for rc in sys.argv[2:]:
    v = s.cell_value(*map(int, rc.split(',')))
    print('%d %s' % (len(v.encode('utf-16-le')) // 2, v.replace('\r', '\\r').replace('\n', '\\n')))
)";
// openpyxl counts rows and columns from 1, hence the +1. An empty cell reads as None and becomes
// ''.
constexpr const char* kCellsByOpenpyxl = R"(
import sys, openpyxl
s = openpyxl.load_workbook(sys.argv[1])['sheet1']
for rc in sys.argv[2:]:
    r, c = map(int, rc.split(','))
    v = s.cell(r + 1, c + 1).value or ''
    print('%d %s' % (len(v.encode('utf-16-le')) // 2, v.replace('\r', '\\r').replace('\n', '\\n')))
)";

// Pairs each workbook format with its file extension, the Python module that reads it, and the
// script that prints cells.
struct Reader {
    WorkbookFormat format;
    const char* extension;
    const char* module;
    const char* cells;
};
const Reader kReaders[] = {
    { WorkbookFormat::Xls, ".xls", "xlrd", kCellsByXlrd },
    { WorkbookFormat::Xlsx, ".xlsx", "openpyxl", kCellsByOpenpyxl },
};

// Rows 0 and 1 are over the limit; row 1's pair straddles it, so the pair and "tail" are dropped.
// That gives cutCells 2. Cells 1,9 to 3,9 are read because row 0 of the sheet holds the titles.
TEST(Workbook, OverlongCellsAreCutAndCountedLineBreaksAsEachFormatHoldsThem)
{
    TempDir dir;
    std::vector<Row> rows(3);
    rows[0][9] = repeated("诊", 40000);
    rows[1][9] = std::string(32766, 'x') + kPair + "tail";
    rows[2][9] = "第一行\r\n第二行 CDFI\r\n";
    for (const Reader& reader : kReaders) {
        SCOPED_TRACE(reader.extension);
        const fs::path file = dir / (std::string("long") + reader.extension);
        const WriteResult written = writeWorkbook(file, reader.format, rows, {});
        ASSERT_EQ(written.status, WriteStatus::Ok);
        EXPECT_EQ(written.cutCells, 2);
        if (!pythonHas(reader.module)) {
            std::printf("python3-%s is not installed: %s not read back\n", reader.module, reader.extension);
            continue;
        }
        const PythonRun run = python(dir, reader.cells, { file, "1,9", "2,9", "3,9" });
        ASSERT_EQ(run.exitCode, 0) << run.out.substr(0, 2000);
        // .xlsx reads back LF only, which gives 3+1+3+1+4+1 = 13 units. .xls keeps CRLF, which
        // gives 15.
        const std::string breaks = reader.format == WorkbookFormat::Xlsx ? "第一行\\n第二行 CDFI\\n"
                                                                         : "第一行\\r\\n第二行 CDFI\\r\\n";
        const std::string expected = "32767 " + repeated("诊", 32767) + "\n32766 " + std::string(32766, 'x')
            + "\n" + std::to_string(reader.format == WorkbookFormat::Xlsx ? 13 : 15) + " " + breaks + "\n";
        // EXPECT_TRUE keeps the two huge strings out of the failure message, which prints only the
        // last 200 characters.
        EXPECT_TRUE(run.out == expected) << run.out.substr(run.out.size() - 200);
    }
}

// Rows as a month of a typical room writes them.
std::vector<Row> typicalRows()
{
    // There are 40 rows. The impression repeats 1 to 12 times with a CRLF, so column J's width
    // depends on long text.
    std::vector<Row> rows(40);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = { "2024年3月" + std::to_string(i % 28 + 1) + "日9时30分", "张三", "男", "45岁", "", "",
            "M7", "", "", "", "内科", "李医生", "王医生" };
        rows[i][9] = "1、" + repeated("肝脏形态大小正常，", 1 + i % 12) + "\r\n2、胆囊未见异常。";
    }
    return rows;
}

TEST(Workbook, ColumnsFitTheContentAndTheTitleRowIsFrozenAndPrintedOnEveryPage)
{
    TempDir dir;
    const std::vector<Row> rows = typicalRows();
    const fs::path xls = dir / "layout.xls", xlsx = dir / "layout.xlsx";
    ASSERT_EQ(writeWorkbook(xls, WorkbookFormat::Xls, rows), WriteStatus::Ok);
    ASSERT_EQ(writeWorkbook(xlsx, WorkbookFormat::Xlsx, rows), WriteStatus::Ok);
    if (pythonHas("xlrd")) {
        const PythonRun run = python(dir, R"(
import sys, xlrd
b = xlrd.open_workbook(sys.argv[1], formatting_info=True)
s = b.sheet_by_name('sheet1')
print('widths=' + ','.join('%.0f' % (s.colinfo_map[c].width / 256) for c in (0, 1, 9)))
print('frozen=%d,%d,%d' % (s.panes_are_frozen, s.horz_split_pos, s.vert_split_pos))
for n in b.name_obj_list:
    _, rlo, rhi, clo, chi = n.area2d()
    print('%s=%d %d:%d' % (n.name, n.scope, rlo, rhi))
)",
            { xls });
        // Widths are in characters (xlrd gives them in 1/256 units). Panes are frozen below row 1.
        // Print_Titles, scoped to the first sheet, covers rows 0:1, that is, the title row alone.
        EXPECT_EQ(run.out, "widths=22,6,60\nfrozen=1,1,0\nPrint_Titles=0 0:1\n");
    }
    if (pythonHas("openpyxl")) {
        const PythonRun run = python(dir, R"(
import sys, openpyxl
s = openpyxl.load_workbook(sys.argv[1])['sheet1']
print('widths=' + ','.join('%.0f' % s.column_dimensions[c].width for c in 'ABJ'))
print('frozen=%s titles=%s' % (s.freeze_panes, s.print_title_rows))
p = s.page_setup
print('%s fit=%s %s,%s paper=%s' % (p.orientation, s.sheet_properties.pageSetUpPr.fitToPage, p.fitToWidth or 1, p.fitToHeight, p.paperSize))
)",
            { xlsx });
        // .xlsx widths read one higher than .xls. The page must be landscape and fit one page
        // wide, with fitToHeight 0 for any number of pages down.
        EXPECT_EQ(run.out, "widths=23,7,61\nfrozen=A2 titles=$1:$1\nlandscape fit=True 1,0 paper=9\n");
    }
}

// The .xls is converted to .xlsx by LibreOffice, so the page setup, freeze and print titles are
// checked as another reader understood them.
TEST(XlsWorkbook, PrintSetUpInLibreOffice)
{
    if (std::system("command -v soffice >/dev/null 2>&1") != 0 || !pythonHas("openpyxl"))
        GTEST_SKIP() << "LibreOffice (soffice) or python3-openpyxl is not installed";
    TempDir dir;
    ASSERT_EQ(writeWorkbook(dir / "book.xls", WorkbookFormat::Xls, typicalRows()), WriteStatus::Ok);
    const std::string command = "cd '" + dir.path().string() + "' && HOME='" + dir.path().string()
        + "' soffice --headless --convert-to xlsx book.xls >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const PythonRun run = python(dir, R"(
import sys, openpyxl
s = openpyxl.load_workbook(sys.argv[1])['sheet1']
p = s.page_setup
print('%s fit=%s %s,%s frozen=%s' % (p.orientation, s.sheet_properties.pageSetUpPr.fitToPage, p.fitToWidth or 1, p.fitToHeight, s.freeze_panes))
print('%s %.0f %.0f' % (s.print_title_rows, s.column_dimensions['A'].width, s.column_dimensions['J'].width))
)",
        { dir / "book.xlsx" });
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "landscape fit=True 1,0 frozen=A2") << run.out;
    EXPECT_NE(run.out.find("$1:$1"), std::string::npos) << run.out;
}

TEST(Workbook, AStoppedWriteLeavesNoFileAndKeepsAnOlderOne)
{
    TempDir dir;
    const std::vector<Row> rows(3000, typicalRows()[0]);
    for (const Reader& reader : kReaders) {
        SCOPED_TRACE(reader.extension);
        std::size_t asked = 0;
        // The callback gets the rows done so far and returns whether to go on. It says stop once
        // 1500 of the 3000 are done. asked counts the calls.
        const auto stopHalfWay = [&](std::size_t done) {
            ++asked;
            EXPECT_LE(done, rows.size());
            return done < rows.size() / 2;
        };
        const fs::path fresh = dir / (std::string("fresh") + reader.extension);
        EXPECT_EQ(writeWorkbook(fresh, reader.format, rows, stopHalfWay).status, WriteStatus::Cancelled);
        EXPECT_GT(asked, 2u) << "progress is told while the rows go out";
        EXPECT_FALSE(fs::exists(fresh));

        const fs::path older = dir / (std::string("older") + reader.extension);
        std::ofstream(older) << "older";
        // Stopped after the last row: still nothing replaces the older file.
        EXPECT_EQ(
            writeWorkbook(older, reader.format, rows, [&](std::size_t done) { return done < rows.size(); })
                .status,
            WriteStatus::Cancelled);
        std::ifstream in(older);
        EXPECT_EQ(
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "older");
    }
    // Only the two older files may remain in the folder after both formats.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> { "older.xls", "older.xlsx" })) << "no temporary file is left";
}

} // namespace
