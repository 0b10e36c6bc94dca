#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// marker, appended text (each carries its own "，")  // disease item
constexpr std::array<PhraseRow, 10> kRows{{
    {"f", "，脑膨出"}, // 脑膨出
    {"g", "，无脑儿"}, // 无脑儿
    {"h", "，单腔心"}, // 单腔心
    {"i", "，脊柱裂"}, // 脊柱裂
    {"j", "，腹裂"}, // 腹裂
    {"c", "，胎盘前置状态"}, // 胎盘前置状态
    {"e", "，轮状胎盘"}, // 轮状胎盘
    {"d", "，胎盘早剥"}, // 胎盘早剥
    {"b", "，单脐动脉"}, // 单脐动脉
    {"a", "，脐带绕颈圈"}, // 脐带绕颈
}};

} // namespace

PhraseResult earlyMidPregnancy(std::string_view s, std::string_view)
{
    std::string phrase = has(s, "k") ? "单胎头位中孕（相当于孕周天），胎死宫内" : "单活胎头位中孕（相当于孕周天）";
    for (const PhraseRow& row : kRows)
        if (has(s, row.marker))
            phrase += row.phrase;
    PhraseResult result;
    result.finding = true;
    result.phrase = phrase + "。";
    return result;
}

} // namespace hc::texttools::phrases
