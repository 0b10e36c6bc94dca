#pragma once

// The matching rules of the report search, one record at a time.

#include "records/exam_record.h"
#include "search/search_criteria.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hc::search {

// The 时间 field as the keyword sees it: "YYYY-MM-DD HH:MM:SS"; "" when the
// record has no date (year and month records).
std::string timeText(const std::optional<records::DateTime>& time);

// The all-items fields, 项目名称 to 时间 in table order, in their text form
// (numbers as decimal digits).
inline constexpr std::size_t kAllItemsCount = 14;
std::array<std::string, kAllItemsCount> allItemsTexts(const records::ExamRecord& record);
// Those fields in that order, and where some of them sit in the list.
extern const std::array<records::Field, kAllItemsCount> kAllItemsFields;
inline constexpr std::size_t kItemNameSlot = 0;
inline constexpr std::size_t kNameSlot = 1;
inline constexpr std::size_t kSexSlot = 2;
inline constexpr std::size_t kFindingsSlot = 8;
inline constexpr std::size_t kImpressionSlot = 9;
inline constexpr std::size_t kReferrerSlot = 11;
inline constexpr std::size_t kExaminerSlot = 12;

// The all-items fields of one record as text; a scan fills in only those the
// criteria read (RecordMatcher::slotsRead).
using AllItemsViews = std::array<std::string_view, kAllItemsCount>;

// Tests records against one set of criteria. Name and doctors are
// case-sensitive substrings; keyword and exclusion ignore the letter case
// (ASCII letters; Chinese has none).
class RecordMatcher {
public:
    explicit RecordMatcher(Criteria criteria);

    bool matches(const records::ExamRecord& record) const;
    // The same test on the text form of the fields and the record's 性别.
    bool matches(const AllItemsViews& texts, int sex) const;
    // The slots of AllItemsViews that matches() reads for these criteria.
    std::vector<std::size_t> slotsRead() const;
    const Criteria& criteria() const { return m_criteria; }

private:
    class FoldedWord {
    public:
        explicit FoldedWord(std::string_view word);
        bool empty() const { return m_word.empty(); }
        bool foundIn(std::string_view text) const;

    private:
        std::string m_word;
        bool m_fold = false;
    };

    bool keywordRule(const AllItemsViews& texts, int sex) const;

    Criteria m_criteria;
    FoldedWord m_keyword;
    FoldedWord m_exclusion;
};

} // namespace hc::search
