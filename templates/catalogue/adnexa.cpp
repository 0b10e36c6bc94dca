#include "templates/catalogue.h"
#include "templates/catalogue/gyn_support.h"

#include <array>

// 右附件 / 左附件 (organs 23 and 24): one list and one rule; the composer writes the side.
namespace hc::templates::catalogue {
namespace {

// Every text stays whole on one line, to be searched and compared as written.
// clang-format off

using gyn::ClausedText;

constexpr std::array<std::string_view, 16> kDiseases {
    "卵泡囊肿", // a
    "黄体囊肿", // b
    "多囊卵巢", // c
    "黄素囊肿", // d
    "巧克力囊肿", // e
    "卵巢冠囊肿", // f
    "浆液性囊腺瘤", // g
    "浆液性乳头状囊腺瘤", // h
    "浆液性囊腺癌", // i
    "粘液性囊腺瘤", // j
    "粘液性囊腺癌", // k
    "囊性畸胎瘤", // l
    "实质性肿瘤", // m
    "未破裂宫外孕", // n
    "已破裂宫外孕", // o
    "显示不清", // p
};

// One sentence per item, written in list order.
struct Item {
    std::string_view marker;
    bool cdfiStated; // †
    bool bilateral; // the sentence describes both ovaries
    ClausedText text;
};

constexpr std::array<Item, 15> kItems { {
    { .marker = "a", .cdfiStated = true, .bilateral = false,
        .text = { .lead = "卵巢探及一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内部透声好，后方回声增强",
            .withCdfi = "，CDFI其内部及边缘未见血流信号。" } },
    { .marker = "b", .cdfiStated = true, .bilateral = false,
        .text = { .lead = "卵巢/附件区探及一类圆形无回声区，大小mmXmmXmm，壁薄/偏厚尚光滑，内部透声欠佳/内见网状回声，后方回声增强",
            .withCdfi = "，CDFI其内部及边缘未见血流信号。//CDFI周边见血流信号环绕，其内未见血流信号。" } },
    { .marker = "c", .cdfiStated = true, .bilateral = true,
        .text = { .lead = "双侧卵巢增大，包膜增厚回声增强，双侧卵巢均可见12个以上卵泡，直径在2—9mm左右，分布于卵巢周边呈蜂窝状或项链状，卵巢髓质面积增大回声增强",
            .withCdfi = "，CDFI卵巢间质血流信号丰富。" } },
    { .marker = "d", .cdfiStated = true, .bilateral = true,
        .text = { .lead = "双侧卵巢增大，大小mmXmmXmm，双侧卵巢内探及类圆形多房无回声区，壁薄光滑，分隔纤细，透声好，后方回声增强",
            .withCdfi = "，CDFI边缘可见血流信号。" } },
    { .marker = "e", .cdfiStated = true, .bilateral = false,
        .text = { .lead = "附件区探及一类圆形无回声区，大小mmXmmXmm，壁厚，内充满均匀点状低回声",
            .withCdfi = "，CDFI周边及内部未探及血流信号。" } },
    { .marker = "f", .cdfiStated = true, .bilateral = false,
        .text = { .lead = "卵巢大小mmXmmXmm，回声正常，其旁见一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内容物透声好或见散在的点状回声",
            .withCdfi = "，CDFI其内部及边缘未见明显血流信号。" } },
    { .marker = "g", .cdfiStated = true, .bilateral = false,
        .text = { .lead = "附件区探及一类圆形无回声区，大小mmXmmXmm，壁薄光滑，内见纤细分隔，透声好，后方回声增强",
            .withCdfi = "，CDFI边缘可见血流信号。" } },
    { .marker = "h", .cdfiStated = true, .bilateral = false,
        .text = { .lead = "附件区探及一类圆形无回声区，大小mmXmmXmm，壁薄，内见纤细分隔，囊壁及分隔上可见大小不等乳头样强回声突向囊腔，囊腔透声好，后方回声增强",
            .withCdfi = "，CDFI边缘可见血流信号。" } },
    { .marker = "i", .cdfiStated = true, .bilateral = false,
        .text = { .lead = "附件区探及一囊实混合性包块，大小mmXmmXmm，内见增厚分隔，囊壁不规则增厚，包块内可见较大实质性结节，囊腔透声好",
            .withCdfi = "，CDFI增厚囊壁及分隔内见丰富血流信号。" } },
    { .marker = "j", .cdfiStated = true, .bilateral = false,
        .text = { .lead = "附件区探及一类圆形囊性占位，大小mmXmmXmm，内壁光滑较厚，分隔薄而均匀，囊腔无回声区有胶冻样点状回声，后方回声增强",
            .withCdfi = "，CDFI边缘可见血流信号。" } },
    { .marker = "k", .cdfiStated = true, .bilateral = false,
        .text = { .lead = "附件区探及一囊实混合性包块，大小mmXmmXmm，内见增厚分隔，囊壁不规则增厚，包块内可见较大实质性结节，囊腔无回区有胶冻样点状回声",
            .withCdfi = "，CDFI增厚囊壁及分隔内见丰富血流信号。" } },
    { .marker = "l", .cdfiStated = true, .bilateral = false,
        .text = { .lead = "附件区探及一囊性包块，大小mmXmmXmm，边界清楚，包膜完整，内见一mmXmmXmm强回声团，边界较清楚，附着于侧壁，呈面团征。内见一强回声水平分界线，线上为细密均匀的强回声，水平线下为无回声区，呈脂液分层征。内部回声细密，伴有点状强回声，呈星花征。囊壁可见隆起的强回声结节，类乳头状，后方伴有声影，呈壁立结节征。囊内见点状、斑片状、团状强回声，后方声衰减明显，呈杂乱结构征。内见多个小囊，呈多囊征",
            .withCdfi = "，CDFI囊内及周边未探及血流信号。" } },
    // m has no CDFI clause: the same sentence in both report types.
    { .marker = "m", .cdfiStated = false, .bilateral = false,
        .text = { .lead = "附件区探及一类圆形低回声实质性占位，大小mmXmmXmm，边界清晰。",
            .withCdfi = "",
            .without = "" } },
    { .marker = "n", .cdfiStated = true, .bilateral = false,
        .text = { .lead = "附件区见一类圆形厚壁嚢状暗区，大小mmXmmXmm，边界清楚，内未见明显卵黄嚢及胎芽声像",
            .withCdfi = "，CDFI病灶周边可见半环形低阻动脉血流。" } },
    { .marker = "o", .cdfiStated = true, .bilateral = false,
        .text = { .lead = "附件区见一形态欠规则的杂乱回声团，大小mmXmmXmm，边界欠清",
            .withCdfi = "，CDFI病灶周边可见点条状血流信号。" } },
} };

// p: the adnexa could not be seen; replaces every other sentence.
constexpr std::string_view kNotShown = "附件显示不清。";

// clang-format on

FindingsResult findings(std::string_view sel, std::string_view /*side*/, bool cdfi)
{
    FindingsResult result;
    for (const Item& item : kItems) {
        if (!has(sel, item.marker))
            continue;
        result.text += item.text.in(cdfi);
        result.cdfiStated = result.cdfiStated || item.cdfiStated;
        result.bilateral = result.bilateral || item.bilateral;
    }
    if (has(sel, "p")) {
        // The bilateral flag keeps what c and d set.
        result.text = kNotShown;
        result.cdfiStated = false;
    }
    return result;
}

} // namespace

const OrganCatalogue& adnexa()
{
    static const OrganCatalogue c { kDiseases, &findings };
    return c;
}

} // namespace hc::templates::catalogue
