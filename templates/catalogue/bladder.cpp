#include "templates/catalogue.h"
#include "templates/catalogue/urinary_vessels_support.h"
#include "templates/rule_support.h"

#include <array>

// 膀胱 (14).
namespace hc::templates::catalogue {
namespace {

// Every text stays whole on one line, to be searched and compared as written.
// clang-format off

using uro::concat;

constexpr std::array<std::string_view, 10> kDiseases {
    "膀胱高度充盈", // a
    "膀胱结石", // b
    "输尿管末端囊肿", // c
    "膀胱憩室", // d
    "膀胱血凝块", // e
    "膀胱小梁形成", // f
    "膀胱颈肥厚", // g
    "腺性膀胱炎", // h
    "膀胱癌", // i
    "膀胱未显示", // j
};

constexpr std::string_view kCdfiItems = "cedhig";

FindingsResult bladderFindings(std::string_view selection, std::string_view, bool cdfi)
{
    const auto on = [selection](std::string_view marker) { return has(selection, marker); };

    // An empty bladder cannot be described; the composer also leaves the summary out then.
    if (on("j"))
        return { "膀胱无尿未显示。" };

    const std::string_view filling = on("a") ? "膀胱高度充盈，" : "膀胱充盈，";

    std::string lumen;
    if (on("b"))
        lumen = "膀胱内见一强回声团伴声影，大小mmXmm，可随体位移动。";

    std::string orifice;
    if (on("c"))
        orifice = concat("侧输尿管膀胱入口处见一囊肿样膨出，大小mmXmmXmm，大小随喷尿呈周期性变化",
            cdfiClause(cdfi, "，CDFI喷尿时囊肿变小，", "，"));

    if (on("e"))
        lumen += concat("膀胱内见一形态欠规则低回声团块，大小mmXmmXmm，可随体位移动",
            cdfiClause(cdfi, "，CDFI团块内无血流信号。"));

    std::string wall;
    if (on("f"))
        wall
            = "膀胱后壁不规则增厚，最厚处约mm，粘膜层可见数个强回声隆起，肌层浆膜层清晰完整，其余部分膀胱壁略厚，约mm，";
    if (on("d"))
        wall += concat("膀胱壁见一囊肿样无回声区向外膨出，大小mmXmmXmm，与膀胱相通，内壁光滑",
            cdfiClause(cdfi, "，CDFI挤压膀胱时连通处见彩色信号。"));
    if (on("h"))
        wall += concat("膀胱三角区粘膜增厚隆起，增厚区域mmXmmXmm，肌层回声未见异常",
            cdfiClause(cdfi, "，CDFI隆起内部未见血流信号，", "，"));
    if (on("i"))
        wall += concat(
            "膀胱后壁见一菜花状欠均质低回声肿块，大小mmXmmXmm，基底部较宽，不随体位移动，该处膀胱壁粘膜层强回声连续性中断，肌层显示不清，膀胱外壁连续性尚可",
            cdfiClause(cdfi, "，CDFI肿块内见较丰富血流信号，Vmaxcm/s，RI，", "，"));

    if (wall.empty())
        wall = "壁光滑连续，";
    if (on("g"))
        wall += concat(
            "膀胱无回声区与阴道前壁间探及一椭圆形低回声区，大小mmXmmXmm，形如前列腺样，略向膀胱内突出，边缘不清晰",
            cdfiClause(cdfi, "，CDFI低回声区内未见血流信号。"));

    // A tumour already describes the lumen.
    if (lumen.empty() && !on("i"))
        lumen = "腔内未见异常回声。";

    return { standardFinish(concat(filling, wall, orifice, lumen)), uro::hasAny(selection, kCdfiItems) };
}

// clang-format on

} // namespace

const OrganCatalogue& bladder()
{
    static const OrganCatalogue c { kDiseases, bladderFindings };
    return c;
}

} // namespace hc::templates::catalogue
