#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// Output order: the focal findings first, enlargement and the splenic vein last.
// clang-format off
constexpr std::array kRows{
    PhraseRow{"c", "脾钙化灶"},
    PhraseRow{"d", "脾囊肿"},
    PhraseRow{"e", "脾实质性占位"},
    PhraseRow{"f", "副脾"},
    PhraseRow{"g", "异位脾"},
    PhraseRow{"h", "脾梗死"},
    PhraseRow{"i", "包膜下脾破裂"},
    PhraseRow{"j", "中央型脾破裂"},
    PhraseRow{"k", "真性脾破裂"},
    PhraseRow{"a", "脾肿大"},
    PhraseRow{"b", "脾静脉扩张"},
};
// clang-format on

constexpr std::string_view kNotShown = "l"; // "脾未显示"
constexpr std::string_view kNotFound = "m"; // "脾未探及"

} // namespace

PhraseResult spleen(std::string_view s, std::string_view)
{
    return hiddenOrganRule(s, kRows, { kNotShown, kNotFound, "脾未探及。" });
}

} // namespace hc::texttools::phrases
