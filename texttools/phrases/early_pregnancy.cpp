/*
 * Builds the early pregnancy impression, which is always a finding: uterine and coil rows, then
 * the one pregnancy phrase that pregnancyPhrase picks, then the cervical cyst. Pouch effusion
 * ("i") is not written; it is only flagged for the composer.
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

// The pregnancy phrase: the first that applies.
std::string_view pregnancyPhrase(std::string_view s)
{
    // Checks run in priority order, so twins outrank every loss finding: "j" together with "m"
    // still reads as twins.
    if (has(s, "j"))
        return "宫内双孕囊双胎早孕";
    if (has(s, "k"))
        return "宫内单孕囊双胎早孕";
    // Effusion "l" gets its own phrase only when no loss marker is present. With "o" it is folded
    // into that phrase. With "m", "n" or "p" it is not written.
    if (has(s, "l") && !has(s, "m") && !has(s, "n") && !has(s, "o") && !has(s, "p"))
        return "宫内早孕伴孕囊旁少量积液";
    if (has(s, "m"))
        return "孕囊皱缩变形下移无胎心（考虑难免流产）";
    if (has(s, "n"))
        return "宫腔不规则性高回声组织（考虑不全流产可能）";
    if (has(s, "o"))
        return has(s, "l") ? "胚胎萎小未见胎心（考虑胚胎停止发育）伴孕囊旁少量积液"
                           : "胚胎萎小未见胎心（考虑胚胎停止发育）";
    if (has(s, "p"))
        return "子宫小于停经孕周，孕囊变形/结构不清无胎心（考虑过期流产可能）";
    return "宫内早孕";
}

} // namespace

PhraseResult earlyPregnancy(std::string_view s, std::string_view)
{
    PhraseList list(kAccompanied);
    addRows(list, s, kRows);
    list.add(pregnancyPhrase(s));
    if (has(s, "f"))
        list.add("宫颈囊肿");
    PhraseResult result;
    result.finding = true;
    result.phrase = list.text() + "。";
    result.effusion = has(s, "i"); // 子宫直肠窝积液
    return result;
}

} // namespace hc::texttools::phrases
