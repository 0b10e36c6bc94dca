// Acceptance tests of `hcultws-cli search` and `hcultws-cli export`: the tool
// run as a separate process over a database made through the store.

#include "records/exam_store.h"
#include "records/save_examination.h"

#include "tests/support/cli_process.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>


namespace {

namespace fs = std::filesystem;
using namespace hc::records;

using hc::testing::CliRun;
using hc::testing::readFile;

using hc::testing::TempDir;

// Runs the tool's search and export commands as separate processes over a database built through
// the store, and checks stdout and exit codes. The fixture saves three examinations from March
// 2024, and tests add more where needed. Search results list year and month records as well as
// examinations, one tab-separated row each, and namesOf reads those rows back. Exported
// spreadsheets are read back through python3 with xlrd or openpyxl when the module is installed;
// otherwise a note is printed and the read-back is skipped.
CliRun runCli(const TempDir&, const std::vector<std::string>& args)
{
    return hc::testing::runProcess(HCULTWS_CLI, args);
}

// Runs the command through the shell and returns all it printed. The exit status is discarded, and
// a failed popen gives an empty string.
std::string output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// Every examination built here has age 30 岁, caption 床号 with address 8, and the same two doctors,
// so tests vary only name, sex, time, impression and department.
Examination exam(std::string name, std::string sex, DateTime when, std::string impression, std::string department)
{
    Examination e;
    e.name = std::move(name);
    e.sexText = std::move(sex);
    e.age = "30";
    e.ageUnitText = "岁";
    e.addressCaption = "床号";
    e.address = "8";
    e.department = std::move(department);
    e.impression = std::move(impression);
    e.time = when;
    e.referringDoctor = "李医生";
    e.examiningDoctor = "王医生";
    return e;
}

class CliSearchExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<Examination> exams {
            exam("张三", "男", { 2024, 3, 4, 9, 0, 0 }, "胆囊结石", "内科"),
            exam("李四", "女", { 2024, 3, 5, 10, 30, 0 }, "未见异常", "外科"),
            exam("张小红", "女", { 2024, 3, 6, 11, 0, 5 }, "乳腺囊肿", "内科"),
        };
        m_db = (m_dir / "库.edb").string();
        ExamStore store;
        ASSERT_TRUE(ExamStore::create(m_db));
        ASSERT_EQ(store.open(m_db), OpenStatus::Ok);
        // Once these are saved, search also lists a 2024年 and a 3月 record, with an empty sex
        // column.
        ASSERT_TRUE(saveExaminations(store, exams));
    }

    TempDir m_dir;
    std::string m_db;
};

TEST_F(CliSearchExport, SearchListsNewestFirstTabSeparated)
{
    CliRun run = runCli(m_dir, { "search", m_db, "--name", "张", "--scope", "all" });
    EXPECT_EQ(run.exitCode, 0) << run;
    // Each row is rank, name, sex and the record's path, newest first. 张 matches 张小红 and 张三 but
    // neither folder record.
    EXPECT_EQ(run.out, "1\t张小红\t女\t2024年\\3月\\6—张小红\n2\t张三\t男\t2024年\\3月\\4—张三\n");

    // An exclude-only search keeps every record whose impression lacks the word, folder records
    // included; only 张三's 胆囊结石 is dropped.
    run = runCli(m_dir, { "search", m_db, "--exclude", "结石", "--scope", "impression" });
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_EQ(run.out,
        "1\t张小红\t女\t2024年\\3月\\6—张小红\n2\t李四\t女\t2024年\\3月\\5—李四\n3\t3月\t\t2024年\\3月\n"
        "4\t2024年\t\t2024年\n");

    // No fixture examination has findings, so this finds nothing, and that still exits 0 with
    // empty output.
    run = runCli(m_dir, { "search", m_db, "--keyword", "囊", "--referrer", "李", "--examiner", "王", "--scope", "findings" });
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_EQ(run.out, "");
}

