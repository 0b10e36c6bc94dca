/*
 * Gallbladder impression rule. The table lists findings in output order, not marker order, and
 * hiddenOrganRule composes the phrase from it plus the two absence markers.
 */
#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// clang-format off
constexpr std::array kRows{
    PhraseRow{"a", "胆囊增大"},
    PhraseRow{"b", "胆囊壁水肿(见于右心衰、肝硬化、急性肝炎等)"},
    PhraseRow{"j", "胆囊息肉"},
    PhraseRow{"k", "胆囊壁增厚（胆囊腺肌增生症可能）"},
    PhraseRow{"l", "胆囊实质性占位（胆囊腺瘤可能）"},
    PhraseRow{"m", "胆囊实质性占位（胆囊癌可能）"},
    PhraseRow{"i", "胆囊壁胆固醇结晶"},
    PhraseRow{"e", "胆囊沉积物"},
    PhraseRow{"f", "胆囊结石"},
    PhraseRow{"g", "胆囊泥沙样结石"},
    PhraseRow{"h", "胆囊充满结石"},
    PhraseRow{"c", "急性胆囊炎"},
    PhraseRow{"d", "慢性胆囊炎"},
};
// clang-format on

constexpr std::string_view kNotShown = "n"; // "餐后胆囊未显示"
constexpr std::string_view kNotFound = "o"; // "胆囊未探及"

} // namespace

PhraseResult gallbladder(std::string_view s, std::string_view)
{
    // The third field gives the not-found sentence already closed with "。", while the table rows
    // carry no full stop of their own.
    return hiddenOrganRule(s, kRows, { kNotShown, kNotFound, "胆囊未探及。" });
}

} // namespace hc::texttools::phrases
