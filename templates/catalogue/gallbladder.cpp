#include "templates/catalogue.h"
#include "templates/rule_support.h"

#include <array>

// 胆囊 (9). Slots in output order: size, wall, bile, lumen, plus a working text,
// the last clause, that items c, j and l set before they use it. No standard
// finish: the slots are written as they stand.
namespace hc::templates::catalogue {
namespace {

// Texts stay whole on their lines, to be held against the lists and rules as written.
// clang-format off

constexpr std::array<std::string_view, 15> kDiseases{
    "胆囊增大",         // a
    "囊壁水肿",         // b
    "急性胆囊炎",       // c
    "慢性胆囊炎",       // d
    "胆囊沉积物",       // e
    "胆囊结石",         // f
    "泥沙样结石",       // g
    "胆囊充满结石",     // h
    "胆囊壁结石",       // i
    "胆囊息肉",         // j
    "胆囊腺肌增生症",   // k
    "胆囊腺瘤",         // l
    "胆囊癌",           // m
    "餐后胆囊未显示",   // n
    "胆囊未探及",       // o
};

// Items whose text carries a CDFI clause (†).
constexpr std::string_view kCdfiItems = "cjlm";

FindingsResult findings(std::string_view sel, std::string_view /*side*/, bool cdfi)
{
    const auto on = [sel](std::string_view marker) { return has(sel, marker); };
    std::string lastClause;

    // 1.
    std::string size = on("a") ? "胆囊增大，长径mm，横径mm，" : "胆囊形态大小正常，";
    // 2.
    std::string wall = on("b") ? "囊壁增厚呈双边影，厚mm，" : "壁薄光滑，";
    // 3.
    std::string bile = "胆汁透声性好，";
    if (on("c")) {
        lastClause = cdfiClause(cdfi, "，CDFI囊壁有短条状血流信号，", "，");
        wall = "囊壁增厚呈双边影，回声粗乱，厚mm" + lastClause;
        bile = "胆汁透声差充满细点状回声，";
        size = "胆囊增大，长径mm，横径mm，";
    }
    // 4.
    if (on("d")) {
        wall = "囊壁增厚毛糙，厚mm，";
        size = "胆囊较正常偏小，";
    }
    // 5.
    std::string lumen = "囊腔内未见异常回声。";
    if (on("e")) {
        lumen = "胆囊内见结构松散的细小点状/絮状弱回声沉积于胆囊低位，所占范围mmXmm，后方无声影，可随体位改变而移动或飘浮。";
        bile.clear();
    }
    if (on("f"))
        lumen = "胆囊内见一等高回声团不伴声影，大小mmXmm，随体位移动。";
    if (on("g"))
        lumen = "胆囊内见少许/较多碎屑状、小颗粒状等/高回声位于胆囊低位，随体位移动，总大小mmXmm，后方无明显/有声影。";
    // 6. i does not set the last clause: it repeats c's, or adds nothing.
    if (on("i"))
        wall += "胆囊壁内见一强回声斑伴慧尾征，大小mmXmm，不随体位改变而移动，" + lastClause;
    // 7.
    if (on("j")) {
        lastClause = cdfiClause(cdfi, "，CDFI团块内无明显血流信号，", "，");
        wall += "胆囊壁见一等回声团块向腔内突出，大小mmXmm，无声影，不随体位移动" + lastClause;
    }
    // 8.
    if (on("l")) {
        lastClause = cdfiClause(cdfi, "，CDFI：未见明显血流信号，", "，");
        wall += "胆囊壁见一等回声团块向腔内突出，大小mmXmmXmm，无声影，基底部较窄" + lastClause;
    }
    // 9.
    if (on("h")) {
        size = "胆囊窝正常无回声的胆囊腔消失，前方胆囊壁可见，囊壁后方见宽大弧形强回声伴声影。";
        wall.clear();
        bile.clear();
        lumen.clear();
    }
    // 10.
    if (on("k"))
        wall += "囊壁弥漫性/局部/节段性增厚达mm，增厚的囊壁回声不均内见多个微小无回声区，小囊腔内有斑点状高回声伴慧尾征，";
    // 11.
    if (on("m"))
        wall += std::string("胆囊壁见不规则低回声团块突向囊腔内，基底宽，大小mmXmmXmm")
            + std::string(cdfiClause(cdfi, "，CDFI低回声团块内有血流信号，PW呈动脉频谱，Vmaxcm/s，RI，", "，"));

    // 12. The CDFI-stated report follows the † items also when n or o replaces the text.
    const bool cdfiStated = hasAny(sel, kCdfiItems);
    if (on("n"))
        return {"餐后胆囊未显示。", cdfiStated};
    if (on("o"))
        return {"胆囊未探及示。", cdfiStated};
    return {size + wall + bile + lumen, cdfiStated};
}

// clang-format on

} // namespace

const OrganCatalogue& gallbladder()
{
    static const OrganCatalogue c { kDiseases, &findings };
    return c;
}

} // namespace hc::templates::catalogue
