/*
 * Builds the uterus findings sentence from a selection string of one-letter markers, matched
 * against the 25 names a to y in kDiseases. findings() fills five slots (position, outline,
 * myometrium, cavity and the rectouterine pouch) in a fixed sequence, where later steps append to
 * a slot or overwrite it. It then joins them in that order and passes the result through
 * standardFinish. Texts with a CDFI clause are gyn::ClausedText values, rendered with in(cdfi).
 * The catalogue entry built at the end pairs the list with this rule.
 */
#include "templates/catalogue.h"
#include "templates/catalogue/gyn_support.h"

#include <array>

// 子宫 (organ 22): disease list and findings rule.
namespace hc::templates::catalogue {
namespace {

// Every text stays whole on one line, to be searched and compared as written.
// clang-format off

using gyn::ClausedText;

// Each entry's trailing letter is the marker that findings() looks for in the selection; the
// letters follow array order from a to y.
constexpr std::array<std::string_view, 25> kDiseases {
    "双子宫", // a
    "双角子宫", // b
    "纵隔子宫", // c
    "宫内节育环", // d
    "节育环下移", // e
    "节育环嵌顿", // f
    "宫颈囊肿", // g
    "浆膜下肌瘤", // h
    "肌壁间肌瘤", // i
    "粘膜下肌瘤", // j
    "子宫多发肌瘤", // k
    "子宫腺肌症", // l
    "子宫内膜增厚", // m
    "子宫内膜息肉", // n
    "子宫内膜癌", // o
    "完全性葡萄胎", // p
    "侵袭性葡萄胎", // q
    "绒毛膜癌", // r
    "宫颈癌", // s
    "宫颈残端", // t
    "子宫全切术后", // u
    "幼稚子宫", // v
    "始基子宫", // w
    "子宫直肠窝积液", // x
    "子宫附件显示不清", // y
};

// y: the organs could not be seen; this sentence replaces everything else.
constexpr std::string_view kNotShown = "膀胱不充盈，子宫及双附件图象模糊难辨，建议充盈膀胱后复查。";

// h
constexpr std::string_view kSubserosalBulge = "子宫表面局部隆起，";
// Ends with "，" whether or not the CDFI clause is written, so the myometrium sentence can go on
// after it.
constexpr ClausedText kSubserosalFibroid {
    .lead = "子宫壁浆膜下见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样",
    .withCdfi = "，CDFI低回声区内部及边缘未见血流信号/低回声区边缘可见血流信号，",
    .without = "，",
};
// k
constexpr std::string_view kMultipleFibroidsOutline = "形态失常，表面凹凸不平，";
constexpr ClausedText kMultipleFibroids {
    .lead = "子宫肌层内见多个大小不等的类圆形不均质低回声区，边缘欠清晰，内呈旋涡样，最大的大小mmXmmXmm",
    .withCdfi = "，CDFI低回声区内部及边缘未见血流信号/低回声区边缘可见血流信号，",
    .without = "，",
};
// Assigned rather than appended, so with k selected this is always the first cavity text; i's
// cavity sentence then follows it.
constexpr std::string_view kMultipleFibroidsCavity = "宫腔线偏离中心/居中，内膜厚mm。";
// l
constexpr std::string_view kAdenomyosisOutline = "形态饱满，表面光滑，";
constexpr ClausedText kAdenomyosis {
    .lead = "子宫壁肌层增厚，回声粗糙，内见多个小无回声区",
    .withCdfi = "，CDFI血流分布杂乱，无明显边界，无血流环绕分布现象，",
    .without = "，",
};
constexpr std::string_view kRegularOutline = "轮廓规整，";
// i
constexpr ClausedText kIntramuralFibroid {
    .lead = "子宫壁肌壁间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样",
    .withCdfi = "，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号，",
    .without = "，",
};
constexpr std::string_view kIntramuralFibroidCavity = "宫腔线居中/偏离中心，内膜厚mm。";
// j, n, o, p: appended to the cavity in this order.
constexpr ClausedText kSubmucosalFibroid {
    .lead = "，宫腔区域间见一类圆形欠均质低回声区，大小mmXmmXmm，边缘欠清晰，内呈旋涡样",
    .withCdfi = "，CDFI病灶内部及边缘未见血流信号/病灶边缘可见血流信号。",
};
constexpr ClausedText kEndometrialPolyp {
    .lead = "子宫内膜厚mm，子宫内膜局部回声增强不均匀，内见一椭圆形/舌状/乳头状高回声团，大小mmXmmXmmm，边界清无包膜",
    .withCdfi = "，CDFI高回声团内未见血流信号。",
};
constexpr ClausedText kEndometrialCancer {
    .lead = "内膜不规则增厚，最厚处约mm",
    .withCdfi = "，CDFI示可见少量血流信号。",
};
constexpr ClausedText kCompleteMole {
    .lead = "宫腔内呈蜂窝状充满大小不等的无回声区",
    .withCdfi = "，CDFI蜂窝状回声区可见稀疏星点状血流信号，PI>1，RI0.78±0.07。",
};
// q, r: appended to the myometrium.
constexpr ClausedText kInvasiveMole {
    .lead = "子宫肌层内见一蜂窝状回声不均区，大小mmXmmXmm，内充满大小不等的无回声区",
    .withCdfi = "，CDFI蜂窝状回声区可见五彩血流信号，RI<0.4，",
    .without = "，",
};
constexpr ClausedText kChoriocarcinoma {
    .lead = "子宫肌层见一回声极度不均区，大小mmXmmXmm，内可见不规则强回声、弱回声、无回声",
    .withCdfi = "，CDFI病灶可见五彩血流信号，RI<0.4，",
    .without = "，",
};
constexpr std::string_view kPosition = "子宫前位，大小mmXmmXmm，";
// t
constexpr std::string_view kCervicalStump = "子宫次全切除手术后宫颈残端大小mmXmm，形态规则，实质回声尚均匀，";
// g, s
constexpr std::string_view kCervicalCyst = "子宫颈部探及一小囊样无回声区，大小mmXmm，";
constexpr ClausedText kCervicalCancer {
    .lead = "宫颈外口处见一欠规则低回声区，大小mmXmmXmm，边界尚清，内部回声尚均匀",
    .withCdfi = "，CDFI病灶可见丰富血流信号，频谱为呈高速低阻型动脉血流，",
    .without = "，",
};
constexpr std::string_view kRegularMyometrium = "前后壁对称，子宫肌壁回声均匀，";
constexpr std::string_view kRegularCavity = "宫腔线居中，内膜厚mm。";
// m
constexpr ClausedText kThickEndometrium {
    .lead = "子宫内膜均匀性增厚，边缘规整，最厚处达mm，呈均匀高回声，宫腔线居中",
    .withCdfi = "，CDFI子宫内膜未探及流信号，",
    .without = "，",
};
// d, e, f: appended to the cavity.
constexpr std::string_view kIud = "宫腔正中探及节育环强回声。";
constexpr std::string_view kIudDisplaced = "宫内探及节育环强回声，下缘位于宫颈内口，上缘距宫腔底>20mm。";
constexpr std::string_view kIudEmbedded = "宫内探及节育环强回声，节育环偏离子宫内膜，位于子宫肌壁低回声内。";
// v, w, u: each replaces the whole description; a later one wins.
constexpr std::string_view kInfantileUterus
    = "子宫前位，大小mmXmmXmm，体积较小，内膜线居中，宫颈相对较长，宫体与宫颈长度比小于1。";
constexpr std::string_view kPrimordialUterus
    = "膀胱后方未见典型子宫图像，仅见条索状低回声，其内未见宫腔线，可见阴道气线。";
constexpr std::string_view kAfterHysterectomy = "盆腔正中、膀胱后方无子宫结构，仅见阴道闭合气线回声。";
// x
constexpr std::string_view kPouchFluid = "子宫直肠窝可见片状无回声区，范围mmXmm。";

// Items that write a CDFI statement (even when a later replacement drops their text).
constexpr std::string_view kCdfiItems = "hklijnopqrsm";

// clang-format on

FindingsResult findings(std::string_view sel, std::string_view /*side*/, bool cdfi)
{
    // y ends the rule at once: the text skips standardFinish and both flags are false, even if
    // other markers are set.
    if (has(sel, "y"))
        return { std::string(kNotShown), false, false };

    // All slots start empty; several later checks use emptiness to decide whether a default text
    // is still needed.
    std::string position, outline, myometrium, cavity, pouch;

    // The malformation step gets the first chance to write into outline; h, k and l append after
    // whatever it wrote.
    gyn::applyMalformedOutline(sel, outline);

    // myometrium is still empty here, so assigning and appending are the same; k and l add after h
    // in that order.
    if (has(sel, "h")) {
        outline += kSubserosalBulge;
        myometrium = kSubserosalFibroid.in(cdfi);
    }
    if (has(sel, "k")) {
        outline += kMultipleFibroidsOutline;
        myometrium += kMultipleFibroids.in(cdfi);
        cavity = kMultipleFibroidsCavity;
    }
    if (has(sel, "l")) {
        outline += kAdenomyosisOutline;
        myometrium += kAdenomyosis.in(cdfi);
    }
    // The regular outline is used only when neither the malformation step nor h, k or l wrote
    // anything. For example, selection "i" gives "轮廓规整，".
    if (outline.empty())
        outline = kRegularOutline;

    // i adds to both slots after k's texts, so "ki" yields two cavity-line sentences, k's first.
    if (has(sel, "i")) {
        myometrium += kIntramuralFibroid.in(cdfi);
        cavity += kIntramuralFibroidCavity;
    }
    // j, n, o and p are appended to the cavity in this order.
    if (has(sel, "j"))
        cavity += kSubmucosalFibroid.in(cdfi);
    if (has(sel, "n"))
        cavity += kEndometrialPolyp.in(cdfi);
    if (has(sel, "o"))
        cavity += kEndometrialCancer.in(cdfi);
    if (has(sel, "p"))
        cavity += kCompleteMole.in(cdfi);

    if (has(sel, "q"))
        myometrium += kInvasiveMole.in(cdfi);
    if (has(sel, "r"))
        myometrium += kChoriocarcinoma.in(cdfi);

    // Position is set only now, so that t can clear it just below.
    position = kPosition;
    // A cervical stump discards everything written so far, including the fibroid and mole texts;
    // only g and s can add to the stump text.
    if (has(sel, "t")) {
        cavity.clear();
        outline.clear();
        position.clear();
        myometrium = kCervicalStump;
    }

    if (has(sel, "g"))
        myometrium += kCervicalCyst;
    if (has(sel, "s"))
        myometrium += kCervicalCancer.in(cdfi);
    // Never reached with t set, because the stump text has already filled myometrium.
    if (myometrium.empty())
        myometrium = kRegularMyometrium;

    // The default cavity is used only when no earlier step wrote one and neither t nor u is set. m
    // matters only here: "m" alone gives the thickened-endometrium text, while "mj" keeps j's text
    // and drops m's.
    if (cavity.empty() && !has(sel, "t") && !has(sel, "u"))
        cavity = has(sel, "m") ? kThickEndometrium.in(cdfi) : std::string(kRegularCavity);

    // IUD sentences are appended even after t has cleared the cavity, so "td" writes the stump
    // text followed by kIud.
    if (has(sel, "d"))
        cavity += kIud;
    if (has(sel, "e"))
        cavity += kIudDisplaced;
    if (has(sel, "f"))
        cavity += kIudEmbedded;

    // pouch is left untouched, so x still survives a full replacement.
    const auto replaceDescription = [&](std::string_view description) {
        cavity.clear();
        outline.clear();
        position.clear();
        myometrium = description;
    };
    // Applied in the order v, w, u, so the last present one wins; "vu" ends with the
    // after-hysterectomy sentence alone.
    if (has(sel, "v"))
        replaceDescription(kInfantileUterus);
    if (has(sel, "w"))
        replaceDescription(kPrimordialUterus);
    if (has(sel, "u"))
        replaceDescription(kAfterHysterectomy);

    if (has(sel, "x"))
        pouch = kPouchFluid;

    // Counts every CDFI item present, including those whose text y, t or v/w/u removed. For
    // example, "hu" reports a statement even though only the hysterectomy sentence is written.
    const bool stated = sel.find_first_of(kCdfiItems) != std::string_view::npos;
    return { standardFinish(position + outline + myometrium + cavity + pouch), stated, false };
}

} // namespace

const OrganCatalogue& uterus()
{
    // Built once, on the first call, and shared by every later call.
    static const OrganCatalogue c { kDiseases, &findings };
    return c;
}

} // namespace hc::templates::catalogue
