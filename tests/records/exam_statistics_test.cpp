// Workload statistics over a small table: each grouping's keys, counts and order.

#include "records/exam_statistics.h"

#include "tests/records/test_support.h"

#include <gtest/gtest.h>

namespace hc::records {
// Lets GoogleTest print a KeyCount in failure messages as its quoted key and count. It sits in
// KeyCount's namespace so argument-dependent lookup finds it.
void PrintTo(const KeyCount& c, std::ostream* os)
{
    *os << '"' << c.key << "\" " << c.count;
}
} // namespace hc::records

namespace {

using namespace hc::records;
using namespace hc::records::test;

// impressionsOf splits on CRLF, LF or a lone CR. It drops a leading list number with its 、 or .
// and the spaces around it, full-width ones included, and skips lines left empty. A repeat within
// one text counts once. A number that belongs to a measure, as in 1.5cm or 12cm, is kept.
TEST(ExamStatistics, ImpressionLines)
{
    const struct {
        const char* text;
        std::vector<std::string> items;
    } cases[] = {
        { "1、肝囊肿\r\n2、胆囊结石", { "肝囊肿", "胆囊结石" } },
        { "1.脂肪肝\r\n\r\n2. 脾大 \r\n", { "脂肪肝", "脾大" } },
        { "  3、　右肾囊肿　\n10.肝血管瘤\r左肾结石", { "右肾囊肿", "肝血管瘤", "左肾结石" } },
        // Once per examination, and a measure is not a list number.
        { "1、肝囊肿\r\n2、肝囊肿\r\n肝囊肿", { "肝囊肿" } },
        { "1.5cm低回声结节\r\n12cm包块", { "1.5cm低回声结节", "12cm包块" } },
        { "1、\r\n \r\n2.", {} },
        { "", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(impressionsOf(c.text), c.items) << c.text;
}

class ExamStatisticsTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ExamStore::create(m_db));
        ASSERT_EQ(m_store.open(m_db), OpenStatus::Ok);
        const auto made = [](std::string name, DateTime when, std::string sex, std::string doctor,
                              std::string department, std::string referrer, std::string impression) {
            Examination e = exam(std::move(name), when, std::move(sex));
            e.examiningDoctor = std::move(doctor);
            e.department = std::move(department);
            e.referringDoctor = std::move(referrer);
            e.impression = std::move(impression);
            return e;
        };
        // The times straddle the range edges. 甲 is in the last hour of 2024-02-28, 乙 in the first
        // of 2024-03-01, and 己 on the first of April, so each day and month bound is tested from
        // both sides.
        const std::vector<Examination> exams {
            made("甲", at(2024, 2, 28, 23), "男", "王医生", "内科", "李", "1、肝囊肿\r\n2、脂肪肝"),
            made("乙", at(2024, 3, 1, 0), "女", "王医生", "外科", "", "1.肝囊肿"),
            made("丙", at(2024, 3, 1, 8), "女", "张医生", "", "李", "未见异常"),
            made("丁", at(2024, 3, 2), "男", "", "内科", "赵", "脂肪肝"),
            made("戊", at(2024, 3, 31), "女", "张医生", "儿科", "李", "1、肝囊肿"),
            made("己", at(2024, 4, 1), "男", "王医生", "内科", "李", "脂肪肝"),
        };
        ASSERT_TRUE(saveExaminations(m_store, exams));
        // Without 时间, and with a sex that is neither: read from older files.
        ExamRecord undated = examinationRecord(exams[1]);
        undated.time.reset();
        ASSERT_TRUE(m_store.append(undated));
        ExamRecord unknown = examinationRecord(exams[2]);
        unknown.sex = 0;
        ASSERT_TRUE(m_store.append(unknown));
    }

    TempDir m_dir;
    std::filesystem::path m_db = m_dir / "库.edb";
    ExamStore m_store;
};

TEST_F(ExamStatisticsTable, EachGroupingCountsTheRangeInItsOrder)
{
    const struct {
        Grouping by;
        DayRange range;
        std::vector<KeyCount> counts;
    } cases[] = {
        { Grouping::Doctor, { "2024-02-28", "2024-03-31" }, { { "张医生", 3 }, { "王医生", 2 }, { "", 1 } } },
        { Grouping::Department, { "2024-03-31", "2024-02-28" },
            { { "", 2 }, { "内科", 2 }, { "儿科", 1 }, { "外科", 1 } } },
        { Grouping::Referrer, { "2024-03-01", "2024-03-01" }, { { "李", 2 }, { "", 1 } } },
        { Grouping::Sex, { "2024-01-01", "2024-12-31" }, { { "女", 3 }, { "男", 3 }, { "", 1 } } },
        { Grouping::Day, { "2024-03-02", "2024-02-01" },
            { { "2024-02-28", 1 }, { "2024-03-01", 3 }, { "2024-03-02", 1 } } },
        { Grouping::Month, { "2024-01-01", "2024-12-31" },
            { { "2024-02", 1 }, { "2024-03", 5 }, { "2024-04", 1 } } },
        { Grouping::Impression, { "2024-02-28", "2024-04-01" },
            { { "肝囊肿", 3 }, { "脂肪肝", 3 }, { "未见异常", 2 } } },
        { Grouping::Doctor, { "2025-01-01", "2025-12-31" }, {} },
    };
    // A range may give its ends in either order. Keyed groupings list by count, largest first,
    // with ties in ascending key order, the empty key included; Day and Month list in date order.
    // Doctor over 02-28..03-31 gives 张医生 for 丙, 戊 and the copy of 丙, 王医生 for 甲 and 乙, and the
    // empty key for 丁. 己 lies after the range and the undated copy outside it.
    for (const auto& c : cases) {
        const auto counts = countExaminations(m_store, c.range, c.by);
        ASSERT_TRUE(counts);
        EXPECT_EQ(*counts, c.counts) << wordOf(c.by) << " " << c.range.first;
    }
}

TEST_F(ExamStatisticsTable, AllGroupingsAtOnceAgreeWithEachAlone)
{
    const DayRange range { "2024-03-01", "2024-03-31" };
    // countAllGroupings gives one result per entry of kGroupings, in the same order, each equal to
    // a separate countExaminations call.
    const auto all = countAllGroupings(m_store, range);
    ASSERT_TRUE(all);
    for (std::size_t i = 0; i < kGroupings.size(); ++i)
        EXPECT_EQ((*all)[i], *countExaminations(m_store, range, kGroupings[i])) << wordOf(kGroupings[i]);
    // wordOf and groupingOfWord undo each other for every grouping, and an unknown word gives no
    // grouping.
    for (const Grouping g : kGroupings)
        EXPECT_EQ(groupingOfWord(wordOf(g)), g);
    EXPECT_FALSE(groupingOfWord("week"));
}

} // namespace
