// The search through the text index against the walk through every record:
// two pairs with the same records, one with the index and one of the format
// before it, must give the same rows for every search, also after deletions
// and edits; and the step that builds the index for an existing pair.

#include "records/exam_store.h"
#include "records/save_examination.h"
#include "records/tree_deletion.h"
#include "search/search_criteria.h"
#include "search/search_walk.h"
#include "tools/samples/sample_examinations.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace hc::search;
using hc::records::DateTime;
using hc::records::Examination;
using hc::records::ExamStore;
using hc::records::Field;
using hc::records::OpenStatus;
using hc::records::UpgradeStatus;
using hc::testing::TempDir;

// Texts that make a substring index go wrong: punctuation that means
// something to LIKE or to FTS5 queries, letters that fold beyond ASCII, and
// words across line breaks (stored as CR LF).
std::vector<Examination> trickyExaminations()
{
    std::vector<Examination> out;
    const auto add = [&out](std::string name, std::string sex, std::string findings, std::string impression,
                         std::string notes, std::string referrer, std::string examiner) {
        Examination e;
        e.name = std::move(name);
        e.sexText = std::move(sex);
        e.age = "45";
        e.ageUnitText = "岁";
        e.addressCaption = "住院号";
        e.address = "A_100%";
        e.department = "消化内科";
        e.findings = std::move(findings);
        e.impression = std::move(impression);
        e.notes = std::move(notes);
        e.referringDoctor = std::move(referrer);
        e.examiningDoctor = std::move(examiner);
        e.time = DateTime { 2025, 3, 4 + static_cast<int>(out.size()), 9, 30, 0 };
        out.push_back(e);
    };
    add("欧阳明月", "男", "CDFI：血流信号50%增多\n胆囊结石\r\n大小约12mm", "1、胆囊结石\n2、脂肪肝",
        "复查_建议", "陈医生", "王建国");
    add("O'Neil", "女", "cdfi: \"引号\" *星号* (括号) 'single' a_b", "未见明显异常声像。", "AND OR NOT NEAR",
        "Dr.Li", "赵丽");
    add("司马光", "女", "ＣＤＦＩ全角 ΑΒΓ希腊 Kelvin", "{描述} 描述: 诊断:x", "^开头 a*b", "陈医生",
        "王建国");
    add("张三丰", "男", "异常\r\n2、声像\r\n\r\n完", "肝囊肿\r\n\r\n胆囊息肉", "百分号%下划线_", "李医生",
        "王建");
    add("王建国", "其他", "胆囊结石伴胆囊炎", "胆囊结石", "", "王建国", "陈医生");
    return out;
}

struct Pairs {
    TempDir dir;
    ExamStore indexed; // today's format: with the text index
    ExamStore plain; // the format before it: the walk through every record
};

void fill(Pairs& p, int samples, std::uint64_t seed)
{
    ASSERT_TRUE(ExamStore::create(p.dir / "indexed.edb"));
    ASSERT_TRUE(
        ExamStore::create(p.dir / "plain.edb", hc::records::kExamSchema, hc::records::kNameIndexVersion));
    ASSERT_EQ(p.indexed.open(p.dir / "indexed.edb"), OpenStatus::Ok);
    ASSERT_EQ(p.plain.open(p.dir / "plain.edb"), OpenStatus::Ok);
    ASSERT_TRUE(p.indexed.hasTextIndex());
    ASSERT_FALSE(p.plain.hasTextIndex());
    hc::samples::SampleExaminations source(samples, seed);
    std::vector<Examination> exams;
    while (source.remaining() > 0)
        exams.push_back(source.next());
    for (Examination& e : trickyExaminations())
        exams.push_back(std::move(e));
    for (ExamStore* store : { &p.indexed, &p.plain })
        ASSERT_TRUE(hc::records::saveExaminations(*store, exams));
}

struct Search {
    std::vector<std::string> inputs; // name, referrer, examiner, keyword, exclusion
    Scope scope;
};

std::string describe(const Search& s)
{
    std::string out;
    for (const std::string& in : s.inputs)
        out += "[" + in + "]";
    return out + " scope " + std::to_string(static_cast<int>(s.scope));
}

struct Outcome {
    std::vector<ResultRow> rows;
    bool indexed = false;
};

