/*
 * Exercises ExamStore, which keeps a table of examination records in a pair of files: the .edb
 * main file and the companion at companionPath. The tests create and open a pair, write records,
 * fields and pictures, query by conditions, rename fields, delete ranges with renumbering, and
 * copy or append whole tables, then reopen to check what was stored. Others check that only one
 * opener holds a pair, within a process and across processes. They also check that damaged,
 * foreign, missing or read-only files fail with a status and are left as they were, that a
 * transaction spans both files, and that stale journals are emptied. OpenStore gives each test a
 * fresh pair in its own temporary directory.
 */
#include "records/exam_store.h"

#include "records/exam_check.h"
#include "tests/records/test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

namespace hc::records {
namespace {

using test::at;
using test::TempDir;

// Fills every field, with long names, findings of over 5000 characters and a 3000-byte picture, so
// a round trip shows nothing is cut. Picture bytes are i*7 kept to the low 8 bits, so i = 40 gives
// 280, stored as 24.
ExamRecord fullRecord()
{
    ExamRecord r;
    r.itemNumber = 7;
    r.itemIndex = 0;
    r.parentIndex = -1;
    r.imageIndex = 2;
    r.selectedImageIndex = 3;
    r.expanded = true;
    r.cut = true;
    r.scratch = true;
    r.copyIndex = "复制";
    r.copyParent = "父";
    // Longer than the legacy 30-byte widths: kept whole.
    r.itemName = "12—欧阳娜娜欧阳娜娜欧阳娜娜欧阳娜娜欧阳娜娜";
    r.name = "欧阳娜娜欧阳娜娜欧阳娜娜欧阳娜娜欧阳娜娜";
    r.sex = 2;
    r.ageUnit = 1;
    r.age = "11";
    r.addressKind = 2;
    r.address = "门诊号0012345678901234567890123456789012345678901234567890";
    r.department = "妇产科";
    r.findings = std::string(5000, 'x') + "\r\n肝脏大小形态正常 ,  包膜光滑。";
    r.impression = "1.肝脏未见明显异常\r\n2.胆囊结石";
    r.notes = "建议复查";
    r.referringDoctor = "李医生";
    r.examiningDoctor = "王医生";
    r.time = DateTime { 2024, 3, 12, 8, 30, 5 };
    for (int i = 0; i < 3000; ++i)
        r.picture.push_back(static_cast<std::uint8_t>(i * 7));
    return r;
}

// A store file created and opened for the test.
struct OpenStore {
    TempDir dir;
    // Declared after dir so that dir is built first, since members are initialised in declaration
    // order.
    std::filesystem::path path = dir / "检查.edb";
    ExamStore store;
    OpenStore()
    {
        EXPECT_TRUE(ExamStore::create(path));
        EXPECT_EQ(store.open(path), OpenStatus::Ok);
    }
};

TEST(ExamStore, CreatesTheSchemaInOrderWithNoRecords)
{
    OpenStore s;
    // create makes the companion beside the main file, under the same stem with the .edt
    // extension.
    EXPECT_TRUE(std::filesystem::exists(ExamStore::companionPath(s.path)));
    EXPECT_EQ(ExamStore::companionPath(s.path).filename(), "检查.edt");
    const auto fields = s.store.fields();
    // The fields come back in kExamSchema's order, with its names, types and widths.
    ASSERT_EQ(fields.size(), kExamSchema.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].name, kExamSchema[i].name);
        EXPECT_EQ(fields[i].type, kExamSchema[i].type);
        EXPECT_EQ(fields[i].width, kExamSchema[i].width);
    }
    EXPECT_EQ(s.store.count(), 0);
    EXPECT_EQ(s.store.version(), kStoreVersion);
    EXPECT_FALSE(s.store.needsUpgrade());
    EXPECT_TRUE(s.store.treeRows().empty());
    // With no records, a read by position and the greatest item number both give empty results.
    EXPECT_FALSE(s.store.recordAt(0));
    EXPECT_FALSE(s.store.greatest(Field::ItemNumber));
}

