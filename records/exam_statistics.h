#pragma once

// Workload statistics: the examinations of a day range counted by one
// grouping (examining doctor, referring department, referring doctor, sex,
// day, month or impression). One pass over the short fields (and 诊断 for
// the impression) of "超声库"; no widgets, plain values in and out.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hc::records {

class ExamStore;
class StoreBackend;

enum class Grouping { Doctor, Department, Referrer, Sex, Day, Month, Impression };

inline constexpr std::array<Grouping, 7> kGroupings { Grouping::Doctor, Grouping::Department,
    Grouping::Referrer, Grouping::Sex, Grouping::Day, Grouping::Month, Grouping::Impression };

// The command line's word for a grouping ("doctor", "department", …) and back.
std::string_view wordOf(Grouping grouping);
std::optional<Grouping> groupingOfWord(std::string_view word);

// Day and month keys are ordered by key; every other grouping by count.
constexpr bool isCalendar(Grouping g)
{
    return g == Grouping::Day || g == Grouping::Month;
}

struct KeyCount {
    std::string key; // UTF-8; empty for an empty value
    int count = 0;
    bool operator==(const KeyCount&) const = default;
};

// A day range as "YYYY-MM-DD" texts, either order, both days included.
struct DayRange {
    std::string first;
    std::string last;
};

// The impressions of one 诊断 text: each non-empty line with a leading
// list number and its "." or "、" removed and the surrounding spaces
// trimmed, each distinct text once, in the order met.
std::vector<std::string> impressionsOf(std::string_view impression);

// The examinations in the range that have a 时间, counted by `grouping`:
// day and month keys ("YYYY-MM-DD", "YYYY-MM") in key order, the others by
// count descending, then by key in code point order. nullopt when the store
// could not be read to the end.
std::optional<std::vector<KeyCount>> countExaminations(
    const ExamStore& store, const DayRange& range, Grouping grouping);

std::optional<std::vector<KeyCount>> countExaminations(
    const StoreBackend& store, const DayRange& range, Grouping grouping);

// All seven groupings in one pass, in the order of kGroupings.
std::optional<std::array<std::vector<KeyCount>, 7>> countAllGroupings(
    const ExamStore& store, const DayRange& range);
std::optional<std::array<std::vector<KeyCount>, 7>> countAllGroupings(
    const StoreBackend& store, const DayRange& range);

} // namespace hc::records
