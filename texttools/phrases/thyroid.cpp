/*
 * Maps the thyroid selection to impression phrases: each of the eight markers present adds its
 * phrase, in table order, and the list's finish gives the result. The second argument is ignored.
 */
#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// clang-format off
constexpr std::array kRows{
    PhraseRow{"a", "单纯性甲状腺肿"},
    PhraseRow{"b", "结节性甲状腺肿"},
    PhraseRow{"c", "毒性弥漫性甲状腺肿"},
    PhraseRow{"d", "亚急性甲状腺炎"},
    PhraseRow{"e", "慢性淋巴性甲状腺炎"},
    PhraseRow{"f", "甲状腺囊肿"},
    PhraseRow{"g", "甲状腺腺瘤"},
    PhraseRow{"h", "甲状腺癌"},
};
// clang-format on

} // namespace

PhraseResult thyroid(std::string_view s, std::string_view)
{
    PhraseList list(kAccompanied);
    addRows(list, s, kRows);
    PhraseResult r = list.finish();
    return r;
}

} // namespace hc::texttools::phrases
