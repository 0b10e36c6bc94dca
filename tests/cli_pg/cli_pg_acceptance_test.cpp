// hcultws-cli on a PostgreSQL server, run as a separate process: the same
// commands on a database file and on a postgresql:// URI print the same, a
// pair migrates whole, and two writers at once never share a 项目索引.

#include "tests/support/cli_process.h"
#include "tests/support/pg_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using hc::testing::CliRun;
using hc::testing::readFile;
using hc::testing::runProcess;
using hc::testing::sharedPgServer;
using hc::testing::TempDir;
using hc::testing::writeFile;

CliRun cli(const std::vector<std::string>& args)
{
    // Every helper and test below goes through this call, so each command runs the separate CLI
    // binary and its exit code, stdout and stderr come back together in one CliRun.
    return runProcess(HCULTWS_CLI, args);
}

// A fresh server database, with the store made by `db create` unless bare.
std::string serverDatabase(bool bare = false)
{
    auto& pg = sharedPgServer();
    // EXPECT rather than ASSERT, so a stopped server is reported with its reason, and the URI is
    // still built and returned.
    EXPECT_TRUE(pg.running()) << pg.why();
    const std::string uri = pg.uri(pg.createDatabase());
    if (!bare) {
        // With bare set this step is skipped, leaving a database that has no store, which the
        // refusal test and the bare migration case need.
        const CliRun run = cli({ "db", "create", uri });
        EXPECT_EQ(run.exitCode, 0) << run;
    }
    return uri;
}

// Any extra `more` text is spliced in just before the closing brace, so it must begin with a
// comma. For example, `,"备注":"复查"` adds one more key.
std::string line(const std::string& name, const std::string& time, const std::string& more = {})
{
    return R"({"姓名":")" + name
        + R"(","性别":"女","年龄":"30","地址标识":"床号","地址":"12","送检科室":"妇科",)"
        + R"("送检医师":"王 医生","检查医师":"Zhao","描述":"子宫前位，大小正常。\n双附件区未见异常。",)"
        + R"("诊断":"1.子宫肌瘤\n2.盆腔积液","时间":")" + time + "\"" + more + "}\n";
}

std::string sampleLines()
{
    // Six examinations spread over 2023-11, 2023-12, 2024-01 and 2024-03, with two on the same day
    // in 2023-11-02 and 2024-01-05.
    return line("甲", "2023-11-02 08:00:00") + line("乙", "2023-11-02 09:00:00")
        + line("丙", "2023-12-30 10:00:00") + line("丁", "2024-01-05 08:00:00", R"(,"备注":"复查")")
        + line("戊", "2024-01-05 11:00:00") + line("己", "2024-03-01 08:00:00", R"(,"诊断":"胆囊结石")");
}

std::string withoutMadeUids(const std::string& dump)
{
    // Only the digits after the fixed prefix vary, so replacing the whole value with one
    // placeholder lets two dumps compare equal apart from the UIDs each store made.
    static const std::regex made("\"研究UID\":\"2\\.25\\.[0-9]+\"");
    return std::regex_replace(dump, made, "\"研究UID\":\"2.25.…\"");
}

