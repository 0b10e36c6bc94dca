/*
 * Counts examinations within a day range by doctor, department, referrer, sex, day, month or
 * impression. tally makes one text scan over the store, reading 图片索引, 时间 and each grouping's field
 * once, skipping year and month records, undated records and those outside the range, and filling
 * one Tally per grouping; ordered then turns each into a sorted list. A backend with a local
 * ExamStore scans it forward, others scan backward, and both give the same counts since the order
 * of records does not change a tally.
 */
#include "records/exam_statistics.h"

#include "records/exam_store.h"
#include "records/store_backend.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <unordered_map>

namespace hc::records {

namespace {

// wordOf indexes this by the Grouping value, so the order must follow the Grouping enum's
// declaration.
constexpr std::array<std::string_view, 7> kWords { "doctor", "department", "referrer", "sex", "day", "month",
    "impression" };

// The transparent hash with std::equal_to<> lets find take a string_view, so add builds a
// std::string only on a key's first occurrence.
struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view> {}(text); }
};

using Tally = std::unordered_map<std::string, int, TextHash, std::equal_to<>>;

void add(Tally& tally, std::string_view key)
{
    if (const auto it = tally.find(key); it != tally.end())
        ++it->second;
    else
        tally.emplace(std::string(key), 1);
}

std::vector<KeyCount> ordered(const Tally& tally, Grouping grouping)
{
    std::vector<KeyCount> out;
    out.reserve(tally.size());
    for (const auto& [key, count] : tally)
        out.push_back({ key, count });
    // std::string compares bytes as unsigned, which for UTF-8 is code point order.
    if (isCalendar(grouping))
        std::sort(out.begin(), out.end(), [](const KeyCount& a, const KeyCount& b) { return a.key < b.key; });
    else
        std::sort(out.begin(), out.end(), [](const KeyCount& a, const KeyCount& b) {
            // Other groupings put the largest count first, ties by key; day and month keys
            // ("YYYY-MM-DD", "YYYY-MM") sort by key alone above, which is calendar order.
            return a.count != b.count ? a.count > b.count : a.key < b.key;
        });
    return out;
}

std::string_view sexKey(std::string_view stored)
{
    int sex = 0;
    // A value that does not parse leaves sex at 0, so it and any code other than 1 or 2 fall under
    // the empty key.
    std::from_chars(stored.data(), stored.data() + stored.size(), sex);
    return sex == kSexMale ? "男" : sex == kSexOther ? "女" : "";
}

bool isSpace(std::string_view text, std::size_t at, std::size_t& length)
{
    if (text[at] == ' ' || text[at] == '\t') {
        length = 1;
        return true;
    }
    // U+3000, the ideographic space, three bytes in UTF-8.
    if (text.substr(at, 3) == "\u3000") {
        length = 3;
        return true;
    }
    return false;
}

std::string_view trimmed(std::string_view text)
{
    std::size_t n = 0;
    // isSpace sets n to the width of the space found, 1 or 3 bytes.
    while (!text.empty() && isSpace(text, 0, n))
        text.remove_prefix(n);
    while (!text.empty()) {
        if (text.back() == ' ' || text.back() == '\t')
            text.remove_suffix(1);
        else if (text.size() >= 3 && text.substr(text.size() - 3) == "\u3000")
            text.remove_suffix(3);
        else
            break;
    }
    return text;
}

// "2、脂肪肝" and "1.肝囊肿" lose their list number; "1.5cm结节" is a measure, not a number.
std::string_view withoutListNumber(std::string_view line)
{
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    if (digits == 0)
        return line;
    const std::string_view rest = line.substr(digits);
    if (rest.starts_with("、"))
        return rest.substr(std::string_view("、").size());
    // A dot followed by a digit is a decimal point, so the line is kept whole; a number followed
    // by neither mark, as in "3枚", is kept too.
    if (rest.starts_with('.') && !(rest.size() > 1 && rest[1] >= '0' && rest[1] <= '9'))
        return rest.substr(1);
    return line;
}

template <class Visit>
void forEachImpression(std::string_view text, std::vector<std::string_view>& seen, Visit&& visit)
{
    seen.clear();
    while (!text.empty()) {
        // Lines end at \r or \n; a "\r\n" pair leaves an empty line between them, which is skipped
        // below.
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Trimming both before and after removing the number turns " 2、 脂肪肝 " into "脂肪肝".
        const std::string_view item = trimmed(withoutListNumber(trimmed(line)));
        // seen holds only this text's items, so an impression repeated within one record counts
        // once for it.
        if (item.empty() || std::find(seen.begin(), seen.end(), item) != seen.end())
            continue;
        seen.push_back(item);
        visit(item);
    }
}

Field fieldOf(Grouping g)
{
    switch (g) {
    case Grouping::Doctor:
        return Field::ExaminingDoctor;
    case Grouping::Department:
        return Field::Department;
    case Grouping::Referrer:
        return Field::ReferringDoctor;
    case Grouping::Sex:
        return Field::Sex;
    case Grouping::Impression:
        return Field::Impression;
    case Grouping::Day:
    case Grouping::Month:
        break;
    }
    // Day and Month both read 时间, the field every scan in tally reads second.
    return Field::Time;
}

