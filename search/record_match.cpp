/*
 * Tests exam records against one set of search criteria. timeText and allItemsTexts give the
 * fourteen all-items fields as text, in the order of kAllItemsFields. RecordMatcher lowercases its
 * keyword and exclusion once, at construction, into FoldedWords. matches(record) builds views over
 * those texts and hands them to matches(texts, sex), which checks the name and doctor filters as
 * byte substrings first and then keywordRule. slotsRead tells a scan which slots the views must
 * hold, so that it can fill only those.
 */
#include "search/record_match.h"

#include "search/substring.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace hc::search {

namespace {

using records::ExamRecord;

bool contains(std::string_view text, std::string_view word)
{
    return containsBytes(text, word);
}

char lowerAscii(char c)
{
    // Only the bytes 'A' to 'Z' are shifted; every other byte, including each byte of a UTF-8
    // multi-byte character (0x80 and up), passes through unchanged.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool hasAsciiLetter(std::string_view word)
{
    // Uppercase letters are the bytes lowerAscii changes, and lowercase ones are caught by the
    // range test. For example "CT" gives true and "肝" gives false.
    return std::any_of(word.begin(), word.end(), [](char c) { return lowerAscii(c) != c || (c >= 'a' && c <= 'z'); });
}

} // namespace

std::string timeText(const std::optional<records::DateTime>& time)
{
    if (!time)
        return {};
    // snprintf cuts the text to fit the buffer rather than writing past it, even when a field
    // holds an out-of-range value.
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", time->year, time->month, time->day,
        time->hour, time->minute, time->second);
    return text;
}

// This order must agree with allItemsTexts, matches(record) and the slot constants: slot 1 is
// Name, 8 is Findings, 9 is Impression, 11 and 12 are the doctors.
const std::array<records::Field, kAllItemsCount> kAllItemsFields { records::Field::ItemName,
    records::Field::Name, records::Field::Sex, records::Field::AgeUnit, records::Field::Age,
    records::Field::AddressKind, records::Field::Address, records::Field::Department, records::Field::Findings,
    records::Field::Impression, records::Field::Notes, records::Field::ReferringDoctor,
    records::Field::ExaminingDoctor, records::Field::Time };

std::array<std::string, kAllItemsCount> allItemsTexts(const ExamRecord& r)
{
    return { r.itemName, r.name, std::to_string(r.sex), std::to_string(r.ageUnit), r.age,
        std::to_string(r.addressKind), r.address, r.department, r.findings, r.impression, r.notes,
        r.referringDoctor, r.examiningDoctor, timeText(r.time) };
}

// Folding touches ASCII letters only, and UTF-8 never uses those bytes inside
// a multi-byte character, so a word without letters is found by the plain test.
RecordMatcher::FoldedWord::FoldedWord(std::string_view word)
    : m_word(word)
    , m_fold(hasAsciiLetter(word))
{
    // The word is lowered once here, so foundIn passes an already folded word to containsFolded
    // for every text.
    std::transform(m_word.begin(), m_word.end(), m_word.begin(), lowerAscii);
}

bool RecordMatcher::FoldedWord::foundIn(std::string_view text) const
{
    return m_fold ? containsFolded(text, m_word) : containsBytes(text, m_word);
}

RecordMatcher::RecordMatcher(Criteria criteria)
    : m_criteria(std::move(criteria))
    , m_keyword(m_criteria.keyword)
    , m_exclusion(m_criteria.exclusion)
{
}

bool RecordMatcher::matches(const ExamRecord& r) const
{
    // The numbers become local strings because the views below point into them; they must live
    // until matches returns.
    const std::string sex = std::to_string(r.sex);
    const std::string ageUnit = std::to_string(r.ageUnit);
    const std::string addressKind = std::to_string(r.addressKind);
    const std::string time = timeText(r.time);
    const AllItemsViews texts { r.itemName, r.name, sex, ageUnit, r.age, addressKind, r.address, r.department,
        r.findings, r.impression, r.notes, r.referringDoctor, r.examiningDoctor, time };
    return matches(texts, r.sex);
}

std::vector<std::size_t> RecordMatcher::slotsRead() const
{
    const Criteria& c = m_criteria;
    // Slots are added in this order: name, referrer, examiner. A keyword or exclusion under
    // AllItems replaces the list with all fourteen slots, and the clear keeps out duplicates. For
    // example, name "王" with a Findings keyword gives {1, 8}.
    std::vector<std::size_t> slots;
    if (!c.name.empty())
        slots.push_back(kNameSlot);
    if (!c.referrer.empty())
        slots.push_back(kReferrerSlot);
    if (!c.examiner.empty())
        slots.push_back(kExaminerSlot);
    if (!c.keyword.empty() || !c.exclusion.empty()) {
        if (c.scope == Scope::AllItems) {
            slots.clear();
            for (std::size_t i = 0; i < kAllItemsCount; ++i)
                slots.push_back(i);
        } else {
            slots.push_back(c.scope == Scope::Impression ? kImpressionSlot : kFindingsSlot);
        }
    }
    return slots;
}

bool RecordMatcher::matches(const AllItemsViews& texts, int sex) const
{
    const Criteria& c = m_criteria;
    // An empty filter is skipped. The first filter that fails ends the test before any keyword
    // work.
    if (!c.name.empty() && !contains(texts[kNameSlot], c.name))
        return false;
    if (!c.referrer.empty() && !contains(texts[kReferrerSlot], c.referrer))
        return false;
    if (!c.examiner.empty() && !contains(texts[kExaminerSlot], c.examiner))
        return false;
    if (c.keyword.empty() && c.exclusion.empty())
        return true;
    return keywordRule(texts, sex);
}

bool RecordMatcher::keywordRule(const AllItemsViews& texts, int sex) const
{
    const Criteria& c = m_criteria;
    const FoldedWord& keyword = m_keyword;
    const FoldedWord& exclusion = m_exclusion;

    // With a single-field scope, the keyword, if given, must be in that field, and the exclusion,
    // if given, must not be.
    if (c.scope != Scope::AllItems) {
        const std::string_view field = texts[c.scope == Scope::Impression ? kImpressionSlot : kFindingsSlot];
        return (keyword.empty() || keyword.foundIn(field)) && (exclusion.empty() || !exclusion.foundIn(field));
    }

    // The sex words: "男" finds every male patient and "女" every female one,
    // whatever their texts hold; as exclusion they drop those patients.
    const auto anyContains = [&texts](const FoldedWord& word) {
        return std::any_of(texts.begin(), texts.end(), [&](std::string_view t) { return word.foundIn(t); });
    };
    // A matching sex word skips the keyword's text test, but the exclusion is still looked for in
    // every text.
    if ((c.keyword == "男" && sex == records::kSexMale) || (c.keyword == "女" && sex == records::kSexOther))
        return exclusion.empty() || !anyContains(exclusion);
    if ((c.exclusion == "男" && sex == records::kSexMale) || (c.exclusion == "女" && sex == records::kSexOther))
        return false;
    // The keyword must appear in at least one of the fourteen texts, and the exclusion in none.
    return (keyword.empty() || anyContains(keyword)) && (exclusion.empty() || !anyContains(exclusion));
}

} // namespace hc::search
