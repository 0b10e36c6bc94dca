/*
 * Builds the stomach impression: each marker of the table found in the selection adds its phrase
 * to one list, in table order, and the list's finish gives the result. The second argument is not
 * used.
 */
#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// clang-format off
constexpr std::array kRows{
    PhraseRow{"a", "胃下垂"},
    PhraseRow{"b", "急性糜烂性胃炎"},
    PhraseRow{"c", "慢性浅表性胃炎"},
    PhraseRow{"d", "慢性萎缩性胃炎"},
    PhraseRow{"e", "慢性肥厚性胃炎"},
    PhraseRow{"f", "十二指肠球炎"},
    PhraseRow{"g", "胃溃疡声像"},
    PhraseRow{"h", "十二指肠溃疡声像"},
    PhraseRow{"i", "胃粘腊隆起样病变（胃息肉可能）"},
    PhraseRow{"j", "贲门部实质性肿块伴贲门狭窄（贲门癌可能）"},
    PhraseRow{"k", "胃壁实质性肿块（胃癌可能）"},
    PhraseRow{"l", "幽门管实质性肿块伴幽门梗阻（幽门癌可能）"},
    PhraseRow{"m", "粘膜下实质性占位（胃间质瘤可能）"},
    PhraseRow{"n", "贲门胃底静脉曲张"},
};
// clang-format on

} // namespace

PhraseResult stomach(std::string_view s, std::string_view)
{
    PhraseList list(kAccompanied);
    // Order follows the table, not the selection: the selection "ca" gives the phrase of a before
    // the phrase of c.
    addRows(list, s, kRows);
    PhraseResult r = list.finish();
    return r;
}

} // namespace hc::texttools::phrases