// One pass counting every grouping asked for; tallies in the order of `groupings`.
// A pass over the text form of some fields of every record, in any order.
using TextScan = std::function<bool(std::span<const Field>, const ExamStore::TextVisitor&)>;

TextScan scanOf(const ExamStore& store)
{
    return [&store](std::span<const Field> fields, const ExamStore::TextVisitor& visit) {
        return store.scanTexts(0, store.count() - 1, ExamStore::ScanOrder::Forward, fields, visit);
    };
}

TextScan scanOf(const StoreBackend& store)
{
    if (const ExamStore* local = store.localStore())
        return scanOf(*local);
    return [&store](std::span<const Field> fields, const ExamStore::TextVisitor& visit) {
        return store.scanTextsBackward(fields, {}, visit);
    };
}

std::optional<std::vector<Tally>> tally(
    const TextScan& scan, const DayRange& range, std::span<const Grouping> groupings)
{
    const std::string_view first = std::min(range.first, range.last);
    const std::string_view last = std::max(range.first, range.last);
    // Columns 0 and 1 of every scan are 图片索引 and 时间; each grouping's field is added once and
    // column records where it sits. Example: groupings {Doctor, Day} give fields [图片索引, 时间, 检查医师]
    // and column [2, 1].
    std::vector<Field> fields { Field::ImageIndex, Field::Time };
    std::vector<std::size_t> column;
    for (const Grouping g : groupings) {
        const Field f = fieldOf(g);
        const auto at = std::find(fields.begin(), fields.end(), f);
        // The index is taken before push_back, so a new field's index is the slot it is appended
        // to.
        column.push_back(static_cast<std::size_t>(at - fields.begin()));
        if (at == fields.end())
            fields.push_back(f);
    }
    std::vector<Tally> tallies(groupings.size());
    std::vector<std::string_view> seen;
    const bool read = scan(fields, [&](int, std::span<const std::string_view> texts) {
        int image = 0;
        // An 图片索引 that does not parse leaves image at 0, so the record is counted as an
        // examination.
        std::from_chars(texts[0].data(), texts[0].data() + texts[0].size(), image);
        const std::string_view time = texts[1];
        if (image >= kImageFolderClosed || time.size() < 10)
            return true;
        const std::string_view day = time.substr(0, 10);
        // "YYYY-MM-DD" strings compare in date order; first and last were put in order above, so a
        // reversed range counts the same.
        if (day < first || day > last)
            return true;
        for (std::size_t i = 0; i < groupings.size(); ++i) {
            const std::string_view text = texts[column[i]];
            switch (groupings[i]) {
            case Grouping::Day:
                add(tallies[i], day);
                break;
            case Grouping::Month:
                add(tallies[i], time.substr(0, 7));
                break;
            case Grouping::Sex:
                add(tallies[i], sexKey(text));
                break;
            case Grouping::Impression:
                forEachImpression(text, seen, [&](std::string_view item) { add(tallies[i], item); });
                break;
            default:
                add(tallies[i], text);
                break;
            }
        }
        return true;
    });
    // A failed scan yields nullopt rather than partial counts.
    if (!read)
        return std::nullopt;
    return tallies;
}

} // namespace

std::string_view wordOf(Grouping grouping)
{
    return kWords[static_cast<std::size_t>(grouping)];
}

std::optional<Grouping> groupingOfWord(std::string_view word)
{
    for (const Grouping g : kGroupings) {
        if (wordOf(g) == word)
            return g;
    }
    return std::nullopt;
}

std::vector<std::string> impressionsOf(std::string_view impression)
{
    std::vector<std::string> out;
    std::vector<std::string_view> seen;
    forEachImpression(impression, seen, [&](std::string_view item) { out.emplace_back(item); });
    return out;
}

namespace {

std::optional<std::vector<KeyCount>> countBy(const TextScan& scan, const DayRange& range, Grouping grouping)
{
    const Grouping one[] = { grouping };
    const auto tallies = tally(scan, range, one);
    if (!tallies)
        return std::nullopt;
    return ordered(tallies->front(), grouping);
}

std::optional<std::array<std::vector<KeyCount>, 7>> countAll(const TextScan& scan, const DayRange& range)
{
    const auto tallies = tally(scan, range, kGroupings);
    if (!tallies)
        return std::nullopt;
    std::array<std::vector<KeyCount>, 7> out;
    for (std::size_t i = 0; i < kGroupings.size(); ++i)
        out[i] = ordered((*tallies)[i], kGroupings[i]);
    return out;
}

} // namespace

std::optional<std::vector<KeyCount>> countExaminations(
    const ExamStore& store, const DayRange& range, Grouping grouping)
{
    return countBy(scanOf(store), range, grouping);
}

std::optional<std::vector<KeyCount>> countExaminations(
    const StoreBackend& store, const DayRange& range, Grouping grouping)
{
    return countBy(scanOf(store), range, grouping);
}

std::optional<std::array<std::vector<KeyCount>, 7>> countAllGroupings(
    const ExamStore& store, const DayRange& range)
{
    return countAll(scanOf(store), range);
}

std::optional<std::array<std::vector<KeyCount>, 7>> countAllGroupings(
    const StoreBackend& store, const DayRange& range)
{
    return countAll(scanOf(store), range);
}

} // namespace hc::records