TEST_F(CliSearchExport, RefusedSearchesPrintTheirMessage)
{
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    // A blank name counts as no input, and a keyword containing the excluded word is refused. Both
    // messages go to stdout with a non-zero exit.
    const Case cases[] = {
        { { "--scope", "all" }, "您还没有输入要搜索的内容呢~\n" },
        { { "--name", " ", "--scope", "all" }, "您还没有输入要搜索的内容呢~\n" },
        { { "--keyword", "胆囊结石", "--exclude", "结石", "--scope", "impression" }, "排除字与搜索内容有重叠！\n" },
        { { "--name", "张三", "--exclude", "三", "--scope", "all" }, "排除字与搜索内容有重叠！\n" },
    };
    for (const Case& c : cases) {
        std::vector<std::string> args { "search", m_db };
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = runCli(m_dir, args);
        EXPECT_NE(run.exitCode, 0) << run;
        EXPECT_EQ(run.out, c.message) << run;
    }
    // A missing or unknown --scope is a command-line error, exit 2.
    EXPECT_EQ(runCli(m_dir, { "search", m_db, "--name", "张" }).exitCode, 2) << "the scope is required";
    EXPECT_EQ(runCli(m_dir, { "search", m_db, "--name", "张", "--scope", "some" }).exitCode, 2);
}

// The name column of each result, in order, joined by spaces.
std::string namesOf(const std::string& out)
{
    std::string names;
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find('\n', start);
        // The name is the field between the first and second tab of each row; empty output gives
        // an empty string.
        const std::size_t first = out.find('\t', start) + 1;
        names += (names.empty() ? "" : " ") + out.substr(first, out.find('\t', first) - first);
        start = end == std::string::npos ? out.size() : end + 1;
    }
    return names;
}

TEST_F(CliSearchExport, KeywordExclusionAndCaseRulesOfEachScope)
{
    {
        // ABC's findings hold 男 and CDFI, so the cases below can check findings in the all scope
        // and case-blind matching.
        Examination abc = exam("ABC", "女", { 2024, 4, 2, 8, 0, 0 }, "正常", "内科");
        abc.findings = "男性化改变，CDFI未见异常";
        ExamStore store;
        ASSERT_EQ(store.open(m_db), OpenStatus::Ok);
        const std::vector<Examination> more { abc, exam("李男", "男", { 2023, 12, 31, 23, 59, 59 }, "肝囊肿", "外科") };
        ASSERT_TRUE(saveExaminations(store, more));
    }
    // Newest first: 李男 12月 2023年 ABC 4月 张小红 李四 张三 3月 2024年
    const struct {
        std::vector<std::string> options;
        const char* names;
    } cases[] = {
        { { "--keyword", "男", "--scope", "all" }, "李男 ABC 张三" },
        { { "--keyword", "女", "--exclude", "囊肿", "--scope", "all" }, "ABC 李四" },
        { { "--keyword", "男", "--exclude", "三", "--scope", "all" }, "李男 ABC" },
        { { "--exclude", "男", "--scope", "all" }, "12月 2023年 4月 张小红 李四 3月 2024年" },
        { { "--exclude", "囊肿", "--scope", "impression" }, "12月 2023年 ABC 4月 李四 张三 3月 2024年" },
        { { "--exclude", "cdfi", "--scope", "findings" }, "李男 12月 2023年 4月 张小红 李四 张三 3月 2024年" },
        { { "--keyword", "囊肿", "--exclude", "乳腺", "--scope", "impression" }, "李男" },
        { { "--keyword", "cdfi", "--scope", "all" }, "ABC" },
        { { "--keyword", "cdfi", "--scope", "impression" }, "" },
        { { "--name", "abc", "--scope", "all" }, "" },
        { { "--name", "张 三", "--scope", "all" }, "张三" },
        { { "--keyword", "2023-12-31", "--scope", "all" }, "李男" },
        { { "--keyword", "23:59:59", "--scope", "all" }, "李男" },
        { { "--keyword", "12月", "--scope", "all" }, "12月" },
        // Overlap is only refused where the words meet: not across scopes, and case-sensitively.
        { { "--referrer", "李", "--exclude", "李", "--scope", "impression" }, "李男 ABC 张小红 李四 张三" },
        { { "--keyword", "ABC", "--exclude", "abc", "--scope", "all" }, "" },
    };
    for (const auto& c : cases) {
        std::vector<std::string> args { "search", m_db };
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = runCli(m_dir, args);
        EXPECT_EQ(run.exitCode, 0) << c.options[1] << run;
        EXPECT_EQ(namesOf(run.out), c.names) << c.options[0] << " " << c.options[1] << run;
    }
    // Overlap within one scope is refused with exit 1: a referrer and an exclusion in the all
    // scope, 王医生 against 医生, and 男性 against 男 in findings.
    for (const std::vector<std::string>& options : std::vector<std::vector<std::string>> {
             { "--referrer", "李", "--exclude", "李", "--scope", "all" },
             { "--examiner", "王医生", "--exclude", "医生", "--scope", "all" },
             { "--keyword", "男性", "--exclude", "男", "--scope", "findings" } }) {
        std::vector<std::string> args { "search", m_db };
        args.insert(args.end(), options.begin(), options.end());
        const CliRun run = runCli(m_dir, args);
        EXPECT_EQ(run.exitCode, 1) << run;
        EXPECT_EQ(run.out, "排除字与搜索内容有重叠！\n") << run;
    }
}