TEST(ExamStore, RecordsReadBackWholeAndKeepTheirOrder)
{
    OpenStore s;
    const ExamRecord full = fullRecord();
    ExamRecord second;
    second.itemIndex = 1;
    second.itemName = "第二";
    // append returns the new record's position, counting from 0.
    ASSERT_EQ(s.store.append(full), 0);
    ASSERT_EQ(s.store.append(second), 1);

    // Reopening checks the records as read back from the files.
    s.store.close();
    ASSERT_EQ(s.store.open(s.path), OpenStatus::Ok);
    EXPECT_EQ(s.store.count(), 2);
    EXPECT_EQ(s.store.recordAt(0, WithPicture::Yes), full);
    ExamRecord withoutPicture = full;
    withoutPicture.picture.clear();
    // recordAt leaves the picture out unless WithPicture::Yes is passed; pictureAt reads the
    // picture alone.
    EXPECT_EQ(s.store.recordAt(0), withoutPicture);
    EXPECT_EQ(s.store.recordAt(1, WithPicture::Yes), second);
    EXPECT_EQ(s.store.pictureAt(0), full.picture);
    EXPECT_TRUE(s.store.pictureAt(1).empty());

    const auto located = s.store.recordByItem(1);
    ASSERT_TRUE(located);
    EXPECT_EQ(located->position, 1);
    EXPECT_EQ(located->record.itemName, "第二");

    const std::vector<TreeRow> rows = s.store.treeRows();
    ASSERT_EQ(rows.size(), 2u);
    // A tree row holds item index, parent index, image index, selected image index and item name.
    // The second row shows 0 as the default for the parent and both image indexes.
    EXPECT_EQ(rows[0], (TreeRow { 0, -1, 2, 3, full.itemName }));
    EXPECT_EQ(rows[1], (TreeRow { 1, 0, 0, 0, "第二" }));

    EXPECT_EQ(s.store.readField(0, Field::Findings), Value(full.findings));
    EXPECT_EQ(s.store.readField(0, Field::Time), Value(*full.time));
    // A time never set reads as std::monostate, and so does a column name that does not exist.
    // readField also takes a column name, as with 展开项目, a boolean column that reads true here.
    EXPECT_EQ(s.store.readField(1, Field::Time), Value(std::monostate {}));
    EXPECT_EQ(s.store.readField(0, "展开项目"), Value(true));
    EXPECT_EQ(s.store.readField(0, "没有"), Value(std::monostate {}));
}

TEST(ExamStore, WritesEveryKindOfField)
{
    OpenStore s;
    // appendBlank adds an empty record at the next position, here 0.
    ASSERT_EQ(s.store.appendBlank(), 0);
    const std::vector<std::uint8_t> jpeg { 0xFF, 0xD8, 0xFF, 1, 2, 3 };
    const struct {
        Field field;
        Value value;
    } cases[] = {
        { Field::ImageIndex, std::int32_t { 6 } },
        { Field::Expanded, true },
        { Field::ItemName, std::string("2024年") },
        { Field::Findings, std::string("所见\r\n第二行") },
        { Field::Notes, std::string("备注") },
        { Field::Time, DateTime { 2023, 12, 31, 23, 59, 59 } },
        { Field::Picture, jpeg },
        { Field::Time, std::monostate {} },
        { Field::Picture, std::vector<std::uint8_t> {} },
    };
    // Each value is written and read straight back. The last two cases overwrite the time and
    // picture set earlier, showing that monostate or an empty byte vector empties the field.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.field)));
        ASSERT_TRUE(s.store.writeField(0, c.field, c.value));
        EXPECT_EQ(s.store.readField(0, c.field), c.value);
    }
    EXPECT_TRUE(s.store.pictureAt(0).empty());
    // Writing past the last record, or to an unknown column name, fails.
    EXPECT_FALSE(s.store.writeField(5, Field::ItemName, std::string("no such record")));
    EXPECT_FALSE(s.store.writeField(0, "没有", std::int32_t { 1 }));
}

