#include "templates/catalogue.h"
#include "templates/catalogue/superficial_support.h"

// 右眼 (organ 1) and 左眼 (organ 2): one list and one findings rule; the side word
// ("右", "左" or "双") names the eye in the axis measurements.
namespace hc::templates::catalogue {
namespace {

using superficial::Described;
using superficial::MarkedFinding;

// Texts stay on one line each, so they can be read against the list.
// clang-format off
constexpr std::string_view kDiseases[] = {
    "白内障", // a
    "晶状体半脱位", // b
    "晶状体完全脱位", // c
    "玻璃体出血", // d
    "玻璃体机化膜", // e
    "玻璃体部分后脱离", // f
    "玻璃体完全后脱离", // g
    "玻璃体脓肿", // h
    "部分性视网膜脱离", // i
    "完全性视网膜脱离", // j
    "脉络膜脱离", // k
    "视网膜母细胞瘤", // l
    "脉络膜黑色素瘤", // m
};

// after the side word "右" or "左"
constexpr std::string_view kAxis = "眼轴长mm，晶状体厚mm，";
constexpr std::string_view kBothAxes = "左眼轴长mm，左眼晶状体厚mm，右眼轴长mm，右眼晶状体厚mm，";
constexpr std::string_view kIris = "虹膜对称，";
constexpr std::string_view kBothEyes = "双";

// b 晶状体半脱位
constexpr std::string_view kSubluxatedLens = "晶状体位置的异常，一侧悬空位于玻璃体内，一侧相连悬挂职于睫状突上，";
// c 晶状体完全脱位, over b
constexpr std::string_view kDislocatedLens = "玻璃体前方未见晶状体回声，玻璃体后壁见椭圆形晶状体回声，";
// a 白内障, added to b or c
constexpr std::string_view kCataract = "晶状体囊透明膜回声增强，晶状体内可见斑片状强回声，";
constexpr std::string_view kClearLens = "晶状体呈凸透镜样无回声，";

// Vitreous detachment: g overrides f.
// f 玻璃体部分后脱离
constexpr Described kPartialDetachment{ "玻璃体区域内见与眼球壁相连的连续光滑的中高回声带，不与视盘相连，运动度大，后运动明显", "，CDFI中高回声带内未见血流信号，", "，" };
// g 玻璃体完全后脱离
constexpr Described kCompleteDetachment{ "玻璃体区域内见长弧形连续光滑的中高回声带，不与眼底相连，运动度大，后运动明显", "，CDFI中高回声带内未见血流信号，", "，" };

// Appended to the vitreous in this order.
constexpr MarkedFinding kVitreousFindings[] = {
    { "d", { "玻璃体内可见点片状、絮状弱回声，与眼底带状回声不相连，有后运动，", "", "" } },
    { "e", { "玻璃体内可见形态不规则中高回声带，运动度及后运动明显", "，CDFI中高回声带内未见血流信号，", "，" } },
    { "h", { "玻璃体内见不规则不均质中高回声，无明确边界，(一般)不与眼底光带相连", "，CDFI中高回声区内未见血流信号，", "，" } },
    { "i", { "玻璃体无回声区内见一强回声带，薄而整齐，凹面向前，后端连接视乳头，(前端可达锯齿缘，)有轻度运动，无后运动", "，CDFI强回声带可见红蓝伴行的血流信号，与视网膜中央动静脉相连续，", "，" } },
    { "j", { "玻璃体无回声区内见强回声带呈V字，薄而整齐，凹面向前，后端连接视乳头，(前端可达锯齿缘，)有轻度运动，无后运动", "，CDFI强回声带可见红蓝伴行的血流信号，与视网膜中央动静脉相连续，", "，" } },
    { "k", { "玻璃体内见多个弧形高回声带，与球壁相连，不与视盘相连，其凸面均指向玻璃体中轴，呈玫瑰花征，有轻度运动，无后运动", "，CDFI高回声带可见血流信号，为动脉频谱，", "，" } },
};

// Tumours: m overrides l. Written only behind a vitreous finding.
// l 视网膜母细胞瘤
constexpr Described kRetinoblastoma{ "玻璃体内见一mmXmmXmm与眼底相连的不规则高回声团块，回声不均", "，CDFI其内可见红蓝伴行的血流信号，与视网膜中央动静脉相连续，", "，" };
// m 脉络膜黑色素瘤
constexpr Described kMelanoma{ "玻璃体内见一mmXmmXmm与眼球后壁相连的蘑菇样实性团块，表面光滑，前方回声高，后方逐渐衰减", "，CDFI其内血流信号丰富，呈动脉动频谱，与睫后短动脉相延续。", "。" };

constexpr std::string_view kClearVitreous = "玻璃体呈无回声，";
constexpr std::string_view kNormalFundus = "眼底呈光滑带状回声，";
constexpr std::string_view kOpticNerve = "视神经位于眼底中央后方，呈带状低回声，";
constexpr Described kWallFlow{ "", "CDFI眼球壁无血流信号，视网膜中央动静脉可见。", "" };

// clang-format on

FindingsResult eyeFindings(std::string_view selection, std::string_view side, bool cdfi)
{
    std::string axis = side == kBothEyes ? std::string(kBothAxes) : std::string(side) + std::string(kAxis);

    std::string lens;
    if (has(selection, "c"))
        lens = kDislocatedLens;
    else if (has(selection, "b"))
        lens = kSubluxatedLens;
    if (has(selection, "a"))
        lens += kCataract;
    if (lens.empty())
        lens = kClearLens;

    std::string vitreous;
    if (has(selection, "g"))
        vitreous = superficial::render(kCompleteDetachment, cdfi);
    else if (has(selection, "f"))
        vitreous = superficial::render(kPartialDetachment, cdfi);
    for (const auto& item : kVitreousFindings) {
        if (has(selection, item.marker))
            vitreous += superficial::render(item.finding, cdfi);
    }

    std::string tumour;
    if (has(selection, "m"))
        tumour = superficial::render(kMelanoma, cdfi);
    else if (has(selection, "l"))
        tumour = superficial::render(kRetinoblastoma, cdfi);

    // Without a vitreous finding the vitreous and fundus read as normal and a tumour
    // is not written.
    std::string fundus;
    if (!vitreous.empty()) {
        fundus = tumour;
    } else {
        vitreous = kClearVitreous;
        fundus = kNormalFundus;
    }

    FindingsResult result;
    result.text = standardFinish(axis + std::string(kIris) + lens + vitreous + fundus
        + std::string(kOpticNerve) + superficial::render(kWallFlow, cdfi));
    result.cdfiStated = true; // always, in both report types
    return result;
}

} // namespace

const OrganCatalogue& eye()
{
    static const OrganCatalogue c { kDiseases, &eyeFindings };
    return c;
}

} // namespace hc::templates::catalogue