TEST_F(CliSearchExport, ExportDateTextAddressColumnsAndAgeUnits)
{
    // Each row's caption picks which of the five address columns gets its text. Its time shows how
    // trailing zero parts are dropped: 00:00:00 prints the date alone, 08:00:00 adds 8时, 08:30:00
    // adds 8时30分, and 00:00:07 keeps 0时0分7秒.
    const struct {
        const char* caption;
        const char* unit;
        DateTime when;
    } rows[] = {
        { "地址", "岁", { 2024, 5, 1, 0, 0, 0 } },
        { "住院号", "月", { 2024, 5, 1, 8, 0, 0 } },
        { "门诊号", "天", { 2024, 5, 1, 8, 30, 0 } },
        { "床号", "岁", { 2024, 5, 1, 0, 0, 7 } },
        { "部位", "岁", { 2024, 5, 1, 0, 5, 0 } },
    };
    const std::string db = (m_dir / "列.edb").string();
    {
        std::vector<Examination> exams;
        for (const auto& r : rows) {
            // Only the first row has a sex; the others are saved with none and export as 女.
            Examination e = exam("甲", exams.empty() ? "男" : "", r.when, "", "");
            e.addressCaption = r.caption;
            e.ageUnitText = r.unit;
            e.address = r.caption;
            exams.push_back(e);
        }
        ASSERT_TRUE(ExamStore::create(db));
        ExamStore store;
        ASSERT_EQ(store.open(db), OpenStatus::Ok);
        ASSERT_TRUE(saveExaminations(store, exams));
    }
    const std::string expected = "日期|姓名|性别|年龄|地址|住院号|门诊号|床号|部位|诊断|送检科室|送检医师|检查医师\n"
                                 "2024年5月1日|甲|男|30岁|地址|||||||李医生|王医生\n"
                                 "2024年5月1日8时|甲|女|30月||住院号||||||李医生|王医生\n"
                                 "2024年5月1日8时30分|甲|女|30天|||门诊号|||||李医生|王医生\n"
                                 "2024年5月1日0时0分7秒|甲|女|30岁||||床号||||李医生|王医生\n"
                                 "2024年5月1日0时5分|甲|女|30岁|||||部位|||李医生|王医生\n";
    const struct {
        const char* file;
        const char* module;
        const char* reader;
    } formats[] = {
        { "cols.xls", "xlrd",
            "s = xlrd.open_workbook(sys.argv[1]).sheet_by_name('sheet1')\n"
            "rows = [s.row_values(r) for r in range(s.nrows)]\n" },
        { "cols.xlsx", "openpyxl",
            "rows = list(openpyxl.load_workbook(sys.argv[1])['sheet1'].iter_rows(values_only=True))\n" },
    };
    for (const auto& f : formats) {
        const std::string out = (m_dir / f.file).string();
        const CliRun run = runCli(m_dir, { "export", db, "--from", "2024-05-01", "--to", "2024-05-01", "--out", out });
        ASSERT_EQ(run.exitCode, 0) << run;
        // Without the python3 module the export still runs and must succeed, but its contents are
        // not checked.
        if (std::system(("/usr/bin/python3 -c 'import " + std::string(f.module) + "' 2>/dev/null").c_str()) != 0) {
            std::printf("python3-%s is not installed: %s not read back\n", f.module, f.file);
            continue;
        }
        // The script prints each row joined by |, with empty cells (None) printed as empty text.
        std::ofstream(m_dir / "cols.py") << "import sys, " << f.module << "\n"
                                        << f.reader
                                        << "for r in rows: print('|'.join(c or '' for c in r))\n";
        EXPECT_EQ(output("/usr/bin/python3 '" + (m_dir / "cols.py").string() + "' '" + out + "'"), expected) << f.file;
    }
}

