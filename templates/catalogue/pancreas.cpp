#include "templates/catalogue.h"
#include "templates/rule_support.h"

#include <array>

// 胰腺 (10). Slots in output order: size, contour, parenchyma, duct, surroundings.
namespace hc::templates::catalogue {
namespace {

// Texts stay whole on their lines, to be held against the lists and rules as written.
// clang-format off

constexpr std::array<std::string_view, 10> kDiseases{
    "水肿型胰腺炎",   // a
    "坏死型胰腺炎",   // b
    "慢性胰腺炎",     // c
    "局限性胰腺炎",   // d
    "胰腺结石",       // e
    "胰腺真性囊肿",   // f
    "胰腺假性囊肿",   // g
    "胰腺癌",         // h
    "胰岛素瘤",       // i
    "胰腺未显示",     // j
};

// Items whose text carries a CDFI clause (†).
constexpr std::string_view kCdfiItems = "ghi";

FindingsResult findings(std::string_view sel, std::string_view /*side*/, bool cdfi)
{
    const auto on = [sel](std::string_view marker) { return has(sel, marker); };
    const auto clause = [cdfi](std::string_view withCdfi) { return std::string(cdfiClause(cdfi, withCdfi, "，")); };

    // 1.
    std::string size = "胰腺形态大小正常，";
    std::string contour = "轮廓规整，";
    std::string parenchyma = "实质回声均匀，";
    std::string surroundings = "胰周动静脉走行正常。";
    if (on("a")) {
        size = "胰腺弥漫性增大，胰头mm，胰体mm，胰尾mm，";
        contour = "边缘光滑清晰，";
        parenchyma = "实质回声均匀减低，";
        surroundings = "胰周未见异常回声。";
    }
    // 2.
    std::string duct = "主胰管无扩张，";
    if (on("b")) {
        duct = "主胰管扩张，内径mm，";
        size = "胰腺增大形态失常，胰头mm，胰体mm，胰尾mm，";
        contour = "边缘模糊不规则，";
        parenchyma = "实质回声不均，";
        surroundings = "胰周可见环绕胰腺的低/无回声带。";
    }
    // 3.
    if (on("c")) {
        size = "胰腺稍增大/大小正常/体积缩小，胰头mm，胰体mm，胰尾mm，";
        contour = "形态疆硬，边缘欠清晰不规整，";
        parenchyma = "实质回声增强/减低不均匀，";
        duct = "主胰管扭曲扩张，内径mm，";
        surroundings = "胰周未见异常回声。";
    }
    // 4.
    if (on("d")) {
        size = "胰腺实质回声增粗，表面欠光滑，";
        contour.clear();
        parenchyma = "胰部见一形态较规整较均质低回声肿块，大小mmXmmXmm，边缘不清，内见一斑点状钙化灶，肿块内有胰管贯穿，肿块后方回声增强/无衰减，";
        duct = "主胰管无/轻度扩张，内径mm，";
        surroundings = "胰周未见异常回声。";
    }
    // 5.
    if (on("h")) {
        size = "胰腺不规则增大形态失常，胰头mm，胰体mm，胰尾mm，";
        contour.clear();
        parenchyma = "胰部见一形态不规则不均质低回声团块，大小mmXmmXmm，边缘不清，后方回声衰减"
            + clause("，CDFI内部可见少许点状血流信号，");
        duct = "主胰管扩张，内径mm，";
        surroundings = "胰周未见异常回声。";
    }
    // 6.
    if (on("i"))
        parenchyma += "胰部实质内见一类圆形均质低回声团块，大小mmXmmXmm，边界清晰光滑" + clause("，CDFI团块内血流信号丰富，");
    // 7.
    if (on("e"))
        duct += "胰管内见数个强回声团，";
    // 8.
    if (on("f"))
        parenchyma += "胰部实质内见一类圆形无回声区，大小mmXmmXmm，内壁光滑，透声性好，";
    if (on("g"))
        parenchyma += "胰部见一类圆形无回声区，大小mmXmmXmm，内壁不光滑，内部回声不清晰，可见碎屑样回声"
            + clause("，CDFI无回声区内无彩色血流，");

    // 9. The CDFI-stated report follows the † items also when j replaces the text.
    const bool cdfiStated = hasAny(sel, kCdfiItems);
    if (on("j"))
        return {"胰腺因胃肠气干扰未显示。", cdfiStated};
    return {standardFinish(size + contour + parenchyma + duct + surroundings), cdfiStated};
}

// clang-format on

} // namespace

const OrganCatalogue& pancreas()
{
    static const OrganCatalogue c { kDiseases, &findings };
    return c;
}

} // namespace hc::templates::catalogue
