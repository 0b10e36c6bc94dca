// Any text typed into the five search inputs, with any scope, against a small
// fixed database: the checks and the walk must not crash, the walk must find
// the same rows whatever its slice size, and the rows must be the records a
// plain record-by-record test (written here without the matcher's shortcuts)
// finds, last record first.
//
// Input: first byte = scope (0..2) and slice size (bits 2..4); the rest is
// name, referrer, examiner, keyword and exclusion separated by newlines.

#include "records/exam_store.h"
#include "records/save_examination.h"
#include "search/record_match.h"
#include "search/search_criteria.h"
#include "search/search_walk.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace hc::records;
using namespace hc::search;

// Every fixture record shares the age, age unit, address caption, address and department set here,
// so only the remaining fields tell records apart in a search.
Examination exam(const char* name, const char* sex, const char* findings, const char* impression,
    const char* referrer, const char* examiner, DateTime time, const char* notes = "")
{
    Examination e;
    e.name = name;
    e.sexText = sex;
    e.age = "42";
    e.ageUnitText = "岁";
    e.addressCaption = "住院号";
    e.address = "A 1203";
    e.department = "消化内科";
    e.findings = findings;
    e.impression = impression;
    e.notes = notes;
    e.referringDoctor = referrer;
    e.examiningDoctor = examiner;
    e.time = time;
    return e;
}

// The open store and, at each position, the record as the store returns it; the plain matcher
// tests these instead of the saved Examinations.
struct Fixture {
    ExamStore store;
    std::vector<ExamRecord> records; // by position
};

Fixture& fixture()
{
    // Built on the first call and never freed, so one database serves every fuzz input. Failing to
    // create, open, fill or read back the store aborts, since no later check would mean anything.
    static Fixture* f = [] {
        auto* fx = new Fixture;
        std::string pattern = (std::filesystem::temp_directory_path() / "hc-search-fuzz-XXXXXX").string();
        const std::filesystem::path file = std::filesystem::path(::mkdtemp(pattern.data())) / "超声.edb";
        // Saved in this order, so vector index is record position. The set mixes letter case, puts
        // 男 and 女 inside texts of records of either sex, and includes an empty record on a leap
        // day, a doubled space and a blank referrer.
        const std::vector<Examination> exams {
            exam("王芳", "女", "肝脏形态大小正常，实质回声均匀。CDFI：未见异常血流。", "肝未见明显异常。",
                "李明", "张医生", { 2023, 11, 30, 9, 15, 0 }),
            exam("Li Ming", "男", "Gallbladder wall 3mm, stone 8mm.", "胆囊结石", "Dr.Wang", "张医生",
                { 2023, 12, 1, 10, 0, 5 }, "复查"),
            exam("赵男男", "女", "", "女性附件未见异常", "", "王 医生", { 2024, 1, 2, 8, 0, 0 }),
            exam("陈  静", "男", "甲状腺右叶探及低回声结节，边界清。", "甲状腺结节 TI-RADS 3类", "李明",
                "dr.wang", { 2024, 1, 2, 14, 30, 0 }),
            exam("", "", "", "", "", "", { 2024, 2, 29, 23, 59, 59 }),
            exam("ABC男", "女", "男女 abc ABC", "Abc", "abc", "ABC", { 2024, 3, 1, 0, 0, 0 }, "2024-03-01"),
        };
        if (!ExamStore::create(file) || fx->store.open(file) != OpenStatus::Ok
            || !saveExaminations(fx->store, exams))
            std::abort();
        const auto all = fx->store.recordsIn(0, fx->store.count() - 1);
        if (!all)
            std::abort();
        fx->records = *all;
        return fx;
    }();
    return *f;
}

// Lowers ASCII letters only; every byte of multibyte UTF-8 is above 0x7F and passes unchanged, so
// Chinese text compares exactly.
std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// An empty word is always found, so an empty name, referrer or examiner input excludes nothing.
bool has(std::string_view text, std::string_view word)
{
    return text.find(word) != std::string_view::npos;
}