TEST(ExamStore, FindsCountsAndExtremesByCondition)
{
    OpenStore s;
    // Parents and names as a year, two months and three examinations.
    const std::vector<std::tuple<int, std::string, int>> rows = {
        { -1, "2024年", 4 },
        { 0, "1月", 4 },
        { 1, "1—甲", 0 },
        { 1, "10—乙", 2 },
        { 0, "2月", 4 },
        { 4, "1—丙", 0 },
    };
    int i = 0;
    for (const auto& [parent, name, image] : rows) {
        ExamRecord r;
        // Item numbers run down from 10 while item indexes run up from 0, so the smallest item
        // number, 5, sits at the last position.
        r.itemNumber = 10 - i;
        r.itemIndex = i++;
        r.parentIndex = parent;
        r.itemName = name;
        r.imageIndex = image;
        r.selectedImageIndex = image + 1;
        ASSERT_TRUE(s.store.append(r));
    }
    auto clauses = [](std::initializer_list<Clause> c) { return std::vector<Clause>(c); };
    const std::vector<Clause> underJanuary
        = clauses({ { Field::ParentIndex, Compare::Equal, std::int32_t { 1 } } });
    const std::vector<Clause> dayOne
        = clauses({ { Field::ItemName, Compare::StartsWith, std::string("1—") } });
    const std::vector<Clause> folders
        = clauses({ { Field::ImageIndex, Compare::GreaterEqual, std::int32_t { 4 } } });
    const std::vector<Clause> nothing = clauses({ { Field::ItemName, Compare::Equal, std::string("无") } });

    EXPECT_EQ(s.store.countWhere(underJanuary), 2);
    EXPECT_EQ(s.store.countWhere(dayOne), 2);
    // The folders are the rows with image index 4: the year and both months.
    EXPECT_EQ(s.store.countWhere(folders), 3);
    EXPECT_EQ(s.store.countWhere({}), 6);
    EXPECT_EQ(s.store.countWhere(nothing), 0);

    // findFirst searches from the given start position. From 3 it skips 1—甲 at 2 and finds 1—丙 at
    // 5; from 6, past the last record, it finds nothing.
    EXPECT_EQ(s.store.findFirst(dayOne), 2);
    EXPECT_EQ(s.store.findFirst(dayOne, 3), 5);
    EXPECT_FALSE(s.store.findFirst(dayOne, 6));
    // findItem maps an item index to a position; here the two are equal.
    EXPECT_EQ(s.store.findItem(4), 4);
    EXPECT_FALSE(s.store.findItem(99));

    // Among records whose parent is 0, the months at 1 and 4, the greatest item index is 4,
    // reported with its position.
    const auto latestMonth = s.store.greatest(
        Field::ItemIndex, clauses({ { Field::ParentIndex, Compare::Equal, std::int32_t { 0 } } }));
    ASSERT_TRUE(latestMonth);
    EXPECT_EQ(latestMonth->value, Value(std::int32_t { 4 }));
    EXPECT_EQ(latestMonth->position, 4);
    const auto firstNumber = s.store.smallest(Field::ItemNumber);
    ASSERT_TRUE(firstNumber);
    EXPECT_EQ(firstNumber->value, Value(std::int32_t { 5 }));
    EXPECT_EQ(firstNumber->position, 5);
    EXPECT_FALSE(s.store.greatest(Field::ItemIndex, nothing));
    // A quote in a value is data, never SQL.
    const std::vector<Clause> hostile
        = clauses({ { Field::ItemName, Compare::Equal, std::string("x' OR '1'='1") } });
    EXPECT_EQ(s.store.countWhere(hostile), 0);
}

