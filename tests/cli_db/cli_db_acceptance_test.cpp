// Acceptance tests of `hcultws-cli db`: the examination database as an
// administrator meets it, the tool run as a separate process without a shell.
// The store API is used only to look inside the files the tool wrote, to break
// an invariant on purpose, and to hold a database open from another process.

#include "platform/imaging.h"
#include "records/exam_store.h"
#include "records/save_examination.h"
#include "records/tree_state.h"

#include "tests/records/old_layouts.h"
#include "tests/support/cli_process.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>


namespace {

namespace fs = std::filesystem;
using namespace hc::records;

using hc::testing::readFile;
using hc::testing::writeFile;

using hc::testing::TempDir;

// The companion shares the stem: dir/病人.edb gives dir/病人.edt.
fs::path companionOf(const fs::path& edb)
{
    return fs::path(edb).replace_extension(".edt");
}

// ---- running the tool

using hc::records::test::oldShape;
using hc::records::test::writeOldPair;
using hc::testing::CliRun;

// Runs `hcultws-cli db` with these arguments.
CliRun runCli(const std::vector<std::string>& args)
{
    // Same shape of call as the tool's own command line: "db" first, then the subcommand and its
    // arguments, run as a separate process.
    std::vector<std::string> all { "db" };
    all.insert(all.end(), args.begin(), args.end());
    return hc::testing::runProcess(HCULTWS_CLI, all);
}

// ---- what `db info` says

struct Info {
    // Filled in the order `db info` prints them, so a comparison with kSchema also checks the
    // order.
    std::vector<std::pair<std::string, std::string>> fields; // name, type in the file's order
    // -1 marks a count that was never printed, so a missing line fails any comparison with a real
    // count, 0 included.
    int records = -1;
    int years = -1;
    int months = -1;
    int examinations = -1;
    // "yes" or "no" as printed; empty when the line is absent.
    std::string upgradeNeeded;
};

Info parseInfo(const std::string& out)
{
    Info info;
    // A field line is position, name, type, e.g. "  9  复制索引  text, 20 bytes"; the type may hold
    // spaces and commas, so it is taken lazily up to trailing blanks.
    const std::regex field(R"(^\s*(\d+)\s+(\S+)\s+(.+?)\s*$)");
    const std::regex count(R"(^(records|year records|month records|examination records): (\d+)$)");
    const std::regex upgrade(R"(^upgrade needed: (\S+)$)");
    std::istringstream lines(out);
    std::string line;
    // Field lines count only after the "fields:" heading and before the first count line, so no
    // other numbered line is taken for a field.
    bool inFields = false;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (line == "fields:") {
            inFields = true;
        } else if (inFields && std::regex_match(line, m, field)) {
            // Positions must run 1, 2, 3 … without gaps, so a field printed out of place fails
            // here.
            EXPECT_EQ(std::stoi(m[1]), static_cast<int>(info.fields.size()) + 1) << line;
            info.fields.emplace_back(m[2], m[3]);
        } else if (std::regex_match(line, m, count)) {
            inFields = false;
            const int n = std::stoi(m[2]);
            (m[1] == "records"                ? info.records
                    : m[1] == "year records"  ? info.years
                    : m[1] == "month records" ? info.months
                                              : info.examinations)
                = n;
        } else if (std::regex_match(line, m, upgrade)) {
            info.upgradeNeeded = m[1];
        }
    }
    return info;
}

Info infoOf(const fs::path& edb)
{
    const CliRun run = runCli({ "info", edb.string() });
    // A failed run is recorded but its output still parsed, leaving -1 counts that fail the
    // caller's checks too.
    EXPECT_EQ(run.exitCode, 0) << run;
    return parseInfo(run.out);
}

using FieldList = std::vector<std::pair<std::string, std::string>>;

// The examination schema: 25 fields in this order with these types.
const FieldList kSchema {
    { "项目编号", "32-bit integer" },
    { "项目索引", "32-bit integer" },
    { "父项索引", "32-bit integer" },
    { "图片索引", "32-bit integer" },
    { "选中图片索引", "32-bit integer" },
    { "展开项目", "boolean" },
    { "剪切项目", "boolean" },
    { "临时操作", "boolean" },
    { "复制索引", "text, 20 bytes" },
    { "复制父项", "text, 20 bytes" },
    { "项目名称", "text, 30 bytes" },
    { "姓名", "text, 30 bytes" },
    { "性别", "32-bit integer" },
    { "年龄单位", "32-bit integer" },
    { "年龄", "text, 20 bytes" },
    { "地址标识", "32-bit integer" },
    { "地址", "text, 40 bytes" },
    { "送检科室", "text, 30 bytes" },
    { "描述", "memo" },
    { "诊断", "memo" },
    { "备注", "memo" },
    { "送检医师", "text, 30 bytes" },
    { "检查医师", "text, 30 bytes" },
    { "时间", "date-time" },
    { "图象", "binary" },
};

// ---- what a save must have written, checked over a whole table

bool isFolder(const ExamRecord& r)
{
    // Folder records show image 4 when closed or 6 when open, as oldRecords writes them;
    // examinations use 0 or 2 by sex.
    return r.imageIndex >= 4;
}

// Every record as the save steps write it: positions and numbers in order,
// years at the root, months under the latest year, examinations under the
// latest month, the names, images and codes derived from the particulars.
void expectWrittenBySaves(const ExamStore& store)
{
    std::vector<ExamRecord> rows;
    for (int i = 0; i < store.count(); ++i)
        rows.push_back(store.recordAt(i, WithPicture::Yes).value_or(ExamRecord {}));
    // Positions of the latest year and month records seen; -1 until one appears, and each new year
    // resets the month.
    int lastYear = -1;
    int lastMonth = -1;
    std::string previousYearName;
    // Keyed by the year record's position, so a month name may appear again under a later year
    // record but not twice in a row under the same one.
    std::map<int, std::string> previousMonthNameInYear;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const ExamRecord& r = rows[static_cast<std::size_t>(i)];
        SCOPED_TRACE("record " + std::to_string(i + 1) + " " + r.itemName);
        // Positions and numbers run together: the fourth row has 项目索引 3 and 项目编号 4, and its
        // selected image is one above its image.
        EXPECT_EQ(r.itemIndex, i);
        EXPECT_EQ(r.itemNumber, i + 1) << "one above the greatest so far";
        EXPECT_EQ(r.selectedImageIndex, r.imageIndex + 1);
        // A save never writes a record open.
        EXPECT_FALSE(r.expanded);
        if (isFolder(r)) {
            EXPECT_EQ(r.imageIndex, 4);
            // Only 项目编号 .. 展开项目 and 项目名称 are written.
            ExamRecord blank;
            // Only the written fields are copied into a default record, so any other field that
            // differs from its default makes the comparison fail.
            blank.itemNumber = r.itemNumber;
            blank.itemIndex = r.itemIndex;
            blank.parentIndex = r.parentIndex;
            blank.imageIndex = r.imageIndex;
            blank.selectedImageIndex = r.selectedImageIndex;
            blank.itemName = r.itemName;
            EXPECT_EQ(r, blank) << "a folder record carries other fields";
            // Parent -1 means a year at the root named like "2024年"; anything else is a month
            // under the latest year, named 1月 to 12月.
            if (r.parentIndex == -1) {
                EXPECT_TRUE(std::regex_match(r.itemName, std::regex("[0-9]{4}年")));
                // A year name equal to the one before would mean the latest year should have been
                // reused rather than a new record opened.
                EXPECT_NE(r.itemName, previousYearName) << "the latest year is reused";
                previousYearName = r.itemName;
                lastYear = i;
                lastMonth = -1;
            } else {
                EXPECT_EQ(r.parentIndex, lastYear) << "a month goes under the latest year";
                EXPECT_TRUE(std::regex_match(r.itemName, std::regex("([1-9]|1[0-2])月")));
                EXPECT_NE(r.itemName, previousMonthNameInYear[lastYear]) << "the latest month is reused";
                previousMonthNameInYear[lastYear] = r.itemName;
                lastMonth = i;
            }
            continue;
        }
        // Its month and year records must match its own time: an examination of 2023-05-08 sits
        // under 5月 and 2023年.
        EXPECT_EQ(r.parentIndex, lastMonth) << "an examination goes under the latest month";
        ASSERT_TRUE(r.time.has_value());
        if (lastMonth >= 0 && lastYear >= 0) {
            EXPECT_EQ(
                rows[static_cast<std::size_t>(lastMonth)].itemName, std::to_string(r.time->month) + "月");
            EXPECT_EQ(rows[static_cast<std::size_t>(lastYear)].itemName, std::to_string(r.time->year) + "年");
        }
        // Day, dash, name: 李四 examined on the 8th gives "8—李四".
        EXPECT_EQ(r.itemName, std::to_string(r.time->day) + "—" + r.name);
        EXPECT_FALSE(r.name.empty());
        // Short texts hold neither an ASCII space nor the ideographic space U+3000.
        for (const std::string* text :
            { &r.name, &r.age, &r.address, &r.department, &r.referringDoctor, &r.examiningDoctor }) {
            EXPECT_EQ(text->find(' '), std::string::npos) << *text;
            EXPECT_EQ(text->find("\u3000"), std::string::npos) << *text;
        }
        // Sex 1 or 2 decides the image, 0 or 2; age unit and address kind stay within the ranges
        // saves write.
        EXPECT_TRUE(r.sex == 1 || r.sex == 2) << r.sex;
        EXPECT_EQ(r.imageIndex, r.sex == 1 ? 0 : 2);
        EXPECT_TRUE(r.ageUnit >= 0 && r.ageUnit <= 2) << r.ageUnit;
        EXPECT_TRUE(r.addressKind >= 0 && r.addressKind <= 4) << r.addressKind;
        EXPECT_FALSE(r.findings.empty());
        EXPECT_FALSE(r.impression.empty());
        const auto picture = hc::platform::decodeJpeg(r.picture);
        EXPECT_TRUE(picture && !picture->isNull()) << "图象 holds a JPEG picture";
    }
}

