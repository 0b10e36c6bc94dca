// The two files of a store belong together, and neither is ever destroyed
// to make them fit: a foreign or missing companion is refused with the files
// left as they are, creation never replaces an existing file, and damage is
// found by the check and stops writing.

#include "records/exam_check.h"
#include "records/exam_store.h"
#include "records/save_examination.h"

#include "tests/records/test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <random>

using namespace hc::records;
using hc::records::test::TempDir;
namespace fs = std::filesystem;

namespace {

std::string bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

fs::path withExams(const TempDir& dir, const std::string& stem, std::initializer_list<const char*> names)
{
    const fs::path edb = dir / (stem + ".edb");
    EXPECT_TRUE(ExamStore::create(edb));
    ExamStore store;
    EXPECT_EQ(store.open(edb), OpenStatus::Ok);
    int day = 1;
    for (const char* name : names) {
        Examination e = test::exam(name, test::at(2024, 3, day++));
        e.findings = std::string(name) + "的所见";
        EXPECT_TRUE(saveExamination(store, e));
    }
    return edb;
}

void sql(const fs::path& file, const std::string& text)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST(StorePair, ACompanionOfAnotherDatabaseIsRefusedAndLeftAsItIs)
{
    TempDir dir;
    const fs::path a = withExams(dir, "甲库", { "张三", "李四" });
    const fs::path b = withExams(dir, "乙库", { "王五", "赵六" });
    fs::copy_file(ExamStore::companionPath(b), ExamStore::companionPath(a), fs::copy_options::overwrite_existing);
    const std::string edb = bytesOf(a), edt = bytesOf(ExamStore::companionPath(a));

    ExamStore store;
    EXPECT_EQ(store.open(a), OpenStatus::Mismatched);
    EXPECT_FALSE(store.isOpen());
    EXPECT_EQ(bytesOf(a), edb);
    EXPECT_EQ(bytesOf(ExamStore::companionPath(a)), edt);
    EXPECT_FALSE(describe(OpenStatus::Mismatched).empty());
}

// Files of an older version carry no identity: they get one, in both files,
// at their next open. Identity in one file only is a mismatch.
TEST(StorePair, OlderPairsAreMarkedAtOpenHalfMarkedOnesAreRefused)
{
    TempDir dir;
    const fs::path a = withExams(dir, "旧库", { "张三" });
    sql(a, "DROP TABLE \"配对\"");
    sql(ExamStore::companionPath(a), "DROP TABLE \"配对\"");
    {
        ExamStore store;
        ASSERT_EQ(store.open(a), OpenStatus::Ok);
        EXPECT_EQ(store.count(), 3);
    }
    {
        ExamStore store;
        ASSERT_EQ(store.open(a), OpenStatus::Ok); // marked the same in both
    }
    sql(ExamStore::companionPath(a), "DROP TABLE \"配对\"");
    ExamStore store;
    EXPECT_EQ(store.open(a), OpenStatus::Mismatched);
}

// Creation never deletes or truncates a file that is there: a pair, an
// orphan companion whose .edb is lost, or an .edb alone.
TEST(StorePair, CreationNeverReplacesAnExistingFile)
{
    TempDir dir;
    const fs::path pair = withExams(dir, "整库", { "张三" });
    const fs::path orphan = withExams(dir, "孤库", { "李四" });
    fs::remove(orphan);
    const fs::path lone = withExams(dir, "单库", { "王五" });
    fs::remove(ExamStore::companionPath(lone));
    for (const fs::path& edb : { pair, orphan, lone }) {
        const fs::path edt = ExamStore::companionPath(edb);
        const std::string edbBytes = fs::exists(edb) ? bytesOf(edb) : "";
        const std::string edtBytes = fs::exists(edt) ? bytesOf(edt) : "";
        EXPECT_FALSE(ExamStore::create(edb)) << edb.filename();
        EXPECT_EQ(fs::exists(edb) ? bytesOf(edb) : "", edbBytes) << edb.filename();
        EXPECT_EQ(fs::exists(edt) ? bytesOf(edt) : "", edtBytes) << edb.filename();
    }
}

// A page of random bytes in any table of either file is found by the check:
// the short fields and the texts in the .edb, the pictures in the .edt.
TEST(StoreDamage, APageOfNoiseInEitherFileIsFound)
{
    const std::pair<bool, const char*> cases[] = { { false, "超声库" }, { false, "长字段" }, { true, "图象数据" } };
    for (const auto& [companion, table] : cases) {
        TempDir dir;
        const fs::path edb = withExams(dir, "库", { "张三", "李四", "王五" });
        {
            ExamStore store;
            ASSERT_EQ(store.open(edb), OpenStatus::Ok);
            EXPECT_TRUE(checkStore(store).empty());
        }
        const fs::path file = companion ? ExamStore::companionPath(edb) : edb;
        // The root page of the table in that file.
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &s, nullptr);
        sqlite3_bind_text(s, 1, table, -1, SQLITE_STATIC);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW) << table;
        const int page = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        sqlite3_close(db);
        std::string noise(4096, '\0');
        std::mt19937 random(7);
        for (char& c : noise)
            c = static_cast<char>(random());
        {
            std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
            out.seekp(static_cast<std::streamoff>(page - 1) * 4096);
            out.write(noise.data(), static_cast<std::streamsize>(noise.size()));
        }
        ExamStore store;
        const OpenStatus status = store.open(edb);
        if (status == OpenStatus::Ok) {
            EXPECT_FALSE(checkStore(store).empty()) << table;
            // A write that meets the damage stops, and no later one is tried.
            EXPECT_FALSE(saveExamination(store, test::exam("赵六", test::at(2024, 4, 1)))) << table;
            EXPECT_FALSE(store.errorText().empty()) << table;
            const std::string before = bytesOf(file);
            EXPECT_FALSE(saveExamination(store, test::exam("钱七", test::at(2024, 4, 2)))) << table;
            EXPECT_EQ(bytesOf(file), before) << table;
        } else {
            EXPECT_EQ(status, OpenStatus::NotAStore) << table; // found at once
        }
    }
}

} // namespace
