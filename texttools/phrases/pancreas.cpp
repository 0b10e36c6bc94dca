/*
 * Pancreas impression rule: the findings table and the not-shown marker "j" go to hiddenOrganRule,
 * which composes the result.
 */
#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// clang-format off
constexpr std::array kRows{
    PhraseRow{"a", "水肿型胰腺炎"},
    PhraseRow{"b", "坏死型胰腺炎"},
    PhraseRow{"c", "慢性胰腺炎"},
    PhraseRow{"d", "胰腺低回声肿物（局限性胰腺炎可能）"},
    PhraseRow{"e", "胰腺结石"},
    PhraseRow{"f", "胰腺真性囊肿"},
    PhraseRow{"g", "胰腺假性囊肿"},
    PhraseRow{"h", "胰腺癌"},
    PhraseRow{"i", "胰岛素瘤"},
};
// clang-format on

constexpr std::string_view kNotShown = "j"; // "胰腺未显示"

} // namespace

PhraseResult pancreas(std::string_view s, std::string_view)
{
    // Unlike the gallbladder, no not-found marker or sentence is given here; both stay empty.
    return hiddenOrganRule(s, kRows, { kNotShown, {}, {} });
}

} // namespace hc::texttools::phrases
