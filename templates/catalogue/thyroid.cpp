#include "templates/catalogue.h"
#include "templates/catalogue/superficial_support.h"

// 甲状腺 (organ 4): disease list and findings rule.
namespace hc::templates::catalogue {
namespace {

using superficial::Described;
using superficial::MarkedFinding;

// Texts stay on one line each, so they can be read against the list.
// clang-format off
constexpr std::string_view kDiseases[] = {
    "单纯性甲状腺肿", // a
    "结节性甲状腺肿", // b
    "毒性弥漫性甲状腺肿", // c
    "亚急性甲状腺炎", // d
    "慢性淋巴性甲状腺炎", // e
    "甲状腺囊肿", // f
    "甲状腺腺瘤", // g
    "甲状腺癌", // h
};

// a, c or e
constexpr std::string_view kDiffuseIntro = "甲状腺呈弥漫对称增大，包膜规整，";
// b
constexpr std::string_view kAsymmetricIntro = "甲状腺两侧叶呈非对称性增大，表面不平，";
constexpr std::string_view kNormalIntro = "甲状腺大小形态正常，";
constexpr std::string_view kSizes = "右侧叶mmXmmXmm，左侧叶mmXmmXmm，峡部厚mm，";

// Each replaces the findings before it: the last present one in this order wins.
constexpr MarkedFinding kReplacingFindings[] = {
    { "a", { "腺体内回声增粗/散在边界模糊的小结节/可见多个形态不一的薄壁无回声区", "，CDFI腺体内血流条状均匀分布。" } },
    { "c", { "腺体回声尚均匀", "，CDFI腺体内血流丰富呈火海征，Vmax>70cm/s。" } },
    { "b", { "侧甲状腺回声不均匀，内见多个形态不规则大小不等不均质低/中高回声结节，边界模糊，无包膜，一些结节内见薄壁无回声区，最大结节大小mmXmm", "，CDFI结节内血流信号明显少于其周边。" } },
    { "d", { "侧甲状腺回声不均匀，见数个形态不规则低回声区，边界不清，无包膜", "，CDFI低回声区血流信号稀疏，周边血流信号略增多。" } },
    { "e", { "实质内条状高回声与小的低回声区相间呈网格状改变", "，CDFI腺体内血流信号略增多。" } },
};

// Appended after them, in this order.
constexpr MarkedFinding kAddedFindings[] = {
    { "g", { "侧叶内探及一类圆形低回声团块，大小mmXmmXmm，边界清晰，周围有光滑低回声晕圈，团块内见少量不规则无回声区", "，CDFI见团块周围血管环绕，并从周边进入团块内部。" } },
    { "f", { "侧叶内探及一类圆形无回声区，大小mmXmmXmm，边界清晰，内见数个条状分隔", "，CDFI无回声区内部未见血流信号。" } },
    { "h", { "侧叶内探及一实质性低回声区，大小mmXmmXmm，形态不规则，边缘模糊，内见多粒点状强回声", "，CDFI见病灶内有多而弯曲、混乱的彩色血流。" } },
};

// Every item carries a CDFI clause.
constexpr std::string_view kCdfiItems = "abcdefgh";

// clang-format on

FindingsResult thyroidFindings(std::string_view selection, std::string_view /*side*/, bool cdfi)
{
    std::string_view intro = kNormalIntro;
    if (superficial::hasAny(selection, "ace"))
        intro = kDiffuseIntro;
    else if (has(selection, "b"))
        intro = kAsymmetricIntro;

    std::string findings;
    for (const auto& item : kReplacingFindings) {
        if (has(selection, item.marker))
            findings = superficial::render(item.finding, cdfi);
    }
    for (const auto& item : kAddedFindings) {
        if (has(selection, item.marker))
            findings += superficial::render(item.finding, cdfi);
    }

    FindingsResult result;
    result.text = standardFinish(std::string(intro) + std::string(kSizes) + findings);
    result.cdfiStated = superficial::hasAny(selection, kCdfiItems);
    return result;
}

} // namespace

const OrganCatalogue& thyroid()
{
    static const OrganCatalogue c { kDiseases, &thyroidFindings };
    return c;
}

} // namespace hc::templates::catalogue