TEST_F(CliSearchExport, ExportWritesTheRowsOrSaysWhyNot)
{
    const std::string xls = (m_dir / "out.xls").string();
    // --from after --to still exports: the span 03-05 to 03-06 holds 李四 and 张小红, and --dept 内科
    // keeps only 张小红.
    CliRun run = runCli(m_dir, { "export", m_db, "--from", "2024-03-06", "--to", "2024-03-05", "--dept", "内科", "--out", xls });
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(fs::is_regular_file(xls));
    if (std::system("/usr/bin/python3 -c 'import xlrd' 2>/dev/null") == 0) {
        const std::string script = "import xlrd,sys\n"
                                   "s = xlrd.open_workbook(sys.argv[1]).sheet_by_name('sheet1')\n"
                                   "for r in range(s.nrows): print('|'.join(s.row_values(r)))\n";
        std::ofstream(m_dir / "read.py") << script;
        EXPECT_EQ(output("/usr/bin/python3 '" + (m_dir / "read.py").string() + "' '" + xls + "'"),
            "日期|姓名|性别|年龄|地址|住院号|门诊号|床号|部位|诊断|送检科室|送检医师|检查医师\n"
            "2024年3月6日11时0分5秒|张小红|女|30岁||||8||乳腺囊肿|内科|李医生|王医生\n");
    }

    const std::string xlsx = (m_dir / "person.xlsx").string();
    run = runCli(m_dir, { "export", m_db, "--from", "2024-01-01", "--to", "2024-12-31", "--patient", "张三", "--sex", "男", "--out", xlsx });
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(fs::is_regular_file(xlsx));

    const std::string none = (m_dir / "none.xls").string();
    // Each of these option sets matches nothing: the message goes to stdout, the exit is non-zero
    // and no file is created.
    for (const std::vector<std::string>& options : std::vector<std::vector<std::string>> {
             { "--from", "2023-01-01", "--to", "2023-12-31" },
             { "--from", "2024-01-01", "--to", "2024-12-31", "--patient", "张三", "--sex", "女" },
             { "--from", "2024-01-01", "--to", "2024-12-31", "--dept", "儿科" } }) {
        std::vector<std::string> args { "export", m_db };
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), { "--out", none });
        run = runCli(m_dir, args);
        EXPECT_NE(run.exitCode, 0) << run;
        EXPECT_EQ(run.out, "数据库中没有找到符合条件的记录，不能导出。\n") << run;
        EXPECT_FALSE(fs::exists(none));
    }
    // An impossible date and an unsupported extension are command-line errors, exit 2.
    EXPECT_EQ(runCli(m_dir, { "export", m_db, "--from", "2024-02-30", "--to", "2024-03-01", "--out", none }).exitCode, 2);
    EXPECT_EQ(runCli(m_dir, { "export", m_db, "--from", "2024-01-01", "--to", "2024-03-01", "--out", (m_dir / "a.csv").string() }).exitCode, 2);
}

TEST_F(CliSearchExport, ExportCutsOverlongCellsAndSaysHowMany)
{
    std::string longText;
    // Two of the three impressions are built from this text and are cut. The message counts 2, and
    // .xls and .xlsx report the same.
    for (int i = 0; i < 40000; ++i)
        longText += "诊";
    const std::string db = (m_dir / "长.edb").string();
    {
        ASSERT_TRUE(ExamStore::create(db));
        ExamStore store;
        ASSERT_EQ(store.open(db), OpenStatus::Ok);
        ASSERT_TRUE(saveExaminations(store,
            std::vector<Examination> { exam("甲", "男", { 2024, 6, 1, 9, 0, 0 }, longText, "内科"),
                exam("乙", "女", { 2024, 6, 1, 10, 0, 0 }, "未见异常", "内科"),
                exam("丙", "女", { 2024, 6, 2, 10, 0, 0 }, longText + "。", "内科") }));
    }
    for (const char* name : { "long.xls", "long.xlsx" }) {
        const std::string out = (m_dir / name).string();
        const CliRun run
            = runCli(m_dir, { "export", db, "--from", "2024-06-01", "--to", "2024-06-30", "--out", out });
        EXPECT_EQ(run.exitCode, 0) << run;
        EXPECT_EQ(run.out, "exported 3 examinations to " + out + "\n2个单元格超长，已截断\n") << run;
        EXPECT_TRUE(fs::is_regular_file(out));
    }
}

} // namespace
