#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// The three kinds of hyperplasia are alternatives: only the first present is written.
// clang-format off
constexpr std::array kHyperplasia{
    PhraseRow{"c", "乳腺硬化腺病型增生"},
    PhraseRow{"b", "乳腺纤维腺病型增生"},
    PhraseRow{"a", "乳腺小叶增生"},
};
// clang-format on

// Output order: the galactocele ("j") comes before the simple cyst ("i").
// clang-format off
constexpr std::array kRows{
    PhraseRow{"d", "乳腺囊性增生"},
    PhraseRow{"e", "乳腺低回声实性结节（BI-RADS分类3类）"},
    PhraseRow{"f", "乳腺炎"},
    PhraseRow{"g", "浆细胞乳腺炎"},
    PhraseRow{"h", "乳腺脓肿"},
    PhraseRow{"j", "乳腺积乳囊肿"},
    PhraseRow{"i", "乳腺囊肿"},
    PhraseRow{"k", "乳腺实性占位（考虑乳腺纤维腺瘤可能）"},
    PhraseRow{"l", "乳腺实性占位（考虑乳腺癌可能）"},
    PhraseRow{"m", "乳腺实性占位（考虑乳腺淋巴瘤可能）"},
};
// clang-format on

} // namespace

// No side word: the composer writes "右", "左" or "双" in front of the phrase.
PhraseResult breast(std::string_view s, std::string_view)
{
    PhraseList list(kAccompanied);
    for (const PhraseRow& row : kHyperplasia) {
        if (has(s, row.marker)) {
            list.add(row.phrase);
            break;
        }
    }
    addRows(list, s, kRows);
    PhraseResult r = list.finish();
    return r;
}

} // namespace hc::texttools::phrases
