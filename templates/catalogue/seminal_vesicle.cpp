#include "templates/catalogue.h"
#include "templates/catalogue/urinary_vessels_support.h"
#include "templates/rule_support.h"

#include <array>

// 精囊 (16): one list and one selection string for both seminal vesicles; items
// a to g describe the right one, h to n the left one.
namespace hc::templates::catalogue {
namespace {

// Every text stays whole on one line, to be searched and compared as written.
// clang-format off

using uro::concat;

constexpr std::array<std::string_view, 14> kDiseases {
    "急性右精囊炎", // a
    "慢性右精囊炎", // b
    "右精囊结石", // c
    "右精囊囊肿", // d
    "右精囊肿瘤", // e
    "右精囊发育不良", // f
    "右精囊未探及", // g
    "急性左精囊炎", // h
    "慢性左精囊炎", // i
    "左精囊结石", // j
    "左精囊囊肿", // k
    "左精囊肿瘤", // l
    "左精囊发育不良", // m
    "左精囊未探及", // n
};

// The markers and side-specific texts of one seminal vesicle.
struct Side {
    std::string_view acute, chronic, stone, cyst, tumour, dysplasia, absent;
    std::string_view stoneText;
    std::string_view size;
    std::string_view dysplasiaClause;
    std::string_view cystText;
    std::string_view tumourText;
};

constexpr Side kRight { "a", "b", "c", "d", "e", "f", "g", "，右精囊内可见一强回声斑伴声影，大小mmXmm",
    "右精囊大小mmXmm，", "，CDFI右精囊未探及血流信号。",
    "右精囊局部另见一类圆形囊性无回声区，大小mmXmm，壁菲薄，后方回声增强。",
    "右精囊局部另见一欠规则不均质低回声团，大小mmXmmXmm，边界不清" };

constexpr Side kLeft { "h", "i", "j", "k", "l", "m", "n", "，左精囊内可见一强回声斑伴声影，大小mmXmm",
    "左精囊大小mmXmm，", "，CDFI左精囊未探及血流信号。",
    "左精囊局部另见一类圆形囊性无回声区，大小mmXmm，壁菲薄，后方回声增强。",
    "左精囊局部另见一欠规则不均质低回声团，大小mmXmmXmm，边界不清" };

constexpr std::string_view kCdfiItems = "abefhilm";

// size + shape + content + extra of one side.
std::string describeSide(std::string_view selection, const Side& side, bool cdfi)
{
    const auto on = [selection](std::string_view marker) { return has(selection, marker); };

    const std::string_view stone = on(side.stone) ? side.stoneText : std::string_view {};
    std::string_view shape = "呈梭形囊样结构，囊壁光滑完整，";
    std::string content = concat("囊内呈低回声", stone, "。");
    // Acute, then chronic, then dysplasia: the later one wins.
    if (on(side.acute)) {
        content = concat("囊内回声减低", stone, cdfiClause(cdfi, "，CDFI囊壁血流信号增多。"));
        shape = "呈类似椭圆形囊样结构，囊壁模糊，";
    }
    if (on(side.chronic)) {
        content
            = concat("囊内点状回声增多", stone, cdfiClause(cdfi, "，CDFI囊壁可见散在分布的点状血流信号。"));
        shape = "呈梭形囊样结构，囊壁僵直稍增厚，";
    }
    if (on(side.dysplasia)) {
        content = concat("内部结构不清", stone, cdfiClause(cdfi, side.dysplasiaClause));
        shape = "呈带状低回声区，";
    }

    std::string extra;
    if (on(side.cyst))
        extra = side.cystText;
    if (on(side.tumour))
        extra += concat(side.tumourText, cdfiClause(cdfi, "，CDFI低回声团内未见血流信号/血流信号丰富。"));

    return concat(side.size, shape, content, extra);
}

FindingsResult seminalVesicleFindings(std::string_view selection, std::string_view, bool cdfi)
{
    const bool rightAbsent = has(selection, kRight.absent);
    const bool leftAbsent = has(selection, kLeft.absent);

    std::string text;
    if (rightAbsent && leftAbsent)
        text = "前列腺基底部后外侧、膀胱后方扫查未探及精囊声像。";
    else if (rightAbsent)
        text = concat(describeSide(selection, kLeft, cdfi), "右侧精囊未探及。");
    else if (leftAbsent)
        text = concat(describeSide(selection, kRight, cdfi), "左侧精囊未探及。");
    else
        text = concat(describeSide(selection, kRight, cdfi), describeSide(selection, kLeft, cdfi));

    return { standardFinish(std::move(text)), uro::hasAny(selection, kCdfiItems) };
}

// clang-format on

} // namespace

const OrganCatalogue& seminalVesicle()
{
    static const OrganCatalogue c { kDiseases, seminalVesicleFindings };
    return c;
}

} // namespace hc::templates::catalogue
