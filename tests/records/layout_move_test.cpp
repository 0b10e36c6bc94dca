// Pairs written by the previous version keep the long texts (长字段) in the
// .edt among the pictures; the first open moves them into the .edb in one
// transaction over both files. Whatever stops it, the texts are afterwards in
// exactly one of the two files with nothing lost, and the next open finishes.

#include "records/exam_check.h"
#include "records/exam_store.h"
#include "records/save_examination.h"

#include "tests/records/faulty_vfs.h"
#include "tests/records/test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace hc::records;
using hc::records::test::FaultyVfs;
using hc::records::test::TempDir;
namespace fs = std::filesystem;

namespace {

void exec(sqlite3* db, const std::string& text)
{
    ASSERT_EQ(sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << text << ": " << sqlite3_errmsg(db);
}

// Turns a pair made today into the previous version's layout: 长字段, with the
// very statement that made it, in the .edt, and format version 2 (or older).
void toPreviousLayout(const fs::path& edb, int version = 2)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(edb.c_str(), &db), SQLITE_OK);
    exec(db, "ATTACH DATABASE '" + ExamStore::companionPath(edb).string() + "' AS c");
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM main.sqlite_master WHERE name = '长字段'", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    const std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    exec(db, "BEGIN");
    exec(db, "CREATE TABLE c." + sql.substr(std::string("CREATE TABLE ").size()));
    exec(db, "INSERT INTO c.\"长字段\" SELECT * FROM main.\"长字段\"");
    exec(db, "DROP TABLE main.\"长字段\"");
    exec(db, "PRAGMA main.user_version = " + std::to_string(version));
    exec(db, "COMMIT");
    sqlite3_close(db);
}