Outcome outcomeOf(const ExamStore& store, const Search& s)
{
    const auto& in = s.inputs;
    const Criteria criteria = Criteria::fromInputs(in[0], in[1], in[2], in[3], in[4], s.scope);
    Outcome out;
    if (check(criteria) != Refusal::None)
        return out;
    SearchWalk walk(store, criteria);
    while (walk.step(97, out.rows)) { }
    EXPECT_FALSE(walk.failed()) << describe(s);
    out.indexed = walk.indexed();
    return out;
}

// The same rows from both pairs; returns whether the index answered.
bool expectSameRows(Pairs& p, const Search& s)
{
    const Outcome indexed = outcomeOf(p.indexed, s);
    const Outcome plain = outcomeOf(p.plain, s);
    EXPECT_FALSE(plain.indexed);
    EXPECT_EQ(indexed.rows, plain.rows) << describe(s);
    return indexed.indexed;
}

const std::vector<Search>& trickySearches()
{
    static const std::vector<Search> searches {
        // one and two characters: the walk
        { { "", "", "", "石", "" }, Scope::AllItems },
        { { "", "", "", "结石", "" }, Scope::Impression },
        { { "", "", "", "CD", "" }, Scope::Findings },
        // three and more, every scope, with and without the exclusion
        { { "", "", "", "胆囊结石", "" }, Scope::AllItems },
        { { "", "", "", "胆囊结石", "" }, Scope::Impression },
        { { "", "", "", "胆囊结石", "胆囊炎" }, Scope::AllItems },
        { { "", "", "", "胆囊结石", "息肉" }, Scope::Findings },
        { { "", "", "", "", "未见明显" }, Scope::Impression },
        { { "", "", "", "", "结石" }, Scope::AllItems },
        // letter case, ASCII and beyond
        { { "", "", "", "cdfi", "" }, Scope::AllItems },
        { { "", "", "", "CdFi", "" }, Scope::Findings },
        { { "", "", "", "ｃｄｆｉ", "" }, Scope::AllItems },
        { { "", "", "", "ＣＤＦＩ", "" }, Scope::AllItems },
        { { "", "", "", "αβγ", "" }, Scope::AllItems },
        { { "", "", "", "kelvin", "" }, Scope::AllItems },
        // what LIKE and FTS5 queries read as operators
        { { "", "", "", "50%", "" }, Scope::AllItems },
        { { "", "", "", "100%", "" }, Scope::AllItems },
        { { "", "", "", "A_1", "" }, Scope::AllItems },
        { { "", "", "", "复查_", "" }, Scope::AllItems },
        { { "", "", "", "\"引号\"", "" }, Scope::Findings },
        { { "", "", "", "\"", "" }, Scope::AllItems },
        { { "", "", "", "\"\"\"", "" }, Scope::AllItems },
        { { "", "", "", "*星号*", "" }, Scope::AllItems },
        { { "", "", "", "(括号)", "" }, Scope::AllItems },
        { { "", "", "", "'single'", "" }, Scope::AllItems },
        { { "O'Neil", "", "", "", "" }, Scope::AllItems },
        { { "", "", "", "ANDOR", "" }, Scope::AllItems },
        { { "", "", "", "NOT", "" }, Scope::AllItems },
        { { "", "", "", "NEAR", "" }, Scope::AllItems },
        { { "", "", "", "{描述}", "" }, Scope::AllItems },
        { { "", "", "", "描述:", "" }, Scope::AllItems },
        { { "", "", "", "^开头", "" }, Scope::AllItems },
        { { "", "", "", "a*b", "" }, Scope::AllItems },
        { { "", "", "", "a_b", "" }, Scope::Findings },
        // across line breaks
        { { "", "", "", "结石\r\n大小", "" }, Scope::Findings },
        { { "", "", "", "\r\n\r\n", "" }, Scope::AllItems },
        { { "", "", "", "常\r\n2", "" }, Scope::AllItems },
        { { "", "", "", "胆囊结石\n2", "" }, Scope::Impression },
        { { "", "", "", "\n胆", "" }, Scope::AllItems },
        // name and doctors, alone and with a keyword
        { { "王建国", "", "", "", "" }, Scope::AllItems },
        { { "王建", "", "", "", "" }, Scope::AllItems },
        { { "", "陈医生", "", "", "" }, Scope::AllItems },
        { { "", "", "王建国", "胆囊结石", "" }, Scope::AllItems },
        { { "", "陈医生", "王建国", "结石", "" }, Scope::Impression },
        { { "欧阳明", "", "", "", "脂肪肝" }, Scope::Impression },
        { { "", "Dr.Li", "", "", "" }, Scope::AllItems },
        { { "", "dr.li", "", "", "" }, Scope::AllItems },
        // the sex words
        { { "", "", "", "男", "" }, Scope::AllItems },
        { { "", "", "", "女", "囊肿" }, Scope::AllItems },
        { { "", "", "", "胆囊结石", "男" }, Scope::AllItems },
        { { "", "", "", "未见明显", "女" }, Scope::AllItems },
        { { "", "", "", "男", "" }, Scope::Findings },
        // the date, the numbers and the tree's names
        { { "", "", "", "2025-03", "" }, Scope::AllItems },
        { { "", "", "", "09:30:00", "" }, Scope::AllItems },
        { { "", "", "", "2025年", "" }, Scope::AllItems },
        { { "", "", "", "4—欧阳", "" }, Scope::AllItems },
    };
    return searches;
}

