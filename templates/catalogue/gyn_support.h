#pragma once

#include "templates/rule_support.h"

#include <string>
#include <string_view>

// Pieces shared by the gynaecological and obstetric findings rules.
namespace hc::templates::gyn {

// A text with one CDFI clause: lead + [CDFI withCdfi / without] + tail.
// Most items of these catalogues are exactly this shape; the fallback is "。"
// unless the item says otherwise.
struct ClausedText {
    std::string_view lead;
    std::string_view withCdfi;
    std::string_view without = "。";
    std::string_view tail = {};

    std::string in(bool cdfi) const
    {
        std::string text;
        text.reserve(lead.size() + withCdfi.size() + tail.size());
        text += lead;
        text += cdfiClause(cdfi, withCdfi, without);
        text += tail;
        return text;
    }
};

// clang-format off
// Outline of a malformed uterus (子宫 items a, b, c; the pregnancy lists reuse
// them under the same markers). A later item wins.
inline constexpr std::string_view kDoubleUterusOutline
    = "子宫横切面见两个宫腔，可见两个宫颈及两条阴道气体回声，";
inline constexpr std::string_view kBicornuateOutline
    = "子宫横面见宫底有一凹陷，子宫中段至宫底可见两个宫腔，只见单个宫颈，";
inline constexpr std::string_view kSeptateOutline
    = "子宫横切面见宫底平滑，横径增宽，其内可见两个宫腔内膜回声，中央有一条状等回声的隔，";

// clang-format on

inline void applyMalformedOutline(std::string_view selection, std::string& outline)
{
    if (has(selection, "a"))
        outline = kDoubleUterusOutline;
    if (has(selection, "b"))
        outline = kBicornuateOutline;
    if (has(selection, "c"))
        outline = kSeptateOutline;
}

// clang-format off
// Outline and myometrium of the pregnant uterus (早早孕 and 早孕 items a to f,
// same markers in both lists). Returns whether a CDFI-stating item (d, e) is present.
inline constexpr std::string_view kPregnantSubserosalBulge = "子宫表面局部隆起，";
inline constexpr ClausedText kPregnantSubserosalFibroid {
    .lead = "子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样",
    .withCdfi = "，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号，",
    .without = "，",
};
inline constexpr ClausedText kPregnantIntramuralFibroid {
    .lead = "子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样",
    .withCdfi = "，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号，",
    .without = "，",
};
inline constexpr std::string_view kPregnantCervicalCyst = "子宫颈部探及一小囊样无回声区，大小mmXmmXmm，";

// clang-format on

inline bool applyPregnantUterineWall(
    std::string_view selection, bool cdfi, std::string& outline, std::string& myometrium)
{
    applyMalformedOutline(selection, outline);
    myometrium.clear();
    if (has(selection, "d")) {
        outline += kPregnantSubserosalBulge;
        myometrium = kPregnantSubserosalFibroid.in(cdfi);
    }
    if (has(selection, "e"))
        myometrium += kPregnantIntramuralFibroid.in(cdfi);
    if (has(selection, "f"))
        myometrium += kPregnantCervicalCyst;
    return has(selection, "d") || has(selection, "e");
}

} // namespace hc::templates::gyn
