#include "templates/catalogue.h"
#include "templates/catalogue/gyn_support.h"

#include <array>

// 早中孕 (organ 28): disease list and findings rule. The result is the fetal text.
namespace hc::templates::catalogue {
namespace {

// Every text stays whole on one line, to be searched and compared as written.
// clang-format off

using gyn::ClausedText;

constexpr std::array<std::string_view, 11> kDiseases {
    "脐带绕颈", // a
    "单脐动脉", // b
    "胎盘前置状态", // c
    "胎盘早剥", // d
    "轮状胎盘", // e
    "脑膨出", // f
    "无脑儿", // g
    "单腔心", // h
    "脊柱裂", // i
    "腹裂", // j
    "胎死宫内", // k
};

constexpr std::string_view kFetus = "宫内可见1个胎儿，胎方位位，";
constexpr std::string_view kFemur = "股骨长mm，";
// a
constexpr std::string_view kCordAroundNeck = "可见脐带绕颈圈，";
// b: not a [CDFI] clause with a "。" fallback, but two whole texts.
constexpr std::string_view kSingleArteryCdfi = "CDFI仅见一条脐动脉一条脐静脉。";
constexpr std::string_view kSingleArtery = "脐带仅见一条脐动脉一条脐静脉。";
constexpr std::string_view kPlacenta = "胎盘0级附着于壁，厚mm，";
// c, e (the backslash is part of the text)
constexpr std::string_view kPlacentaPraevia = "胎盘下缘达到\\覆盖宫颈内口，";
constexpr std::string_view kCircumvallatePlacenta
    = "胎盘侧局部呈柱状体样横越羊膜腔与对侧胎盘相连，柱体内部回声与胎盘实质回声相似，";
constexpr std::string_view kFluid = "羊水深径mm，";
// d
constexpr std::string_view kAbruption
    = "胎盘与子宫壁间见形态不规则边缘粗糙的无回声区，内散在斑点状强回声，胎盘明显增厚达mm，向羊膜腔膨出，";
constexpr std::string_view kAbruptionFluid = "羊水深径mm，羊水指数mm，羊水中散在点状高回声，";
constexpr std::string_view kHead = "颅骨光环完整，双顶径mm，头围mm，";
// f, g
constexpr std::string_view kEncephalocele
    = "颅骨光环连续性中断，宽约cm，缺口处可见囊实性包块向外突出，双顶径mm，";
constexpr std::string_view kAnencephaly = "头部未见圆形颅骨光环，仅见一团强回声，大小约mmXmmXmm，";
constexpr std::string_view kHeart = "可见胎心博动及胎动，心率次/分，律齐，";
// h
constexpr ClausedText kSingleVentricle {
    .lead = "心脏四腔结构消失，仅见一个心房一个心室，",
    .withCdfi = "CDFI只显示一条房室血流，",
    .without = "",
    .tail = "心率次/分，律齐，",
};
constexpr std::string_view kSpine = "脊柱排列规整，头臀长mm，";
// i
constexpr std::string_view kSpinaBifida
    = "脊柱失去正常平行结构，腰骶部回声紊乱，向外突起一包块，大小约mmXmmXmm，";
constexpr std::string_view kAbdomen = "腹部未见明显异常回声，";
// j
constexpr std::string_view kGastroschisis = "腹壁连续性中断，腹腔脏器由此脱入羊水中，在羊水中漂浮，";
// k: fetal death rewrites most slots.
constexpr std::string_view kDeathVesselsCdfi = "未探及脐带血流信号。";
constexpr std::string_view kDeathFluid = "羊水减少，羊水无回声区内悬浮斑点状回声，深径mm，";
constexpr std::string_view kDeathPlacenta = "胎盘肿胀厚达mm，";
constexpr std::string_view kDeathAbdomen = "胸腹部及肢体皮下组织层呈双层回声，";
constexpr std::string_view kDeathHeart = "胸廓塌陷，胎心胎动消失，";
constexpr std::string_view kDeathHead = "颅骨呈叠瓦状，双顶径mm，颅内结构不清，";

// clang-format on

FindingsResult findings(std::string_view sel, std::string_view /*side*/, bool cdfi)
{
    std::string head, cord, spine, heart, abdomen, placenta, fluid, vessels;

    if (has(sel, "a"))
        cord = kCordAroundNeck;
    if (has(sel, "b"))
        vessels = cdfi ? kSingleArteryCdfi : kSingleArtery;

    placenta = kPlacenta;
    if (has(sel, "c"))
        placenta += kPlacentaPraevia;
    if (has(sel, "e"))
        placenta += kCircumvallatePlacenta;

    fluid = kFluid;
    if (has(sel, "d")) {
        placenta += kAbruption;
        fluid = kAbruptionFluid;
    }

    head = kHead;
    if (has(sel, "f"))
        head = kEncephalocele;
    if (has(sel, "g"))
        head = kAnencephaly;

    heart = has(sel, "h") ? kSingleVentricle.in(cdfi) : std::string(kHeart);
    spine = has(sel, "i") ? kSpinaBifida : kSpine;
    abdomen = has(sel, "j") ? kGastroschisis : kAbdomen;

    if (has(sel, "k")) {
        if (cdfi)
            vessels = kDeathVesselsCdfi;
        fluid = kDeathFluid;
        placenta = kDeathPlacenta;
        abdomen = kDeathAbdomen;
        heart = kDeathHeart;
        head = kDeathHead;
    }

    // Only the last mark becomes a full stop; inner full stops stay.
    std::string text = std::string(kFetus) + head + cord + spine + std::string(kFemur) + heart + abdomen
        + placenta + fluid + vessels;
    return { dropLastChar(std::move(text)) + "。", false, false };
}

} // namespace

const OrganCatalogue& earlyMidPregnancy()
{
    static const OrganCatalogue c { kDiseases, &findings };
    return c;
}

} // namespace hc::templates::catalogue
