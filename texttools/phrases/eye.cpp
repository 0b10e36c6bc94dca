#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// Both eyes share the list; the side word comes from the composer.
// clang-format off
constexpr std::array kRows{
    PhraseRow{"a", "白内障"},
    PhraseRow{"b", "晶状体半脱位"},
    PhraseRow{"c", "晶状体完全脱位"},
    PhraseRow{"d", "玻璃体出血"},
    PhraseRow{"e", "玻璃体机化膜"},
    PhraseRow{"f", "部分性玻璃体后脱离"},
    PhraseRow{"g", "完全性玻璃体后脱离"},
    PhraseRow{"h", "玻璃体脓肿"},
    PhraseRow{"i", "部分性视网膜脱离"},
    PhraseRow{"j", "完全性视网膜脱离"},
    PhraseRow{"k", "脉络膜脱离"},
    PhraseRow{"l", "视网膜母细胞瘤"},
    PhraseRow{"m", "脉络膜黑色素瘤"},
};
// clang-format on

} // namespace

PhraseResult eye(std::string_view s, std::string_view side)
{
    PhraseList list(kAccompanied);
    addRows(list, s, kRows);

    PhraseResult r;
    r.finding = !list.empty();
    r.phrase = std::string(side) + "眼" + list.text() + "。";
    return r;
}

} // namespace hc::texttools::phrases
