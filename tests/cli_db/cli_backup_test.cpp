// `hcultws-cli db backup|verify|restore|audit|bin` and `db delete --to-bin`
// as an administrator's script runs them: a separate process, exact output.

#include "tests/support/cli_process.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using hc::testing::CliRun;
using hc::testing::TempDir;

// Every subcommand goes after "db", so each call runs the tool as `hcultws-cli db <args>` in a
// process of its own and returns what that run gave.
CliRun db(const std::vector<std::string>& args)
{
    std::vector<std::string> all { "db" };
    all.insert(all.end(), args.begin(), args.end());
    return hc::testing::runProcess(HCULTWS_CLI, all);
}

// Splits at '\n'; a last line without a newline still counts, and empty text gives no lines at
// all.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Commands that make a file print its path last, so this picks it out; empty output gives an empty
// string instead of failing.
std::string lastLine(const std::string& text)
{
    const auto all = lines(text);
    return all.empty() ? std::string() : all.back();
}

// Members initialise in declaration order, so dir exists before edb and backups are built from its
// path.
struct Seeded {
    TempDir dir;
    std::string edb = (dir / "科室.edb").string();
    fs::path backups = dir / "备份";
    // A fatal assertion cannot be used in a constructor, so a failed seed is only recorded and the
    // test goes on to fail on the missing data.
    Seeded()
    {
        fs::create_directory(backups);
        EXPECT_EQ(db({ "seed", edb, "--count", "40", "--small-pictures" }).exitCode, 0);
    }
};

