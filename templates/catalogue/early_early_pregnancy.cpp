#include "templates/catalogue.h"
#include "templates/catalogue/gyn_support.h"

#include <array>

// 早早孕 (organ 26): disease list and findings rule.
namespace hc::templates::catalogue {
namespace {

// Every text stays whole on one line, to be searched and compared as written.
// clang-format off

constexpr std::array<std::string_view, 11> kDiseases {
    "双子宫", // a
    "双角子宫", // b
    "纵隔子宫", // c
    "浆膜下肌瘤", // d
    "肌壁间肌瘤", // e
    "宫颈囊肿", // f
    "宫内节育环", // g
    "节育环下移", // h
    "双孕囊", // i
    "孕囊旁积液", // j
    "子宫直肠窝积液", // k
};

constexpr std::string_view kSize = "子宫增大，大小mmXmmXmm，";
constexpr std::string_view kSac = "宫腔内见一囊状暗区，大小mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊。";
// i
constexpr std::string_view kTwoSacs
    = "宫腔内见两个独立的囊状暗区，大小分别为mmXmmXmm、mmXmmXmm，囊壁厚呈高回声，其内未见胎芽及卵黄囊。";
// j
constexpr std::string_view kFluidBesideSac = "囊状暗区旁可见无回声区，范围mmXmm。";
// g, h
constexpr std::string_view kIud = "囊状暗区旁可见节育环强回声。";
constexpr std::string_view kIudDisplaced = "子宫处探及节育环强回声。";
constexpr std::string_view kRegularMyometrium = "子宫肌壁回声均匀，";
// k
constexpr std::string_view kPouchFluid = "子宫直肠窝可见片状无回声区，范围mmXmm。";

// clang-format on

FindingsResult findings(std::string_view sel, std::string_view /*side*/, bool cdfi)
{
    std::string outline, myometrium, sac, iud, pouch;

    // a to f: malformations and fibroids; d and e write a CDFI statement.
    const bool stated = gyn::applyPregnantUterineWall(sel, cdfi, outline, myometrium);

    sac = has(sel, "i") ? kTwoSacs : kSac;
    if (has(sel, "j"))
        sac += kFluidBesideSac;

    if (has(sel, "g"))
        iud = kIud;
    if (has(sel, "h"))
        iud = kIudDisplaced;

    if (myometrium.empty())
        myometrium = kRegularMyometrium;
    if (has(sel, "k"))
        pouch = kPouchFluid;

    return { standardFinish(std::string(kSize) + outline + myometrium + sac + iud + pouch), stated, false };
}

} // namespace

const OrganCatalogue& earlyEarlyPregnancy()
{
    static const OrganCatalogue c { kDiseases, &findings };
    return c;
}

} // namespace hc::templates::catalogue
