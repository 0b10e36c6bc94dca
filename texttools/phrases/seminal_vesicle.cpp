/*
 * Builds the seminal vesicle impression as a comma list with at most one phrase per side pair. It
 * uses the bilateral wording when both markers are present, otherwise that side's own. A side
 * marked 未探及 blocks the pair phrases that would name it. A side with no marker at all is reported
 * as the normal side.
 */
#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// right marker, left marker, bilateral phrase, right phrase, left phrase
struct PairRow {
    std::string_view right, left;
    std::string_view both, rightOnly, leftOnly;
};

constexpr std::array<PairRow, 7> kPairs{{
    {"f", "m", "双侧精囊发育不良", "右精囊发育不良", "左精囊发育不良"},
    {"a", "h", "双侧精囊急性精囊炎", "右侧精囊急性精囊炎", "左侧精囊急性精囊炎"},
    {"b", "i", "双侧精囊慢性精囊炎", "右侧精囊慢性精囊炎", "左侧精囊慢性精囊炎"},
    {"c", "j", "双侧精囊结石", "右精囊结石", "左精囊结石"},
    {"d", "k", "双侧精囊囊肿", "右精囊囊肿", "左精囊囊肿"},
    {"e", "l", "双侧精囊实性占位（考虑精囊肿瘤）", "右精囊实性占位（考虑精囊肿瘤）", "左精囊实性占位（考虑精囊肿瘤）"},
    {"g", "n", "双侧精囊未探及", "右精囊未探及", "左精囊未探及"},
}};

constexpr std::string_view kRightMissing = "g"; // 右精囊未探及
constexpr std::string_view kLeftMissing = "n";  // 左精囊未探及

// Tests each character of markers separately, so "abcdefg" checks all seven right-side markers in
// one call.
bool anyOf(std::string_view s, std::string_view markers)
{
    for (char m : markers)
        if (s.find(m) != std::string_view::npos)
            return true;
    return false;
}

} // namespace

PhraseResult seminalVesicle(std::string_view s, std::string_view)
{
    // A side marked 未探及 gets no other finding.
    const bool rightMissing = has(s, kRightMissing);
    const bool leftMissing = has(s, kLeftMissing);
    PhraseList list(kComma);
    for (const PairRow& row : kPairs) {
        // The 未探及 row itself is exempt from the block, so "g" with "n" still yields "双侧精囊未探及".
        const bool missingRow = row.right == kRightMissing;
        const bool r = has(s, row.right);
        const bool l = has(s, row.left);
        if (r && l && (missingRow || (!rightMissing && !leftMissing)))
            list.add(row.both);
        else if (r && !l && (missingRow || !rightMissing))
            list.add(row.rightOnly);
        else if (l && !r && (missingRow || !leftMissing))
            list.add(row.leftOnly);
    }
    PhraseResult result = list.finish();
    // Right is named normal only when none of its markers is present, and left is tried only when
    // right is not, so at most one side is named.
    if (!anyOf(s, "abcdefg"))
        result.normalSide = "右侧精囊";
    else if (!anyOf(s, "hijklmn"))
        result.normalSide = "左侧精囊";
    return result;
}

} // namespace hc::texttools::phrases
