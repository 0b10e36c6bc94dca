#include "templates/catalogue.h"
#include "templates/catalogue/urinary_vessels_support.h"
#include "templates/rule_support.h"

#include <array>

// 右肾 (12) and 左肾 (13): parallel lists (左 where the right one has 右) and one
// rule that takes the side word from the composer.
namespace hc::templates::catalogue {
namespace {

// Every text stays whole on one line, to be searched and compared as written.
// clang-format off

using uro::concat;

constexpr std::array<std::string_view, 24> kRightDiseases {
    "右输尿管结石", // a
    "右输尿管末端结石", // b
    "右输尿管扩张", // c
    "右肾轻度积液", // d
    "右肾中度积液", // e
    "右肾重度积液", // f
    "右肾结石", // g
    "右肾囊肿", // h
    "右肾盂旁囊肿", // i
    "右肾多囊肾", // j
    "右肾钙化灶", // k
    "右肾钙乳症", // l
    "右肾海绵肾", // m
    "右肾错构瘤", // n
    "右肾细胞癌", // o
    "右肾盂癌", // p
    "右肾结核", // q
    "右肾实质挫伤", // r
    "右肾部分裂伤", // s
    "右肾全层裂伤", // t
    "右肾重复肾", // u
    "急性肾衰竭", // v
    "右肾萎缩", // w
    "右肾未探及", // x
};

constexpr std::array<std::string_view, 24> kLeftDiseases {
    "左输尿管结石", // a
    "左输尿管末端结石", // b
    "左输尿管扩张", // c
    "左肾轻度积液", // d
    "左肾中度积液", // e
    "左肾重度积液", // f
    "左肾结石", // g
    "左肾囊肿", // h
    "左肾盂旁囊肿", // i
    "左肾多囊肾", // j
    "左肾钙化灶", // k
    "左肾钙乳症", // l
    "左肾海绵肾", // m
    "左肾错构瘤", // n
    "左肾细胞癌", // o
    "左肾盂癌", // p
    "左肾结核", // q
    "左肾实质挫伤", // r
    "左肾部分裂伤", // s
    "左肾全层裂伤", // t
    "左肾重复肾", // u
    "急性肾衰竭", // v
    "左肾萎缩", // w
    "左肾未探及", // x
};

// Items whose text carries its own CDFI statement.
constexpr std::string_view kCdfiItems = "wfhijlnop";

FindingsResult kidneyFindings(std::string_view selection, std::string_view side, bool cdfi)
{
    const auto on = [selection](std::string_view marker) { return has(selection, marker); };

    // A kidney that was not found is all there is to say.
    if (on("x"))
        return { concat(side, "肾未探及。") };

    std::string size = "肾大小正常，";
    std::string contour = "轮廓光滑规整，";
    std::string parenchyma = "皮质髓质结构清晰，";
    std::string sinus = "肾窦未见分离。";
    std::string capsule;
    if (on("v")) {
        size = "肾增明显大，大小mmXmm，";
        contour = "轮廓尚规整，";
        parenchyma = "肾实质增厚，回声增高，肾锥体肿大，回声极低，";
        sinus = "肾窦面积缩小。";
    }
    if (on("w")) {
        size = "肾缩小，长径mm，厚径mm，";
        contour = "轮廓尚规整，";
        parenchyma = "皮质回声增强，皮质髓质结构不清晰，";
        sinus = concat("肾窦未见分离", cdfiClause(cdfi, "，CDFI肾内血流信号稀少。"));
    }

    // Hydronephrosis, mild to severe; the more severe one wins.
    if (on("d"))
        sinus = "肾窦分离mm呈带状/鹿角状/菱角状无回声区，";
    if (on("e")) {
        sinus = "肾窦分离mm呈手套状/花朵状/烟斗状无回声区，";
        parenchyma = "肾实质轻度变薄/厚度尚正常，";
        contour = "轮廓饱满，";
        size = "肾稍增大，大小mmXmmXmm，";
    }
    if (on("f")) {
        sinus = concat("肾窦分离mm呈巨大囊腔，内见残存肾柱形成的不完全分隔",
            cdfiClause(cdfi, "，CDFI见沿分隔走行的血流信号。"));
        parenchyma = "肾实质明显变薄/菲薄，";
        contour.clear();
        size = "肾增大，大小mmXmmXmm，";
    }

    if (on("m"))
        parenchyma
            = "肾髓质轮廓增大，肾锥体呈均匀一致高回声，呈花瓣样放射状排列，肾锥体内可见成簇点状强回声，";

    if (on("h")) {
        parenchyma += concat("实质内见一类圆形无回声区凸出肾表面，大小mmXmmXmm，壁薄光滑，后方回声增强",
            cdfiClause(cdfi, "，CDFI其内未见血流信号，", "，"));
        contour.clear();
    }
    if (on("i"))
        parenchyma += concat("肾窦边缘见一类圆形无回声区，大小mmXmmXmm，内壁光滑，后方回声增强",
            cdfiClause(cdfi, "，CDFI其内未见血流信号，", "，"));

    if (on("j")) {
        parenchyma = concat(
            "肾结构紊乱，内见许多大小不等互不连通的囊泡样无回声区，壁薄光滑，后方回声增强，最大的无回声区大小mmXmm",
            cdfiClause(cdfi, "，CDFI无回声区边缘可见血流信号。", "，"), "肾窦回声受挤压变形，");
        contour = "表面凹凸不平，";
        size = "肾增大，大小mmXmmXmm，";
    }

    if (on("k"))
        parenchyma += "肾皮质内见一强回声团伴声影，大小mmXmm，";
    if (on("l"))
        parenchyma += concat(
            "实质内见一类圆形无回声区，大小mmXmm，内壁光滑，后方回声增强，内见一mmXmm强回声团伴声影",
            cdfiClause(cdfi, "，CDFI无回声区未见血流信号，", "，"));

    if (on("r")) {
        parenchyma += "局部肾实质回声不规则增强，内见小片回声减低区，";
        contour = "包膜连续，局部见包膜下与肾实质之间有一梭形低回声区，大小mmXmm，";
    }
    if (on("s")) {
        parenchyma += "局部肾实质见带状低回声区，";
        contour = "包膜局部连续性中断，";
        capsule = "局部肾包膜外见无/低回声区包绕。";
    }
    if (on("t")) {
        parenchyma += "局部肾实质见带状低回声区，";
        contour = "包膜局部连续性中断，";
        capsule = "肾包膜外见无/低回声区包绕。";
        sinus = "肾窦分离，内见不规则低回声。";
    }

    if (on("g"))
        sinus += "肾窦见一强回声团伴声影，大小mmXmm。";

    if (on("n"))
        parenchyma += concat("实质内见一类圆形欠均质高回声区，大小mmXmmXmm，边缘光整",
            cdfiClause(cdfi, "，CDFI病灶内未见明显血流信号，", "，"));
    if (on("o"))
        parenchyma += concat("实质内见一类圆形欠均质高/低回声区，大小mmXmmXmm，边界欠清",
            cdfiClause(cdfi, "，CDFI其周边及内部见较多血流信号，PW呈高速低阻动脉血流，Vmaxcm/s，", "，"));
    if (on("p"))
        sinus += concat("肾窦内见一不规则形不均质低回声区，大小mmXmmXmm，边界欠清，后方无声衰减",
            cdfiClause(cdfi, "，CDFI其内见较多血流信号。"));

    if (on("q")) {
        sinus = "肾窦扩张，内壁增厚粗糙，内见多个形态不规则高回声伴声影。";
        parenchyma = "实质回声不均，内见一形态不规则无回声区，大小mmXmmXmm，无回声区内可见点状高回声，";
        contour = "肾包膜不规则，";
    }

    if (on("u"))
        sinus = concat("内部见两组肾窦回声，两者互不相通，上位肾窦较小，", sinus);

    std::string_view ureter = "输尿管无扩张。";
    if (on("b"))
        ureter
            = "输尿管膀胱入口处见一强回声团伴声影，大小mmXmm，不随体位移动，强回声团以上输尿管扩张，内径mm。";
    else if (on("a"))
        ureter = "输尿管段探及一强回声团伴声影，大小mmXmm，距肾盂口mm，强回声团以上输尿管扩张，内径mm。";
    else if (on("c"))
        ureter = "输尿管近段扩张mm，远段因肠气干扰未显示。";

    return { standardFinish(concat(side, size, contour, parenchyma, sinus, capsule, side, ureter)),
        uro::hasAny(selection, kCdfiItems) };
}

// clang-format on

} // namespace

const OrganCatalogue& rightKidney()
{
    static const OrganCatalogue c { kRightDiseases, kidneyFindings };
    return c;
}

const OrganCatalogue& leftKidney()
{
    static const OrganCatalogue c { kLeftDiseases, kidneyFindings };
    return c;
}

const OrganCatalogue& kidney()
{
    return rightKidney();
}

} // namespace hc::templates::catalogue
