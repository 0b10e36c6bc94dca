// Acceptance test of `hcultws-cli stats`: the tool run as a separate process
// over a database made through the store.

#include "records/exam_store.h"
#include "records/save_examination.h"

#include "tests/support/cli_process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hc::records;
using hc::testing::CliRun;
using hc::testing::TempDir;

// Runs the stats subcommand of the executable at HCULTWS_CLI as a separate process, with "stats"
// put before the given arguments.
CliRun stats(const std::vector<std::string>& args)
{
    std::vector<std::string> all { "stats" };
    all.insert(all.end(), args.begin(), args.end());
    return hc::testing::runProcess(HCULTWS_CLI, all);
}

// Only the examining doctor, time, sex, department and impression vary between records; every
// record has the same referrer, 李医生, which is why the referrer grouping sees a single key.
Examination exam(
    std::string doctor, DateTime when, std::string sex, std::string department, std::string impression)
{
    Examination e;
    e.name = "张三";
    e.sexText = std::move(sex);
    e.age = "30";
    e.ageUnitText = "岁";
    e.addressCaption = "地址";
    e.department = std::move(department);
    e.impression = std::move(impression);
    e.time = when;
    e.referringDoctor = "李医生";
    e.examiningDoctor = std::move(doctor);
    return e;
}

TEST(CliStats, PrintsKeyTabCountPerGrouping)
{
    TempDir dir;
    const std::string db = (dir / "库.edb").string();
    {
        ExamStore store;
        ASSERT_TRUE(ExamStore::create(db));
        ASSERT_EQ(store.open(db), OpenStatus::Ok);
        // The times sit on month edges: the last second of Jan 31, midnight of Feb 1, the leap day
        // and Mar 1. The second record has an empty doctor and department, and these group under
        // an empty key.
        const std::vector<Examination> exams {
            exam("王医生", { 2024, 1, 31, 23, 59, 59 }, "男", "内科", "1、肝囊肿\r\n2、脂肪肝"),
            exam("", { 2024, 2, 1, 0, 0, 0 }, "女", "", "1.肝囊肿"),
            exam("王医生", { 2024, 2, 29, 12, 0, 0 }, "女", "外科", "未见异常"),
            exam("张医生", { 2024, 3, 1, 8, 0, 0 }, "男", "内科", "脂肪肝"),
        };
        ASSERT_TRUE(saveExaminations(store, exams));
    }
    // Each case gives the arguments after the database path and the whole expected stdout, one
    // "key, tab, count" line per group. Dates are whole days on both ends: Jan 31..Feb 29 takes
    // three records, two of them by 王医生 and one with no doctor. A reversed --from/--to still
    // covers its range. Numbered impression items count one by one, so 肝囊肿 counts 2. A range with
    // no records prints nothing and still exits 0.
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        { { "--from", "2024-01-31", "--to", "2024-02-29", "--by", "doctor" }, "王医生\t2\n\t1\n" },
        { { "--to", "2024-01-01", "--from", "2024-12-31", "--by", "department" }, "内科\t2\n\t1\n外科\t1\n" },
        { { "--from", "2024-02-01", "--to", "2024-03-01", "--by", "referrer" }, "李医生\t3\n" },
        { { "--from", "2024-01-01", "--to", "2024-03-01", "--by", "sex" }, "女\t2\n男\t2\n" },
        { { "--from", "2024-02-29", "--to", "2024-01-31", "--by", "day" },
            "2024-01-31\t1\n2024-02-01\t1\n2024-02-29\t1\n" },
        { { "--from", "2024-01-01", "--to", "2024-12-31", "--by", "month" },
            "2024-01\t1\n2024-02\t2\n2024-03\t1\n" },
        { { "--from", "2024-01-01", "--to", "2024-12-31", "--by", "impression" },
            "肝囊肿\t2\n脂肪肝\t2\n未见异常\t1\n" },
        { { "--from", "2025-01-01", "--to", "2025-12-31", "--by", "doctor" }, "" },
    };
    for (const auto& c : cases) {
        std::vector<std::string> args { db };
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = stats(args);
        EXPECT_EQ(run.exitCode, 0) << c.args.back() << run;
        EXPECT_EQ(run.out, c.out) << c.args.back() << run;
    }
    // Each of these must exit 2: no --by, an unknown grouping, Feb 29 of a non-leap year, a date
    // that is not zero-padded, and no database path.
    const std::vector<std::vector<std::string>> refused {
        { db, "--from", "2024-01-01", "--to", "2024-12-31" },
        { db, "--from", "2024-01-01", "--to", "2024-12-31", "--by", "week" },
        { db, "--from", "2023-02-29", "--to", "2024-12-31", "--by", "day" },
        { db, "--from", "2024-1-1", "--to", "2024-12-31", "--by", "day" },
        { "--from", "2024-01-01", "--to", "2024-12-31", "--by", "day" },
    };
    for (const auto& args : refused)
        EXPECT_EQ(stats(args).exitCode, 2) << args[args.size() - 1];
    // A database that does not exist is a run-time failure rather than a usage error: exit 1, with
    // a message on stderr.
    const CliRun missing
        = stats({ (dir / "无.edb").string(), "--from", "2024-01-01", "--to", "2024-01-02", "--by", "day" });
    EXPECT_EQ(missing.exitCode, 1) << missing;
    EXPECT_NE(missing.err, "");
}

} // namespace
