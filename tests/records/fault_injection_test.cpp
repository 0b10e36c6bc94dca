// Saving and deleting when the disk fills up at every possible moment: the
// failing step reports failure, nothing of it is stored, the files stay
// sound, and the same open store goes on working once there is room again.

#include "records/exam_check.h"
#include "records/exam_store.h"
#include "records/save_examination.h"

#include "tests/records/faulty_vfs.h"
#include "tests/records/test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace hc::records;
using hc::records::test::FaultyVfs;
using hc::records::test::TempDir;
namespace fs = std::filesystem;

namespace {

std::string integrity(const fs::path& file)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            text += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return text;
}

Examination examWithPicture(std::string name, DateTime when)
{
    Examination e = test::exam(std::move(name), when);
    e.findings = std::string(3000, 'f'); // long texts and a picture fill several pages of the companion
    e.jpeg.assign(20000, 0x55);
    e.jpeg[0] = 0xFF, e.jpeg[1] = 0xD8, e.jpeg[2] = 0xFF;
    e.jpeg[e.jpeg.size() - 2] = 0xFF, e.jpeg[e.jpeg.size() - 1] = 0xD9;
    return e;
}

// The whole table as (项目名称, 父项索引, 描述 length, picture size).
using Content = std::vector<std::tuple<std::string, int, std::size_t, std::size_t>>;

Content contentOf(const ExamStore& store)
{
    Content out;
    for (int p = 0; p < store.count(); ++p) {
        const auto r = store.recordAt(p, WithPicture::Yes);
        out.emplace_back(r->itemName, r->parentIndex, r->findings.size(), r->picture.size());
    }
    return out;
}

// A database of two months with three examinations, made once and copied.
fs::path makeDatabase(const TempDir& dir)
{
    static const TempDir original;
    static const fs::path made = [] {
        const fs::path edb = original / "库.edb";
        ExamStore::create(edb);
        ExamStore store;
        store.open(edb);
        saveExamination(store, examWithPicture("甲", test::at(2024, 4, 1)));
        saveExamination(store, examWithPicture("乙", test::at(2024, 5, 2)));
        saveExamination(store, examWithPicture("丙", test::at(2024, 5, 3)));
        return edb;
    }();
    const fs::path edb = dir / "库.edb";
    fs::copy_file(made, edb);
    fs::copy_file(ExamStore::companionPath(made), ExamStore::companionPath(edb));
    return edb;
}

void expectSound(const fs::path& edb, const Content& expected, const std::string& what)
{
    for (const fs::path& file : { edb, ExamStore::companionPath(edb) })
        EXPECT_EQ(integrity(file), "ok") << what << " " << file.filename();
    ExamStore store;
    ASSERT_EQ(store.open(edb), OpenStatus::Ok) << what;
    EXPECT_TRUE(checkStore(store).empty()) << what;
    EXPECT_EQ(contentOf(store), expected) << what;
}

// Each budget lets the save get one write further before the disk is full,
// until it has room to finish.
TEST(DiskFull, SaveStoresAllOrNothingAndTheStoreGoesOn)
{
    FaultyVfs vfs;
    bool finishedOnce = false;
    for (long budget = 0; !finishedOnce && budget < 400; ++budget) {
        TempDir dir;
        const fs::path edb = makeDatabase(dir);
        ExamStore store;
        ASSERT_EQ(store.open(edb), OpenStatus::Ok);
        const Content before = contentOf(store);

        FaultyVfs::failAfter(budget);
        const auto saved = saveExamination(store, examWithPicture("丁", test::at(2024, 6, 4)));
        const bool refused = FaultyVfs::refusedWrites();
        FaultyVfs::lift();
        const std::string what = "budget " + std::to_string(budget);
        finishedOnce = !refused;
        EXPECT_EQ(saved.has_value(), !refused) << what;
        // The same open store, with room again: what it shows matches the
        // files, and the next save works.
        Content expected = before;
        if (saved) {
            expected.emplace_back("6月", 0, 0, 0); // a new month in the same year
            expected.emplace_back("4—丁", static_cast<int>(before.size()), 3000, 20000);
        }
        EXPECT_EQ(contentOf(store), expected) << what;
        ASSERT_TRUE(saveExamination(store, examWithPicture("戊", test::at(2024, 6, 5)))) << what;
        expected = contentOf(store);
        store.close();
        expectSound(edb, expected, what);
    }
    EXPECT_TRUE(finishedOnce);
}

TEST(DiskFull, DeletionIsAllOrNothingAndTheStoreGoesOn)
{
    FaultyVfs vfs;
    bool finishedOnce = false;
    for (long budget = 0; !finishedOnce && budget < 400; ++budget) {
        TempDir dir;
        const fs::path edb = makeDatabase(dir);
        ExamStore store;
        ASSERT_EQ(store.open(edb), OpenStatus::Ok);
        const Content before = contentOf(store);

        // The month 4 with its one examination (records 1 and 2).
        FaultyVfs::failAfter(budget);
        const bool deleted = store.deleteRange(1, 2);
        const bool refused = FaultyVfs::refusedWrites();
        FaultyVfs::lift();
        const std::string what = "budget " + std::to_string(budget);
        finishedOnce = !refused;
        EXPECT_EQ(deleted, !refused) << what;
        const Content after = contentOf(store);
        if (deleted) {
            ASSERT_EQ(after.size(), before.size() - 2) << what;
            EXPECT_EQ(std::get<0>(after[1]), "5月") << what;
            EXPECT_EQ(std::get<1>(after[1]), 0) << what;
        } else {
            EXPECT_EQ(after, before) << what;
        }
        ASSERT_TRUE(saveExamination(store, examWithPicture("戊", test::at(2024, 6, 5)))) << what;
        const Content expected = contentOf(store);
        store.close();
        expectSound(edb, expected, what);
    }
    EXPECT_TRUE(finishedOnce);
}

} // namespace
