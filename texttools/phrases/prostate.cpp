#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// marker, phrase  // disease item
constexpr std::array<PhraseRow, 8> kRows{{
    {"a", "急性前列腺炎"}, // 急性前列腺炎
    {"b", "慢性前列腺炎可能"}, // 慢性前列腺炎
    {"c", "前列腺度良性增生"}, // 前列腺增生
    {"g", "前列腺囊肿"}, // 前列腺囊肿
    {"h", "前列腺癌"}, // 前列腺癌
    {"d", "前列腺钙化灶"}, // 前列腺钙化灶
    {"e", "前列腺内外腺间结石"}, // 前列腺结石
    {"f", "尿道前列腺部结石"}, // 尿道前列腺部结石
}};

} // namespace

PhraseResult prostate(std::string_view s, std::string_view)
{
    PhraseList list(kAccompanied);
    addRows(list, s, kRows);
    PhraseResult result = list.finish();
    result.shown = !has(s, "i"); // 前列腺未显示
    return result;
}

} // namespace hc::texttools::phrases
