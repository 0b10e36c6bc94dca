#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// marker, appended text (each carries its own "，")  // disease item
constexpr std::array<PhraseRow, 10> kBeforeRenalPelvis{{
    {"l", "，唇裂"}, // 唇裂
    {"m", "，脑积液"}, // 脑积液
    {"n", "，Dandy-Walker综合征"}, // Dandy－Walker综合征
    {"o", "，脑膨出"}, // 脑膨出
    {"p", "，无脑儿"}, // 无脑儿
    {"q", "，单腔心"}, // 单腔心
    {"r", "，脊柱裂"}, // 脊柱裂
    {"s", "，腹裂"}, // 腹裂
    {"t", "，十二指肠闭锁可能"}, // 十二指肠闭锁
    {"u", "，结肠扩张"}, // 结肠扩张
}};

constexpr std::array<PhraseRow, 10> kAfterRenalPelvis{{
    {"v", "，致死性软骨发育不全可能"}, // 致死性软骨发育不全
    {"e", "，低置胎盘"}, // 低置胎盘
    {"f", "，边缘性前置胎盘"}, // 边缘性前置胎盘
    {"g", "，部分性前置胎盘"}, // 部分性前置胎盘
    {"h", "，中央性前置胎盘"}, // 中央性前置胎盘
    {"i", "，轮状胎盘"}, // 轮状胎盘
    {"j", "，胎盘植入"}, // 胎盘植入
    {"k", "，胎盘早剥"}, // 胎盘早剥
    {"b", "，单脐动脉"}, // 单脐动脉
    {"a", "，脐带绕颈圈"}, // 脐带绕颈
}};

void append(std::string& phrase, std::string_view s, std::span<const PhraseRow> rows)
{
    for (const PhraseRow& row : rows)
        if (has(s, row.marker))
            phrase += row.phrase;
}

} // namespace

PhraseResult midLatePregnancy(std::string_view s, std::string_view)
{
    std::string phrase = has(s, "w") ? "单胎头位晚孕，胎死宫内" : "单活胎头位晚孕";
    append(phrase, s, kBeforeRenalPelvis);
    if (has(s, "c") && has(s, "d"))
        phrase += "，双侧肾窦分离";
    else if (has(s, "c"))
        phrase += "，右侧肾窦分离";
    else if (has(s, "d"))
        phrase += "，左侧肾窦分离";
    append(phrase, s, kAfterRenalPelvis);
    PhraseResult result;
    result.finding = true;
    result.phrase = phrase + "。";
    return result;
}

} // namespace hc::texttools::phrases
