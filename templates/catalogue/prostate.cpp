#include "templates/catalogue.h"
#include "templates/catalogue/urinary_vessels_support.h"
#include "templates/rule_support.h"

#include <array>

// 前列腺 (15).
namespace hc::templates::catalogue {
namespace {

// Every text stays whole on one line, to be searched and compared as written.
// clang-format off

using uro::concat;

constexpr std::array<std::string_view, 9> kDiseases {
    "急性前列腺炎", // a
    "慢性前列腺炎", // b
    "前列腺增生", // c
    "前列腺钙化灶", // d
    "前列腺结石", // e
    "尿道前列腺部结石", // f
    "前列腺囊肿", // g
    "前列腺癌", // h
    "前列腺未显示", // i
};

// The not-shown item i does not clear the flag of the others.
constexpr std::string_view kCdfiItems = "abchgf";

FindingsResult prostateFindings(std::string_view selection, std::string_view, bool cdfi)
{
    const auto on = [selection](std::string_view marker) { return has(selection, marker); };

    std::string size = "前列腺形态规则，大小mmXmmXmm，";
    std::string capsule = "包膜连续，";
    std::string parenchyma = "实质回声均匀，内外腺比例正常。";

    // Inflammation, hyperplasia and cancer each describe the whole gland; the later one wins.
    if (on("a")) {
        size = "前列腺大小mmXmmXmm，";
        capsule = "包膜完整清晰，形态饱满，左右侧不完全对称，";
        parenchyma = concat("实质回声均匀减低", cdfiClause(cdfi, "，CDFI前列腺内血流信号丰富。"));
    }
    if (on("b")) {
        size = "前列腺大小mmXmmXmm，";
        capsule = "包膜完整清晰，左右侧基本对称，";
        parenchyma = concat("实质回声欠均匀", cdfiClause(cdfi, "，CDFI前列腺内血流信号不多。"));
    }
    if (on("c")) {
        size = "前列腺大小mmXmmXmm，";
        capsule = "包膜完整，形态饱满左右对称，向膀胱腔凸出，";
        parenchyma = concat("内腺呈球形增大，外腺受压变薄，内腺与全腺横径比>0.5，内外腺境界清晰回声尚均匀",
            cdfiClause(cdfi, "，CDFI前列腺内未探及明显血流信号。//CDFI内腺血流增多对称分布。"));
    }
    if (on("h")) {
        size = "前列腺大小mmXmmXmm，内腺前后径mm，";
        capsule = "形态不规则，";
        parenchyma = concat("腺区见一不规则不均质低回声团块，大小mmXmmXmm，边缘不清",
            cdfiClause(cdfi, "，CDFI其内血流信号丰富，Vmaxcm/s，RI。"));
    }

    if (on("g"))
        parenchyma += concat("前列腺内探及一类圆形无回声区，大小mmXmm，壁薄光滑，边界清楚，后方回声增强",
            cdfiClause(cdfi, "，CDFI其内未见血流信号。"));
    if (on("d"))
        parenchyma += "前列腺内腺见一强回声不伴声影，大小mmXmm。";
    if (on("e"))
        parenchyma += "前列腺内外腺之间见一强回声伴声影，大小mmXmm。";
    if (on("f"))
        parenchyma += concat("前列腺内位于尿道区域见一强回声团伴声影，大小mmXmm",
            cdfiClause(cdfi, "，CDFI强回声团后方有快闪伪像。"));

    if (on("i")) {
        parenchyma = "因膀胱无尿，前列腺未显示。";
        size.clear();
        capsule.clear();
    }

    return { standardFinish(concat(size, capsule, parenchyma)), uro::hasAny(selection, kCdfiItems) };
}

// clang-format on

} // namespace

const OrganCatalogue& prostate()
{
    static const OrganCatalogue c { kDiseases, prostateFindings };
    return c;
}

} // namespace hc::templates::catalogue
