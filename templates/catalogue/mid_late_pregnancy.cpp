/*
 * Builds the mid-to-late pregnancy fetal findings text from a selection string whose letters mark
 * the checked items, in the order of kDiseases. The findings rule fills one string per body
 * region, starting from a normal text and letting each checked letter replace or extend it.
 * Letters are tested in a fixed order, so later replacements win: dysplasia (v) and fetal death
 * (w) come last and rewrite regions set earlier. The regions are joined in one fixed order between
 * the opening fetus line and the closing limitation sentence.
 */
#include "templates/catalogue.h"
#include "templates/catalogue/gyn_support.h"

#include <array>

// 中晚孕 (organ 29): disease list and findings rule. The result is the fetal text.
namespace hc::templates::catalogue {
namespace {

// Every text stays whole on one line, to be searched and compared as written.
// clang-format off

using gyn::ClausedText;

constexpr std::array<std::string_view, 23> kDiseases {
    "脐带绕颈", // a
    "单脐动脉", // b
    "右肾窦分离", // c
    "左肾窦分离", // d
    "低置胎盘", // e
    "边缘性前置胎盘", // f
    "部分性前置胎盘", // g
    "中央性前置胎盘", // h
    "轮状胎盘", // i
    "胎盘植入", // j
    "胎盘早剥", // k
    "唇裂", // l
    "脑积液", // m
    "Dandy－Walker综合征", // n
    "脑膨出", // o
    "无脑儿", // p
    "单腔心", // q
    "脊柱裂", // r
    "腹裂", // s
    "十二指肠闭锁", // t
    "结肠扩张", // u
    "致死性软骨发育不全", // v
    "胎死宫内", // w
};

// Opening and closing sentences are written unchanged for every selection.
constexpr std::string_view kFetus = "宫内可见1个胎儿，胎方位位，";
constexpr std::string_view kClosing = "受胎儿体位所限，部分颜面部、四肢及腹壁脐带入口处显示不清。";

// The normal cord-vessel text; like the other ClausedText values it is turned into text by
// in(cdfi), so the CDFI flag changes its wording.
constexpr ClausedText kVessels {
    .lead = "脐带可见2根脐动脉及1根脐静脉",
    .withCdfi = "，脐动脉血流S/D=。",
};
// b
constexpr ClausedText kSingleArtery {
    .lead = "脐带横切面呈“吕”字形，",
    .withCdfi = "CDFI仅见一条脐动脉一条脐静脉，脐动脉血流S/D=，",
    .without = "",
};
// Default cord text, replaced whole by the cord-around-neck text when a is checked.
constexpr std::string_view kCord = "无脐带绕颈，";
// a
constexpr std::string_view kCordAroundNeck = "脐带绕颈圈，";
constexpr std::string_view kPlacenta = "胎盘位于子宫壁，厚mm，成熟度级，下缘距宫颈内口mm，";
// f, g, h: a later one wins.
constexpr std::string_view kMarginalPraevia
    = "胎盘位于子宫壁，厚mm，成熟度级，下缘紧靠子宫颈内口，未覆盖子宫颈内口，";
constexpr std::string_view kPartialPraevia
    = "胎盘位于子宫壁，厚mm，成熟度级，胎盘部分实质回声覆盖子宫颈内口，";
constexpr std::string_view kCentralPraevia
    = "胎盘位于子宫下段，厚mm，成熟度级，胎盘实质回声完全覆盖子宫颈内口，";
// i
constexpr std::string_view kCircumvallatePlacenta
    = "胎盘边缘呈环状/片/柱状突向羊膜腔，胎盘边缘突起处的内部回声与胎盘实质回声相似，";
// j: two CDFI clauses.
constexpr ClausedText kAccretaLacunae {
    .lead = "胎盘部明显增厚，内见多个不规则无回声区，其内呈翻滚云雾状，",
    .withCdfi = "内未见血流信号，",
    .without = "",
};
constexpr ClausedText kAccretaMyometrium {
    .lead = "胎盘后间隙消失，胎盘附着处子宫肌层菲薄/消失，",
    .withCdfi = "血流信号丰富，",
    .without = "",
};
constexpr std::string_view kFluid = "羊水深径mm，羊水指数mm，";
// k
constexpr std::string_view kAbruption
    = "胎盘与子宫壁间见形态不规则边缘粗糙的无回声区，内散在斑点状强回声，胎盘明显增厚达mm，向羊膜腔膨出，";
constexpr std::string_view kAbruptionFluid = "羊水深径mm，羊水指数mm，羊水中散在点状高回声，";
// l
constexpr std::string_view kCleftLip = "面部冠状切面见唇弓回声中断，呈溃堤状，上唇结节回声消失，";
constexpr std::string_view kHead
    = "颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，后颅窝池未见增宽，";
// m, n, o, p: a later one wins.
constexpr std::string_view kHydrocephalus
    = "颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室扩大，脑组织受压，脑室率>0.5，";
constexpr std::string_view kDandyWalker
    = "颅骨光环完整，双顶径mm，头围mm，脑中线居中，侧脑室无扩张，两侧小脑半球分开，蚓部缺如，颅后窝池明显增大，第四脑室增大，两者呈管状连通，";
constexpr std::string_view kEncephalocele = "颅骨光环连续性中断，宽约cm，缺口处可见囊实性包块向外突出，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，";
constexpr std::string_view kAnencephaly = "头部未见圆形颅骨光环，仅见一团强回声，大小约mmXmmXmm，";
constexpr std::string_view kHeart = "四腔心切面可见，心率次/分，律齐，双侧胎肺呈均匀中等回声，";
// q
constexpr ClausedText kSingleVentricle {
    .lead = "心脏四腔结构消失，仅见一个心房一个心室，",
    .withCdfi = "CDFI只显示一条房室血流，",
    .without = "",
    .tail = "心率次/分，律齐，双侧胎肺呈均匀中等回声，",
};
constexpr std::string_view kSpine = "脊柱连续整齐，";
// r
constexpr std::string_view kSpinaBifida
    = "脊柱失去正常平行结构，腰骶部回声紊乱，向外突起一包块，大小约mmXmmXmm，";
constexpr std::string_view kAbdomen = "腹壁完整，肝脏、胃泡、肾、膀胱可见，";
// s
constexpr std::string_view kGastroschisis = "腹壁连续性中断，腹腔脏器由此脱入羊水中，在羊水中漂浮，";
// t, u, c, d: appended in this order, then the circumference.
constexpr std::string_view kDuodenalAtresia = "左上腹见两个相通的无回声区，大小分别为mmXmm、mmXmm，";
constexpr std::string_view kDilatedColon = "腹腔见肠袢扩张内径大于23mm，";
constexpr std::string_view kRightPelvisSeparation = "右肾窦分离mm，";
constexpr std::string_view kLeftPelvisSeparation = "左肾窦分离mm，";
constexpr std::string_view kCircumference = "腹围mm，";
constexpr std::string_view kLimbs = "股骨长mm，";
// v
constexpr std::string_view kDysplasiaAbdomen = "腹部明显膨隆，";
constexpr std::string_view kDysplasiaLimbs = "四肢长骨明显缩短，股骨长约mm，肱骨长约mm，胸围明显缩小，约mm，";
constexpr std::string_view kDysplasiaHead = "颅骨光环增大，双顶径mm，头围mm，脑中线居中，侧脑室未见扩张，";
// w: fetal death rewrites most slots.
constexpr std::string_view kDeathAbdomen = "胸腹部及肢体皮下组织层呈双层回声，";
constexpr std::string_view kDeathVesselsCdfi = "脐带未探及血流信号。";
constexpr std::string_view kDeathVessels = "脐带可见2根脐动脉及1根脐静脉。";
constexpr std::string_view kDeathFluid = "羊水减少，羊水无回声区内悬浮斑点状回声，深径mm，";
constexpr std::string_view kDeathPlacenta = "胎盘肿胀厚达mm，";
constexpr std::string_view kDeathHeart = "胸廓塌陷，胎心胎动消失，";
constexpr std::string_view kDeathHead = "颅骨呈叠瓦状，双顶径mm，颅内结构不清，";

// clang-format on

// e (低置胎盘) adds nothing to the findings.
FindingsResult findings(std::string_view sel, std::string_view /*side*/, bool cdfi)
{
    // The region strings start empty; lip stays empty unless l is checked.
    std::string head, lip, cord, spine, limbs, heart, abdomen, placenta, fluid, vessels;

    vessels = has(sel, "b") ? kSingleArtery.in(cdfi) : kVessels.in(cdfi);
    cord = has(sel, "a") ? kCordAroundNeck : kCord;

    // Placenta position: f, g and h each replace the text, so with "fh" only the central praevia
    // text remains.
    placenta = kPlacenta;
    if (has(sel, "f"))
        placenta = kMarginalPraevia;
    if (has(sel, "g"))
        placenta = kPartialPraevia;
    if (has(sel, "h"))
        placenta = kCentralPraevia;
    if (has(sel, "i"))
        placenta += kCircumvallatePlacenta;
    // Circumvallate (i) and accreta (j) texts are appended after whichever position text was
    // chosen, lacunae before myometrium.
    if (has(sel, "j"))
        placenta += kAccretaLacunae.in(cdfi) + kAccretaMyometrium.in(cdfi);

    fluid = kFluid;
    // Abruption appends to the placenta and replaces the fluid text; a later w discards both.
    if (has(sel, "k")) {
        placenta += kAbruption;
        fluid = kAbruptionFluid;
    }

    if (has(sel, "l"))
        lip = kCleftLip;

    // The head text is replaced in order m, n, o, p, so "mp" yields only the anencephaly text; v
    // and w may replace it again below.
    head = kHead;
    if (has(sel, "m"))
        head = kHydrocephalus;
    if (has(sel, "n"))
        head = kDandyWalker;
    if (has(sel, "o"))
        head = kEncephalocele;
    if (has(sel, "p"))
        head = kAnencephaly;

    heart = has(sel, "q") ? kSingleVentricle.in(cdfi) : std::string(kHeart);
    spine = has(sel, "r") ? kSpinaBifida : kSpine;

    abdomen = has(sel, "s") ? kGastroschisis : kAbdomen;
    // Extra abdominal findings are appended in the order t, u, c, d, and the circumference always
    // closes them: "tc" gives gastroschisis-free normal wall text, duodenal atresia, right pelvis
    // separation, then circumference.
    if (has(sel, "t"))
        abdomen += kDuodenalAtresia;
    if (has(sel, "u"))
        abdomen += kDilatedColon;
    if (has(sel, "c"))
        abdomen += kRightPelvisSeparation;
    if (has(sel, "d"))
        abdomen += kLeftPelvisSeparation;
    abdomen += kCircumference;

    limbs = kLimbs;
    // Dysplasia is prepended to the finished abdomen, so with "sv" the abdomen reads dysplasia,
    // gastroschisis, circumference.
    if (has(sel, "v")) {
        abdomen = std::string(kDysplasiaAbdomen) + abdomen;
        limbs = kDysplasiaLimbs;
        head = kDysplasiaHead;
    }

    // Fetal death replaces vessels, fluid, placenta, heart and head, and prepends to the abdomen;
    // lip, cord, spine and limbs keep what earlier letters set.
    if (has(sel, "w")) {
        abdomen = std::string(kDeathAbdomen) + abdomen;
        // Unlike the other vessel texts, the death vessel text is chosen directly by the flag
        // rather than through in(cdfi).
        vessels = cdfi ? kDeathVesselsCdfi : kDeathVessels;
        fluid = kDeathFluid;
        placenta = kDeathPlacenta;
        heart = kDeathHeart;
        head = kDeathHead;
    }

    // Region order in the report: head, lip, cord, spine, limbs, heart, abdomen, placenta, fluid,
    // vessels.
    std::string text = std::string(kFetus) + head + lip + cord + spine + limbs + heart + abdomen + placenta
        + fluid + vessels + std::string(kClosing);
    // Both flags are false for every selection.
    return { std::move(text), false, false };
}

} // namespace

const OrganCatalogue& midLatePregnancy()
{
    // The catalogue is built once on first call and the same object is returned afterwards.
    static const OrganCatalogue c { kDiseases, &findings };
    return c;
}

} // namespace hc::templates::catalogue
