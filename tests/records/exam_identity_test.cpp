// The DICOM identity kept beside each examination (format 5).

#include "records/audited_changes.h"
#include "records/exam_identity.h"
#include "records/recycle_bin.h"
#include "records/tree_deletion.h"
#include "tests/records/test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <regex>

namespace hc::records {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Runs the statements on the main file through SQLite directly, bypassing ExamStore, to give a
// file a shape the store would not write itself. SQLite's error text goes into the failure
// message.
void runSql(const fs::path& edb, const std::string& statements)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(edb.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Counts a table's rows with a raw query. rows stays -1 when the open or the query fails, a
// missing table included, because the callback runs only for a result row. So -1 tells a test the
// table is absent.
int rowsOf(const fs::path& edb, const std::string& table)
{
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open(edb.string().c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, ("SELECT count(*) FROM \"" + table + "\"").c_str(),
            [](void* out, int, char** values, char**) {
                *static_cast<int*>(out) = std::atoi(values[0]);
                return 0;
            },
            &rows, nullptr);
    }
    sqlite3_close(db);
    return rows;
}

// Builds an examination with the shared test helper and attaches the identity before it is saved.
Examination withIdentity(std::string name, DateTime when, ExamIdentity identity)
{
    Examination e = exam(std::move(name), when);
    e.identity = std::move(identity);
    return e;
}

// Saving into an empty store also makes tree records above the examination, so position 0 is a
// year record. examIndex is an item index, and findItem turns it into the position that identityAt
// takes.
TEST(ExamIdentity, SavedWithTheExaminationAndAStudyUidMadeWhenNoneCame)
{
    TempDir dir;
    const fs::path edb = dir / "库.edb";
    ASSERT_TRUE(ExamStore::create(edb));
    ExamStore store;
    ASSERT_EQ(store.open(edb), OpenStatus::Ok);
    const auto given = saveExamination(store, withIdentity("甲", at(2024, 5, 1), { "P1", "A1", "1.2.3" }));
    const auto made = saveExamination(store, exam("乙", at(2024, 5, 2)));
    ASSERT_TRUE(given && made);
    EXPECT_EQ(store.identityAt(*store.findItem(given->examIndex)), (ExamIdentity { "P1", "A1", "1.2.3" }));
    const ExamIdentity stored = store.identityAt(*store.findItem(made->examIndex));
    EXPECT_EQ(stored, made->identity);
    // A made study UID must be 2.25 followed by one decimal integer of at most 39 digits with no
    // leading zero, so 2.25.1234 passes and 2.25.0123 fails.
    EXPECT_TRUE(std::regex_match(stored.studyUid, std::regex(R"(2\.25\.[1-9][0-9]{0,38})")))
        << stored.studyUid;
    EXPECT_EQ(store.identityAt(0), ExamIdentity {}) << "a year record has none";
}

// A pair of format 4 (no identity table, no send queue) gains both at the
// first open, keeps every record, and takes identities from then on. The step
// is safe to run again over tables already there.
TEST(ExamIdentity, AFormat4PairIsUpgradedInPlace)
{
    TempDir dir;
    const fs::path edb = dir / "旧.edb";
    ASSERT_TRUE(ExamStore::create(edb));
    {
        ExamStore store;
        ASSERT_EQ(store.open(edb), OpenStatus::Ok);
        ASSERT_TRUE(saveExamination(store, exam("甲", at(2024, 5, 1))));
    }
    // Removes the identity table, its deletion trigger on 超声库 and the send queue, then sets
    // user_version to 4, so the next open sees a format 4 pair.
    runSql(edb,
        "DROP TRIGGER \"超声库_删除标识\"; DROP TABLE \"检查标识\"; DROP TABLE \"待发送\"; "
        "PRAGMA user_version = 4;");
    // rowsOf answering -1 confirms the table is gone before the upgrade.
    ASSERT_EQ(rowsOf(edb, "检查标识"), -1);
    {
        ExamStore store;
        ASSERT_EQ(store.open(edb), OpenStatus::Ok);
        // A single open runs every step up to kAuditVersion, not just the format 5 one.
        EXPECT_EQ(store.version(), kAuditVersion);
        // There are three records: two tree records made with 甲, and 甲 itself at position 2.
        ASSERT_EQ(store.count(), 3);
        EXPECT_EQ(store.recordAt(2)->name, "甲");
        // A record written before the upgrade has no identity row, so it reads back as an empty
        // identity.
        EXPECT_EQ(store.identityAt(2), ExamIdentity {});
        const auto saved
            = saveExamination(store, withIdentity("乙", at(2024, 5, 2), { "P2", "A2", "1.2.4" }));
        ASSERT_TRUE(saved);
        // 乙 falls in the same month, so only one record is added, at position 3.
        EXPECT_EQ(store.identityAt(3).accession, "A2");
    }
    // Only 乙 has a row; the upgrade makes none for 甲.
    EXPECT_EQ(rowsOf(edb, "检查标识"), 1);
    EXPECT_EQ(rowsOf(edb, "待发送"), 0);

    // the step again over its own tables, as after a version number lost
    runSql(edb, "PRAGMA user_version = 4;");
    ExamStore store;
    ASSERT_EQ(store.open(edb), OpenStatus::Ok);
    // the later quick steps run at the same open; only the text index waits
    EXPECT_EQ(store.version(), kAuditVersion);
    EXPECT_EQ(store.identityAt(3).accession, "A2");
}

TEST(ExamIdentity, GoesWithItsExamination)
{
    TempDir dir;
    const fs::path edb = dir / "库.edb";
    ASSERT_TRUE(ExamStore::create(edb));
    {
        ExamStore store;
        ASSERT_EQ(store.open(edb), OpenStatus::Ok);
        ASSERT_TRUE(saveExamination(store, withIdentity("甲", at(2024, 5, 1), { "P1", "A1", "1.2.3" })));
        ASSERT_TRUE(saveExamination(store, withIdentity("乙", at(2024, 5, 2), { "P2", "A2", "1.2.4" })));
        // Deletes 甲 at position 2. The loop then frees the deleted content one pass at a time
        // until none is left.
        ASSERT_TRUE(deleteSubtree(store, 2).ok);
        while (store.hasDeletedContent())
            ASSERT_TRUE(store.freeDeletedContent());
        // 乙 slides from position 3 to 2 and its identity follows it, so identities are not tied to
        // a position.
        ASSERT_EQ(store.recordAt(2)->name, "乙");
        EXPECT_EQ(store.identityAt(2).accession, "A2");
        // a record appended now never finds the deleted one's identity
        ASSERT_TRUE(saveExamination(store, withIdentity("丙", at(2024, 5, 3), { "P3", "", "" })));
        // 丙 takes position 3, the slot 乙 held before the deletion, and reads back only its own
        // values.
        EXPECT_EQ(store.identityAt(3).patientId, "P3");
        EXPECT_EQ(store.identityAt(3).accession, "");
    }
    // There are two rows, for 乙 and 丙; 甲's row did not outlive its deletion.
    EXPECT_EQ(rowsOf(edb, "检查标识"), 2);
}

// An examination put back from the recycle bin stays in its study: the PACS
// already holds its pictures under that Study Instance UID.
TEST(ExamIdentity, ComesBackFromTheRecycleBin)
{
    TempDir dir;
    const fs::path edb = dir / "库.edb";
    ASSERT_TRUE(ExamStore::create(edb));
    ExamStore store;
    ASSERT_EQ(store.open(edb), OpenStatus::Ok);
    const DateTime now = at(2024, 6, 1);
    ASSERT_TRUE(saveExamination(store, withIdentity("甲", at(2024, 5, 1), { "P1", "A1", "1.2.3" })));
    // Moves 甲 to the bin rather than erasing it, recorded under the given user and time.
    ASSERT_TRUE(deleteAudited(store, 2, DeletionKind::ToBin, "张医生", now).ok);
    const auto bin = binEntries(store).value();
    ASSERT_EQ(bin.size(), 1u);
    const BinRestore back = restoreFromBin(store, bin[0].id, "张医生", now);
    ASSERT_TRUE(back.ok);
    // The restore brings back the original identity rather than making a new study UID.
    EXPECT_EQ(back.saved.identity, (ExamIdentity { "P1", "A1", "1.2.3" }));
    EXPECT_EQ(store.identityAt(back.saved.examIndex), (ExamIdentity { "P1", "A1", "1.2.3" }));
}

// Appending another table's records brings their identities along.
TEST(ExamIdentity, ComesAlongWhenRecordsAreAppended)
{
    TempDir dir;
    const fs::path from = dir / "源.edb";
    const fs::path into = dir / "库.edb";
    ASSERT_TRUE(ExamStore::create(from));
    ASSERT_TRUE(ExamStore::create(into));
    {
        ExamStore source;
        ASSERT_EQ(source.open(from), OpenStatus::Ok);
        ASSERT_TRUE(saveExamination(source, withIdentity("甲", at(2024, 5, 1), { "P1", "A1", "1.2.3" })));
    }
    ExamStore store;
    ASSERT_EQ(store.open(into), OpenStatus::Ok);
    ASSERT_TRUE(saveExamination(store, withIdentity("乙", at(2024, 6, 1), { "P2", "A2", "1.2.4" })));
    // The target already holds its tree records and 乙 at positions 0 to 2. The source's three
    // records follow at 3 to 5, with 甲 last.
    ASSERT_TRUE(store.appendAllFrom(from));
    ASSERT_EQ(store.count(), 6);
    EXPECT_EQ(store.identityAt(2), (ExamIdentity { "P2", "A2", "1.2.4" }));
    EXPECT_EQ(store.recordAt(5)->name, "甲");
    EXPECT_EQ(store.identityAt(5), (ExamIdentity { "P1", "A1", "1.2.3" }));
}

TEST(ExamIdentity, FaultsOfTheValues)
{
    // Each case pairs an identity with the text identityFault returns, where empty means no fault.
    // The limits are 64 for 患者编号, 16 for 检查号 and 64 for the whole UID, so 2.25. plus 59 nines (64
    // characters) passes and plus 60 (65) fails. A UID component may be a lone 0, as in 0.1, but
    // may not start with 0, as in 1.02, or be empty, as in 1..2 and 1.2.
    const std::pair<ExamIdentity, std::string> cases[] = {
        { { "P-1", "ACC-1", "1.2.840.10008.1" }, "" },
        { { "", "", "" }, "" },
        { { std::string(64, 'x'), std::string(16, 'y'), "2.25." + std::string(59, '9') }, "" },
        { { "王小东的编号", "检查号一", "0.1" }, "" },
        { { std::string(65, 'x'), "", "" }, "\"患者编号\" is longer than 64 characters" },
        { { "", std::string(17, 'y'), "" }, "\"检查号\" is longer than 16 characters" },
        { { "P\n1", "", "" }, "\"患者编号\" holds a control character" },
        { { "", "A\t1", "" }, "\"检查号\" holds a control character" },
        { { "", "", "2.25." + std::string(60, '9') },
            "\"研究UID\" is not a UID (digits and dots, at most 64)" },
        { { "", "", "1.02" }, "\"研究UID\" is not a UID (digits and dots, at most 64)" },
        { { "", "", "1..2" }, "\"研究UID\" is not a UID (digits and dots, at most 64)" },
        { { "", "", "1.2." }, "\"研究UID\" is not a UID (digits and dots, at most 64)" },
        { { "", "", "1.2a" }, "\"研究UID\" is not a UID (digits and dots, at most 64)" },
    };
    for (const auto& [identity, fault] : cases)
        EXPECT_EQ(identityFault(identity), fault) << identity.patientId << "/" << identity.studyUid;
}

} // namespace
} // namespace hc::records