TEST(CliBackup, AYearDeletedIntoTheBinComesBackAndTheTrailTellsWhoDidWhat)
{
    Seeded s;
    // The backup's last output line is the path of the copied .edb.
    const CliRun backup = db({ "backup", s.edb, s.backups.string() });
    ASSERT_EQ(backup.exitCode, 0) << backup;
    const std::string copy = lastLine(backup.out);
    // The copy lands in a folder of its own, named after the database with an eight-digit date and
    // six-digit time, and keeps the database's file name.
    EXPECT_TRUE(std::regex_match(copy, std::regex(".*/科室-\\d{8}-\\d{6}/科室\\.edb"))) << copy;
    ASSERT_TRUE(fs::exists(copy));
    const CliRun verify = db({ "verify", copy });
    EXPECT_EQ(verify.exitCode, 0) << verify;
    // Verification prints "ok" and 40, the count the seed was given.
    EXPECT_EQ(verify.out, "ok 40\n");

    // The dump taken before any change is the reference for both the bin round trip and the later
    // restore from the backup.
    const std::string before = db({ "dump", s.edb }).out;
    // Index 0 is the first year record, so the whole year, its months and its examinations go into
    // the bin.
    const CliRun removed = db({ "delete", s.edb, "--index", "0", "--to-bin" });
    ASSERT_EQ(removed.exitCode, 0) << removed;
    const CliRun listed = db({ "bin", s.edb, "list" });
    ASSERT_EQ(listed.exitCode, 0) << listed;
    // One JSON object per line for each binned entry; group 1 is the id used to restore it, and
    // every 检查时间 falls in 2019, the first seeded year.
    const std::regex entry(
        R"(\{"id":(\d+),"删除时间":"\d{4}-\d\d-\d\d \d\d:\d\d:\d\d","姓名":"[^"]+","检查时间":"2019-\d\d-\d\d \d\d:\d\d:\d\d"\})");
    std::vector<std::string> ids;
    for (const std::string& line : lines(listed.out)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, entry)) << line;
        ids.push_back(m[1]);
    }
    ASSERT_FALSE(ids.empty());
    // The opening bytes of the old dump, the deleted year's record, no longer appear anywhere in
    // the new one.
    EXPECT_EQ(db({ "dump", s.edb }).out.find(before.substr(0, 40)), std::string::npos);
    // Ids are compared as numbers, not as text, so "10" sorts after "9"; restoring in that order
    // brings the year back in its old order.
    std::sort(ids.begin(), ids.end(),
        [](const std::string& a, const std::string& b) { return std::stoll(a) < std::stoll(b); });
    for (const std::string& id : ids)
        ASSERT_EQ(db({ "bin", s.edb, "restore", "--id", id }).exitCode, 0) << id;
    // Every restored entry has left the bin, so the list prints nothing.
    EXPECT_EQ(db({ "bin", s.edb, "list" }).out, "");
    // The year is back under new year and month records at the end, in its order.
    const std::regex names(R"re("姓名":"[^"]*".*"图象":"[^"]*")re");
    // Keeps from each record line the stretch from 姓名 to 图象 when its 图片索引 is neither 4 nor 5, then
    // sorts, so positions and numbers changed by the restore don't take part in the comparison.
    auto examinations = [&](const std::string& dump) {
        std::vector<std::string> out;
        for (const std::string& line : lines(dump)) {
            std::smatch m;
            if (line.find("\"图片索引\":4") == std::string::npos
                && line.find("\"图片索引\":5") == std::string::npos && std::regex_search(line, m, names))
                out.push_back(m.str());
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(examinations(db({ "dump", s.edb }).out), examinations(before));
    EXPECT_EQ(db({ "check", s.edb }).exitCode, 0);

    const CliRun audit = db({ "audit", s.edb });
    ASSERT_EQ(audit.exitCode, 0) << audit;
    // Every line has the same shape and the same operator; group 1 is the operation, group 3 the
    // optional 64-hex-digit 摘要.
    const std::regex auditLine(
        R"re(\{"时间":"[^"]+","操作者":"管理员","操作":"(备份|放入回收站|从回收站恢复)","项目索引":(null|\d+),"姓名":"[^"]*","检查时间":"[^"]*","摘要":"([0-9a-f]{64})?"\})re");
    std::map<std::string, int> counts;
    for (const std::string& line : lines(audit.out)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, auditLine)) << line;
        ++counts[m[1]];
        // The 摘要 is present on 放入回收站 lines and on no others.
        EXPECT_EQ(m[3].length() == 64, m[1] == "放入回收站") << line;
    }
    EXPECT_EQ(counts["备份"], 1);
    // One 放入回收站 line and one 从回收站恢复 line per binned entry, besides the single backup line.
    EXPECT_EQ(counts["放入回收站"], static_cast<int>(ids.size()));
    EXPECT_EQ(counts["从回收站恢复"], static_cast<int>(ids.size()));

    // The restore keeps the current pair aside and carries the trail over.
    const CliRun restore = db({ "restore", copy, s.edb });
    ASSERT_EQ(restore.exitCode, 0) << restore;
    // The last output line names where the pair in use before the restore was put, with its .edt
    // beside it.
    const std::string aside = lastLine(restore.out);
    EXPECT_TRUE(std::regex_match(aside, std::regex(".*/科室\\.before-restore-\\d{8}-\\d{6}\\.edb"))) << aside;
    EXPECT_TRUE(fs::exists(aside) && fs::exists(fs::path(aside).replace_extension(".edt")));
    // The database is back to the state the backup was taken from, before the delete and the
    // restores.
    EXPECT_EQ(db({ "dump", s.edb }).out, before);
    const auto trail = lines(db({ "audit", s.edb }).out);
    // The trail written before the restore survives into the restored database, with one more line
    // for the restore itself.
    ASSERT_EQ(trail.size(), lines(audit.out).size() + 1);
    EXPECT_NE(trail.back().find("\"操作\":\"恢复\""), std::string::npos);
    // A date range in which nothing happened prints nothing.
    EXPECT_EQ(db({ "audit", s.edb, "--from", "2000-01-01", "--to", "2000-12-31" }).out, "");
}

