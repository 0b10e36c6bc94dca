#include "templates/catalogue.h"
#include "templates/catalogue/gyn_support.h"

#include <array>

// 早孕 (organ 27): disease list and findings rule.
namespace hc::templates::catalogue {
namespace {

// Every text stays whole on one line, to be searched and compared as written.
// clang-format off

using gyn::ClausedText;

constexpr std::array<std::string_view, 16> kDiseases {
    "双子宫", // a
    "双角子宫", // b
    "纵隔子宫", // c
    "浆膜下肌瘤", // d
    "肌壁间肌瘤", // e
    "宫颈囊肿", // f
    "宫内节育环", // g
    "节育环下移", // h
    "子宫直肠窝积液", // i
    "双孕囊双胎", // j
    "单孕囊双胎", // k
    "孕囊旁积液", // l
    "难免流产", // m
    "不全流产", // n
    "胚胎停止发育", // o
    "过期流产", // p
};

// Sac slot; a later item wins.
// j
constexpr std::string_view kTwinSacs
    = "宫腔内见两个独立孕囊，大小分别为mmXmmXmm、mmXmmXmm，两孕囊内均可见胚胎及胎心搏动，顶臀长分别为mm（相当于孕周天）、mm（相当于孕周天）。";
// k
constexpr std::string_view kTwinsOneSac
    = "宫腔内见一孕囊，大小mmXmmXmm，孕囊内可见两个胚胎，两个胚胎均可见胎心博动，顶臀长分别为mm（相当于孕周天）、mm（相当于孕周天）。";
// m: one fixed text in both report types.
constexpr std::string_view kInevitableAbortion = "宫内见一皱缩变形孕囊，边缘缺损，胎囊位置下移，胚胎长mm，CDFI未探及胎心搏动。孕囊旁可见无回声区，范围mmXmm。";
// n
constexpr ClausedText kIncompleteAbortion {
    .lead = "宫腔内未见正常孕囊，宫腔内见不规则高回声组织，大小mmXmmXmm，内可见少量无回声区",
    .withCdfi = "，CDFI高回声内未探及血流信号。",
};
// o
constexpr ClausedText kArrestedEmbryo {
    .lead = "宫内见一形态欠规整孕囊，大小mmXmmXmm，胚胎萎小，长mm",
    .withCdfi = "，CDFI无心管搏动",
    .without = "",
    .tail = "，卵黄囊结构不清。",
};
constexpr std::string_view kSize = "子宫增大，大小mmXmmXmm，";
// p: replaces the sac and the size.
constexpr ClausedText kMissedAbortion {
    .lead = "宫腔内回声杂乱，孕囊变形/结构不清，残存胚胎呈不规则形高回声，可见宫腔积液",
    .withCdfi = "，CDFI宫腔内未探及血流信号。",
};
constexpr std::string_view kMissedAbortionSize = "子宫小于停经孕周，";
constexpr std::string_view kSac
    = "宫内见一孕囊，大小mmXmmXmm，孕囊内可见胚胎及卵黄囊，顶臀长mm（相当于孕周天），可见胎心搏动。";
// l
constexpr std::string_view kFluidBesideSac = "孕囊旁可见无回声区，范围mmXmm。";
constexpr std::string_view kRegularMyometrium = "子宫肌壁回声均匀，";
// g, h
constexpr std::string_view kIud = "囊状暗区旁可见节育环强回声。";
constexpr std::string_view kIudDisplaced = "子宫处探及节育环强回声。";
// i
constexpr std::string_view kPouchFluid = "子宫直肠窝可见片状无回声区，范围mmXmm。";

// clang-format on

FindingsResult findings(std::string_view sel, std::string_view /*side*/, bool cdfi)
{
    std::string size, outline, myometrium, sac, iud, pouch;

    // a to f: malformations and fibroids; d and e write a CDFI statement.
    bool stated = gyn::applyPregnantUterineWall(sel, cdfi, outline, myometrium);

    if (has(sel, "j"))
        sac = kTwinSacs;
    if (has(sel, "k"))
        sac = kTwinsOneSac;
    if (has(sel, "m"))
        sac = kInevitableAbortion;
    if (has(sel, "n"))
        sac = kIncompleteAbortion.in(cdfi);
    if (has(sel, "o"))
        sac = kArrestedEmbryo.in(cdfi);

    size = kSize;
    if (has(sel, "p")) {
        sac = kMissedAbortion.in(cdfi);
        size = kMissedAbortionSize;
    }

    if (sac.empty())
        sac = kSac;
    if (has(sel, "l") && !has(sel, "p") && !has(sel, "n") && !has(sel, "m"))
        sac += kFluidBesideSac;

    if (myometrium.empty())
        myometrium = kRegularMyometrium;
    if (has(sel, "g"))
        iud = kIud;
    if (has(sel, "h"))
        iud = kIudDisplaced;
    if (has(sel, "i"))
        pouch = kPouchFluid;

    stated = stated || has(sel, "m") || has(sel, "n") || has(sel, "o") || has(sel, "p");
    return { standardFinish(size + outline + myometrium + sac + iud + pouch), stated, false };
}

} // namespace

const OrganCatalogue& earlyPregnancy()
{
    static const OrganCatalogue c { kDiseases, &findings };
    return c;
}

} // namespace hc::templates::catalogue