TEST(ExamStore, RenamesFields)
{
    OpenStore s;
    ExamRecord r;
    r.department = "内科";
    ASSERT_TRUE(s.store.append(r));
    // Renaming fails for a column that does not exist and for a target name already in use.
    EXPECT_FALSE(s.store.renameField("没有", "别的"));
    EXPECT_FALSE(s.store.renameField("送检科室", "地址")); // exists already
    // The new name holds a double quote. The value written before the rename reads back under the
    // new name.
    ASSERT_TRUE(s.store.renameField("送检科室", "科\"别"));
    EXPECT_TRUE(s.store.fieldExists("科\"别"));
    EXPECT_FALSE(s.store.fieldExists("送检科室"));
    EXPECT_EQ(s.store.readField(0, "科\"别"), Value(std::string("内科")));
    s.store.close();
    ASSERT_EQ(s.store.open(s.path), OpenStatus::Ok);
    EXPECT_TRUE(s.store.fieldExists("科\"别"));
    // After reopening, the renamed column keeps its place, 17, in the field list.
    EXPECT_EQ(s.store.fields()[17].name, "科\"别");
}

// Deleting a range by 项目索引 closes the gap in the order, in 项目索引, and in
// the 父项索引 of the records that follow (those above the parent of the first).
TEST(ExamStore, DeletesARangeAndClosesTheGap)
{
    // year 0, month 1 with 2 and 3, month 4 with 5, year 6, month 7 with 8
    const test::Shape table = { { "2023年", -1 }, { "11月", 0 }, { "1—甲", 1 }, { "2—乙", 1 }, { "12月", 0 },
        { "3—丙", 4 }, { "2024年", -1 }, { "1月", 6 }, { "4—丁", 7 } };
    const struct {
        int first, last;
        test::Shape expected;
    } cases[] = {
        { 2, 2,
            { { "2023年", -1 }, { "11月", 0 }, { "2—乙", 1 }, { "12月", 0 }, { "3—丙", 3 }, { "2024年", -1 },
                { "1月", 5 }, { "4—丁", 6 } } },
        { 1, 3,
            { { "2023年", -1 }, { "12月", 0 }, { "3—丙", 1 }, { "2024年", -1 }, { "1月", 3 },
                { "4—丁", 4 } } },
        { 0, 5, { { "2024年", -1 }, { "1月", 0 }, { "4—丁", 1 } } },
        { 8, 8,
            { { "2023年", -1 }, { "11月", 0 }, { "1—甲", 1 }, { "2—乙", 1 }, { "12月", 0 }, { "3—丙", 4 },
                { "2024年", -1 }, { "1月", 6 } } },
        { 6, 8,
            { { "2023年", -1 }, { "11月", 0 }, { "1—甲", 1 }, { "2—乙", 1 }, { "12月", 0 }, { "3—丙", 4 } } },
    };
    // Each case starts from a fresh pair. Parents after the deleted range drop by its width, and
    // those before it stay. Deleting 2..2 turns 3—丙's parent 4 into 3 and 1月's 6 into 5, but
    // leaves 2—乙's parent 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + ".." + std::to_string(c.last));
        OpenStore s;
        // All the appends share one transaction, committed before the deletion.
        ExamStore::Transaction t(s.store);
        for (std::size_t i = 0; i < table.size(); ++i) {
            ExamRecord r;
            r.itemIndex = static_cast<int>(i);
            r.itemName = table[i].first;
            r.parentIndex = table[i].second;
            r.findings = "所见" + table[i].first;
            // The picture's last byte holds the original position, so the check below can tell
            // whether the picture moved with its record.
            r.picture = { 0xFF, 0xD8, 0xFF, static_cast<std::uint8_t>(i) };
            ASSERT_TRUE(s.store.append(r));
        }
        ASSERT_TRUE(t.commit());
        ASSERT_TRUE(s.store.deleteRange(c.first, c.last));
        EXPECT_EQ(test::shapeOf(s.store), c.expected);
        ASSERT_EQ(s.store.count(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < s.store.count(); ++i) {
            const auto r = s.store.recordAt(i, WithPicture::Yes);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->itemIndex, i);
            // Texts and pictures stay with their own records.
            EXPECT_EQ(r->findings, "所见" + r->itemName);
            const auto original = std::find_if(
                table.begin(), table.end(), [&](const auto& t) { return t.first == r->itemName; });
            EXPECT_EQ(r->picture.back(), static_cast<std::uint8_t>(original - table.begin()));
        }
        // Appending after a deletion takes the next position.
        ExamRecord tail;
        tail.itemName = "尾";
        EXPECT_EQ(s.store.append(tail), static_cast<int>(c.expected.size()));
    }
}