TEST(CliBackup, FaultsAreToldAndLeaveTheDatabaseAsItWas)
{
    Seeded s;
    // A backup folder that does not exist gives exit 1 and a message on stderr.
    const CliRun missing = db({ "backup", s.edb, (s.dir / "没有").string() });
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("备份文件夹不存在"), std::string::npos) << missing;

    const std::string copy = lastLine(db({ "backup", s.edb, s.backups.string() }).out);
    ASSERT_TRUE(fs::exists(copy));
    // As a backup killed before it was verified leaves it.
    fs::remove(fs::path(copy).parent_path() / "校验.txt");
    // Without 校验.txt the copy counts as unverified; this message goes to stdout, not stderr.
    const CliRun verify = db({ "verify", copy });
    EXPECT_EQ(verify.exitCode, 1);
    EXPECT_NE(verify.out.find("不是经过校验的备份"), std::string::npos) << verify;
    const std::string before = db({ "dump", s.edb }).out;
    // The unverified copy is refused and the live database is left exactly as dumped.
    const CliRun restore = db({ "restore", copy, s.edb });
    EXPECT_EQ(restore.exitCode, 1);
    EXPECT_EQ(db({ "dump", s.edb }).out, before);
    // Only the database, its .edt and the backup folder are in the directory, so no pre-restore
    // pair was made for a refused restore.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.dir.path()), fs::directory_iterator()), 3)
        << "nothing kept aside";

    // The next backup replaces what was left.
    const CliRun next = db({ "backup", s.edb, s.backups.string() });
    ASSERT_EQ(next.exitCode, 0) << next;
    EXPECT_FALSE(fs::exists(fs::path(copy).parent_path()) && lastLine(next.out) != copy);
    // The backup folder holds a single entry after the new backup.
    EXPECT_EQ(std::distance(fs::directory_iterator(s.backups), fs::directory_iterator()), 1);

    // A foreign pair: another database's companion beside this backup's .edb.
    const std::string other = (s.dir / "别的.edb").string();
    // A second, smaller database whose .edt is copied over the good backup's companion.
    ASSERT_EQ(db({ "seed", other, "--count", "3", "--small-pictures" }).exitCode, 0);
    const fs::path good = lastLine(next.out);
    fs::copy_file(fs::path(other).replace_extension(".edt"), fs::path(good).replace_extension(".edt"),
        fs::copy_options::overwrite_existing);
    // Both verify and restore refuse the mismatched pair, and the live database keeps its dump.
    EXPECT_EQ(db({ "verify", good.string() }).exitCode, 1);
    EXPECT_EQ(db({ "restore", good.string(), s.edb }).exitCode, 1);
    EXPECT_EQ(db({ "dump", s.edb }).out, before);
}

// A killed `db upgrade` leaves a full copy of the database in the temporary
// folder: the next run removes it, whatever it does; a running one's stays.
TEST(CliBackup, WhatAKilledUpgradeLeftGoesAtTheNextRun)
{
    // A child that exits at once and is reaped gives a process id that belongs to no running
    // process, at least for now.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // Named like an upgrade's temporary folder for that dead process; running uses this test's own
    // id, which is alive.
    const fs::path left = fs::temp_directory_path() / ("hcultws-cli-upgrade-" + std::to_string(child));
    const fs::path running
        = fs::temp_directory_path() / ("hcultws-cli-upgrade-" + std::to_string(::getpid()));
    for (const fs::path& folder : { left, running }) {
        fs::create_directories(folder);
        hc::testing::writeFile(folder / "排序库.edt", "pictures");
    }
    TempDir dir;
    // Even a command that fails at once, verifying a file that doesn't exist, clears the dead
    // process's folder first.
    EXPECT_EQ(db({ "verify", (dir / "没有.edb").string() }).exitCode, 1);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(running));
    // The tool leaves a live process's folder alone, so the test removes its own.
    fs::remove_all(running);
}

} // namespace
