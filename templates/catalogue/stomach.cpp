#include "templates/catalogue.h"
#include "templates/rule_support.h"

#include <array>

// 胃 (19). Output order: the opening "胃饮水600mm扫查，", cardia, retention,
// ptosis, "胃壁层次均匀清晰连续，", wall, mucosa, lesions, peristalsis, pylorus,
// duodenum. The opening says "600mm" where the normal text says "600ml"; both
// stand as written.
namespace hc::templates::catalogue {
namespace {

// Texts stay whole on their lines, to be held against the lists and rules as written.
// clang-format off

constexpr std::array<std::string_view, 14> kDiseases{
    "胃下垂",             // a
    "急性糜烂性胃炎",     // b
    "慢性浅表性胃炎",     // c
    "慢性萎缩性胃炎",     // d
    "慢性肥厚性胃炎",     // e
    "十二指肠球炎",       // f
    "胃溃疡",             // g
    "十二指肠溃疡",       // h
    "胃息肉",             // i
    "贲门癌",             // j
    "胃体癌",             // k
    "幽门管癌",           // l
    "胃间质瘤",           // m
    "胃底静脉曲张",       // n
};

// Items whose text carries a CDFI clause (†); j's CDFI wording is fixed text.
constexpr std::string_view kCdfiItems = "klmn";

constexpr std::string_view kOpening = "胃饮水600mm扫查，";
constexpr std::string_view kWallLayers = "胃壁层次均匀清晰连续，";

FindingsResult findings(std::string_view sel, std::string_view /*side*/, bool cdfi)
{
    const auto on = [sel](std::string_view marker) { return has(sel, marker); };
    const auto clause = [cdfi](std::string_view withCdfi) { return std::string(cdfiClause(cdfi, withCdfi, "，")); };

    // 1.
    std::string ptosis;
    if (on("a"))
        ptosis = "胃小弯位于脐下mm，胃下界位于脐下mm，";
    // 2.
    std::string wall = "胃壁厚度正常，";
    std::string mucosa = "粘膜皱襞无明显增粗，";
    std::string peristalsis = "胃蠕动正常，";
    std::string pylorus = "幽门开放自然，";
    if (on("b")) {
        wall = "胃部胃壁呈弥漫性、均匀性、对称性增厚，回声减低，";
        mucosa = "粘膜明显水肿，皱襞肿胀，胃部胃腔相对变小，";
        peristalsis = "胃壁蠕动减弱，";
        pylorus = "幽门管关闭欠佳，";
    }
    // 3.
    if (on("c"))
        mucosa = "粘膜稍水肿，皱襞略肿胀，以胃小弯或胃窦部改变明显，";
    if (on("d"))
        mucosa = "粘膜层变薄，皱襞稀少，以胃体部或胃窦部改变明显，";
    if (on("e")) {
        mucosa = "粘膜层增厚回声粗糙，可见粘膜呈绒球样中高回声团突入胃腔，肌层回声正常，";
        wall.clear();
    }
    // 4.
    std::string duodenum = on("f") ? "十二指肠球部形态尚规则，面积变小，粘膜增厚水肿，未见明显溃疡灶，球部充盈有激惹征象。"
                                   : "十二指肠球形态大小及内部回声未见异常。";
    // 5.
    std::string lesions;
    if (on("g"))
        lesions = "胃局部胃壁呈低回声增厚，范围约mmXmm，粘膜面可见一mmXmm凹陷，表面附着少量不规则强回声斑，局部壁层次不清，病灶周边粘膜皱襞增粗，";
    // 6.
    if (on("h"))
        duodenum = "十二指肠球部形态欠规则，面积偏小，其前壁可见mmXmm的附壁强回声斑，局部壁呈低回声增厚，球壁粘膜皱襞略增粗。";
    // 7.
    if (on("i"))
        lesions += "胃部见一中/低回声小肿块，大小mmXmm，自粘膜面向胃腔内隆起，表面尚光滑，随蠕动而移动但不消失，";
    // 8. j's text is the same in both report types.
    std::string cardia = on("j")
        ? "贲门管壁增厚形态失常层次不清，局部见一不均质低回声包块突向管腔，大小mmXmmXmm，管腔明显变窄，液体通过缓慢或受阻，CDFI增厚管壁内见多条细条状彩色血流，"
        : "贲门形态规整，液体通过顺利，";
    // 9.
    if (on("k")) {
        lesions += "胃壁局限性不规则增厚，最厚达mm，范围达mm，层次紊乱回声减低，其粘膜面见一mm深的火山口状凹陷，表面见强回声斑块附着，浆膜连续（或不连续，和周围组织粘连浸润）"
            + clause("，CDFI增厚胃壁内见多条细条状彩色血流，");
        peristalsis = "病灶胃壁蠕动僵硬，";
    }
    // 10.
    std::string retention = "胃内未见潴留食物，";
    if (on("l")) {
        lesions += "幽门管处胃壁不规则增厚，呈一mmXmmXmm包块，层次不清，粘膜破溃，表面高低不平，管腔明显变窄"
            + clause("，CDFI增厚胃壁内见多条细条状彩色血流，");
        pylorus.clear();
        peristalsis = "病灶胃壁蠕动僵硬，";
        retention = "胃内见大量潴留食物，";
    }
    // 11.
    if (on("m"))
        lesions += "胃部胃壁粘膜下见一欠类圆形低回声实性团块，大小mmXmmXmm，边界清晰，局部粘膜完整//局部粘膜表面见一mm溃疡凹陷，周围胃壁层次清晰"
            + clause("，CDFI病灶内血流信号丰富，");
    // 12.
    if (on("n"))
        cardia += "贲门胃底部粘膜下见多条管状无回声，管径约mm，部分扭曲成团，向胃腔内突起"
            + clause("，CDFI内见丰富的血流信号，PW为低速静脉频谱，");
    // 13.
    if (lesions.empty())
        lesions = "未见明显肿块和溃疡灶，";

    std::string text(kOpening);
    text += cardia + retention + ptosis;
    text += kWallLayers;
    text += wall + mucosa + lesions + peristalsis + pylorus + duodenum;
    return {standardFinish(std::move(text)), hasAny(sel, kCdfiItems)};
}

// clang-format on

} // namespace

const OrganCatalogue& stomach()
{
    static const OrganCatalogue c { kDiseases, &findings };
    return c;
}

} // namespace hc::templates::catalogue
