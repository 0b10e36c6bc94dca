// The report search: refusals, the scope spinner, the matching rules over a
// small table, and the stepped walk against the plain record-by-record walk.

#include "records/exam_store.h"
#include "records/save_examination.h"
#include "search/record_match.h"
#include "search/search_criteria.h"
#include "search/search_walk.h"
#include "search/substring.h"
#include "tools/samples/sample_examinations.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
using namespace hc::search;
using hc::records::DateTime;
using hc::records::ExamStore;
using hc::records::Examination;

// ---- refusals and scope captions

struct RefusalCase {
    const char* what;
    std::vector<std::string> inputs; // name, referrer, examiner, keyword, exclusion
    Scope scope;
    // The refusal check() must give, or Refusal::None when the search may run.
    Refusal expected;
};

// check() needs only the criteria, no store. Empty means every input is blank, full-width spaces
// included. Overlap means the exclusion lies inside the keyword; with AllItems it also counts
// inside the name, referrer or examiner. With a single-field scope those three do not count.
// Spaces are removed before the test, and letter case is not folded, so CDFI and cdfi do not
// overlap.
TEST(SearchCriteria, RefusalsComeBeforeAnyWalk)
{
    const RefusalCase cases[] = {
        { "nothing typed", { "", "", "", "", "" }, Scope::AllItems, Refusal::Empty },
        { "only spaces", { " ", "　", "  ", "", " " }, Scope::AllItems, Refusal::Empty },
        { "keyword holds the exclusion", { "", "", "", "胆囊结石", "结石" }, Scope::Impression, Refusal::Overlap },
        { "name holds it, all items", { "张结", "", "", "", "结" }, Scope::AllItems, Refusal::Overlap },
        { "referrer holds it, all items", { "", "李医生", "", "", "医生" }, Scope::AllItems, Refusal::Overlap },
        { "examiner holds it, all items", { "", "", "王大夫", "", "大夫" }, Scope::AllItems, Refusal::Overlap },
        { "name holds it, one field only", { "张结", "", "", "", "结" }, Scope::Impression, Refusal::None },
        { "examiner holds it, findings", { "", "", "王大夫", "", "大夫" }, Scope::Findings, Refusal::None },
        { "overlap counts letter case", { "", "", "", "CDFI", "cdfi" }, Scope::AllItems, Refusal::None },
        { "spaces go before the test", { "", "", "", "胆 囊 结 石", "结 石" }, Scope::AllItems, Refusal::Overlap },
        { "exclusion only", { "", "", "", "", "结石" }, Scope::Impression, Refusal::None },
    };
    for (const auto& c : cases) {
        const auto& in = c.inputs;
        const Criteria criteria = Criteria::fromInputs(in[0], in[1], in[2], in[3], in[4], c.scope);
        EXPECT_EQ(check(criteria), c.expected) << c.what;
    }
    // The dialog text and title for each refusal are compared byte for byte.
    EXPECT_EQ(messageOf(Refusal::Empty), "您还没有输入要搜索的内容呢~");
    EXPECT_EQ(titleOf(Refusal::Empty), "提示");
    EXPECT_EQ(messageOf(Refusal::Overlap), "排除字与搜索内容有重叠！");
    EXPECT_EQ(titleOf(Refusal::Overlap), "错误");
}

TEST(SearchCriteria, ScopeSpinnerCyclesTheCaption)
{
    // Forward steps 关键字 → 描述 → 诊断 → 关键字 and backward reverses the order; a caption outside the
    // three comes back unchanged.
    EXPECT_EQ(stepScopeCaption("关键字", true), "描述");
    EXPECT_EQ(stepScopeCaption("描述", true), "诊断");
    EXPECT_EQ(stepScopeCaption("诊断", true), "关键字");
    EXPECT_EQ(stepScopeCaption("关键字", false), "诊断");
    EXPECT_EQ(stepScopeCaption("诊断", false), "描述");
    EXPECT_EQ(stepScopeCaption("描述", false), "关键字");
    EXPECT_EQ(stepScopeCaption("别的", true), "别的");
    EXPECT_EQ(scopeOfCaption("关键字"), Scope::AllItems);
    EXPECT_EQ(scopeOfCaption("诊断"), Scope::Impression);
    EXPECT_EQ(scopeOfCaption("描述"), Scope::Findings);
}

