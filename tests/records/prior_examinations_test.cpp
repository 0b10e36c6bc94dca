// A returning patient's earlier examinations, and the index that finds them.

#include "records/prior_examinations.h"

#include "tests/records/test_support.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

using namespace hc::records;
using namespace hc::records::test;

// Builds an examination through the test helper, then sets the three fields the lookup compares or
// reports: the caption saying what the address field holds, that field's value, and the impression
// whose first line is reported.
Examination visit(std::string name, DateTime when, std::string sex, std::string caption, std::string address,
    std::string impression)
{
    Examination e = exam(std::move(name), when, std::move(sex));
    e.addressCaption = std::move(caption);
    e.address = std::move(address);
    e.impression = std::move(impression);
    return e;
}

TEST(PriorExaminations, SameNameSexAndInpatientNumberNewestFirst)
{
    TempDir dir;
    const auto db = dir / "库.edb";
    ASSERT_TRUE(ExamStore::create(db));
    ExamStore store;
    ASSERT_EQ(store.open(db), OpenStatus::Ok);
    // The visits are saved out of time order, yet every expected list comes out newest first. The
    // spaced name 张 三 is stored as 张三. Its impression opens with an empty line and reports 肾结石
    // with the 2. dropped, just as 1、 is dropped before 肝囊肿.
    const std::vector<Examination> exams {
        visit("张三", at(2023, 5, 1), "男", "住院号", "A100", "1、肝囊肿\r\n2、脂肪肝"),
        visit("张三", at(2024, 1, 9), "男", "地址", "河西路", "未见异常"),
        visit("张三", at(2024, 3, 2), "女", "地址", "", "子宫肌瘤"),
        visit("张三", at(2024, 2, 2), "男", "住院号", "B200", "胆囊结石"),
        visit("张 三", at(2024, 4, 1), "男", "住院号", "A100", "\r\n2.肾结石"),
        visit("李四", at(2024, 1, 1), "男", "地址", "", "脾大"),
        visit("张三", at(2025, 1, 1), "男", "地址", "", "今日"),
    };
    ASSERT_TRUE(saveExaminations(store, exams));

    const auto summary = [&](const PatientKey& key, std::optional<DateTime> before) {
        std::string out;
        // Each hit is written as the first ten characters of its time text plus its first
        // impression. The check ties the hit's row position to the item index stored at that row.
        for (const PriorExamination& p : priorExaminations(store, key, before)) {
            out += (out.empty() ? "" : " ") + p.time->toText().substr(0, 10) + ":" + p.firstImpression;
            EXPECT_EQ(store.recordAt(p.position)->itemIndex, p.itemIndex);
        }
        return out;
    };
    // The 2025-01-01 visit falls at exactly this time and is absent from every expected list, so
    // only strictly earlier visits count.
    const DateTime today = at(2025, 1, 1);
    // When an inpatient number is given, the visit under another number (B200) drops out, but
    // visits under the 地址 caption stay; an empty number matches them all. The key's name is
    // trimmed. A sex other than 男 finds the 女 visit, and an empty or unknown name finds nothing.
    const struct {
        PatientKey key;
        std::string found;
    } cases[] = {
        { { "张三", "男", "地址", "" },
            "2024-04-01:肾结石 2024-02-02:胆囊结石 2024-01-09:未见异常 2023-05-01:肝囊肿" },
        { { " 张三 ", "男", "住院号", "A100" }, "2024-04-01:肾结石 2024-01-09:未见异常 2023-05-01:肝囊肿" },
        { { "张三", "男", "住院号", "" },
            "2024-04-01:肾结石 2024-02-02:胆囊结石 2024-01-09:未见异常 2023-05-01:肝囊肿" },
        { { "张三", "女", "地址", "" }, "2024-03-02:子宫肌瘤" },
        { { "张三", "其他", "地址", "" }, "2024-03-02:子宫肌瘤" },
        { { "王五", "男", "地址", "" }, "" },
        { { "", "男", "地址", "" }, "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(summary(c.key, today), c.found) << c.key.name << c.key.sexText << c.key.address;
    EXPECT_EQ(priorExaminations(store, { "张三", "男", "地址", "" }).size(), 5u)
        << "without a time, all of them";
}

// The index on name and sex: made with a new file, and added to a file of
// format 3 at its first open, once however often that runs.
TEST(PriorExaminations, NameIndexComesWithTheUpgradeStep)
{
    TempDir dir;
    const auto db = dir / "库.edb";
    // A pair of format 3, the one before the name index.
    ASSERT_TRUE(ExamStore::create(db, kExamSchema, 3));
    // Counts, over its own read-only connection, the indexes on 超声库 whose SQL names 姓名 then 性别. It
    // returns -1 when the query yields no row.
    const auto indexed = [&] {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(raw,
            "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = '超声库' "
            "AND sql LIKE '%\"姓名\", \"性别\"%'",
            -1, &s, nullptr);
        const int n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
        sqlite3_finalize(s);
        sqlite3_close(raw);
        return n;
    };
    EXPECT_EQ(indexed(), 1) << "a new file is made with it";
    const auto exec = [&](const char* text) {
        sqlite3* raw = nullptr;
        sqlite3_open(db.c_str(), &raw);
        sqlite3_exec(raw, text, nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    };
    exec("DROP INDEX \"超声库_姓名性别\"");
    ASSERT_EQ(indexed(), 0);
    // The second run finds the index there (a step stopped after its work).
    for (int run = 0; run < 2; ++run) {
        // Setting the format back to 3 makes the next open repeat the upgrade step on a file that
        // already has the index. The file must still open and keep exactly one such index.
        if (run == 1)
            exec("PRAGMA user_version = 3");
        ExamStore store;
        ASSERT_EQ(store.open(db), OpenStatus::Ok);
        // The steps after it run at open too; only the text index waits.
        EXPECT_EQ(store.version(), kStoreVersion - 1);
        store.close();
        EXPECT_EQ(indexed(), 1) << run;
    }
}

} // namespace
