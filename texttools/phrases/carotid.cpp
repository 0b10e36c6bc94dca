#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// One finding that the disease list offers once per side.
struct SidePair {
    std::string_view right; // marker of the right-side item
    std::string_view left; // marker of the left-side item
    std::string_view bilateral; // both present; empty: the right phrase wins
    std::string_view bilateralLater; // the bilateral phrase when another phrase precedes it
    std::string_view rightPhrase;
    std::string_view leftPhrase;
};

// Output order (not marker order): the subclavian steal comes before the tortuous vertebrals.
// clang-format off
constexpr std::array kPairs{
    SidePair{"a", "h", "双侧颈动脉内中膜增厚", "双侧颈动脉内中膜增厚", "右颈动脉内中膜增厚", "左颈动脉内中膜增厚"},
    SidePair{"b", "i", "双侧颈动脉局部内膜粗糙", "双侧颈动脉局部内膜粗糙", "右颈动脉局部内膜粗糙",
             "左颈动脉局部内膜粗糙"},
    SidePair{"c", "j", "双侧颈总动脉附壁斑块", "双侧颈总动脉附壁斑块", "右颈总动脉附壁斑块", "左颈总动脉附壁斑块"},
    SidePair{"d", "k", "双侧颈内动脉附壁斑块", "双侧颈内动脉附壁斑块", "右颈内动脉附壁斑块", "左颈内动脉附壁斑块"},
    SidePair{"e", "l", "双侧颈外动脉附壁斑块", "双侧颈外动脉附壁斑块", "右颈外动脉附壁斑块", "左颈外动脉附壁斑块"},
    SidePair{"f", "m", "双椎动脉发育细小", "双侧椎动脉发育细小", "右椎动脉发育细小", "左椎动脉发育细小"},
    SidePair{"q", "r", "", "", "右锁骨下动脉盗血", "左锁骨下动脉盗血"},
    SidePair{"g", "n", "双侧椎动脉走行扭曲", "双侧椎动脉走行扭曲", "右椎动脉走行扭曲", "左椎动脉走行扭曲"},
    SidePair{"o", "p", "双侧椎动脉附壁斑块", "双侧椎动脉附壁斑块", "右椎动脉附壁斑块", "左椎动脉附壁斑块"},
};
// clang-format on

// Markers of each side's items, for the normal-side name.
// clang-format off
constexpr std::array<std::string_view, 9> kRightMarkers{"a", "b", "c", "d", "e", "f", "g", "o", "q"};
// clang-format on
// clang-format off
constexpr std::array<std::string_view, 9> kLeftMarkers{"h", "i", "j", "k", "l", "m", "n", "p", "r"};
// clang-format on

bool noneOf(std::string_view s, std::span<const std::string_view> markers)
{
    for (std::string_view m : markers)
        if (has(s, m))
            return false;
    return true;
}

} // namespace

PhraseResult carotid(std::string_view s, std::string_view)
{
    PhraseList list(kComma);
    for (const SidePair& p : kPairs) {
        const bool right = has(s, p.right);
        const bool left = has(s, p.left);
        if (right && left)
            list.add(p.bilateral.empty() ? p.rightPhrase : list.empty() ? p.bilateral : p.bilateralLater);
        else if (right)
            list.add(p.rightPhrase);
        else if (left)
            list.add(p.leftPhrase);
    }

    PhraseResult r = list.finish();
    if (noneOf(s, kRightMarkers))
        r.normalSide = "右侧颈动脉";
    else if (noneOf(s, kLeftMarkers))
        r.normalSide = "左侧颈动脉";
    return r;
}

} // namespace hc::texttools::phrases