// allItemsTexts gives kAllItemsCount texts in table column order. The numeric sex, age unit and
// address kind appear as decimal text, and the time as a zero-padded year-month-day
// hour:minute:second.
TEST(SearchCriteria, AllItemsInTableOrderWithTheTimeAsText)
{
    hc::records::ExamRecord r;
    r.itemName = "5—张三";
    r.name = "张三";
    r.sex = 1;
    r.ageUnit = 2;
    r.age = "45";
    r.addressKind = 3;
    r.address = "12床";
    r.department = "内科";
    r.findings = "所见";
    r.impression = "提示";
    r.notes = "备注";
    r.referringDoctor = "李";
    r.examiningDoctor = "王";
    r.time = DateTime { 2023, 4, 5, 8, 7, 6 };
    const std::array<std::string, kAllItemsCount> expected { "5—张三", "张三", "1", "2", "45", "3", "12床", "内科",
        "所见", "提示", "备注", "李", "王", "2023-04-05 08:07:06" };
    EXPECT_EQ(allItemsTexts(r), expected);
    // Without a time, the last text is empty rather than a formatted zero date.
    r.time.reset();
    EXPECT_EQ(allItemsTexts(r).back(), "");
}

// ---- a small table

using hc::testing::TempDir;

// The age, address and department are fixed, and the two doctors have defaults, so each case sets
// only what it tests.
Examination exam(std::string name, std::string sex, DateTime when, std::string findings, std::string impression,
    std::string referrer = "李医生", std::string examiner = "王医生")
{
    Examination e;
    e.name = std::move(name);
    e.sexText = std::move(sex);
    e.age = "40";
    e.ageUnitText = "岁";
    e.addressCaption = "住院号";
    e.address = "A100";
    e.department = "内科";
    e.findings = std::move(findings);
    e.impression = std::move(impression);
    e.time = when;
    e.referringDoctor = std::move(referrer);
    e.examiningDoctor = std::move(examiner);
    return e;
}

// Table (项目索引: 项目名称):
//  0 2022年  1 12月  2 30—张三 (男)  3 2023年  4 3月  5 4—李四 (女)  6 5—ABC (男)
//  7 5—张小红 (女)  8 4月  9 1—王五 (男)
class SearchTable : public ::testing::Test {
protected:
    // Saving five examinations gives 10 records, because year and month rows are added above them,
    // as the table comment shows: 2 years + 3 months + 5 examinations.
    void SetUp() override
    {
        const std::vector<Examination> exams {
            exam("张三", "男", { 2022, 12, 30, 9, 0, 0 }, "肝脏大小正常", "胆囊结石"),
            exam("李四", "女", { 2023, 3, 4, 10, 0, 0 }, "子宫前位，CDFI未见异常，男方陪同", "未见异常", "赵医生"),
            exam("ABC", "男", { 2023, 3, 5, 11, 0, 0 }, "双肾囊肿", "肾囊肿", "李医生", "Dr.Wang"),
            exam("张小红", "女", { 2023, 3, 5, 15, 0, 0 }, "乳腺囊肿", "乳腺囊肿", "李医生"),
            exam("王五", "男", { 2023, 4, 1, 8, 30, 0 }, "前列腺增生，男性", "前列腺增生"),
        };
        ASSERT_TRUE(ExamStore::create(m_dir / "t.edb"));
        ASSERT_EQ(m_store.open(m_dir / "t.edb"), hc::records::OpenStatus::Ok);
        ASSERT_TRUE(hc::records::saveExaminations(m_store, exams));
        ASSERT_EQ(m_store.count(), 10);
    }

    // "number name sex path" per row.
    std::vector<std::string> find(const std::vector<std::string>& in, Scope scope)
    {
        const auto criteria = Criteria::fromInputs(in[0], in[1], in[2], in[3], in[4], scope);
        EXPECT_EQ(check(criteria), Refusal::None);
        const SearchOutcome outcome = searchAll(m_store, criteria);
        EXPECT_FALSE(outcome.failed);
        std::vector<std::string> out;
        for (const ResultRow& r : outcome.rows)
            out.push_back(std::to_string(r.number) + " " + r.nameColumn + " " + r.sexColumn + " " + r.path);
        return out;
    }

    TempDir m_dir;
    ExamStore m_store;
};

struct MatchCase {
    const char* what;
    std::vector<std::string> inputs; // name, referrer, examiner, keyword, exclusion
    Scope scope;
    std::vector<std::string> expected;
};

