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

CliRun runCli(const TempDir&, const std::vector<std::string>& args)
{
    return hc::testing::runProcess(HCULTWS_CLI, args);
}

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
        ASSERT_TRUE(saveExaminations(store, exams));
    }

    TempDir m_dir;
    std::string m_db;
};

TEST_F(CliSearchExport, SearchListsNewestFirstTabSeparated)
{
    CliRun run = runCli(m_dir, { "search", m_db, "--name", "张", "--scope", "all" });
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_EQ(run.out, "1\t张小红\t女\t2024年\\3月\\6—张小红\n2\t张三\t男\t2024年\\3月\\4—张三\n");

    run = runCli(m_dir, { "search", m_db, "--exclude", "结石", "--scope", "impression" });
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_EQ(run.out,
        "1\t张小红\t女\t2024年\\3月\\6—张小红\n2\t李四\t女\t2024年\\3月\\5—李四\n3\t3月\t\t2024年\\3月\n"
        "4\t2024年\t\t2024年\n");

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
    EXPECT_EQ(runCli(m_dir, { "search", m_db, "--name", "张" }).exitCode, 2) << "the scope is required";
    EXPECT_EQ(runCli(m_dir, { "search", m_db, "--name", "张", "--scope", "some" }).exitCode, 2);
}

TEST_F(CliSearchExport, ExportWritesTheRowsOrSaysWhyNot)
{
    const std::string xls = (m_dir / "out.xls").string();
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
    EXPECT_EQ(runCli(m_dir, { "export", m_db, "--from", "2024-02-30", "--to", "2024-03-01", "--out", none }).exitCode, 2);
    EXPECT_EQ(runCli(m_dir, { "export", m_db, "--from", "2024-01-01", "--to", "2024-03-01", "--out", (m_dir / "a.csv").string() }).exitCode, 2);
}

} // namespace