// Words cut out of the records' own texts, letter case changed at random, in
// every scope, some with an exclusion or a name.
std::vector<Search> randomSearches(ExamStore& store, int count, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    const auto pick = [&random](std::size_t below) { return static_cast<std::size_t>(random() % below); };
    const auto cut = [&](const std::string& text, std::size_t characters) {
        std::vector<std::size_t> starts; // where the UTF-8 characters begin
        for (std::size_t i = 0; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
                starts.push_back(i);
        }
        if (starts.size() < characters)
            return text;
        const std::size_t first = pick(starts.size() - characters + 1);
        const std::size_t end = first + characters < starts.size() ? starts[first + characters] : text.size();
        std::string word = text.substr(starts[first], end - starts[first]);
        for (char& c : word) {
            if (c >= 'a' && c <= 'z' && random() % 2)
                c = static_cast<char>(c - 'a' + 'A');
        }
        return word;
    };
    std::vector<Search> out;
    while (static_cast<int>(out.size()) < count) {
        const auto record = store.recordAt(static_cast<int>(pick(static_cast<std::size_t>(store.count()))));
        if (!record || !record->isExamination())
            continue;
        const std::string texts[] = { record->findings, record->impression, record->notes, record->name };
        const std::string& text = texts[pick(4)];
        if (text.empty())
            continue;
        Search s { { "", "", "", cut(text, 1 + pick(6)), "" }, static_cast<Scope>(1 + pick(3)) };
        if (pick(4) == 0)
            s.inputs[4] = cut(record->impression, 1 + pick(3));
        if (pick(5) == 0)
            s.inputs[0] = cut(record->name, 2 + pick(2));
        out.push_back(std::move(s));
    }
    return out;
}

TEST(IndexedSearch, GivesTheRowsOfTheWalkThroughEveryRecord)
{
    Pairs p;
    fill(p, 600, 11);
    int answered = 0;
    for (const Search& s : trickySearches())
        answered += expectSameRows(p, s) ? 1 : 0;
    EXPECT_GE(answered, 35) << "the index answers the words of three or more characters";
    const Search shortWord { { "", "", "", "结石", "" }, Scope::AllItems };
    EXPECT_FALSE(expectSameRows(p, shortWord)) << "two characters are walked";
    answered = 0;
    for (const Search& s : randomSearches(p.plain, 300, 7))
        answered += expectSameRows(p, s) ? 1 : 0;
    EXPECT_GE(answered, 100);
}