// Rows come from the last record down and are numbered from 1. The keyword ignores ASCII letter
// case, while the name and doctors do not. A search with only an exclusion also returns year and
// month rows, since they lack the excluded text. With AllItems and exclusion 医生, every examination
// holds it in its doctors, so only the five year and month rows remain.
TEST_F(SearchTable, MatchingRules)
{
    const MatchCase cases[] = {
        { "name: newest first, numbered from 1", { "张", "", "", "", "" }, Scope::AllItems,
            { "1 张小红 女 2023年\\3月\\5—张小红", "2 张三 男 2022年\\12月\\30—张三" } },
        { "name with a space in it", { "张 三", "", "", "", "" }, Scope::AllItems,
            { "1 张三 男 2022年\\12月\\30—张三" } },
        { "name counts letter case", { "abc", "", "", "", "" }, Scope::AllItems, {} },
        { "examiner counts letter case", { "", "", "dr.", "", "" }, Scope::AllItems, {} },
        { "referrer and examiner together", { "", "李医生", "王医生", "", "" }, Scope::AllItems,
            { "1 王五 男 2023年\\4月\\1—王五", "2 张小红 女 2023年\\3月\\5—张小红", "3 张三 男 2022年\\12月\\30—张三" } },
        { "keyword ignores letter case", { "", "", "", "cdfi", "" }, Scope::Findings,
            { "1 李四 女 2023年\\3月\\4—李四" } },
        { "keyword in all items finds 项目名称 and names", { "", "", "", "abc", "" }, Scope::AllItems,
            { "1 ABC 男 2023年\\3月\\5—ABC" } },
        { "keyword 男: every male and other texts with 男", { "", "", "", "男", "" }, Scope::AllItems,
            { "1 王五 男 2023年\\4月\\1—王五", "2 ABC 男 2023年\\3月\\5—ABC", "3 李四 女 2023年\\3月\\4—李四",
                "4 张三 男 2022年\\12月\\30—张三" } },
        { "keyword 女 with exclusion 囊肿", { "", "", "", "女", "囊肿" }, Scope::AllItems,
            { "1 李四 女 2023年\\3月\\4—李四" } },
        { "keyword 男 with exclusion drops the males that hold it", { "", "", "", "男", "增生" }, Scope::AllItems,
            { "1 ABC 男 2023年\\3月\\5—ABC", "2 李四 女 2023年\\3月\\4—李四", "3 张三 男 2022年\\12月\\30—张三" } },
        { "exclusion 男 drops males and texts with 男", { "", "", "", "囊肿", "男" }, Scope::AllItems,
            { "1 张小红 女 2023年\\3月\\5—张小红" } },
        { "exclusion 女 drops every female", { "", "李医生", "", "", "女" }, Scope::AllItems,
            { "1 王五 男 2023年\\4月\\1—王五", "2 ABC 男 2023年\\3月\\5—ABC", "3 张三 男 2022年\\12月\\30—张三" } },
        { "exclusion only, impression: year and month rows too", { "", "", "", "", "囊肿" }, Scope::Impression,
            { "1 王五 男 2023年\\4月\\1—王五", "2 4月  2023年\\4月", "3 李四 女 2023年\\3月\\4—李四",
                "4 3月  2023年\\3月", "5 2023年  2023年", "6 张三 男 2022年\\12月\\30—张三", "7 12月  2022年\\12月",
                "8 2022年  2022年" } },
        { "exclusion only, findings", { "", "", "", "", "囊肿" }, Scope::Findings,
            { "1 王五 男 2023年\\4月\\1—王五", "2 4月  2023年\\4月", "3 李四 女 2023年\\3月\\4—李四",
                "4 3月  2023年\\3月", "5 2023年  2023年", "6 张三 男 2022年\\12月\\30—张三", "7 12月  2022年\\12月",
                "8 2022年  2022年" } },
        { "exclusion only, findings: every record", { "", "", "", "", "医生" }, Scope::Findings,
            { "1 王五 男 2023年\\4月\\1—王五", "2 4月  2023年\\4月", "3 张小红 女 2023年\\3月\\5—张小红",
                "4 ABC 男 2023年\\3月\\5—ABC", "5 李四 女 2023年\\3月\\4—李四", "6 3月  2023年\\3月",
                "7 2023年  2023年", "8 张三 男 2022年\\12月\\30—张三", "9 12月  2022年\\12月", "10 2022年  2022年" } },
        { "exclusion in all items looks at every field", { "", "", "", "", "医生" }, Scope::AllItems,
            { "1 4月  2023年\\4月", "2 3月  2023年\\3月", "3 2023年  2023年", "4 12月  2022年\\12月",
                "5 2022年  2022年" } },
        { "keyword and exclusion in one field", { "", "", "", "囊肿", "乳腺" }, Scope::Impression,
            { "1 ABC 男 2023年\\3月\\5—ABC" } },
        { "keyword matches the date text", { "", "", "", "2023-03-05", "" }, Scope::AllItems,
            { "1 张小红 女 2023年\\3月\\5—张小红", "2 ABC 男 2023年\\3月\\5—ABC" } },
        { "keyword matches the year", { "", "", "", "2022", "" }, Scope::AllItems,
            { "1 张三 男 2022年\\12月\\30—张三", "2 2022年  2022年" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(find(c.inputs, c.scope), c.expected) << c.what;
}

TEST_F(SearchTable, RowsCarryImagesAndTreeIndex)
{
    const auto outcome = searchAll(m_store, Criteria::fromInputs("", "", "", "", "囊肿", Scope::Impression));
    ASSERT_EQ(outcome.rows.size(), 8u);
    // Rows keep the tree index of their record: 9 is the last examination, 8 the month row above
    // it, 5 an earlier examination. Each kind of row here carries its own image pair, with
    // selectedImage being image + 1.
    EXPECT_EQ(outcome.rows[0].treeIndex, 9);
    EXPECT_EQ(outcome.rows[0].image, 0);
    EXPECT_EQ(outcome.rows[0].selectedImage, 1);
    EXPECT_EQ(outcome.rows[2].treeIndex, 5);
    EXPECT_EQ(outcome.rows[2].image, 2);
    EXPECT_EQ(outcome.rows[2].selectedImage, 3);
    EXPECT_EQ(outcome.rows[1].treeIndex, 8);
    EXPECT_EQ(outcome.rows[1].image, 4);
    EXPECT_EQ(outcome.rows[1].selectedImage, 5);
}

// Any slice size gives the rows of the plain walk: every record read on its
// own, from the last down to the first.
TEST_F(SearchTable, SlicesGiveTheRecordByRecordRows)
{
    // The reference: every record matched on its own, from index count-1 down to 0.
    const Criteria criteria = Criteria::fromInputs("", "", "", "", "囊肿", Scope::AllItems);
    const RecordMatcher matcher(criteria);
    std::vector<int> plain;
    for (int p = m_store.count() - 1; p >= 0; --p) {
        if (matcher.matches(*m_store.recordAt(p)))
            plain.push_back(p);
    }
    // Slices of 1, 3 and 7 do not divide the 10 records evenly, and 1000 covers them all in one
    // step, so slice boundaries fall at different records.
    for (int slice : { 1, 3, 7, 1000 }) {
        SearchWalk walk(m_store, criteria);
        std::vector<ResultRow> rows;
        // step returns true while records remain, so the empty body just repeats it until the walk
        // ends.
        while (walk.step(slice, rows)) { }
        EXPECT_TRUE(walk.finished());
        EXPECT_FALSE(walk.failed());
        std::vector<int> got;
        for (const ResultRow& r : rows)
            got.push_back(r.treeIndex);
        EXPECT_EQ(got, plain) << "slice " << slice;
        EXPECT_EQ(rows, searchAll(m_store, criteria).rows) << "slice " << slice;
    }
}

// A walk left after some slices keeps what it found: the caller simply stops stepping.
TEST_F(SearchTable, StoppedWalkKeepsTheRowsFound)
{
    SearchWalk walk(m_store, Criteria::fromInputs("", "", "", "", "囊肿", Scope::Impression));
    std::vector<ResultRow> rows;
    // Reads records 9 to 6. Only 9 and 8 lack 囊肿 in the impression, so two rows are found and the
    // walk is not finished.
    ASSERT_TRUE(walk.step(4, rows)); // records 9..6
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.back().number, 2);
    EXPECT_FALSE(walk.finished());
    EXPECT_EQ(walk.found(), 2);
}

// ---- the substring tests against the plain library search

// Texts and words of letters in both cases, digits and the bytes of Chinese
// characters, of every length around the sixteen bytes compared at once.
TEST(Substring, AgreesWithThePlainSearchInEitherCase)
{
    // ASCII letters in both cases, a digit, Chinese characters, a lone high byte and a dash, so
    // matches can start inside a multibyte character.
    const std::vector<std::string> pieces { "a", "A", "c", "C", "D", "f", "I", "1", "结", "石", "男", "\xb3", "-" };
    std::mt19937 random(12);
    auto make = [&](int pieceCount) {
        std::string out;
        for (int i = 0; i < pieceCount; ++i)
            out += pieces[random() % pieces.size()];
        return out;
    };
    auto lower = [](std::string t) {
        std::transform(t.begin(), t.end(), t.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
        return t;
    };
    // Texts run to 39 pieces and words to 3. Every third round with a text over 2 bytes takes the
    // word from the text, so hits are common, and raises its lowercase ASCII letters at random.
    for (int round = 0; round < 20000; ++round) {
        const std::string text = make(static_cast<int>(random() % 40));
        std::string word = make(1 + static_cast<int>(random() % 3));
        if (round % 3 == 0 && text.size() > 2) {
            // A word taken from the text, its letter case changed at random.
            const std::size_t at = random() % (text.size() - 1);
            word = text.substr(at, 1 + random() % std::min<std::size_t>(7, text.size() - at));
            for (char& c : word)
                c = random() % 2 && c >= 'a' && c <= 'z' ? c - 32 : c;
        }
        EXPECT_EQ(containsBytes(text, word), text.find(word) != std::string::npos) << text << " / " << word;
        // containsFolded expects an already lowered word and must agree with find on both strings
        // lowered by ASCII rules only.
        EXPECT_EQ(containsFolded(text, lower(word)), lower(text).find(lower(word)) != std::string::npos)
            << text << " / " << word;
    }
    // An empty word is found in an empty text.
    EXPECT_TRUE(containsBytes("", ""));
    EXPECT_FALSE(containsBytes("", "a"));
}

// ---- the walk over many records against the record-by-record walk

TEST(SearchWalkSample, EveryKindOfSearchGivesTheRecordByRecordRows)
{
    // 400 sample examinations from seed 5. Two are edited so that the mixed-case CDFI and Dr.
    // searches have something to find.
    TempDir dir;
    ExamStore store;
    ASSERT_TRUE(ExamStore::create(dir / "s.edb"));
    ASSERT_EQ(store.open(dir / "s.edb"), hc::records::OpenStatus::Ok);
    hc::samples::SampleExaminations samples(400, 5);
    std::vector<Examination> exams;
    while (samples.remaining() > 0)
        exams.push_back(samples.next());
    exams[7].findings = "CDFI: 血流信号丰富 cdfi";
    exams[9].referringDoctor = "Dr.Li";
    ASSERT_TRUE(hc::records::saveExaminations(store, exams));
    // Every record, year and month rows included, read once in tree order for the reference walk.
    const std::vector<hc::records::ExamRecord> records = [&] {
        std::vector<hc::records::ExamRecord> out;
        for (int p = 0; p < store.count(); ++p)
            out.push_back(*store.recordAt(p));
        return out;
    }();

    // name, referrer, examiner, keyword, exclusion
    const std::vector<std::pair<std::vector<std::string>, Scope>> searches {
        { { "", "", "", "结石", "" }, Scope::AllItems },
        { { "", "", "", "CdFi", "" }, Scope::AllItems },
        { { "", "", "", "男", "囊肿" }, Scope::AllItems },
        { { "", "", "", "女", "" }, Scope::AllItems },
        { { "", "", "", "", "男" }, Scope::AllItems },
        { { "", "", "", "2021-0", "" }, Scope::AllItems },
        { { "", "", "", "岁", "" }, Scope::AllItems },
        { { "", "", "", "1", "" }, Scope::AllItems },
        { { "", "", "", "", "未见" }, Scope::Impression },
        { { "", "", "", "肝", "胆" }, Scope::Findings },
        { { "王", "", "", "", "" }, Scope::AllItems },
        { { "", "Dr.", "", "", "" }, Scope::Findings },
        { { "", "", "医", "正常", "" }, Scope::Impression },
    };
    // A search that finds nothing or everything would pass trivially, so at least 11 of the 13
    // must find some records but not all.
    int telling = 0; // searches that find some records but not all
    for (const auto& [in, scope] : searches) {
        const Criteria criteria = Criteria::fromInputs(in[0], in[1], in[2], in[3], in[4], scope);
        const RecordMatcher matcher(criteria);
        std::vector<std::tuple<int, std::string, std::string>> plain;
        for (int p = store.count() - 1; p >= 0; --p) {
            if (matcher.matches(records[static_cast<std::size_t>(p)])) {
                // Only the tree index, name and sex are compared, so the path and number passed
                // here do not matter.
                const ResultRow row = resultRowOf(records[static_cast<std::size_t>(p)], p, "", 0);
                plain.emplace_back(p, row.nameColumn, row.sexColumn);
            }
        }
        const SearchOutcome outcome = searchAll(store, criteria);
        EXPECT_FALSE(outcome.failed);
        std::vector<std::tuple<int, std::string, std::string>> walked;
        for (const ResultRow& r : outcome.rows)
            walked.emplace_back(r.treeIndex, r.nameColumn, r.sexColumn);
        // The failure names the five inputs, separated by |.
        EXPECT_EQ(walked, plain) << in[0] << "|" << in[1] << "|" << in[2] << "|" << in[3] << "|" << in[4];
        telling += !plain.empty() && plain.size() < records.size() ? 1 : 0;
    }
    EXPECT_GE(telling, 11);
}

} // namespace