TEST(CliOnServer, DbCommandsPrintWhatTheyPrintOnAFile)
{
    const TempDir dir("hc-cli-pg");
    const std::string file = (dir / "a.edb").string();
    const std::string uri = serverDatabase();
    writeFile(dir / "in.jsonl", sampleLines());
    ASSERT_EQ(cli({ "db", "create", file }).exitCode, 0);
    for (const std::string& db : { file, uri }) {
        const CliRun run = cli({ "db", "add", db, "--jsonl", (dir / "in.jsonl").string() });
        ASSERT_EQ(run.exitCode, 0) << run;
    }
    auto same = [&](std::vector<std::string> args, std::size_t at) {
        args.insert(args.begin() + static_cast<std::ptrdiff_t>(at), file);
        const CliRun local = cli(args);
        args[at] = uri;
        const CliRun server = cli(args);
        // Each store makes its own Study Instance UID for an examination saved without one.
        EXPECT_EQ(withoutMadeUids(server.out), withoutMadeUids(local.out)) << server;
        EXPECT_EQ(server.exitCode, local.exitCode) << server;
        return server;
    };
    same({ "db", "dump" }, 2);
    for (int index = 0; index < 13; ++index)
        same({ "db", "count", "--index", std::to_string(index) }, 2);
    const std::vector<std::vector<std::string>> searches {
        { "--keyword", "肌瘤", "--scope", "impression" },
        { "--keyword", "子宫前位", "--exclude", "结石", "--scope", "all" },
        { "--keyword", "ZHAO", "--scope", "all" },
        { "--name", "丁", "--scope", "all" },
        { "--referrer", "王医生", "--keyword", "正常", "--scope", "findings" },
    };
    // Each search is copied by value so that inserting "search" at the front leaves the table
    // untouched, and the database then goes into slot 1.
    for (std::vector<std::string> args : searches) {
        args.insert(args.begin(), "search");
        EXPECT_FALSE(same(args, 1).out.empty());
    }
    for (const char* by : { "impression", "day", "doctor" })
        EXPECT_FALSE(
            same({ "stats", "--from", "2023-01-01", "--to", "2024-12-31", "--by", by }, 1).out.empty());
    EXPECT_FALSE(same({ "render", "--index", "2", "--form", "a4", "--ops" }, 1).out.empty());
    // The workbook written from the server is the one written from the file.
    const CliRun exported = same(
        { "export", "--from", "2023-11-01", "--to", "2024-01-31", "--out", (dir / "x.xls").string() }, 1);
    EXPECT_EQ(exported.exitCode, 0) << exported;
    // Both exports write to the same x.xls, so the server's bytes must be read here before the
    // file export below overwrites them.
    const std::string fromServer = readFile(dir / "x.xls");
    ASSERT_EQ(cli({ "export", file, "--from", "2023-11-01", "--to", "2024-01-31", "--out",
                      (dir / "x.xls").string() })
                  .exitCode,
        0);
    EXPECT_EQ(fromServer, readFile(dir / "x.xls"));
    // Deletions renumber alike: an examination, then a month, then a year.
    for (const char* index : { "3", "6", "0" }) {
        same({ "db", "delete", "--index", index }, 2);
        same({ "db", "dump" }, 2);
    }
    // Check runs against the server only, after all three deletions, so the renumbered store must
    // still be consistent.
    const CliRun checked = cli({ "db", "check", uri });
    EXPECT_EQ(checked.exitCode, 0) << checked;
    EXPECT_NE(checked.out.find("no problems"), std::string::npos);
    // Index 99 is compared too, so whatever the two stores print and return for it must match.
    same({ "db", "delete", "--index", "99" }, 2);
}

TEST(CliOnServer, StoreIsMadeOnceAndADatabaseWithoutItIsRefused)
{
    const std::string bare = serverDatabase(true);
    for (const std::vector<std::string>& args :
        std::vector<std::vector<std::string>> { { "db", "dump", bare }, { "db", "check", bare },
            { "search", bare, "--name", "甲", "--scope", "all" } }) {
        const CliRun run = cli(args);
        EXPECT_EQ(run.exitCode, 1) << run;
        EXPECT_NE(run.err.find("db create"), std::string::npos) << run;
    }
    // Once created, the same database must refuse a second create and say so in stderr.
    EXPECT_EQ(cli({ "db", "create", bare }).exitCode, 0);
    const CliRun again = cli({ "db", "create", bare });
    EXPECT_EQ(again.exitCode, 1) << again;
    EXPECT_NE(again.err.find("already"), std::string::npos) << again;
    // Port 1 and a socket directory that does not exist leave nothing to connect to, and the error
    // must name that directory so the user can see which host failed.
    const CliRun unreachable = cli({ "db", "dump", "postgresql://hc@/x?host=/nonexistent-hc&port=1" });
    EXPECT_EQ(unreachable.exitCode, 1);
    EXPECT_NE(unreachable.err.find("/nonexistent-hc"), std::string::npos) << unreachable;
}

