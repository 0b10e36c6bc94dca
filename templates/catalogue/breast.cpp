#include "templates/catalogue.h"
#include "templates/catalogue/superficial_support.h"

// 右乳房 (organ 5) and 左乳房 (organ 6): disease lists and the shared findings rule.
// The rule takes no side word: the composer writes "右侧"/"左侧" in front of its text.
namespace hc::templates::catalogue {
namespace {

using superficial::Described;
using superficial::MarkedFinding;

// Texts stay on one line each, so they can be read against the list.
// clang-format off
constexpr std::string_view kRightDiseases[] = {
    "乳腺小叶增生", // a
    "纤维腺病型增生", // b
    "硬化腺病型增生", // c
    "右乳腺囊性增生", // d
    "右乳腺实性结节", // e
    "右乳腺炎", // f
    "右浆细胞乳腺炎", // g
    "右乳腺脓肿", // h
    "右乳腺囊肿", // i
    "右乳腺积乳囊肿", // j
    "右乳腺纤维腺瘤", // k
    "右乳腺癌", // l
    "右乳腺淋巴瘤", // m
};

// The same list with 左 where the right one has 右.
constexpr std::string_view kLeftDiseases[] = {
    "乳腺小叶增生", // a
    "纤维腺病型增生", // b
    "硬化腺病型增生", // c
    "左乳腺囊性增生", // d
    "左乳腺实性结节", // e
    "左乳腺炎", // f
    "左浆细胞乳腺炎", // g
    "左乳腺脓肿", // h
    "左乳腺囊肿", // i
    "左乳腺积乳囊肿", // j
    "左乳腺纤维腺瘤", // k
    "左乳腺癌", // l
    "左乳腺淋巴瘤", // m
};

// Gland: the first present of c, b, a wins.
// c: c 硬化腺病型增生, over b and a
constexpr Described kSclerosingGland{ "乳房形态正常，组织层次清，腺体层边缘不平整，腺体层明显增厚，局部厚度＞20mm，腺体层结构杂乱回声增强，可见粗大的高回声团夹杂着少量杂乱低回区呈无包膜结节状/簇状结构，边界不清，后方回声衰减", "，CDFI内部未见明显血流信号。" };
// b 纤维腺病型增生, over a
constexpr std::string_view kFibroadenosisGland = "乳房形态正常，组织层次清，腺体层边缘不平整，腺体层增厚，约15-20mm，腺体层结构紊乱，可见高回声区夹杂不规则低回区，呈粗网状/蜂窝状结构。";
// a 乳腺小叶增生
constexpr std::string_view kLobularGland = "乳房形态正常，组织层次清晰，腺体层厚度正常/局部轻度增厚约10-15mm，边缘欠平整，腺体层间质回声增强，小叶数目增多，呈粗大斑点状、条纹状低回声，分布欠均。";
constexpr std::string_view kNormalGland = "乳房大体形态正常，层次清晰，腺体层腺体分布均匀，";

// d 右乳腺囊性增生: added to a hyperplasia gland of a, b or c, else replaces the gland.
constexpr std::string_view kCysticAddition = "腺体层内另见散在分布短管状或小囊肿样无回声区，无回声区后方回声增强。";
constexpr std::string_view kCysticGland = "乳房形态正常，组织层次清，腺体层结构紊乱，回声分布不均，腺体层散在分布短管状或小囊肿样无回声区，无回声区后方回声增强。";

// f, g and h swell the gland.
constexpr std::string_view kSwollenGland = "乳房饱满，腺体层增厚，最厚处厚mm，回声增粗，";

// f 右乳腺炎: sets the lesions
constexpr Described kMastitis{ "点钟方向距乳头约mm皮下mm处，局部组织回声减低/增高，范围约mmXmmXmm，边界模糊，内部回声不均", "，CDFI病灶区内部及周边彩色血流信号增多，PW呈高速低阻型动脉频谱。" };

constexpr std::string_view kNormalDucts = "乳头下导管无增宽，";
// g 右浆细胞乳腺炎: replaces the ducts
constexpr Described kPlasmaCellDucts{ "乳头、乳晕下方见多个明显扩张的乳腺导管，导管内透声欠佳", "，CDFI局部可见点条状彩色血流，PW呈高速低阻型动脉频谱。" };

// Appended to the lesions in this order (e comes after j).
constexpr MarkedFinding kLesions[] = {
    { "h", { "点钟方向距乳头约mm皮下mm处，见一不规则混合性回声，大小mmXmmXmm，压痛明显，其无回声区内见密集点状回声，加压见液体流动征", "，CDFI见局灶边缘有丰富彩色血流信号，PW呈高速低阻型动脉频谱。" } },
    { "i", { "腺体层见一类圆形无回声区，位于点钟方向距乳头约mm皮下mm处，大小mmXmmXmm，边界清晰光滑，内部透声好，后壁回声增强", "，CDFI内部及边缘未见血流信号。" } },
    { "j", { "点钟方向距乳头约mm皮下mm处，见一类圆形囊实混合性回声，大小mmXmmXmm，囊壁局部增厚，实质部分呈不均质高回声，无回声区内有漂浮絮状回声", "，CDFI显示周边囊壁增厚处有血流信号。" } },
    { "e", { "点钟方向距乳头约mm皮下mm处，探及一欠均质低回声结节，大小mmXmmXmm，纵横比＜1，无分叶，边界清楚，无包膜", "，CDFI低回声结节内部及周边未见血流信号。" } },
    { "k", { "点钟方向距乳头约mm皮下mm处，探及一类圆形均质低回声团块，大小mmXmmXmm，边界清晰有包膜，后方回声略增强", "，CDFI显示周边极少血流信号，内部未见明显血流信号。" } },
    { "l", { "点钟方向距乳头约mm皮下mm处，探及一形态不规则低回声团块，大小mmXmmXmm，纵横比＞1，边界毛糙，内部回声不均，内可见多粒沙粒样点状高回声，后方声衰减", "，CDFI团块边缘及内部血流信号丰富，PW呈高速高阻型动脉频谱，RI，Vmaxcm/s。" } },
    { "m", { "点钟方向距乳头约mm皮下mm处，探及一类圆形均质低回声团块，大小mmXmmXmm", "，CDFI团块内见点条状彩色血流，RI≥0.7。" } },
};

// a, b and d are hyperplasia findings without a CDFI statement.
constexpr std::string_view kCdfiItems = "cefghijklm";

// clang-format on

FindingsResult breastFindings(std::string_view selection, std::string_view /*side*/, bool cdfi)
{
    std::string gland;
    if (has(selection, "c"))
        gland = superficial::render(kSclerosingGland, cdfi);
    else if (has(selection, "b"))
        gland = kFibroadenosisGland;
    else if (has(selection, "a"))
        gland = kLobularGland;
    else
        gland = kNormalGland;

    if (has(selection, "d")) {
        if (superficial::hasAny(selection, "abc"))
            gland += kCysticAddition;
        else
            gland = kCysticGland;
    }

    std::string lesions;
    if (has(selection, "f")) {
        lesions = superficial::render(kMastitis, cdfi);
        gland = kSwollenGland;
    }

    std::string ducts(kNormalDucts);
    if (has(selection, "g")) {
        ducts = superficial::render(kPlasmaCellDucts, cdfi);
        gland = kSwollenGland;
    }

    for (const auto& item : kLesions) {
        if (has(selection, item.marker))
            lesions += superficial::render(item.finding, cdfi);
    }
    if (has(selection, "h"))
        gland = kSwollenGland;

    FindingsResult result;
    result.text = standardFinish(gland + lesions + ducts);
    result.cdfiStated = superficial::hasAny(selection, kCdfiItems);
    return result;
}

} // namespace

const OrganCatalogue& rightBreast()
{
    static const OrganCatalogue c { kRightDiseases, &breastFindings };
    return c;
}

const OrganCatalogue& breast()
{
    return rightBreast();
}

const OrganCatalogue& leftBreast()
{
    static const OrganCatalogue c { kLeftDiseases, &breastFindings };
    return c;
}

} // namespace hc::templates::catalogue
