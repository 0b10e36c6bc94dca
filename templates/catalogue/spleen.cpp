#include "templates/catalogue.h"
#include "templates/rule_support.h"

#include <array>

// 脾脏 (11). Slots in output order: size, parenchyma, splenic vein, extra.
namespace hc::templates::catalogue {
namespace {

// Texts stay whole on their lines, to be held against the lists and rules as written.
// clang-format off

constexpr std::array<std::string_view, 13> kDiseases{
    "脾肿大",         // a
    "脾静脉扩张",     // b
    "脾钙化",         // c
    "脾囊肿",         // d
    "脾实质性占位",   // e
    "副脾",           // f
    "异位脾",         // g
    "脾梗死",         // h
    "包膜下脾破裂",   // i
    "中央型脾破裂",   // j
    "真性脾破裂",     // k
    "脾未显示",       // l
    "脾未探及",       // m
};

// Items whose text carries a CDFI clause (†).
constexpr std::string_view kCdfiItems = "defghijk";

FindingsResult findings(std::string_view sel, std::string_view /*side*/, bool cdfi)
{
    const auto on = [sel](std::string_view marker) { return has(sel, marker); };
    const auto clause = [cdfi](std::string_view withCdfi, std::string_view without = "，") {
        return std::string(cdfiClause(cdfi, withCdfi, without));
    };

    // 8. (checked first: these texts replace everything and state no CDFI)
    if (on("l"))
        return {"脾被肺下界掩盖未显示。", false};
    if (on("m"))
        return {"脾未探及。", false};

    // 1.
    std::string size = on("a") ? "脾脏增大，厚径mm，长径mm，" : "脾脏形态大小正常，厚径mm,长径mm，";
    // 2.
    std::string splenicVein = on("b") ? std::string("脾门处脾静脉内径mm") + "，" : "脾门处脾静脉内径未见增宽。";
    // 3.
    std::string parenchyma = on("c") ? std::string("实质回声均匀，") + "脾实质内见一强回声团伴声影，大小mmXmm，"
                                     : "实质回声均匀，";
    // 4.
    if (on("d"))
        parenchyma += "脾实质内见一类圆形无回声区，大小mmXmmXmm，内壁光滑，后方回声增强" + clause("，CDFI病灶内无血流信号，");
    if (on("e"))
        parenchyma += "脾实质内见一类圆形高回声团块，大小mmXmmXmm，边界清晰" + clause("，CDFI病灶内无血流信号，");
    if (on("h"))
        parenchyma += "脾实质内见一楔形低回声区，大小mmXmmXmm，底部宽朝向包膜，尖端指向脾门"
            + clause("，CDFI病灶内无血流信号，脾内树枝状血流到达病灶前中断，");
    // 5.
    std::string extra;
    if (on("f"))
        extra = "脾脏旁近脾门处另见一类圆形肿物，大小mmXmmXmm，内部回声与脾回声相同，包膜光滑"
            + clause("，CDFI见肿物血管与脾血管相通。", "。");
    // 6.
    if (on("g")) {
        size = "脾区未探及脾，腹部发现一轮廓形状及内部回声与脾相似的肿块，大小mmXmmXmm，有类似脾门结构"
            + clause("，CDFI血流分布与脾相似。", "。");
        parenchyma.clear();
        splenicVein.clear();
        extra.clear();
    }
    // 7. j overrides i, k overrides both.
    if (on("k")) {
        parenchyma = "脾包膜连续性中断，实质内见一回声不均区，大小mmXmmXmm" + clause("，CDFI回声不均区未见血流信号，");
        extra = "脾周可见无回声区。";
    } else if (on("j")) {
        parenchyma = "脾包膜完整，实质内见一不规则形/片状/线状高回声区，大小mmXmmXmm" + clause("，CDFI高回声区未见血流信号，");
    } else if (on("i")) {
        parenchyma = "大部分实质回声均匀，包膜下见一梭形/不规则形低回声区，大小mmXmmXmm" + clause("，CDFI低回声区未见彩色血流信号，");
    }

    return {standardFinish(size + parenchyma + splenicVein + extra), hasAny(sel, kCdfiItems)};
}

// clang-format on

} // namespace

const OrganCatalogue& spleen()
{
    static const OrganCatalogue c { kDiseases, &findings };
    return c;
}

} // namespace hc::templates::catalogue