// Deleting renumbers every later record, an edit rewrites a text through an
// upsert, a deletion leaves texts to be freed later: the index follows.
TEST(IndexedSearch, FollowsDeletionsAndEditsInTheirTransaction)
{
    Pairs p;
    fill(p, 300, 3);
    const std::vector<Search> searches = randomSearches(p.plain, 60, 5);
    for (ExamStore* store : { &p.indexed, &p.plain }) {
        // A month in the middle, then the newest examination.
        const auto month = [&] {
            for (const hc::records::TreeRow& row : store->treeRows()) {
                if (row.imageIndex >= 4 && row.parentIndex >= 0 && row.itemIndex > store->count() / 2)
                    return row.itemIndex;
            }
            return -1;
        }();
        ASSERT_GT(month, 0);
        ASSERT_TRUE(hc::records::deleteSubtree(*store, month).ok);
        ASSERT_TRUE(hc::records::deleteSubtree(*store, store->count() - 1).ok);
        while (store->hasDeletedContent())
            ASSERT_TRUE(store->freeDeletedContent());
        const int last = store->count() - 1;
        ASSERT_TRUE(store->writeField(last, Field::Impression, std::string("改写后的诊断：胆管扩张")));
        ASSERT_TRUE(store->writeField(last - 1, Field::Name, std::string("新名字甲乙")));
        ASSERT_TRUE(store->writeField(last - 2, Field::Notes, std::string("")));
        ExamStore::Transaction t(*store);
        ASSERT_TRUE(store->writeField(last - 3, Field::Findings, std::string("撤回的所见")));
        // rolled back at the end of the scope
    }
    for (const Search& s : searches)
        expectSameRows(p, s);
    for (const Search& s : std::vector<Search> { { { "", "", "", "胆管扩张", "" }, Scope::Impression },
             { { "新名字", "", "", "", "" }, Scope::AllItems },
             { { "", "", "", "撤回的", "" }, Scope::AllItems } })
        EXPECT_TRUE(expectSameRows(p, s));
}

// A pair of the previous format is searched by the walk until its index is
// built; the build can be stopped, by the user or by the end of the process,
// and leaves the pair as it was; it may be run again.
TEST(IndexedSearch, TheBuildStepIsAllOrNothingAndSafeToRunTwice)
{
    Pairs p;
    fill(p, 200, 9);
    const fs::path edb = p.dir / "plain.edb";
    std::vector<Search> searches = trickySearches();
    const std::vector<Search> more = randomSearches(p.plain, 40, 13);
    searches.insert(searches.end(), more.begin(), more.end());
    std::vector<Outcome> walked;
    ASSERT_TRUE(p.plain.needsTextIndex());
    for (const Search& s : searches)
        walked.push_back(outcomeOf(p.plain, s));
    const Search word { { "", "", "", "胆囊结石", "" }, Scope::AllItems };
    const auto expectWalked = [&](const std::string& what) {
        for (std::size_t i = 0; i < searches.size(); ++i) {
            const Outcome now = outcomeOf(p.plain, searches[i]);
            EXPECT_FALSE(now.indexed) << what;
            EXPECT_EQ(now.rows, walked[i].rows) << what << describe(searches[i]);
        }
    };

    // Stopped from the progress half way.
    int calls = 0;
    EXPECT_EQ(p.plain.buildTextIndex([&](int done, int total) {
        ++calls;
        return done < total / 2;
    }),
        UpgradeStatus::Failed);
    EXPECT_GT(calls, 1);
    EXPECT_EQ(p.plain.version(), hc::records::kAuditVersion);
    EXPECT_FALSE(p.plain.hasTextIndex());
    expectWalked("stopped");

    // The process ends half way through.
    p.plain.close();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ExamStore store;
        if (store.open(edb) != OpenStatus::Ok)
            ::_exit(2);
        store.buildTextIndex([](int done, int total) {
            if (done >= total / 2)
                ::_exit(0);
            return true;
        });
        ::_exit(3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(p.plain.open(edb), OpenStatus::Ok);
    EXPECT_EQ(p.plain.version(), hc::records::kAuditVersion);
    EXPECT_FALSE(p.plain.hasTextIndex());
    expectWalked("killed");

    EXPECT_EQ(p.plain.buildTextIndex(), UpgradeStatus::Done);
    EXPECT_EQ(p.plain.version(), hc::records::kStoreVersion);
    EXPECT_FALSE(p.plain.needsTextIndex());
    EXPECT_EQ(p.plain.buildTextIndex(), UpgradeStatus::NotNeeded);
    p.plain.close();
    ASSERT_EQ(p.plain.open(edb), OpenStatus::Ok);
    EXPECT_TRUE(p.plain.hasTextIndex());
    EXPECT_TRUE(outcomeOf(p.plain, word).indexed);
    for (std::size_t i = 0; i < searches.size(); ++i)
        EXPECT_EQ(outcomeOf(p.plain, searches[i]).rows, walked[i].rows) << describe(searches[i]);
}

} // namespace
