#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// marker, phrase  // disease item
constexpr std::array<PhraseRow, 9> kRows{{
    {"a", "膀胱高度充盈"}, // 膀胱高度充盈
    {"c", "输尿管末端囊肿"}, // 输尿管末端囊肿
    {"b", "膀胱结石"}, // 膀胱结石
    {"d", "膀胱憩室"}, // 膀胱憩室
    {"e", "膀胱血凝块"}, // 膀胱血凝块
    {"g", "膀胱颈肥厚"}, // 膀胱颈肥厚
    {"h", "腺性膀胱炎"}, // 腺性膀胱炎
    {"i", "膀胱癌"}, // 膀胱癌
    {"f", "膀胱小梁形成"}, // 膀胱小梁形成
}};

} // namespace

PhraseResult bladder(std::string_view s, std::string_view)
{
    PhraseList list(kAccompanied);
    addRows(list, s, kRows);
    PhraseResult result = list.finish();
    result.shown = !has(s, "j"); // 膀胱未显示
    return result;
}

} // namespace hc::texttools::phrases
