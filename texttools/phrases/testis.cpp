/*
 * Builds the testis impression itself instead of calling finish: the matched phrases are joined,
 * prefixed with the side text and closed with "。", and finding is set only when some marker
 * matched.
 */
#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// marker, phrase  // disease item
constexpr std::array<PhraseRow, 5> kRows{{
    {"a", "睾丸炎"}, // 睾丸炎
    {"c", "睾丸扭转"}, // 睾丸扭转
    {"d", "附睾炎"}, // 附睾丸炎
    {"b", "睾丸鞘膜积液"}, // 睾丸鞘膜积液
    {"e", "精索静脉曲张"}, // 精索静脉曲张
}};

} // namespace

PhraseResult testis(std::string_view s, std::string_view side)
{
    PhraseList list(kAccompanied);
    addRows(list, s, kRows);
    PhraseResult result;
    result.finding = !list.empty();
    result.phrase = std::string(side) + list.text() + "。";
    return result;
}

} // namespace hc::texttools::phrases
