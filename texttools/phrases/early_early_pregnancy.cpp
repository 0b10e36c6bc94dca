/*
 * Builds the very early pregnancy impression, which is always a finding: uterine and coil rows
 * first, then the pregnancy phrase, then sac effusion and cervical cyst.
 */
#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// marker, phrase  // disease item
constexpr std::array<PhraseRow, 7> kRows{{
    {"a", "双子宫"}, // 双子宫
    {"b", "双角子宫"}, // 双角子宫
    {"c", "纵隔子宫"}, // 纵隔子宫
    {"d", "子宫浆膜下肌瘤"}, // 浆膜下肌瘤
    {"e", "子宫肌壁间肌瘤"}, // 肌壁间肌瘤
    {"g", "宫内节育环"}, // 宫内节育环
    {"h", "宫内节育环下移"}, // 节育环下移
}};

} // namespace

PhraseResult earlyEarlyPregnancy(std::string_view s, std::string_view)
{
    PhraseList list(kAccompanied);
    addRows(list, s, kRows);
    // Added unconditionally, so the text is never empty; marker "i" switches it to the twin-sac
    // wording.
    list.add(has(s, "i") ? "宫内双孕囊早早孕（双胎？）" : "宫内早早孕");
    if (has(s, "j"))
        list.add("孕囊旁积液");
    if (has(s, "f"))
        list.add("宫颈囊肿");
    PhraseResult result;
    result.finding = true;
    result.phrase = list.text() + "。";
    result.effusion = has(s, "k"); // 子宫直肠窝积液
    return result;
}

} // namespace hc::texttools::phrases