// ---- a database held by another process

// Forks a child that opens the database through the store and keeps it open
// until release() (or destruction).
class HeldElsewhere {
public:
    // Blocks until the child reports whether its open succeeded, so the database is surely held
    // before any command runs against it.
    explicit HeldElsewhere(const fs::path& edb)
    {
        int ready[2];
        int release[2];
        // If a pipe can't be made, no child is forked and m_child stays -1, so release() does
        // nothing.
        if (pipe(ready) != 0 || pipe(release) != 0) {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        m_child = fork();
        if (m_child == 0) {
            // The child closes the ends it doesn't use; holding release[1] itself would keep its
            // own read from ever seeing end of file.
            close(ready[0]);
            close(release[1]);
            ExamStore store;
            // 'y' only when the store opened the file; anything else makes the parent record a
            // failure.
            const char status = store.open(edb) == OpenStatus::Ok ? 'y' : 'n';
            if (write(ready[1], &status, 1) != 1)
                _exit(2);
            char c;
            // Blocks until the parent closes its write end; read then returns 0 and the child goes
            // on to close the store.
            while (read(release[0], &c, 1) > 0) { }
            store.close();
            _exit(0);
        }
        // The parent closes ready[1], so a child that dies before writing gives end of file here
        // instead of a hang.
        close(ready[1]);
        close(release[0]);
        m_release = release[1];
        char status = 0;
        if (read(ready[0], &status, 1) != 1 || status != 'y')
            ADD_FAILURE() << "the other process could not open " << edb;
        close(ready[0]);
    }
    ~HeldElsewhere() { release(); }
    HeldElsewhere(const HeldElsewhere&) = delete;
    HeldElsewhere& operator=(const HeldElsewhere&) = delete;

    // Closing the write end wakes the child, which closes the store and exits 0; waiting for it
    // means the file is free when this returns, and setting m_child to -1 makes a second call, the
    // destructor's included, do nothing.
    void release()
    {
        if (m_child <= 0)
            return;
        close(m_release);
        int status = 0;
        waitpid(m_child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        m_child = -1;
    }

private:
    pid_t m_child = -1;
    int m_release = -1;
};

// ---------------------------------------------------------------- tests

// A new database from creation to a seeded, checked store.
TEST(CliDb, CreateInfoSeedCheck)
{
    TempDir dir;
    const fs::path edb = dir / "超声检查.edb";

    CliRun run = runCli({ "create", edb.string() });
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(fs::is_regular_file(edb));
    EXPECT_TRUE(fs::is_regular_file(companionOf(edb))) << "the companion .edt is made with it";

    Info info = infoOf(edb);
    // A new file already has the full 25-field schema and no records.
    EXPECT_EQ(info.fields, kSchema);
    EXPECT_EQ(info.records, 0);
    EXPECT_EQ(info.years, 0);
    EXPECT_EQ(info.months, 0);
    EXPECT_EQ(info.examinations, 0);
    EXPECT_EQ(info.upgradeNeeded, "no");
    run = runCli({ "check", edb.string() });
    EXPECT_EQ(run.exitCode, 0) << "an empty table is sound\n" << run;

    // A fixed seed makes the generated examinations the same on every run, as the twin below
    // checks.
    run = runCli({ "seed", edb.string(), "--count", "400", "--seed", "11" });
    ASSERT_EQ(run.exitCode, 0) << run;
    run = runCli({ "check", edb.string() });
    EXPECT_EQ(run.exitCode, 0) << run;
    info = infoOf(edb);
    EXPECT_EQ(info.fields, kSchema);
    EXPECT_EQ(info.examinations, 400);
    // Years, months and examinations add up to all records, so the table holds no other kind of
    // record.
    EXPECT_GE(info.years, 3) << "spread over several years";
    EXPECT_GE(info.months, info.years);
    EXPECT_EQ(info.records, info.years + info.months + info.examinations);
    EXPECT_EQ(info.upgradeNeeded, "no");
    {
        // The block closes the store before the tool is run on the file again.
        ExamStore store;
        ASSERT_EQ(store.open(edb), OpenStatus::Ok);
        expectWrittenBySaves(store);
    }

    // The same seed gives the same examinations.
    const fs::path twin = dir / "twin.edb";
    // The same count and seed into another file must give equal records field by field, pictures
    // included.
    ASSERT_EQ(runCli({ "seed", twin.string(), "--count", "400", "--seed", "11" }).exitCode, 0);
    {
        ExamStore a;
        ExamStore b;
        ASSERT_EQ(a.open(edb), OpenStatus::Ok);
        ASSERT_EQ(b.open(twin), OpenStatus::Ok);
        ASSERT_EQ(a.count(), b.count());
        for (int i = 0; i < a.count(); ++i)
            ASSERT_EQ(a.recordAt(i, WithPicture::Yes), b.recordAt(i, WithPicture::Yes)) << "record " << i + 1;
    }

    // --small-pictures: the same examinations with their pictures an eighth of the size each way.
    const fs::path small = dir / "small.edb";
    // Integer division: a picture 1000 pixels wide in the full file must be 125 wide in the small
    // one.
    ASSERT_EQ(runCli({ "seed", small.string(), "--count", "400", "--seed", "11", "--small-pictures" }).exitCode, 0);
    {
        ExamStore full;
        ExamStore reduced;
        ASSERT_EQ(full.open(edb), OpenStatus::Ok);
        ASSERT_EQ(reduced.open(small), OpenStatus::Ok);
        ASSERT_EQ(full.count(), reduced.count());
        for (int i = 0; i < full.count(); ++i) {
            auto a = full.recordAt(i, WithPicture::Yes);
            auto b = reduced.recordAt(i, WithPicture::Yes);
            ASSERT_TRUE(a && b);
            // A record without a picture, each folder record among them, must have none in the
            // small file either.
            if (a->picture.empty()) {
                EXPECT_TRUE(b->picture.empty()) << "record " << i + 1;
                continue;
            }
            const auto big = hc::platform::decodeJpeg(a->picture);
            const auto shrunk = hc::platform::decodeJpeg(b->picture);
            ASSERT_TRUE(big && shrunk) << "record " << i + 1;
            EXPECT_EQ(shrunk->width, big->width / 8);
            EXPECT_EQ(shrunk->height, big->height / 8);
            // With the pictures cleared, the records must match in every other field.
            a->picture.clear();
            b->picture.clear();
            ASSERT_EQ(a, b) << "record " << i + 1;
        }
    }

    // Seeding again starts from earlier dates: new year records at the end.
    run = runCli({ "seed", edb.string(), "--count", "5", "--seed", "12" });
    ASSERT_EQ(run.exitCode, 0) << run;
    EXPECT_EQ(runCli({ "check", edb.string() }).exitCode, 0);
    const Info after = infoOf(edb);
    EXPECT_EQ(after.examinations, 405);
    EXPECT_GT(after.years, info.years);
    EXPECT_EQ(after.records, after.years + after.months + after.examinations);
    ExamStore store;
    ASSERT_EQ(store.open(edb), OpenStatus::Ok);
    expectWrittenBySaves(store);
}

// What cannot be opened is refused with a message naming the file and the
// reason, a non-zero exit and the files left as they were.
TEST(CliDb, DamagedOrHeldFilesFailClearly)
{
    TempDir dir;
    const fs::path good = dir / "good.edb";
    // A sound pair whose bytes are the material for the damaged cases below.
    ASSERT_EQ(runCli({ "seed", good.string(), "--count", "300", "--seed", "3" }).exitCode, 0);
    const std::string goodMain = readFile(good);
    const std::string goodCompanion = readFile(companionOf(good));

    const std::vector<std::string> openers { "info", "check", "upgrade", "seed" };
    const struct {
        const char* what;
        std::optional<std::string> main; // nullopt: no such file
        std::optional<std::string> companion;
        std::vector<std::string> commands;
        std::string reason; // in the message
        std::string names; // the file the message names: "edb" or "edt"
        bool held = false;
    } cases[] = {
        { "not a database", "这不是数据库\r\n", goodCompanion, openers, "not an examination database",
            "edb" },
        { "empty files", "", "", openers, "not an examination database", "edb" },
        { "truncated", goodMain.substr(0, goodMain.size() / 2), goodCompanion, openers,
            "not an examination database", "edb" },
        { "companion truncated", goodMain, goodCompanion.substr(0, goodCompanion.size() / 3), openers,
            "not an examination database", "edb" },
        { "missing file", std::nullopt, std::nullopt, { "info", "check", "upgrade" }, "does not exist",
            "edb" },
        { "missing companion", goodMain, std::nullopt, openers, "does not exist", "edt" },
        { "held by another process", goodMain, goodCompanion,
            { "info", "check", "upgrade", "seed", "create" }, "open in another program", "edb", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same path in every case, with both files removed first, so a case starts with only
        // the files it writes.
        const fs::path edb = dir / "病人.edb";
        const fs::path edt = companionOf(edb);
        fs::remove(edb);
        fs::remove(edt);
        if (c.main)
            writeFile(edb, *c.main);
        if (c.companion)
            writeFile(edt, *c.companion);
        std::optional<HeldElsewhere> holder;
        // Held before any command runs; the holder's constructor waits until the other process has
        // the file open.
        if (c.held)
            holder.emplace(edb);

        for (const std::string& command : c.commands) {
            SCOPED_TRACE(command);
            // Seed needs a count; 2 records would be written if the refusal didn't come first.
            std::vector<std::string> args { command, edb.string() };
            if (command == "seed")
                args.insert(args.end(), { "--count", "2" });
            const CliRun run = runCli(args);
            // The tool must end by exiting, not by a signal, with a non-zero code.
            EXPECT_TRUE(run.exited) << run;
            EXPECT_NE(run.exitCode, 0) << run;
            EXPECT_NE(run.err.find(c.reason), std::string::npos) << run;
            // The message names the file at fault: the .edt only when the companion is missing,
            // the .edb in every other case.
            EXPECT_NE(run.err.find((c.names == "edt" ? edt : edb).string()), std::string::npos) << run;
            // No partial `db info` output is printed before the refusal.
            EXPECT_EQ(run.out.find("fields:"), std::string::npos) << run;
        }
        // The refusal may not create, remove or change either file; contents are compared byte for
        // byte.
        EXPECT_EQ(fs::exists(edb), c.main.has_value());
        EXPECT_EQ(fs::exists(edt), c.companion.has_value());
        if (c.main) {
            EXPECT_TRUE(readFile(edb) == *c.main) << "the file was changed";
        }
        if (c.companion) {
            EXPECT_TRUE(readFile(edt) == *c.companion) << "the companion was changed";
        }
        if (holder) {
            // Once the other process has closed it, the same file opens normally.
            holder->release();
            const CliRun run = runCli({ "info", edb.string() });
            EXPECT_EQ(run.exitCode, 0) << "free again once the other process closed it\n" << run;
        }
    }
}

// A damaged page of the .edt is told as damage of that file, not as a companion of
// another database.
TEST(CliDb, ADamagedCompanionPageIsNamedAsDamage)
{
    TempDir dir;
    const fs::path edb = dir / "damaged.edb";
    ASSERT_EQ(runCli({ "seed", edb.string(), "--count", "20", "--seed", "5" }).exitCode, 0);
    const fs::path edt = companionOf(edb);
    const std::string bytes = readFile(edt);
    // The .edt is an SQLite file; bytes 16 and 17 of its header hold the page size, high byte
    // first.
    const int pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    std::string damaged = bytes;
    // Overwrites the first 512 bytes of the third page, at offset 2 × page size since pages count
    // from 1, leaving the header page readable.
    for (int i = 0; i < 512; ++i)
        damaged[static_cast<std::size_t>(2 * pageSize + i)] = static_cast<char>(i * 37 + 11);
    writeFile(edt, damaged);
    for (const char* command : { "info", "check" }) {
        const CliRun run = runCli({ command, edb.string() });
        EXPECT_NE(run.exitCode, 0) << run;
        // The report must call it damage of the .edt, not a companion that belongs to another
        // database.
        EXPECT_NE(run.err.find(edt.string() + " is damaged"), std::string::npos) << run;
        EXPECT_EQ(run.err.find("does not belong"), std::string::npos) << run;
    }
}

// A table whose invariants were broken through the store: `db check` names the
// record (its number, 1-based) and the field, and exits non-zero.
TEST(CliDb, CheckNamesEachBrokenInvariant)
{
    TempDir dir;
    const fs::path base = dir / "base.edb";
    // Built once; each case below works on a fresh copy of this pair.
    ASSERT_TRUE(ExamStore::create(base));
    {
        ExamStore store;
        ASSERT_EQ(store.open(base), OpenStatus::Ok);
        // 1 2023年  2 5月  3 3—张三  4 8—李四  5 6月  6 1—王五  7 2024年  8 1月  9 2—赵六
        const std::vector<std::tuple<std::string, std::string, DateTime>> people {
            { "张三", "男", { 2023, 5, 3, 9, 0, 0 } },
            { "李四", "女", { 2023, 5, 8, 9, 0, 0 } },
            { "王五", "男", { 2023, 6, 1, 9, 0, 0 } },
            { "赵六", "女", { 2024, 1, 2, 9, 0, 0 } },
        };
        const std::vector<std::uint8_t> jpeg = hc::platform::encodeJpeg(hc::platform::RgbImage(8, 8), 75);
        // Each save opens a year or month record when the latest ones don't match its time, giving
        // the nine records listed above.
        for (const auto& [name, sex, when] : people) {
            Examination e;
            e.name = name;
            e.sexText = sex;
            e.time = when;
            e.jpeg = jpeg;
            ASSERT_TRUE(saveExamination(store, e));
        }
        ASSERT_EQ(store.count(), 9);
    }

    using Edit = std::function<bool(ExamStore&)>;
    // Makes an edit that writes one field at a 0-based position; reports count records from 1, so
    // each case's record is the position plus one, e.g. set(8, …) gives record 9.
    auto set = [](int position, Field field, Value value) -> Edit {
        return [=](ExamStore& s) { return s.writeField(position, field, value); };
    };
    const struct {
        const char* what;
        Edit edit; // nullptr: left sound
        int record; // the record number the report names; 0: none
        std::string field; // named in the report
    } cases[] = {
        { "sound", nullptr, 0, "" },
        { "gap in 项目索引", set(8, Field::ItemIndex, 9), 9, "项目索引" },
        { "项目索引 repeated", set(3, Field::ItemIndex, 2), 4, "项目索引" },
        { "parent no longer on the path", set(5, Field::ParentIndex, 1), 6, "父项索引" },
        { "parent after its child", set(2, Field::ParentIndex, 3), 3, "父项索引" },
        { "examination directly under a year", set(3, Field::ParentIndex, 0), 4, "父项索引" },
        { "month under a month", set(4, Field::ParentIndex, 1), 5, "父项索引" },
        { "not a tree image", set(2, Field::ImageIndex, 9), 3, "图片索引" },
        { "selected image not one more", set(7, Field::SelectedImageIndex, 4), 8, "选中图片索引" },
        { "picture not a JPEG", set(5, Field::Picture, std::vector<std::uint8_t> { 'B', 'M', 1, 2, 3 }), 6,
            "图象" },
        { "image disagrees with 性别", set(2, Field::Sex, 2), 3, "性别" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path edb = dir / "case.edb";
        // Both files are copied over again, so one case's edit never carries into the next.
        fs::copy_file(base, edb, fs::copy_options::overwrite_existing);
        fs::copy_file(companionOf(base), companionOf(edb), fs::copy_options::overwrite_existing);
        if (c.edit) {
            ExamStore store;
            ASSERT_EQ(store.open(edb), OpenStatus::Ok);
            ASSERT_TRUE(c.edit(store));
        }
        const CliRun run = runCli({ "check", edb.string() });
        EXPECT_TRUE(run.exited) << run;
        // Record 0 marks the sound case, which must exit 0.
        if (!c.record) {
            EXPECT_EQ(run.exitCode, 0) << run;
            continue;
        }
        EXPECT_NE(run.exitCode, 0) << run;
        EXPECT_NE(run.out.find(c.field), std::string::npos) << run;
        // Only the broken record is blamed.
        std::set<int> named;
        const std::regex record(R"(record (\d+)\b)");
        for (auto it = std::sregex_iterator(run.out.begin(), run.out.end(), record);
             it != std::sregex_iterator(); ++it)
            named.insert(std::stoi((*it)[1]));
        EXPECT_EQ(named, std::set<int> { c.record }) << run;
    }
}

// ---- files of older versions, written directly in the store's file layout

// The field list as `db info` prints it.
FieldList listed(const std::vector<FieldDef>& fields)
{
    FieldList out;
    for (const FieldDef& f : fields) {
        // Indexed by FieldType's numeric value, so the array must follow that enum's order; text
        // fields print their width instead.
        static const char* const kTypes[]
            = { "32-bit integer", "boolean", "text", "memo", "date-time", "binary" };
        const std::string type = f.type == FieldType::Text ? "text, " + std::to_string(f.width) + " bytes"
                                                           : kTypes[static_cast<int>(f.type)];
        out.emplace_back(f.name, type);
    }
    return out;
}

// Two years with a month each, three examinations with every particular.
std::vector<ExamRecord> oldRecords()
{
    // Numbers start at 11 rather than 1, so an upgrade that renumbered instead of keeping stored
    // values would fail the comparison.
    auto folder = [](int index, int parent, std::string name, bool open = false) {
        ExamRecord r;
        r.itemNumber = index + 11;
        r.itemIndex = index;
        r.parentIndex = parent;
        r.itemName = std::move(name);
        // Open folders use image 6, closed ones 4, and the selected image is always one above.
        r.imageIndex = open ? 6 : 4;
        r.selectedImageIndex = r.imageIndex + 1;
        r.expanded = open;
        return r;
    };
    // Particulars vary by position: age unit cycles 0, 1, 2, department alternates, and the
    // picture width 4 + index gives each examination its own picture.
    auto patient = [](int index, int parent, std::string name, int sex, DateTime when) {
        ExamRecord r;
        r.itemNumber = index + 11;
        r.itemIndex = index;
        r.parentIndex = parent;
        r.itemName = std::to_string(when.day) + "—" + name;
        r.name = std::move(name);
        r.sex = sex;
        r.imageIndex = sex == 1 ? 0 : 2;
        r.selectedImageIndex = r.imageIndex + 1;
        r.ageUnit = index % 3;
        r.age = std::to_string(3 + index);
        r.addressKind = 2;
        r.address = "解放路" + std::to_string(index) + "号院内三单元五楼东户（老城区）";
        r.department = index % 2 ? "消化内科" : "妇产科";
        // CR LF line breaks plus 300 x's make the findings longer than any short text field.
        r.findings = "肝脏大小形态正常，包膜光滑，实质回声均匀。\r\n胆囊大小正常。" + std::string(300, 'x');
        r.impression = "1.肝、胆未见明显异常\r\n2.请结合临床";
        // Position 3 keeps its notes empty, covering an empty memo.
        r.notes = index == 3 ? "" : "建议复查";
        r.referringDoctor = "李医生";
        r.examiningDoctor = "王建国";
        r.time = when;
        r.picture = hc::platform::encodeJpeg(hc::platform::RgbImage(4 + index, 3), 75);
        return r;
    };
    // Seven records: 2022年 › 12月 (open) › two examinations, then 2023年 (open) › 1月 › one
    // examination.
    return {
        folder(0, -1, "2022年"),
        folder(1, 0, "12月", true),
        patient(2, 1, "张伟", 1, { 2022, 12, 30, 16, 45, 10 }),
        patient(3, 1, "欧阳秀英", 2, { 2022, 12, 31, 8, 5, 0 }),
        folder(4, -1, "2023年", true),
        folder(5, 4, "1月"),
        patient(6, 5, "李娜", 2, { 2023, 1, 2, 9, 30, 59 }),
    };
}

// Whether a file holds a table of that name.
bool holdsTable(const fs::path& file, const std::string& name)
{
    sqlite3* db = nullptr;
    // Read-only, so looking never changes the file under test.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?1", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    // True only when the step yields a row whose count is exactly 1.
    const bool holds = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == 1;
    sqlite3_finalize(s);
    sqlite3_close(db);
    return holds;
}

ino_t inodeOf(const fs::path& path)
{
    struct stat st { };
    // 0 when stat fails; a file rewritten through a copy gets a new inode, one changed in place
    // keeps its own.
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST(CliDb, OldShapesAreUpgradedKeepingOrderAndValues)
{
    const struct {
        const char* what;
        bool oldNames;
        bool addressKind;
        bool copied; // 地址标识 was missing: every record went through the sort table
    } shapes[] = {
        { "科别 and 住址, no 地址标识", true, false, true },
        { "科别 and 住址 with 地址标识: renames only", true, true, false },
        { "current names, no 地址标识", false, false, true },
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.what);
        TempDir dir;
        const fs::path edb = dir / "旧库.edb";
        // oldShape picks the old field list from the two flags, and writeOldPair writes both files
        // in that layout.
        const std::vector<FieldDef> fields = oldShape(shape.oldNames, shape.addressKind);
        const std::vector<ExamRecord> records = oldRecords();
        writeOldPair(edb, fields, records);
        const ino_t inode = inodeOf(edb);

        Info info = infoOf(edb);
        // Before the upgrade `db info` shows the old fields as they stand and asks for the
        // upgrade.
        EXPECT_EQ(info.fields, listed(fields));
        EXPECT_EQ(info.upgradeNeeded, "yes");
        EXPECT_EQ(info.records, 7);
        EXPECT_EQ(info.years, 2);
        EXPECT_EQ(info.months, 2);
        EXPECT_EQ(info.examinations, 3);
        // Saving into a file that still needs the upgrade is refused, and the message mentions it.
        CliRun run = runCli({ "seed", edb.string(), "--count", "1" });
        EXPECT_NE(run.exitCode, 0) << "nothing is saved into a file that needs the upgrade\n" << run;
        EXPECT_NE(run.err.find("upgrade"), std::string::npos) << run;

        run = runCli({ "upgrade", edb.string() });
        ASSERT_EQ(run.exitCode, 0) << run;
        info = infoOf(edb);
        EXPECT_EQ(info.fields, kSchema);
        EXPECT_EQ(info.upgradeNeeded, "no");
        EXPECT_EQ(info.records, 7);
        EXPECT_EQ(info.examinations, 3);
        run = runCli({ "check", edb.string() });
        EXPECT_EQ(run.exitCode, 0) << run;
        // After the upgrade the long texts' table is in the .edb and no longer in the .edt.
        EXPECT_TRUE(holdsTable(edb, "长字段")) << "the texts are kept in the .edb";
        EXPECT_FALSE(holdsTable(companionOf(edb), "长字段"));
        // Without a copy, the .edb must still be the same file on disk.
        if (!shape.copied) {
            EXPECT_EQ(inodeOf(edb), inode) << "renamed in place, not copied";
        }
        {
            ExamStore store;
            ASSERT_EQ(store.open(edb), OpenStatus::Ok);
            ASSERT_EQ(store.count(), static_cast<int>(records.size()));
            for (std::size_t i = 0; i < records.size(); ++i) {
                ExamRecord expected = records[i];
                if (shape.copied)
                    expected.addressKind = 0; // old records read as "地址"
                EXPECT_EQ(store.recordAt(static_cast<int>(i), WithPicture::Yes), expected)
                    << "record " << i + 1;
            }
        }
        // Run again, the upgrade finds nothing to do and still exits 0.
        run = runCli({ "upgrade", edb.string() });
        EXPECT_EQ(run.exitCode, 0) << "a second upgrade has nothing to do\n" << run;
        EXPECT_EQ(infoOf(edb).fields, kSchema);

        // The upgraded file takes new examinations under its latest year.
        run = runCli({ "seed", edb.string(), "--count", "3" });
        ASSERT_EQ(run.exitCode, 0) << run;
        EXPECT_EQ(runCli({ "check", edb.string() }).exitCode, 0);
        // Three old examinations plus the three just seeded.
        EXPECT_EQ(infoOf(edb).examinations, 6);
    }
}

// A pair of format 2 kept the texts in the .edt among the pictures; any
// command that opens it moves them into the .edb, and the check then covers
// them there.
TEST(CliDb, TextsOfAFormat2PairMoveIntoTheEdbAndAreChecked)
{
    TempDir dir;
    const fs::path edb = dir / "旧库.edb";
    const std::vector<ExamRecord> records = oldRecords();
    // Current names with 地址标识, so only the format version differs from a current file.
    writeOldPair(edb, oldShape(false, true), records);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(edb.c_str(), &db), SQLITE_OK);
        // user_version 2 marks the pair as format 2, whose 长字段 table sits in the .edt, as the next
        // line confirms.
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    ASSERT_TRUE(holdsTable(companionOf(edb), "长字段"));

    // Even check moves the texts, and passes afterwards.
    CliRun run = runCli({ "check", edb.string() });
    EXPECT_EQ(run.exitCode, 0) << run;
    EXPECT_TRUE(holdsTable(edb, "长字段"));
    EXPECT_FALSE(holdsTable(companionOf(edb), "长字段"));
    run = runCli({ "info", edb.string() });
    // After the move the printed format version is kAuditVersion.
    EXPECT_NE(run.out.find("format version: " + std::to_string(kAuditVersion) + "\n"), std::string::npos)
        << run;
    // The search index is left to `db upgrade`.
    EXPECT_EQ(parseInfo(run.out).upgradeNeeded, "yes");
    {
        ExamStore store;
        ASSERT_EQ(store.open(edb), OpenStatus::Ok);
        ASSERT_EQ(store.count(), static_cast<int>(records.size()));
        // The move changes no value of any record.
        for (std::size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(store.recordAt(static_cast<int>(i), WithPicture::Yes), records[i]) << "record " << i + 1;
    }

    // Noise over the texts' root page, now in the .edb, is what the check finds.
    sqlite3* db = nullptr;
    sqlite3_open_v2(edb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    // The page number where the 长字段 table starts in the .edb.
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = '长字段'", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    const int page = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    {
        std::fstream out(edb, std::ios::binary | std::ios::in | std::ios::out);
        // Pages count from 1, so page N starts N − 1 pages in; 4096 is the page size taken here.
        out.seekp(static_cast<std::streamoff>(page - 1) * 4096);
        std::string noise(4096, '\0');
        // A fixed linear congruential sequence makes the noise the same on every run.
        unsigned x = 7;
        for (char& c : noise)
            c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
        out.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    }
    run = runCli({ "check", edb.string() });
    EXPECT_NE(run.exitCode, 0) << run;
    // The report names the .edb, the file now holding the damaged table, on stdout or stderr.
    EXPECT_NE((run.out + run.err).find(".edb"), std::string::npos) << run;
}

// ---- db add / dump / count / delete

std::string base64(const std::vector<std::uint8_t>& bytes)
{
    // The standard alphabet with '=' padding.
    static const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Each group of three bytes becomes four characters; a last lone byte 0xFF gives n = 0xFF0000,
    // characters 63 and 48, and so "/w==".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned n = (bytes[i] << 16) | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0)
            | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

std::vector<std::uint8_t> smallJpeg(std::uint8_t shade)
{
    // Every byte of the 32×16 image set to one value, giving a small valid JPEG.
    hc::platform::RgbImage image(32, 16);
    std::fill(image.pixels.begin(), image.pixels.end(), shade);
    return hc::platform::encodeJpeg(image, 75);
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(CliDb, AddSavesEachGoodLineAndRefusesBadOnes)
{
    TempDir dir;
    const fs::path edb = dir / "add.edb";
    ASSERT_EQ(runCli({ "create", edb.string() }).exitCode, 0);
    const std::vector<std::uint8_t> picture = smallJpeg(90);
    // Short texts carry spaces inside them and 描述 a double space with CR LF, to show which are
    // stripped and which kept.
    const std::string good = R"({"姓名":"王 小 明","性别":"男","年龄":"4 5","年龄单位":"岁","地址标识":"住院号",)"
                             R"("地址":"12 34","送检科室":"内 科","描述":"肝脏  正常\r\n","诊断":"未见异常",)"
                             R"("备注":"","送检医师":"李 医生","检查医师":"赵 丽","时间":"2024-05-01 09:30:00",)"
                             R"("图象":")"
        + base64(picture) + "\"}";
    const std::string jsonl = good + "\n"
        + "{\"姓名\":\"坏\",\n" // 2: not JSON
        + "\n" // 3: blank, skipped
        + R"({"姓名":"李梅","性别":"","年龄单位":"月","地址标识":"门诊号","时间":"2024-05-10 10:00:00"})" + "\n"
        + R"({"姓名":"甲","年龄单位":"年","时间":"2024-05-10 10:00:00"})" + "\n" // 5: unit
        + R"({"姓名":"乙","时间":"2024-05-10 10:00:00","图象":"AAAA"})" + "\n" // 6: not a JPEG
        + R"({"姓名":"丙","时间":"2024-02-30 10:00:00"})" + "\n" // 7: no such day
        + R"({"姓名":"丁"})" + "\n" // 8: no time
        + R"({"姓名":"戊","时间":"2024-05-11 08:00:00","住址":"x"})" + "\n" // 9: unknown field
        + R"({"姓名":"己","年龄":45,"时间":"2024-05-11 08:00:00"})" + "\n" // 10: not a text
        + R"({"姓名":"庚","时间":"2025-01-02 08:00:00"})"; // 11: no newline at the end
    writeFile(dir / "in.jsonl", jsonl);

    const CliRun run = runCli({ "add", edb.string(), "--jsonl", (dir / "in.jsonl").string() });
    // Exit 1 because some lines were refused, though the good ones are saved.
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_EQ(run.out, "saved 1 2\nsaved 4 3\nsaved 11 6\n") << run;
    for (int refused : { 2, 5, 6, 7, 8, 9, 10 })
        EXPECT_NE(run.err.find("line " + std::to_string(refused) + " "), std::string::npos) << refused << run;
    // A blank line is skipped without a message.
    EXPECT_EQ(run.err.find("line 3 "), std::string::npos) << run;
    EXPECT_EQ(runCli({ "check", edb.string() }).exitCode, 0);

    ExamStore store;
    ASSERT_EQ(store.open(edb), OpenStatus::Ok);
    ASSERT_EQ(store.count(), 7); // 2024年 5月 1—王小明 10—李梅 2025年 1月 2—庚
    const auto wang = store.recordAt(2, WithPicture::Yes);
    EXPECT_EQ(wang->itemName, "1—王小明");
    // Spaces are taken out of short texts: "王 小 明" gives "王小明", "12 34" gives "1234".
    EXPECT_EQ(wang->name, "王小明");
    EXPECT_EQ(wang->age, "45");
    EXPECT_EQ(wang->address, "1234");
    EXPECT_EQ(wang->department, "内科");
    EXPECT_EQ(wang->referringDoctor, "李医生");
    EXPECT_EQ(wang->examiningDoctor, "赵丽");
    EXPECT_EQ(wang->findings, "肝脏  正常\r\n") << "long texts are stored as typed";
    // 男 gives sex 1 and image 0; 住院号 gives address kind 1; 岁 gives age unit 0.
    EXPECT_EQ(wang->sex, 1);
    EXPECT_EQ(wang->imageIndex, 0);
    EXPECT_EQ(wang->addressKind, 1);
    EXPECT_EQ(wang->ageUnit, 0);
    EXPECT_EQ(wang->picture, picture);
    const auto li = store.recordAt(3, WithPicture::Yes);
    // An empty 性别 is stored as 2 with image 2; 月 gives age unit 1, 门诊号 address kind 2, and no 图象
    // leaves no picture.
    EXPECT_EQ(li->sex, 2);
    EXPECT_EQ(li->imageIndex, 2);
    EXPECT_EQ(li->ageUnit, 1);
    EXPECT_EQ(li->addressKind, 2);
    EXPECT_TRUE(li->picture.empty());
    // Absent labels read as the form's designed captions.
    const auto geng = store.recordAt(6);
    EXPECT_EQ(geng->ageUnit, 0);
    EXPECT_EQ(geng->addressKind, 0);
}

// Short particulars that cannot be stored are refused by line; the long texts'
// line breaks are stored as CR LF however they came.
TEST(CliDb, AddRefusesUnusableParticularsAndStoresBreaksAsCrLf)
{
    TempDir dir;
    const fs::path edb = dir / "limits.edb";
    ASSERT_EQ(runCli({ "create", edb.string() }).exitCode, 0);
    std::string longest;
    for (int i = 0; i < 85; ++i)
        longest += "名"; // 255 bytes of UTF-8
    // Adds the same valid time to each line, so only the members under test can cause a refusal.
    const auto line = [](const std::string& members) {
        return "{" + members + R"(,"时间":"2024-05-01 09:30:00"})" + "\n";
    };
    const std::string jsonl = line(R"("姓名":")" + longest + R"(","描述":"甲\n乙\r丙\r\n丁")") // 1
        + line(R"("姓名":")" + longest + R"(a")") // 2: 256 bytes
        + line(R"("姓名":")" + std::string(1 << 20, 'x') + R"(")") // 3: 1 MB
        + line(R"("姓名":"零\u0000字节")") // 4
        + line(R"("姓名":"甲","年龄":"4\t5")") // 5
        + line(R"("姓名":"甲","地址":"一\n二")") // 6
        + line(R"("姓名":"甲","送检科室":"内\u007f科")") // 7
        + line(R"("姓名":"甲","送检医师":"\u0085王")") // 8
        + line(R"("姓名":"甲","检查医师":"赵\r")") // 9
        + line(R"("姓名":"乙","备注":"一行\n两行")"); // 10
    writeFile(dir / "in.jsonl", jsonl);

    const CliRun run = runCli({ "add", edb.string(), "--jsonl", (dir / "in.jsonl").string() });
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_EQ(run.out, "saved 1 2\nsaved 10 3\n") << run;
    for (int refused = 2; refused <= 9; ++refused)
        EXPECT_NE(run.err.find("line " + std::to_string(refused) + " "), std::string::npos) << refused << run;
    EXPECT_NE(run.err.find("\"姓名\" is longer than 255 bytes"), std::string::npos) << run;
    EXPECT_NE(run.err.find("\"检查医师\" holds a control character"), std::string::npos) << run;

    ExamStore store;
    ASSERT_EQ(store.open(edb), OpenStatus::Ok);
    ASSERT_EQ(store.count(), 4);
    EXPECT_EQ(store.recordAt(2)->name, longest);
    // \n, \r and \r\n all become \r\n: "甲\n乙\r丙\r\n丁" is stored as "甲\r\n乙\r\n丙\r\n丁".
    EXPECT_EQ(store.recordAt(2)->findings, "甲\r\n乙\r\n丙\r\n丁");
    EXPECT_EQ(store.recordAt(3)->notes, "一行\r\n两行");
}

TEST(CliDb, AddKeepsTheDicomIdentityAndMakesTheStudyUid)
{
    TempDir dir;
    const fs::path edb = dir / "identity.edb";
    ASSERT_EQ(runCli({ "create", edb.string() }).exitCode, 0);
    const auto line = [](const std::string& members) {
        return "{" + members + R"(,"时间":"2024-05-01 09:30:00"})" + "\n";
    };
    writeFile(dir / "in.jsonl",
        line(R"("姓名":"甲","患者编号":"P-0815","检查号":"ACC42","研究UID":"1.2.840.99.1")") // 1
            + line(R"("姓名":"乙")") // 2
            + line(R"("姓名":"丙","患者编号":"P-1")") // 3
            + line(R"("姓名":"丁","研究UID":"1.02.3")") // 4: a leading zero
            + line(R"("姓名":"戊","检查号":"12345678901234567")") // 5: 17 characters
            + line(R"("姓名":"己","患者编号":"P\t1")")); // 6
    const CliRun run = runCli({ "add", edb.string(), "--jsonl", (dir / "in.jsonl").string() });
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_EQ(run.out, "saved 1 2\nsaved 2 3\nsaved 3 4\n") << run;
    EXPECT_NE(
        run.err.find("line 4 refused, nothing of it stored: \"研究UID\" is not a UID"), std::string::npos)
        << run;
    EXPECT_NE(
        run.err.find("line 5 refused, nothing of it stored: \"检查号\" is longer than 16"), std::string::npos)
        << run;
    EXPECT_NE(run.err.find("line 6 refused, nothing of it stored: \"患者编号\" holds a control character"),
        std::string::npos)
        << run;

    const CliRun dump = runCli({ "dump", edb.string() });
    ASSERT_EQ(dump.exitCode, 0) << dump;
    const auto lines = linesOf(dump.out);
    // Year, month and the three saved examinations.
    ASSERT_EQ(lines.size(), 5u) << dump;
    // A folder record carries empty identity fields.
    EXPECT_TRUE(lines[0].ends_with(R"("患者编号":"","检查号":"","研究UID":""})")) << lines[0];
    EXPECT_TRUE(lines[2].ends_with(R"("患者编号":"P-0815","检查号":"ACC42","研究UID":"1.2.840.99.1"})"))
        << lines[2];
    // without one, each examination gets a UID of its own under 2.25 (from a UUID)
    const std::regex made(
        R"re(.*"患者编号":"(P-1)?","检查号":"","研究UID":"(2\.25\.[1-9][0-9]{0,38})"\}$)re");
    std::smatch first, second;
    ASSERT_TRUE(std::regex_match(lines[3], first, made)) << lines[3];
    ASSERT_TRUE(std::regex_match(lines[4], second, made)) << lines[4];
    // Two examinations saved without a UID get different ones.
    EXPECT_NE(first[2].str(), second[2].str());
}

TEST(CliDb, AddOfAMissingDatabaseOrFileFailsClearly)
{
    TempDir dir;
    writeFile(dir / "in.jsonl", R"({"姓名":"甲","时间":"2024-05-10 10:00:00"})");
    // A missing database exits 1 and is named in the message.
    CliRun run = runCli({ "add", (dir / "none.edb").string(), "--jsonl", (dir / "in.jsonl").string() });
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_NE(run.err.find("none.edb"), std::string::npos) << run;
    ASSERT_EQ(runCli({ "create", (dir / "a.edb").string() }).exitCode, 0);
    // A missing input file exits 1 and is named too.
    run = runCli({ "add", (dir / "a.edb").string(), "--jsonl", (dir / "none.jsonl").string() });
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_NE(run.err.find("none.jsonl"), std::string::npos) << run;
    // An unknown option exits 2, apart from the 1 of a failed run.
    EXPECT_EQ(runCli({ "add", (dir / "a.edb").string(), "--json", "x" }).exitCode, 2);
}

TEST(CliDb, DumpWritesEveryFieldOfEveryRecordInTableOrder)
{
    TempDir dir;
    const fs::path edb = dir / "dump.edb";
    ASSERT_TRUE(ExamStore::create(edb));
    // Three bytes, not a JPEG, saved through the store rather than `db add`; the dump shows the
    // picture only as an md5 digest of its bytes.
    const std::vector<std::uint8_t> picture { 1, 2, 3 };
    {
        ExamStore store;
        ASSERT_EQ(store.open(edb), OpenStatus::Ok);
        Examination e;
        e.name = "张三";
        e.sexText = "男";
        e.age = "45";
        e.ageUnitText = "岁";
        e.addressCaption = "床号";
        e.address = "3床";
        e.findings = "第一行\r\n\"引号\"\\";
        e.time = { 2024, 3, 5, 9, 7, 0 };
        e.jpeg = picture;
        e.identity = { "P0815", "A42", "2.25.1234" };
        ASSERT_TRUE(saveExamination(store, e));
    }
    const CliRun run = runCli({ "dump", edb.string() });
    ASSERT_EQ(run.exitCode, 0) << run;
    const auto lines = linesOf(run.out);
    // Year, month and examination records.
    ASSERT_EQ(lines.size(), 3u) << run;
    // A folder record: 时间 is null and every text and the picture are empty.
    EXPECT_EQ(lines[0],
        R"({"项目编号":1,"项目索引":0,"父项索引":-1,"图片索引":4,"选中图片索引":5,"展开项目":false,)"
        R"("剪切项目":false,"临时操作":false,"复制索引":"","复制父项":"","项目名称":"2024年","姓名":"",)"
        R"("性别":0,"年龄单位":0,"年龄":"","地址标识":0,"地址":"","送检科室":"","描述":"","诊断":"",)"
        R"("备注":"","送检医师":"","检查医师":"","时间":null,"图象":"","患者编号":"","检查号":"","研究UID":""})");
    // 床号 gives 地址标识 3, the 5th gives "5—张三", and quotes, backslash and CR LF are escaped as in
    // JSON.
    EXPECT_EQ(lines[2],
        R"({"项目编号":3,"项目索引":2,"父项索引":1,"图片索引":0,"选中图片索引":1,"展开项目":false,)"
        R"("剪切项目":false,"临时操作":false,"复制索引":"","复制父项":"","项目名称":"5—张三","姓名":"张三",)"
        R"("性别":1,"年龄单位":0,"年龄":"45","地址标识":3,"地址":"3床","送检科室":"",)"
        R"("描述":"第一行\r\n\"引号\"\\","诊断":"","备注":"","送检医师":"","检查医师":"",)"
        R"("时间":"2024-03-05 09:07:00","图象":"md5:5289df737df57326fcdd22597afb1fac",)"
        R"("患者编号":"P0815","检查号":"A42","研究UID":"2.25.1234"})");
}

// 0 2024年  1 5月  2 1—甲  3 10—乙  4 10—丙  5 12—丁  6 6月  7 1—戊  8 2025年  9 1月  10 3—己
fs::path twoYears(const TempDir& dir)
{
    const fs::path edb = dir / "years.edb";
    EXPECT_TRUE(ExamStore::create(edb));
    ExamStore store;
    EXPECT_EQ(store.open(edb), OpenStatus::Ok);
    const std::pair<const char*, DateTime> exams[] = {
        { "甲", { 2024, 5, 1, 9, 0, 0 } },
        { "乙", { 2024, 5, 10, 9, 0, 0 } },
        { "丙", { 2024, 5, 10, 10, 0, 0 } },
        { "丁", { 2024, 5, 12, 9, 0, 0 } },
        { "戊", { 2024, 6, 1, 9, 0, 0 } },
        { "己", { 2025, 1, 3, 9, 0, 0 } },
    };
    // Pre-incremented, so 甲 gets 0xA1 and so on up to 0xA6 for 己.
    std::uint8_t marker = 0xA0;
    for (const auto& [name, when] : exams) {
        Examination e;
        e.name = name;
        e.sexText = "男";
        e.time = when;
        // A picture that can be recognised in the raw file.
        e.jpeg = { 0xFF, 0xD8, 0xFF };
        e.jpeg.resize(9000, ++marker);
        EXPECT_TRUE(saveExamination(store, e));
    }
    return edb;
}

// The names of the table, in order, as "项目名称/父项索引".
std::string shapeOf(const fs::path& edb)
{
    ExamStore store;
    EXPECT_EQ(store.open(edb), OpenStatus::Ok);
    std::string out;
    // e.g. "2024年/-1 5月/0 1—甲/1 …".
    for (const TreeRow& row : store.treeRows())
        out += (out.empty() ? "" : " ") + row.itemName + "/" + std::to_string(row.parentIndex);
    return out;
}

TEST(CliDb, CountPrintsTheTreeMenuMessage)
{
    TempDir dir;
    const fs::path edb = twoYears(dir);
    const std::pair<int, const char*> cases[] = {
        { 2, "此日人数为：1" }, // the 1st of May, not the 1st of June
        { 3, "此日人数为：2" },
        { 7, "此日人数为：1" },
        { 1, "此月人数为：4" },
        { 9, "此月人数为：1" },
        { 0, "此年人数为：5" },
        { 8, "此年人数为：1" },
    };
    for (const auto& [index, message] : cases) {
        const CliRun run = runCli({ "count", edb.string(), "--index", std::to_string(index) });
        EXPECT_EQ(run.exitCode, 0) << run;
        EXPECT_EQ(run.out, std::string(message) + "\n") << index;
    }
    // Positions run 0 to 10, so 11 is past the end: exit 1 with the index in the message.
    CliRun run = runCli({ "count", edb.string(), "--index", "11" });
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_NE(run.err.find("11"), std::string::npos) << run;
    // A non-numeric or missing --index exits 2.
    EXPECT_EQ(runCli({ "count", edb.string(), "--index", "x" }).exitCode, 2);
    EXPECT_EQ(runCli({ "count", edb.string() }).exitCode, 2);
}

TEST(CliDb, AddPlacesEachExaminationUnderTheLatestYearAndMonthOnly)
{
    TempDir dir;
    const fs::path edb = dir / "order.edb";
    ASSERT_EQ(runCli({ "create", edb.string() }).exitCode, 0);
    std::string jsonl;
    for (const char* line : { "a|2024-03-01 08:00:00", "b|2024-02-01 08:00:00", "c|2024-03-05 08:00:00",
             "d|2023-12-31 08:00:00", "e|2024-03-01 09:00:00", "f|2024-03-01 10:00:00" }) {
        const std::string l = line;
        jsonl += R"({"姓名":")" + l.substr(0, 1) + R"(","时间":")" + l.substr(2) + "\"}\n";
    }
    writeFile(dir / "in.jsonl", jsonl);
    const CliRun run = runCli({ "add", edb.string(), "--jsonl", (dir / "in.jsonl").string() });
    ASSERT_EQ(run.exitCode, 0) << run;
    // a opens 2024年 and 3月 (0, 1) and lands at 2; b needs 2月 (3), at 4; c a new 3月 (5), at 6; d
    // opens 2023年 and 12月, at 9; e a new 2024年 and 3月, at 12; f joins it at 13.
    EXPECT_EQ(run.out, "saved 1 2\nsaved 2 4\nsaved 3 6\nsaved 4 9\nsaved 5 12\nsaved 6 13\n");
    // An earlier month after a later one, and last December after this year, open new records at the end.
    EXPECT_EQ(shapeOf(edb),
        "2024年/-1 3月/0 1—a/1 2月/0 1—b/3 3月/0 5—c/5 2023年/-1 12月/7 31—d/8 2024年/-1 3月/10 1—e/11 1—f/11");
    EXPECT_EQ(runCli({ "check", edb.string() }).exitCode, 0);
    // A day counts only in its own month record.
    for (const auto& [index, message] : std::vector<std::pair<int, std::string>> {
             { 2, "此日人数为：1" }, { 12, "此日人数为：2" }, { 1, "此月人数为：1" }, { 11, "此月人数为：2" },
             { 0, "此年人数为：3" }, { 10, "此年人数为：2" } })
        EXPECT_EQ(runCli({ "count", edb.string(), "--index", std::to_string(index) }).out, message + "\n") << index;
}

TEST(CliDb, DeleteRemovesTheSubtreeRenumbersAndLeavesNothingReadable)
{
    const struct {
        const char* what;
        int index;
        std::string shape;
        std::vector<std::uint8_t> gone; // picture markers of the deleted examinations
    } cases[] = {
        { "an examination in the middle", 3,
            "2024年/-1 5月/0 1—甲/1 10—丙/1 12—丁/1 6月/0 1—戊/5 2025年/-1 1月/7 3—己/8", { 0xA2 } },
        { "the only examination of a month", 7,
            "2024年/-1 5月/0 1—甲/1 10—乙/1 10—丙/1 12—丁/1 6月/0 2025年/-1 1月/7 3—己/8", { 0xA5 } },
        { "a month", 1, "2024年/-1 6月/0 1—戊/1 2025年/-1 1月/3 3—己/4", { 0xA1, 0xA2, 0xA3, 0xA4 } },
        { "a year", 0, "2025年/-1 1月/0 3—己/1", { 0xA1, 0xA2, 0xA3, 0xA4, 0xA5 } },
        { "the last item", 10,
            "2024年/-1 5月/0 1—甲/1 10—乙/1 10—丙/1 12—丁/1 6月/0 1—戊/6 2025年/-1 1月/8", { 0xA6 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path edb = twoYears(dir);
        const CliRun run = runCli({ "delete", edb.string(), "--index", std::to_string(c.index) });
        ASSERT_EQ(run.exitCode, 0) << run;
        EXPECT_EQ(shapeOf(edb), c.shape);
        EXPECT_EQ(runCli({ "check", edb.string() }).exitCode, 0);
        // The deleted pictures are overwritten in the files; the kept ones are there.
        const std::string edt = readFile(companionOf(edb));
        for (std::uint8_t marker = 0xA1; marker <= 0xA6; ++marker) {
            const bool deleted = std::find(c.gone.begin(), c.gone.end(), marker) != c.gone.end();
            // A run of 1000 marker bytes is missing from the .edt exactly when its examination was
            // deleted.
            EXPECT_EQ(edt.find(std::string(1000, static_cast<char>(marker))) == std::string::npos, deleted)
                << int(marker);
        }
    }
    TempDir dir;
    const fs::path edb = twoYears(dir);
    const std::string before = shapeOf(edb);
    // 42 is past the table: exit 1 and the table unchanged.
    const CliRun run = runCli({ "delete", edb.string(), "--index", "42" });
    EXPECT_EQ(run.exitCode, 1) << run;
    EXPECT_EQ(shapeOf(edb), before);
}

TEST(CliDb, DeleteClosesTheParentFolderThatShowedOpen)
{
    TempDir dir;
    const fs::path edb = twoYears(dir);
    {
        ExamStore store;
        ASSERT_EQ(store.open(edb), OpenStatus::Ok);
        // Opens 2024年, 5月 and 6月 so the delete has open folders to close.
        const std::vector<TreeStateChange> open { { 0, true }, { 1, true }, { 6, true } };
        ASSERT_TRUE(writeTreeStates(store, open).ok);
    }
    auto images = [&](int index) {
        ExamStore store;
        EXPECT_EQ(store.open(edb), OpenStatus::Ok);
        const auto r = store.recordAt(index);
        // Image, selected image and state as "6/7/open" or "4/5/closed"; "none" for a position
        // past the end.
        return r ? std::to_string(r->imageIndex) + "/" + std::to_string(r->selectedImageIndex) + "/"
                + (r->expanded ? "open" : "closed")
                 : std::string("none");
    };
    ASSERT_EQ(images(1), "6/7/open");
    // 0 2024年  1 5月  2 1—甲  3 10—乙 ...  6 6月  7 1—戊: deleting 乙 closes 5月 only.
    ASSERT_EQ(runCli({ "delete", edb.string(), "--index", "3" }).exitCode, 0);
    EXPECT_EQ(images(1), "4/5/closed");
    EXPECT_EQ(images(0), "6/7/open");
    EXPECT_EQ(images(5), "6/7/open") << "6月, renumbered, keeps its own state";
    // Deleting the month 6月 (now at 5) closes the year above it.
    ASSERT_EQ(runCli({ "delete", edb.string(), "--index", "5" }).exitCode, 0);
    EXPECT_EQ(images(0), "4/5/closed");
    EXPECT_EQ(runCli({ "check", edb.string() }).exitCode, 0);
}

} // namespace
