/*
 * Writes the bowel impression: each checked finding in table order, joined with "伴" and closed
 * with "。"; an empty selection gives just "。" and no finding.
 */
#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// clang-format off
constexpr std::array kRows{
    PhraseRow{"a", "考虑空肠梗阻可能"},
    PhraseRow{"b", "考虑回肠梗可能"},
    PhraseRow{"c", "考虑结肠梗阻可能"},
    PhraseRow{"d", "腹部包块（考虑肠套叠可能）"},
    PhraseRow{"e", "腹部包块（结肠癌可能）"},
    PhraseRow{"f", "肠系膜间低回声结节（考虑肠系膜淋巴结肿大）"},
};
// clang-format on

} // namespace

PhraseResult bowel(std::string_view s, std::string_view)
{
    PhraseList list(kAccompanied);
    addRows(list, s, kRows);
    PhraseResult r = list.finish();
    return r;
}

} // namespace hc::texttools::phrases
