#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// marker, phrase after the side word  // disease item
constexpr std::array<PhraseRow, 12> kRows{{
    {"a", "下肢动脉硬化闭塞症"}, // 动脉硬化闭塞症
    {"b", "下肢血栓闭塞性脉管炎"}, // 闭塞性脉管炎
    {"c", "下肢急性动脉栓塞"}, // 急性动脉栓塞
    {"d", "下肢真性动脉瘤"}, // 真性动脉瘤
    {"e", "下肢假性动脉瘤"}, // 假性动脉瘤
    {"f", "下肢夹层动脉瘤"}, // 夹层动脉瘤
    {"g", "下肢动静脉瘘"}, // 动静脉瘘
    {"k", "下肢深静脉血栓形成"}, // 深静脉血栓形成
    {"l", "下肢血栓性静脉炎"}, // 血栓性静脉炎
    {"h", "下肢深静脉瓣功能不全"}, // 深静脉瓣功能不全
    {"i", "下肢穿静脉瓣功能不全"}, // 穿静脉瓣功能不全
    {"j", "下肢浅静脉瓣功能不全"}, // 浅静脉瓣功能不全
}};

} // namespace

PhraseResult legVessels(std::string_view s, std::string_view side)
{
    PhraseList list(kComma);
    addRows(list, s, kRows, side);
    PhraseResult result;
    result.finding = true;
    result.phrase = list.text() + "。";
    return result;
}

} // namespace hc::texttools::phrases
