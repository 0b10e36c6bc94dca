// Backups, the audit trail, the recycle bin and the generation mark of the
// pair: what an administrator relies on when the data is at stake.

#include "records/audit_trail.h"
#include "records/audited_changes.h"
#include "records/recycle_bin.h"
#include "records/store_backup.h"
#include "records/store_scrub.h"
#include "records/tree_deletion.h"

#include "tests/records/test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <fstream>
#include <regex>

namespace hc::records {
namespace {

namespace fs = std::filesystem;
using test::at;
using test::exam;
using test::TempDir;

// The fixed time passed to every audited call, so names and trail entries derived from it can be
// matched exactly.
const platform::DateTime kNow { 2026, 3, 9, 10, 0, 0 };

// Opens the file through a plain SQLite connection and skips ExamStore, so the tests can change or
// damage a file as another program would. An ASSERT failure here ends only this helper.
void exec(const fs::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Every examination as (tree shape, texts, picture) in physical order.
std::vector<ExamRecord> examinations(const ExamStore& store)
{
    std::vector<ExamRecord> out;
    for (int p = 0; p < store.count(); ++p) {
        auto r = store.recordAt(p, WithPicture::Yes);
        if (r && r->isExamination()) {
            // Clears the tree positions, so that examinations compare by content alone even when
            // their places in the tree have changed.
            r->itemNumber = r->itemIndex = r->parentIndex = 0;
            out.push_back(*r);
        }
    }
    return out;
}

// The action texts of the audit trail in the order auditEntries gives them.
std::vector<std::string> actions(const ExamStore& store)
{
    std::vector<std::string> out;
    const auto entries = auditEntries(store);
    for (const AuditEntry& e : entries.value())
        out.push_back(e.action);
    return out;
}

struct Database {
    TempDir dir;
    fs::path edb = dir / "超声.edb";
    ExamStore store;
    // Creates and opens a fresh pair, then saves the examinations through the audited path, so
    // each save adds one trail entry. Months cycle over 1 to 3 and days run 1 + n. Each
    // examination gets its own findings and a one-byte picture equal to n, so any mix-up shows.
    explicit Database(int examinations = 12)
    {
        EXPECT_TRUE(ExamStore::create(edb));
        EXPECT_EQ(store.open(edb), OpenStatus::Ok);
        for (int n = 0; n < examinations; ++n) {
            Examination e = exam("病人" + std::to_string(n), at(2024, 1 + n % 3, 1 + n));
            e.findings = "所见" + std::to_string(n);
            e.jpeg.push_back(static_cast<std::uint8_t>(n));
            EXPECT_TRUE(saveAudited(store, e, "张医生", kNow));
        }
    }
    // Made on demand, so tests can also point a backup at a folder that does not exist.
    fs::path backupFolder()
    {
        const fs::path f = dir / "备份";
        fs::create_directories(f);
        return f;
    }
};

TEST(Backup, MadeWhileSavingVerifiesAndRestoresWithTheTrailCarriedOver)
{
    Database d;
    const auto before = examinations(d.store);
    // One page a step: saves fall between the steps of the copy, which takes them along.
    StoreBackup backup(d.store, d.backupFolder(), "张医生", kNow, 1);
    int saved = 0;
    // Each step copies one page, and the loop saves between steps while the copy runs. The first
    // three steps each add one examination.
    while (backup.step()) {
        if (saved < 3) {
            ASSERT_TRUE(
                saveAudited(d.store, exam("途中" + std::to_string(saved++), at(2024, 4, 1)), "李医生", kNow));
        }
    }
    ASSERT_TRUE(backup.outcome().ok) << backup.outcome().error;
    EXPECT_EQ(saved, 3);
    const fs::path copy = backup.outcome().edb;
    const Verification v = verifyBackup(copy);
    ASSERT_TRUE(v.ok) << v.problem;
    // At least as many as before, because the copy may also hold the examinations saved during it.
    EXPECT_GE(v.examinations, static_cast<int>(before.size()));

    // Work goes on after the backup, then the backup is restored.
    ASSERT_TRUE(deleteAudited(d.store, 0, DeletionKind::Final, "张医生", kNow).ok);
    const auto trailBefore = actions(d.store);
    // The store is closed before the restore replaces its files.
    d.store.close();
    const RestoreOutcome restored = restoreBackup(copy, d.edb, "王医生", kNow);
    ASSERT_TRUE(restored.ok) << restored.error;
    // The replaced file is set aside under a name built from kNow, 2026-03-09 10:00:00, as
    // 20260309-100000.
    EXPECT_TRUE(std::regex_match(
        restored.aside.filename().string(), std::regex(R"(超声\.before-restore-20260309-100000\.edb)")));
    EXPECT_TRUE(fs::exists(ExamStore::companionPath(restored.aside)));
    ASSERT_EQ(d.store.open(d.edb), OpenStatus::Ok);
    auto restoredExams = examinations(d.store);
    // Only the first examinations are compared with the state before the backup; the extra ones
    // saved during the copy are cut off.
    restoredExams.resize(before.size());
    EXPECT_EQ(restoredExams, before);
    // Never rolled back: the replaced pair's entries, then the restore.
    auto trail = actions(d.store);
    // The trail is not taken from the backup: the restored pair carries the replaced pair's
    // entries, including the deletion made after the backup, plus one new entry for the restore.
    ASSERT_EQ(trail.size(), trailBefore.size() + 1);
    EXPECT_EQ(std::vector(trail.begin(), trail.end() - 1), trailBefore);
    EXPECT_EQ(trail.back(), "恢复");
}

TEST(Backup, MissingFolderIsToldAndTheSourceIsUntouched)
{
    Database d(2);
    StoreBackup backup(d.store, d.dir / "没有", "张医生", kNow);
    EXPECT_FALSE(backup.step());
    EXPECT_FALSE(backup.outcome().ok);
    EXPECT_NE(backup.outcome().error.find("备份文件夹不存在"), std::string::npos) << backup.outcome().error;
    // The two entries are the constructor's two saves; a backup that failed adds none.
    EXPECT_EQ(actions(d.store).size(), 2u) << "no entry for a backup that was not made";
}

// Runs as an ordinary user (root writes anywhere).
TEST(ExamStore, ReadOnlyBackupFolderIsTold)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    Database d(2);
    const fs::path folder = d.backupFolder();
    // The owner may list and enter the folder but not create files in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    StoreBackup backup(d.store, folder, "张医生", kNow);
    EXPECT_FALSE(backup.run().ok);
    EXPECT_NE(backup.outcome().error.find("不能写入"), std::string::npos) << backup.outcome().error;
}

TEST(Backup, UnfinishedAlteredOrForeignCopiesAreRefused)
{
    Database d(4);
    const fs::path folder = d.backupFolder();
    // run() carries the backup through to the end, and its edb is the path of the copied database,
    // which is empty on failure.
    const fs::path good = StoreBackup(d.store, folder, "张医生", kNow).run().edb;
    ASSERT_FALSE(good.empty());

    // A backup stopped half way: its files without the verification record.
    const fs::path stopped = folder / "超声-20260308-090000";
    fs::create_directory(stopped);
    fs::copy_file(good, stopped / "超声.edb");
    fs::copy_file(ExamStore::companionPath(good), stopped / "超声.edt");
    EXPECT_FALSE(verifyBackup(stopped / "超声.edb").ok);

    // An altered copy, and a copy whose .edt belongs to another database.
    const fs::path altered = folder / "改动";
    fs::copy(good.parent_path(), altered);
    // A raw change after verification, which a check of the copy must notice.
    exec(altered / "超声.edb", "UPDATE \"超声库\" SET \"姓名\" = '别人' WHERE \"姓名\" = '病人1'");
    Database other(1);
    const fs::path foreign = folder / "混合";
    fs::copy(good.parent_path(), foreign);
    // The copy's .edt is replaced by the other database's, so the pair no longer belongs together.
    fs::copy_file(
        other.edb.parent_path() / "超声.edt", foreign / "超声.edt", fs::copy_options::overwrite_existing);
    other.store.close();
    // Each bad copy must fail verification with a reason, and a restore from it must leave the
    // live database file at its old size. The store is closed before each restore and reopened
    // afterwards.
    for (const fs::path& bad : { altered / "超声.edb", foreign / "超声.edb", stopped / "超声.edb" }) {
        const Verification v = verifyBackup(bad);
        EXPECT_FALSE(v.ok) << bad;
        EXPECT_FALSE(v.problem.empty());
        d.store.close();
        const auto sizeBefore = fs::file_size(d.edb);
        const RestoreOutcome r = restoreBackup(bad, d.edb, "王医生", kNow);
        EXPECT_FALSE(r.ok) << bad;
        EXPECT_EQ(fs::file_size(d.edb), sizeBefore);
        ASSERT_EQ(d.store.open(d.edb), OpenStatus::Ok);
    }
    // Another database's (verified) backup is not restored over this one.
    ASSERT_EQ(other.store.open(other.edb), OpenStatus::Ok);
    const fs::path otherBackup = StoreBackup(other.store, folder, "张医生", kNow).run().edb;
    ASSERT_FALSE(otherBackup.empty());
    d.store.close();
    // A copy that passes verification on its own is still refused when it comes from a different
    // database.
    EXPECT_NE(
        restoreBackup(otherBackup, d.edb, "王医生", kNow).error.find("另一个数据库"), std::string::npos);

    // The next backup replaces what the stopped one left.
    ASSERT_EQ(d.store.open(d.edb), OpenStatus::Ok);
    // A backup on the next day, at a new timestamp.
    EXPECT_TRUE(StoreBackup(d.store, folder, "张医生", { 2026, 3, 10, 8, 0, 0 }).run().ok);
    EXPECT_FALSE(fs::exists(stopped));
    // The good copy and the new one count; the other database's backup in the same folder is not
    // counted as this store's.
    EXPECT_EQ(backupsIn(folder, d.store).size(), 2u) << "the other database's of the same name is not one";
    // Keeps the newest one of this store's backups and leaves the other database's backup alone.
    pruneBackups(folder, d.store, 1);
    ASSERT_EQ(backupsIn(folder, d.store).size(), 1u);
    EXPECT_TRUE(fs::exists(otherBackup));
    EXPECT_TRUE(
        backupsIn(folder, d.store).front().parent_path().filename().string().starts_with("超声-20260310"));
}

// The copy takes what was saved before its first step.
TEST(Backup, ASaveBeforeTheFirstStepIsInTheCopy)
{
    TempDir dir;
    const auto edb = dir / "a.edb";
    ASSERT_TRUE(ExamStore::create(edb));
    ExamStore store;
    ASSERT_EQ(store.open(edb), OpenStatus::Ok);
    ASSERT_TRUE(saveExamination(store, exam("甲", at(2024, 1, 1))));
    fs::create_directory(dir / "b");
    // Constructing the backup copies nothing yet.
    StoreBackup backup(store, dir / "b", "x", { 2026, 1, 1, 0, 0, 0 });
    // This save comes after the backup object exists but before its first step, so the copy holds
    // both examinations.
    ASSERT_TRUE(saveExamination(store, exam("乙", at(2024, 1, 2))));
    ASSERT_TRUE(backup.run().ok) << backup.outcome().error;
    EXPECT_EQ(backup.outcome().examinations, 2);
}

TEST(AuditTrail, EveryChangeIsRecordedAndNoEntryCanBeChanged)
{
    Database d(3);
    // Items: 0 year, 1 month (Jan), 2 病人0, 3 month (Feb), 4 病人1, 5 month (Mar), 6 病人2.
    ASSERT_TRUE(deleteAudited(d.store, 2, DeletionKind::Final, "张医生", kNow).ok);
    // Item 3 is the February month; it goes to the bin as one entry holding 病人1.
    ASSERT_TRUE(deleteAudited(d.store, 3, DeletionKind::ToBin, "李医生", kNow).ok);
    const auto bin = binEntries(d.store).value();
    ASSERT_EQ(bin.size(), 1u);
    ASSERT_TRUE(restoreFromBin(d.store, bin[0].id, "王医生", kNow).ok);
    const auto entries = auditEntries(d.store).value();
    // Three saves, the deletion, the move to the bin and the restore make six entries, in the
    // order they happened.
    ASSERT_EQ(entries.size(), 6u);
    const std::vector<std::tuple<std::string, std::string, std::string>> expected {
        { "记录备案", "张医生", "病人0" },
        { "记录备案", "张医生", "病人1" },
        { "记录备案", "张医生", "病人2" },
        { "删除", "张医生", "病人0" },
        { "放入回收站", "李医生", "病人1" },
        { "从回收站恢复", "王医生", "病人1" },
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(std::tie(entries[i].action, entries[i].actor, entries[i].name), expected[i]) << i;
        // Only entries that take a record away carry a 64-hex-digit digest; the others must have
        // an empty one.
        const bool digested = entries[i].action == "删除" || entries[i].action == "放入回收站";
        EXPECT_TRUE(std::regex_match(entries[i].digest, std::regex(digested ? "[0-9a-f]{64}" : ""))) << i;
    }
    EXPECT_EQ(entries[3].itemIndex, 2);
    EXPECT_EQ(entries[3].examTime, "2024-01-01 09:00:00");
    // Every entry was stamped kNow, so a range from kNow to kNow takes all six.
    EXPECT_EQ(auditEntries(d.store, kNow, kNow)->size(), 6u);
    // A range starting the next day with no end finds none.
    EXPECT_TRUE(auditEntries(d.store, platform::DateTime { 2026, 3, 10 }, {})->empty());

    d.store.close();
    // These statements run through a plain connection, not through ExamStore, and both must still
    // fail, so the database file itself refuses changes to its trail.
    for (const char* change : { "UPDATE \"操作记录\" SET \"操作者\" = '某人'", "DELETE FROM \"操作记录\"" }) {
        sqlite3* db = nullptr;
        sqlite3_open(d.edb.c_str(), &db);
        EXPECT_NE(sqlite3_exec(db, change, nullptr, nullptr, nullptr), SQLITE_OK) << change;
        sqlite3_close(db);
    }
}

TEST(RecycleBin, AYearDeletedIntoTheBinComesBackWhole)
{
    Database d(9);
    const auto before = examinations(d.store);
    // All nine examinations fall in 2024, so deleting the year item empties the whole tree.
    ASSERT_TRUE(deleteAudited(d.store, 0, DeletionKind::ToBin, "张医生", kNow).ok);
    EXPECT_EQ(d.store.count(), 0);
    // The idle-time freeing of deleted content leaves the bin alone.
    while (d.store.hasDeletedContent())
        ASSERT_TRUE(d.store.freeDeletedContent(2));
    auto bin = binEntries(d.store).value();
    // The bin holds one entry for each examination under the deleted year.
    ASSERT_EQ(bin.size(), 9u);
    // Entries are restored in ascending id.
    std::sort(bin.begin(), bin.end(), [](const BinEntry& a, const BinEntry& b) { return a.id < b.id; });
    for (const BinEntry& e : bin)
        ASSERT_TRUE(restoreFromBin(d.store, e.id, "张医生", kNow).ok);
    EXPECT_EQ(examinations(d.store), before);
    // The year item is back at the top with no parent, shown as -1.
    EXPECT_EQ(test::shapeOf(d.store).front(), std::make_pair(std::string("2024年"), -1));
    EXPECT_TRUE(binEntries(d.store)->empty());
    EXPECT_FALSE(restoreFromBin(d.store, bin[0].id, "张医生", kNow).ok) << "an entry comes back once";
}

TEST(RecycleBin, EmptyingFreesOnlyTheOlderEntriesForGood)
{
    Database d(3);
    // Dated 2026-01-01, which is 67 days before kNow.
    ASSERT_TRUE(deleteAudited(d.store, 2, DeletionKind::ToBin, "张医生", { 2026, 1, 1, 9, 0, 0 }).ok);
    // The second deletion is made at kNow and takes 病人1, as the later check of the bin's remaining
    // name shows.
    ASSERT_TRUE(deleteAudited(d.store, 2, DeletionKind::ToBin, "张医生", kNow).ok);
    // With a 30-day limit, only the 67-day-old entry goes; the entry made at kNow is 0 days old
    // and stays.
    EXPECT_EQ(emptyBin(d.store, 30, "张医生", kNow), 1);
    ASSERT_EQ(binEntries(d.store)->size(), 1u);
    EXPECT_EQ(binEntries(d.store)->front().name, "病人1");
    // No age limit empties what is left.
    EXPECT_EQ(emptyBin(d.store, std::nullopt, "张医生", kNow), 1);
    while (d.store.hasDeletedContent())
        ASSERT_TRUE(d.store.freeDeletedContent(1));
    const auto trail = actions(d.store);
    EXPECT_EQ(std::count(trail.begin(), trail.end(), "清空回收站"), 2);
    d.store.close();
    sqlite3* db = nullptr;
    sqlite3_open(ExamStore::companionPath(d.edb).c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM \"图象数据\"", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // After the two emptyings and the freeing loop, only 病人2's picture is left in the companion
    // file.
    EXPECT_EQ(sqlite3_column_int(s, 0), 1) << "only the picture of the examination still in the tree";
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST(RecycleBin, WithTheBinOffDeletionIsAsBefore)
{
    Database audited(6);
    Database plain(6);
    ASSERT_TRUE(deleteAudited(audited.store, 3, DeletionKind::Final, "张医生", kNow).ok);
    // The same item removed by the plain deletion with no audit, so the trees can be compared
    // directly.
    ASSERT_TRUE(deleteSubtree(plain.store, 3).ok);
    EXPECT_EQ(test::shapeOf(audited.store), test::shapeOf(plain.store));
    EXPECT_TRUE(binEntries(audited.store)->empty());
}

TEST(StorePairing, AnOlderCompanionBesideANewerDatabaseIsRefused)
{
    Database d(2);
    d.store.close();
    // A copy of the companion taken before the next save, so that it is a generation behind.
    const fs::path oldCompanion = d.dir / "旧.edt";
    fs::copy_file(ExamStore::companionPath(d.edb), oldCompanion);
    ASSERT_EQ(d.store.open(d.edb), OpenStatus::Ok);
    ASSERT_TRUE(saveAudited(d.store, exam("新病人", at(2024, 5, 1)), "张医生", kNow));
    d.store.close();
    // Puts the older companion back beside the newer database, and the open must refuse the pair.
    fs::copy_file(oldCompanion, ExamStore::companionPath(d.edb), fs::copy_options::overwrite_existing);
    EXPECT_EQ(d.store.open(d.edb), OpenStatus::OutOfStep);
}

// A pair of format 4 has no generation mark: it gets one only when its keys agree.
TEST(StorePairing, AnUnmarkedPairIsUpgradedOnlyWhenItsKeysAgree)
{
    // Back to format 4 as an older version left it: no generation mark.
    const auto unmark = [](const fs::path& edb) {
        // Drops the generation table from both files and sets the .edb's user_version back to 4.
        for (const fs::path& f : { edb, ExamStore::companionPath(edb) })
            exec(f, "DROP TABLE \"世代\"");
        exec(edb, "PRAGMA user_version = 4");
    };
    // The same history is run twice: once with the matching companion, once with the companion
    // taken before the second save.
    for (const bool olderCompanion : { false, true }) {
        TempDir dir;
        const fs::path edb = dir / "库.edb";
        ASSERT_TRUE(ExamStore::create(edb));
        ExamStore store;
        ASSERT_EQ(store.open(edb), OpenStatus::Ok);
        ASSERT_TRUE(saveExamination(store, exam("甲", at(2024, 1, 1))));
        store.close();
        unmark(edb);
        // The companion as it was after the first save, unmarked.
        const fs::path early = dir / "早.edt";
        fs::copy_file(ExamStore::companionPath(edb), early);
        ASSERT_EQ(store.open(edb), OpenStatus::Ok);
        ASSERT_TRUE(saveExamination(store, exam("乙", at(2024, 1, 2))));
        store.close();
        unmark(edb);
        if (olderCompanion)
            fs::copy_file(early, ExamStore::companionPath(edb), fs::copy_options::overwrite_existing);
        // Without a mark, the open can only compare keys: the stale companion is refused and the
        // matching one opens.
        EXPECT_EQ(store.open(edb), olderCompanion ? OpenStatus::OutOfStep : OpenStatus::Ok) << olderCompanion;
        if (!olderCompanion) {
            // A pair that opens is raised to the audit format.
            EXPECT_EQ(store.version(), kAuditVersion);
        }
    }
}

// A damaged page among the texts passes the open (saves never read it); the
// check at idle time finds it, and no write is accepted afterwards.
TEST(StoreScrub, DamageAmongTheTextsIsFoundAndStopsWriting)
{
    Database d(0);
    for (int n = 0; n < 40; ++n) {
        Examination e = exam("病人" + std::to_string(n), at(2024, 1, 1 + n % 28));
        // Findings of 1500 bytes across 40 rows spread 长字段 over many pages, so its root is an
        // interior page with leaves below it.
        e.findings = std::string(1500, static_cast<char>('a' + n % 26));
        ASSERT_TRUE(saveExamination(d.store, e));
    }
    // Closed so the file can be edited directly on disk.
    d.store.close();
    // The first leaf of 长字段: the left child of the first cell of its root.
    int root = 0;
    {
        sqlite3* db = nullptr;
        sqlite3_open(d.edb.c_str(), &db);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = '长字段'", -1, &s, nullptr);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        root = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
    std::fstream file(d.edb, std::ios::in | std::ios::out | std::ios::binary);
    // Pages are numbered from 1 and taken as 4096 bytes, so page p starts at (p - 1) * 4096.
    const auto pageAt = [](int page) { return static_cast<std::streamoff>(page - 1) * 4096; };
    unsigned char header[14] {};
    file.seekg(pageAt(root));
    file.read(reinterpret_cast<char*>(header), sizeof header);
    // In the SQLite file format, 0x05 marks an interior table page.
    ASSERT_EQ(header[0], 0x05) << "an interior page";
    // The interior page header is 12 bytes long, so bytes 12 and 13 hold the big-endian offset of
    // the first cell. For example, bytes 0x0F 0xF0 give offset 4080.
    const int cell = header[12] << 8 | header[13];
    unsigned char child[4] {};
    file.seekg(pageAt(root) + cell);
    file.read(reinterpret_cast<char*>(child), 4);
    // A cell on an interior page begins with the 4-byte big-endian page number of its left child.
    const int leaf = child[0] << 24 | child[1] << 16 | child[2] << 8 | child[3];
    file.seekp(pageAt(leaf));
    const char garbage[8] { 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f, 0x7f };
    // Overwrites the start of the leaf's page header, whose first byte then no longer matches any
    // SQLite page type.
    file.write(garbage, sizeof garbage);
    file.close();

    // The open does not read this leaf, so it succeeds in spite of the damage.
    ASSERT_EQ(d.store.open(d.edb), OpenStatus::Ok) << "the damage is not on the open's way";
    StoreScrub scrub(d.store);
    // Checks the file in steps of 8 until the scrub reports it is done.
    while (scrub.step(8)) { }
    EXPECT_TRUE(scrub.damaged());
    EXPECT_EQ(scrub.problem(), "数据库文件.edb已损坏");
    // Once the scrub has found damage, the store refuses saves and deletions.
    EXPECT_FALSE(saveExamination(d.store, exam("之后", at(2024, 2, 1))));
    EXPECT_EQ(d.store.errorText(), "数据库文件已损坏");
    EXPECT_FALSE(deleteAudited(d.store, 0, DeletionKind::Final, "张医生", kNow).ok);

    // The command line's writing commands look before they write.
    d.store.close();
    // A fresh open does not yet know of the damage; checkBeforeWriting checks again and returns
    // the problem, and the save after it is refused.
    ASSERT_EQ(d.store.open(d.edb), OpenStatus::Ok);
    EXPECT_TRUE(checkBeforeWriting(d.store).has_value());
    EXPECT_FALSE(saveExamination(d.store, exam("之后", at(2024, 2, 1))));
}

} // namespace
} // namespace hc::records
