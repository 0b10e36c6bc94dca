#include "templates/catalogue.h"
#include "templates/rule_support.h"

#include <array>

// 肠 (20): the texts of the checked items in list order, then the standard finish.
namespace hc::templates::catalogue {
namespace {

// Texts stay whole on their lines, to be held against the lists and rules as written.
// clang-format off

constexpr std::array<std::string_view, 6> kDiseases{
    "空肠梗阻",       // a
    "回肠梗阻",       // b
    "结肠梗阻",       // c
    "肠套叠",         // d
    "大肠癌",         // e
    "系膜淋巴结肿大", // f
};

struct Item {
    std::string_view marker;
    std::string_view lead;
    std::string_view withCdfi; // the CDFI clause (†), "。" without the flag; empty: no clause
};

constexpr std::array<Item, 6> kItems{{
    {"a", "腹部扫查见腹部肠管扩张积液，内径mm，扩张肠壁变薄/水肿增厚，粘膜皱襞呈长鱼刺状，肠管蠕动增强/减弱，可见肠腔内液体往返流动或漩涡样流动。", ""},
    {"b", "腹部扫查见腹部肠管扩张积液，内径mm，扩张肠壁变薄/水肿增厚，粘膜皱襞短而稀疏，肠管蠕动增强/减弱，可见肠腔内液体往返流动或漩涡样流动。", ""},
    {"c", "腹部扫查见腹部肠管扩张积液，内径mm，扩张肠壁变薄/水肿增厚，扩张肠管呈较大的分节袋状，皱襞粗大呈火柴头状，肠管蠕动增强/减弱，可见肠腔内液体往返流动或漩涡样流动。", ""},
    {"d", "右下腹部探及一包块样回声，大小mmXmmXmm，纵切面中央为带状高回声，两侧呈对称的多层结构，呈套袖征，横切面呈同心圆征，外圆轮廓光滑完整，外圆内呈较厚的环状低回声，部分肠管扩张蠕动亢进",
     "，CDFI包块内可见星点状血流信号。"},
    {"e", "腹部探及一mmXmmXmm低回声包块，包块近中心部位可见气体强回声，纵切面呈假肾征，横切面呈靶环", "，CDFI低回声内血流信号丰富。"},
    {"f", "腹部扫查见腹部肠系膜间多个大小不等的椭圆形低回声结节，最大的大小mmXmmXmm，纵横比＞2，边界清楚，表面光滑，内部回声尚均，中央回声略高周边回声略低，可见类似肾门样结构",
     "，CDFI结节内及门区未见明显血流信号。//CDFI结节内见点状血流信号，结节门区可见点条状血流信号。"},
}};

FindingsResult findings(std::string_view sel, std::string_view /*side*/, bool cdfi)
{
    FindingsResult result;
    for (const Item& item : kItems) {
        if (!has(sel, item.marker))
            continue;
        result.text += item.lead;
        if (!item.withCdfi.empty()) {
            result.text += cdfiClause(cdfi, item.withCdfi);
            result.cdfiStated = true;
        }
    }
    result.text = standardFinish(std::move(result.text));
    return result;
}

// clang-format on

} // namespace

const OrganCatalogue& bowel()
{
    static const OrganCatalogue c { kDiseases, &findings };
    return c;
}

} // namespace hc::templates::catalogue