TEST(ExamStore, OnlyOneOpenerAtATimeInThisProcess)
{
    OpenStore s;
    ExamStore second;
    // While the first store holds the pair, a second ExamStore in the same process is refused and
    // create will not replace it.
    EXPECT_EQ(second.open(s.path), OpenStatus::Locked);
    EXPECT_FALSE(ExamStore::create(s.path)) << "a held pair is never replaced";
    s.store.close();
    // Once closed, the pair opens again for the second store.
    EXPECT_EQ(second.open(s.path), OpenStatus::Ok);
}

// A second process cannot open what this one holds, and can once it is closed.
TEST(ExamStore, OnlyOneOpenerAtATimeAcrossProcesses)
{
    TempDir dir;
    const auto path = dir / "共享.edb";
    ASSERT_TRUE(ExamStore::create(path));

    // The child forks before this process opens anything, so it starts clean;
    // it tries to open whenever the parent writes a byte and answers with the result.
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    // The child reads, opens and reports. Each open's result goes back as one byte holding the
    // OpenStatus value.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(toChild[1]);
        close(toParent[0]);
        char go;
        while (read(toChild[0], &go, 1) == 1) {
            // Each round opens with a new store that is destroyed at the end of the round, so the
            // child never holds the pair into the next round.
            ExamStore store;
            const char status = static_cast<char>(store.open(path));
            if (write(toParent[1], &status, 1) != 1)
                _exit(2);
        }
        _exit(0);
    }
    close(toChild[0]);
    close(toParent[1]);
    // Sends one byte to start an open in the child, then waits for the status byte, so the
    // parent's steps and the child's opens alternate strictly.
    auto childOpens = [&] {
        const char go = 'g';
        EXPECT_EQ(write(toChild[1], &go, 1), 1);
        char status = -1;
        EXPECT_EQ(read(toParent[0], &status, 1), 1);
        return static_cast<OpenStatus>(status);
    };

    ExamStore store;
    ASSERT_EQ(store.open(path), OpenStatus::Ok);
    EXPECT_EQ(childOpens(), OpenStatus::Locked);
    ExamRecord r;
    r.itemName = "写入之后";
    ASSERT_TRUE(store.append(r));
    // The child is still refused after a write, so the hold lasts the whole time the pair is open.
    EXPECT_EQ(childOpens(), OpenStatus::Locked);
    store.close();
    EXPECT_EQ(childOpens(), OpenStatus::Ok);

    // Closing the write end makes the child's read return 0, ending its loop with exit code 0;
    // code 2 means a reply could not be written.
    close(toChild[1]);
    int exitStatus = 0;
    waitpid(child, &exitStatus, 0);
    EXPECT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0);
    close(toParent[0]);
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    // Truncates, so a shorter file never keeps the tail of an earlier one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file as bytes; a file that cannot be opened reads as empty.
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A file that is not a store, or a damaged one, fails to open with a result.
// The open makes room for the tree rows from the greatest key: a file whose
// key is absurd opens all the same, without asking for absurd memory.
TEST(ExamStore, AnAbsurdKeyOpensAllTheSame)
{
    OpenStore s;
    ASSERT_TRUE(s.store.append(fullRecord()));
    s.store.close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(s.path.c_str(), &db), SQLITE_OK);
    // Gives every row of 超声库 the same huge 键 value, written straight through SQLite.
    EXPECT_EQ(sqlite3_exec(db, "UPDATE \"超声库\" SET \"键\" = 9000000000000000000", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(s.store.open(s.path), OpenStatus::Ok);
    EXPECT_EQ(s.store.count(), 1);
    // The tree still has exactly one row, for the one record.
    EXPECT_EQ(s.store.treeRows().size(), 1u);
}

TEST(ExamStore, DamagedFilesFailToOpen)
{
    TempDir dir;
    const auto good = dir / "good.edb";
    {
        ASSERT_TRUE(ExamStore::create(good));
        ExamStore store;
        ASSERT_EQ(store.open(good), OpenStatus::Ok);
        ExamStore::Transaction t(store);
        // Four hundred full records make both files large, so truncating either one cuts through
        // its data.
        for (int i = 0; i < 400; ++i) {
            ExamRecord r = fullRecord();
            r.itemIndex = i;
            ASSERT_TRUE(store.append(r));
        }
        ASSERT_TRUE(t.commit());
    }
    const std::string goodMain = readFile(good);
    const std::string goodCompanion = readFile(ExamStore::companionPath(good));
    // A fixed seed makes the noise the same on every run.
    std::mt19937 random(7);
    std::string noise(8192, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());

    const struct {
        const char* what;
        std::string main;
        std::optional<std::string> companion; // nullopt: no companion file
        OpenStatus expected;
    } cases[] = {
        { "text file", "这不是数据库\r\n", goodCompanion, OpenStatus::NotAStore },
        { "random bytes", noise, goodCompanion, OpenStatus::NotAStore },
        { "empty file", "", goodCompanion, OpenStatus::NotAStore },
        { "empty pair", "", "", OpenStatus::NotAStore },
        { "truncated", goodMain.substr(0, goodMain.size() / 2), goodCompanion, OpenStatus::NotAStore },
        { "header only", goodMain.substr(0, 100), goodCompanion, OpenStatus::NotAStore },
        { "no companion", goodMain, std::nullopt, OpenStatus::Missing },
        { "companion is noise", goodMain, noise, OpenStatus::NotAStore },
        { "companion truncated", goodMain, goodCompanion.substr(0, goodCompanion.size() / 3),
            OpenStatus::NotAStore },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = dir / "bad.edb";
        writeFile(path, c.main);
        // Removing the companion first makes sure the nullopt case really lacks one, since the
        // previous case left its own.
        std::filesystem::remove(ExamStore::companionPath(path));
        if (c.companion)
            writeFile(ExamStore::companionPath(path), *c.companion);
        ExamStore store;
        // Only a missing companion gives Missing. Every empty, truncated or noise file, as main or
        // companion, gives NotAStore.
        EXPECT_EQ(store.open(path), c.expected);
        EXPECT_FALSE(store.isOpen());
        EXPECT_EQ(store.count(), 0);
        EXPECT_TRUE(store.treeRows().empty());
        // A failed open leaves both files as they were (an empty file stays empty).
        EXPECT_TRUE(readFile(path) == c.main);
        if (c.companion) {
            EXPECT_TRUE(readFile(ExamStore::companionPath(path)) == *c.companion);
        }
    }
    ExamStore store;
    // A main file that does not exist also gives Missing.
    EXPECT_EQ(store.open(dir / "missing.edb"), OpenStatus::Missing);
}

TEST(ExamStore, AForeignSqliteDatabaseIsNotAStore)
{
    TempDir dir;
    const auto path = dir / "foreign.edb";
    // Both files are valid SQLite databases holding an unrelated table, which is not enough to
    // count as a store.
    for (const auto& p : { path, ExamStore::companionPath(path) }) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    ExamStore store;
    EXPECT_EQ(store.open(path), OpenStatus::NotAStore);
}

TEST(ExamStore, ReadOnlyFilesAreRefused)
{
    // root can write to files whatever their permission bits say, so the case cannot be tested as
    // root.
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root";
    OpenStore s;
    s.store.close();
    std::filesystem::permissions(
        s.path, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    EXPECT_EQ(s.store.open(s.path), OpenStatus::ReadOnly);
}

// A transaction spanning both files is undone in both.
TEST(ExamStore, TransactionsCommitOrRollBackBothFiles)
{
    OpenStore s;
    ExamRecord r = fullRecord();
    {
        ExamStore::Transaction t(s.store);
        ASSERT_TRUE(s.store.append(r));
        ASSERT_EQ(s.store.count(), 1);
        // no commit
    }
    // Leaving the scope without commit undoes the append, picture included.
    EXPECT_EQ(s.store.count(), 0);
    EXPECT_TRUE(s.store.pictureAt(0).empty());
    {
        ExamStore::Transaction t(s.store);
        ASSERT_TRUE(s.store.append(r));
        r.itemIndex = 1;
        ASSERT_TRUE(s.store.append(r));
        ASSERT_TRUE(t.commit());
    }
    s.store.close();
    ASSERT_EQ(s.store.open(s.path), OpenStatus::Ok);
    EXPECT_EQ(s.store.count(), 2);
    // After reopening, the second record is r with item index 1, picture and all.
    EXPECT_EQ(s.store.recordAt(1, WithPicture::Yes), r);
}

// A journal an interrupted run left behind that is not hot (its header not yet
// or no longer valid) is never played back, but may hold old pages, pictures
// being freed among them: the open empties it, and the store works on.
TEST(ExamStore, StaleJournalsAreEmptiedAtOpen)
{
    OpenStore s;
    ExamRecord r = fullRecord();
    ASSERT_TRUE(s.store.append(r));
    s.store.close();
    std::vector<std::filesystem::path> journals;
    for (const auto& file : { s.path, ExamStore::companionPath(s.path) }) {
        std::filesystem::path journal = file;
        journal += "-journal";
        std::ofstream out(journal, std::ios::binary);
        // Each of the two files gets a journal that starts with eight zero bytes, followed by
        // filler.
        out << std::string(8, '\0') << "STALE-PAGE-CONTENT" << std::string(4000, 'x');
        journals.push_back(journal);
    }
    ASSERT_EQ(s.store.open(s.path), OpenStatus::Ok);
    // A journal counts as emptied if it was deleted or left at size 0.
    for (const auto& journal : journals)
        EXPECT_FALSE(std::filesystem::exists(journal) && std::filesystem::file_size(journal) > 0) << journal;
    // The record is unchanged, so nothing from the journals was played back.
    EXPECT_EQ(s.store.recordAt(0, WithPicture::Yes), r);
    r.itemIndex = 1;
    EXPECT_TRUE(s.store.append(r));
    // integrityProblems reports nothing after a write made on top of the emptied journals.
    EXPECT_TRUE(s.store.integrityProblems().empty());
    s.store.close();
    ASSERT_EQ(s.store.open(s.path), OpenStatus::Ok);
    EXPECT_EQ(s.store.count(), 2);
}

TEST(ExamStore, CopiesAndAppendsWholeTables)
{
    OpenStore s;
    for (int i = 0; i < 3; ++i) {
        ExamRecord r = fullRecord();
        r.itemIndex = i;
        r.name = "病人" + std::to_string(i);
        r.picture = { 0xFF, 0xD8, 0xFF, static_cast<std::uint8_t>(i) };
        ASSERT_TRUE(s.store.append(r));
    }
    const auto copy = s.dir / "副本.edb";
    // copyTo writes a new pair that opens as a store of its own.
    ASSERT_TRUE(s.store.copyTo(copy));
    // The copy is a store of its own; appending it doubles the table.
    {
        ExamStore other;
        ASSERT_EQ(other.open(copy), OpenStatus::Ok);
        EXPECT_EQ(other.count(), 3);
        EXPECT_EQ(other.recordAt(2, WithPicture::Yes), s.store.recordAt(2, WithPicture::Yes));
    }
    // Appending the copy puts its records at positions 3 to 5 in the same order, pictures
    // included.
    ASSERT_TRUE(s.store.appendAllFrom(copy));
    ASSERT_EQ(s.store.count(), 6);
    for (int i = 0; i < 6; ++i) {
        const auto r = s.store.recordAt(i, WithPicture::Yes);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->name, "病人" + std::to_string(i % 3));
        EXPECT_EQ(r->picture.back(), i % 3);
    }
    // Deleting a record of the first copy leaves the second copy's pictures with it.
    for (int i = 3; i < 6; ++i)
        ASSERT_TRUE(s.store.writeField(i, Field::ItemIndex, std::int32_t { i }));
    // The appended records carried item indexes 0 to 2, and the loop above renumbered them 3 to 5.
    // So deleteRange(0, 0) takes only the first record, and the old position 3, the copy of 病人0,
    // becomes position 2.
    ASSERT_TRUE(s.store.deleteRange(0, 0));
    EXPECT_EQ(s.store.pictureAt(2).back(), 0);
    // Appending from a file that does not exist fails and adds nothing.
    EXPECT_FALSE(s.store.appendAllFrom(s.dir / "没有.edb"));
    EXPECT_EQ(s.store.count(), 5);
}

TEST(ExamStore, ScratchTablesAreMadeFreshAndDeleted)
{
    TempDir dir;
    {
        // createScratchTables returns an open store on the 临时库 pair in the given directory.
        auto scratch = createScratchTables(dir.path());
        ASSERT_TRUE(scratch);
        EXPECT_TRUE(scratch->isOpen());
        ASSERT_TRUE(scratch->append(fullRecord()));
    }
    auto scratch = createScratchTables(dir.path());
    ASSERT_TRUE(scratch);
    // A second call starts from an empty table, whatever the first left in it.
    EXPECT_EQ(scratch->count(), 0);
    EXPECT_EQ(scratchTablePath(dir.path()), dir / "临时库.edb");
    ASSERT_TRUE(ExamStore::create(sortTablePath(dir.path())));
    // The store is closed before its files are deleted.
    scratch.reset();
    // deleteScratchTables removes both the scratch pair and the sort pair.
    deleteScratchTables(dir.path());
    for (const char* name : { "临时库.edb", "临时库.edt", "排序库.edb", "排序库.edt" })
        EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
}

TEST(ExamStore, CompanionSizeCheckUsesTheLimit)
{
    TempDir dir;
    const struct {
        const char* edb;
        const char* edt;
        std::uintmax_t size;
        bool nearLimit;
    } cases[] = {
        { "a.edb", "a.edt", kCompanionSizeLimit, false },
        { "a.edb", "a.edt", kCompanionSizeLimit + 1, true },
        { "B.EDB", "B.edt", kCompanionSizeLimit + 1, true },
        { "c.edb", "c.edt", 0, false },
        { "none.edb", "other.edt", kCompanionSizeLimit + 1, false },
    };
    // The companion counts as near the limit only when it is larger than kCompanionSizeLimit. An
    // upper-case B.EDB still finds B.edt. none.edb has no companion of its own, so the unrelated
    // large other.edt gives false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edb);
        writeFile(dir / c.edt, "");
        std::filesystem::resize_file(dir / c.edt, c.size); // sparse
        EXPECT_EQ(companionNearLimit(dir / c.edb), c.nearLimit);
        std::filesystem::remove(dir / c.edt);
    }
}

} // namespace
} // namespace hc::records