// The rules as the physician reads them, one record at a time.
bool plainMatch(const ExamRecord& r, const Criteria& c)
{
    if (!has(r.name, c.name) || !has(r.referringDoctor, c.referrer) || !has(r.examiningDoctor, c.examiner))
        return false;
    if (c.keyword.empty() && c.exclusion.empty())
        return true;
    std::vector<std::string> texts;
    if (c.scope == Scope::Impression) {
        texts = { r.impression };
    } else if (c.scope == Scope::Findings) {
        texts = { r.findings };
    } else {
        texts = { r.itemName, r.name, std::to_string(r.sex), std::to_string(r.ageUnit), r.age,
            std::to_string(r.addressKind), r.address, r.department, r.findings, r.impression, r.notes,
            r.referringDoctor, r.examiningDoctor, r.time ? r.time->toText() : std::string() };
    }
    const auto anyHas = [&texts](const std::string& word) {
        return std::any_of(
            texts.begin(), texts.end(), [&](const std::string& t) { return has(lower(t), lower(word)); });
    };
    const bool excluded = !c.exclusion.empty() && anyHas(c.exclusion);
    // In the all-items scope, a keyword of exactly 男 also matches any kSexMale record and 女 any
    // kSexOther record, even when no text holds the character. An exclusion of exactly 男 or 女
    // drops records of that sex code. Records of the other sex fall through to the text test
    // below.
    if (c.scope == Scope::AllItems) {
        const bool male = r.sex == kSexMale;
        const bool female = r.sex == kSexOther;
        if ((c.keyword == "男" && male) || (c.keyword == "女" && female))
            return !excluded;
        if ((c.exclusion == "男" && male) || (c.exclusion == "女" && female))
            return false;
    }
    return (c.keyword.empty() || anyHas(c.keyword)) && !excluded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    Fixture& f = fixture();
    // Example: a first byte of 23 gives scope value 1 + 23 % 3 = 3 and slice 1 + (23 >> 2) % 8 =
    // 6.
    const Scope scope = static_cast<Scope>(1 + data[0] % 3);
    const int slice = 1 + (data[0] >> 2) % 8;
    std::vector<std::string> inputs(5);
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // The first four inputs end at the next newline, and the fifth takes everything left, newlines
    // included. Once no newline remains, the current input takes the rest and the later ones stay
    // empty.
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::size_t end = i + 1 < inputs.size() ? rest.find('\n') : std::string_view::npos;
        inputs[i] = std::string(rest.substr(0, end));
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    const Criteria criteria
        = Criteria::fromInputs(inputs[0], inputs[1], inputs[2], inputs[3], inputs[4], scope);
    // The check, its message and the step caption run on every input, refused or not; only
    // accepted criteria go on to be searched.
    const Refusal refusal = check(criteria);
    (void)messageOf(refusal);
    (void)stepScopeCaption(inputs[3], data[0] & 1);
    if (refusal != Refusal::None)
        return 0;

    const SearchOutcome all = searchAll(f.store, criteria);
    std::vector<ResultRow> stepped;
    SearchWalk walk(f.store, criteria);
    // The walk is stepped with the slice size from the first byte until it reports no more, and it
    // must produce exactly the rows of the one-call search.
    while (walk.step(slice, stepped)) { }
    if (all.failed || walk.failed() || stepped != all.rows)
        std::abort();

    std::vector<int> expected;
    // Positions are visited from last to first, so the expected list has the last record first, as
    // the search must.
    for (int position = static_cast<int>(f.records.size()) - 1; position >= 0; --position) {
        if (plainMatch(f.records[static_cast<std::size_t>(position)], criteria))
            expected.push_back(position);
    }
    if (expected.size() != all.rows.size())
        std::abort();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Each result row must carry the record's position as treeIndex and its own 1-based place
        // in the list as number.
        if (all.rows[i].treeIndex != expected[i] || all.rows[i].number != static_cast<int>(i) + 1)
            std::abort();
    }
    return 0;
}