// Whether each file holds 长字段, read the way SQLite finds the files after a
// stop (hot journals played back).
std::pair<bool, bool> textsIn(const fs::path& edb)
{
    std::pair<bool, bool> out;
    for (bool* holds : { &out.first, &out.second }) {
        const fs::path file = holds == &out.first ? edb : ExamStore::companionPath(edb);
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE name = '长字段'", -1, &s, nullptr);
        *holds = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int(s, 0) == 1;
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    return out;
}

std::vector<ExamRecord> contentOf(const ExamStore& store)
{
    std::vector<ExamRecord> out;
    for (int p = 0; p < store.count(); ++p)
        out.push_back(store.recordAt(p, WithPicture::Yes).value_or(ExamRecord {}));
    return out;
}

// Examinations whose texts fill many pages, in the previous layout.
struct Previous {
    TempDir dir;
    fs::path edb = dir / "旧库.edb";
    std::vector<ExamRecord> content;

    Previous()
    {
        ExamStore::create(edb);
        ExamStore store;
        store.open(edb);
        for (int i = 0; i < 24; ++i) {
            Examination e = test::exam("病人" + std::to_string(i), test::at(2023 + i / 12, 1 + i % 12, 3));
            e.findings = "肝脏大小形态正常。" + std::string(1500 + 97 * i, 'a' + i % 26);
            e.impression = "结论" + std::to_string(i);
            e.notes = i % 3 ? "" : "复查";
            saveExamination(store, e);
        }
        content = contentOf(store);
        store.close();
        toPreviousLayout(edb);
    }

    fs::path copyInto(const TempDir& to) const
    {
        const fs::path copy = to / "库.edb";
        fs::copy_file(edb, copy);
        fs::copy_file(ExamStore::companionPath(edb), ExamStore::companionPath(copy));
        return copy;
    }
};

const Previous& previous()
{
    static const Previous made;
    return made;
}

// Opened now: in today's layout, with every value as before and a clean check.
void expectMovedAndWhole(const fs::path& edb, const std::string& what)
{
    ExamStore store;
    ASSERT_EQ(store.open(edb), OpenStatus::Ok) << what;
    EXPECT_EQ(store.version(), kNameIndexVersion) << what;
    EXPECT_EQ(contentOf(store), previous().content) << what;
    EXPECT_TRUE(checkStore(store).empty()) << what;
    store.close();
    EXPECT_EQ(textsIn(edb), std::make_pair(true, false)) << what;
}

TEST(TextLayout, APreviousPairIsMovedAtOpenWithEveryValueKept)
{
    ASSERT_EQ(textsIn(previous().edb), std::make_pair(false, true)) << "the fixture is in the previous layout";
    TempDir dir;
    const fs::path edb = previous().copyInto(dir);
    expectMovedAndWhole(edb, "first open");
    // Nothing is left to move, and the store goes on as any other.
    ExamStore store;
    ASSERT_EQ(store.open(edb), OpenStatus::Ok);
    ASSERT_TRUE(saveExamination(store, test::exam("新病人", test::at(2024, 12, 30))));
    EXPECT_EQ(store.recordAt(store.count() - 1)->name, "新病人");
    EXPECT_TRUE(checkStore(store).empty());
}

// The move killed before each write and each file deletion in turn, until
// one run gets through: every stop leaves the texts in exactly one file, and
// the next open finishes the move with nothing lost.
TEST(TextLayout, AMoveKilledAtAnyMomentLeavesOneLayoutAndFinishesLater)
{
    bool finished = false;
    int leftPrevious = 0;
    int leftMoved = 0;
    for (long event = 0; !finished && event < 3000; ++event) {
        TempDir dir;
        const fs::path edb = previous().copyInto(dir);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FaultyVfs vfs;
            FaultyVfs::killAt(event);
            ExamStore store;
            const bool opened = store.open(edb) == OpenStatus::Ok;
            store.close();
            ::_exit(opened ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        const std::string what = "killed before event " + std::to_string(event);
        if (WEXITSTATUS(status) == 0)
            finished = true;
        else
            ASSERT_EQ(WEXITSTATUS(status), FaultyVfs::kKilled) << what;
        const auto where = textsIn(edb);
        EXPECT_NE(where.first, where.second) << what << ": the texts must be in exactly one file";
        if (!finished)
            ++(where.first ? leftMoved : leftPrevious);
        expectMovedAndWhole(edb, what);
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(leftPrevious, 0);
    EXPECT_GT(leftMoved, 0) << "kills after the commit point, while the journals are cleared";
}

// A disk that fills up during the move: the open still succeeds with the
// texts where they were, the store reads as before, and once there is room
// the next open moves them. (With no room at all the open fails before the
// move, as for any pair.)
TEST(TextLayout, AMoveThatMeetsAFullDiskIsTriedAgainAtTheNextOpen)
{
    FaultyVfs vfs;
    bool finished = false;
    int keptPrevious = 0;
    for (long budget = 0; !finished && budget < 3000; ++budget) {
        TempDir dir;
        const fs::path edb = previous().copyInto(dir);
        const std::string what = "budget " + std::to_string(budget);
        ExamStore store;
        FaultyVfs::failAfter(budget);
        const OpenStatus status = store.open(edb);
        finished = !FaultyVfs::refusedWrites();
        FaultyVfs::lift();
        if (status == OpenStatus::Ok) {
            keptPrevious += finished ? 0 : 1;
            EXPECT_EQ(contentOf(store), previous().content) << what;
            // The move (format 3) and the name index (format 4) are two steps:
            // the disk may fill up before either.
            const int version = store.version();
            EXPECT_EQ(version == kNameIndexVersion, finished) << what;
            EXPECT_TRUE(version == 2 || version == 3 || version == kNameIndexVersion)
                << what << ": " << version;
            store.close();
            EXPECT_EQ(textsIn(edb), std::make_pair(version >= 3, version < 3)) << what;
        } else {
            // Refused before the move, or while the index step's rollback was pending.
            EXPECT_FALSE(finished) << what;
            const auto where = textsIn(edb);
            EXPECT_NE(where.first, where.second) << what;
        }
        expectMovedAndWhole(edb, what);
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(keptPrevious, 0);
}

// An older shape that the upgrade copies record by record (no 地址标识) must
// have its texts moved first: its copy replaces the .edt before the .edb, and
// a stop between the two would otherwise leave neither file with the texts.
// While the move has not happened the upgrade is refused and changes nothing.
TEST(TextLayout, TheCopyingUpgradeWaitsForTheMove)
{
    TempDir dir;
    const fs::path edb = dir / "旧库.edb";
    std::vector<FieldDef> fields;
    for (const FieldDef& f : kExamSchema) {
        if (f.name != "地址标识")
            fields.push_back(f);
    }
    ASSERT_TRUE(ExamStore::create(edb, fields, 1));
    {
        ExamStore store;
        ASSERT_EQ(store.open(edb), OpenStatus::Ok);
        for (int i = 0; i < 6; ++i) {
            const auto at = store.appendBlank();
            ASSERT_TRUE(at);
            ASSERT_TRUE(store.writeField(*at, Field::ItemIndex, std::int32_t { i }));
            ASSERT_TRUE(store.writeField(*at, Field::ParentIndex, std::int32_t { i == 0 ? -1 : i == 1 ? 0 : 1 }));
            ASSERT_TRUE(store.writeField(*at, Field::ImageIndex, std::int32_t { i < 2 ? 4 : 0 }));
            ASSERT_TRUE(store.writeField(*at, Field::SelectedImageIndex, std::int32_t { i < 2 ? 5 : 1 }));
            ASSERT_TRUE(store.writeField(*at, Field::Findings, "所见" + std::string(2000, 'a' + i)));
        }
    }
    toPreviousLayout(edb, 1);
    const auto findings = [&] {
        ExamStore store;
        EXPECT_EQ(store.open(edb), OpenStatus::Ok);
        std::vector<Value> out;
        for (int p = 0; p < store.count(); ++p)
            out.push_back(store.readField(p, Field::Findings));
        return out;
    };
    TempDir scratch;
    bool refusedOnce = false;
    {
        FaultyVfs vfs;
        for (long budget = 0; !refusedOnce && budget < 3000; ++budget) {
            ExamStore store;
            FaultyVfs::failAfter(budget);
            const OpenStatus status = store.open(edb);
            const bool refused = FaultyVfs::refusedWrites();
            FaultyVfs::lift();
            if (status != OpenStatus::Ok || !refused)
                continue; // failed before the move, or moved: neither is the case here
            ASSERT_TRUE(store.needsUpgrade());
            EXPECT_EQ(store.upgrade(scratch.path()), UpgradeStatus::Failed);
            refusedOnce = true;
        }
        ASSERT_TRUE(refusedOnce) << "a budget that stops the move but not the open";
    }
    // The refused upgrade left the texts where they were; the next open moves
    // them, and then the upgrade goes through.
    EXPECT_EQ(textsIn(edb), std::make_pair(false, true));
    const std::vector<Value> before = findings();
    ASSERT_EQ(textsIn(edb), std::make_pair(true, false));
    ExamStore store;
    ASSERT_EQ(store.open(edb), OpenStatus::Ok);
    EXPECT_EQ(store.version(), 1) << "an older format keeps its number until the upgrade";
    EXPECT_EQ(store.upgrade(scratch.path()), UpgradeStatus::Done);
    EXPECT_EQ(store.version(), kStoreVersion);
    store.close();
    EXPECT_EQ(textsIn(edb), std::make_pair(true, false));
    EXPECT_EQ(findings(), before);
    EXPECT_EQ(std::get<std::string>(before.back()), "所见" + std::string(2000, 'f'));
}

} // namespace