TEST(CliOnServer, MigrateCopiesAPairWholeAndNeverChangesIt)
{
    const TempDir dir("hc-cli-pg");
    const std::string file = (dir / "a.edb").string();
    // The database file and this companion file form the pair that migrate reads, and both are
    // compared byte for byte after each migration.
    const std::string companion = (dir / "a.edt").string();
    ASSERT_EQ(cli({ "db", "seed", file, "--count", "400", "--seed", "7", "--small-pictures" }).exitCode, 0);
    writeFile(dir / "in.jsonl", sampleLines()); // examinations without a picture besides
    ASSERT_EQ(cli({ "db", "add", file, "--jsonl", (dir / "in.jsonl").string() }).exitCode, 0);
    ASSERT_EQ(cli({ "db", "delete", file, "--index", "5" }).exitCode, 0); // gaps in 项目编号
    // The two files are read as one string before any migration, so any write to either file shows
    // up as a difference.
    const std::string before = readFile(file) + readFile(companion);
    const std::string expected = cli({ "db", "dump", file }).out;
    const std::string info = cli({ "db", "info", file }).out;
    // The expected count is taken from `db info` rather than computed, since seeding, adding and
    // deleting all change it.
    const std::size_t at = info.find("examination records: ");
    ASSERT_NE(at, std::string::npos);
    // 21 is the length of "examination records: ", so the substring runs from just after that
    // label up to the end of its line.
    const std::string examinations = info.substr(at + 21, info.find('\n', at) - at - 21);

    // Made by db create, or a bare database: both are empty.
    for (const bool bare : { false, true }) {
        const std::string uri = serverDatabase(bare);
        const CliRun run = cli({ "db", "migrate", file, uri });
        ASSERT_EQ(run.exitCode, 0) << run;
        EXPECT_EQ(run.out, "migrated " + examinations + " examinations\n") << run;
        EXPECT_EQ(cli({ "db", "dump", uri }).out, expected);
        EXPECT_EQ(readFile(file) + readFile(companion), before);
        // The target now holds data, so a second migration must exit 1 and leave the dump exactly
        // as the first migration made it.
        const CliRun again = cli({ "db", "migrate", file, uri });
        EXPECT_EQ(again.exitCode, 1) << again;
        EXPECT_EQ(cli({ "db", "dump", uri }).out, expected);
    }
}

TEST(CliOnServer, TwoWritersAtOnceNeverShareAnIndex)
{
    const TempDir dir("hc-cli-pg");
    const std::string uri = serverDatabase();
    for (const char* writer : { "a", "b" }) {
        std::string lines;
        for (int i = 0; i < 500; ++i)
            lines += line(std::string(writer) + std::to_string(i),
                "2024-0" + std::to_string(1 + i / 100) + "-1" + std::to_string(i % 10) + " 08:00:00");
        writeFile(dir / (std::string(writer) + ".jsonl"), lines);
    }
    auto add = [&](const char* writer) {
        return cli({ "db", "add", uri, "--jsonl", (dir / (std::string(writer) + ".jsonl")).string() });
    };
    // std::launch::async puts each add on its own thread, so the two CLI processes run at the same
    // time instead of deferred one after the other.
    auto first = std::async(std::launch::async, add, "a");
    auto second = std::async(std::launch::async, add, "b");
    const CliRun a = first.get();
    const CliRun b = second.get();
    ASSERT_EQ(a.exitCode, 0) << a;
    ASSERT_EQ(b.exitCode, 0) << b;
    std::set<int> indices;
    for (const std::string& out : { a.out, b.out }) {
        std::istringstream in(out);
        std::string word;
        int number = 0, index = 0;
        // Output is read as repeated triples of a word, a number and an index, keeping the third.
        // Reading stops at the first token that does not fit this pattern.
        while (in >> word >> number >> index)
            indices.insert(index);
    }
    // 500 lines from each writer give 1000 indices, so a set of size 1000 means no index was
    // handed out twice.
    EXPECT_EQ(indices.size(), 1000u);
    const CliRun checked = cli({ "db", "check", uri });
    EXPECT_EQ(checked.exitCode, 0) << checked;
    const CliRun info = cli({ "db", "info", uri });
    // The trailing newline makes this match exactly 1000, not a longer number that starts with it.
    EXPECT_NE(info.out.find("examination records: 1000\n"), std::string::npos) << info;
}

} // namespace
