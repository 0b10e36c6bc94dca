#include "templates/catalogue.h"
#include "templates/rule_support.h"

#include <array>

// 阑尾 (21): one variant, a before b before c before d; e alone selects the
// faecalith variant, and with a variant e puts the stone into its text. No
// standard finish; the rule always reports CDFI-stated.
namespace hc::templates::catalogue {
namespace {

// Texts stay whole on their lines, to be held against the lists and rules as written.
// clang-format off

constexpr std::array<std::string_view, 5> kDiseases{
    "单纯性阑尾炎",   // a
    "化脓性阑尾炎",   // b
    "坏疽性阑尾炎",   // c
    "阑尾周围脓肿",   // d
    "阑尾粪石",       // e
};

// A variant's text is before + (stone, with e) + after, then its CDFI clause.
struct Variant {
    std::string_view marker;
    std::string_view before;
    std::string_view stone;
    std::string_view after;
    std::string_view withCdfi;
};

constexpr std::array<Variant, 4> kVariants{{
    {"a",
     "右下腹阑尾区探及一低回声盲管样结构，盲端游离，另一端接盲肠，无蠕动，长约mm，直径7-10mm，管壁层次清晰，纵切呈多层管壁征，横切呈同心圆征，管腔内呈均匀弱回声",
     "，管腔内另见一强回声团伴声影，大小mmXmm", "", "，CDFI管壁内有点条状血流信号，周边血流信号增多。"},
    {"b",
     "右下腹阑尾区探及一低回声盲管样结构，盲端游离，另一端接盲肠，无蠕动，长约mm，直径>10mm，管壁毛糙呈强弱相间回声，厚mm，管腔内呈弱回声散在点状回声，",
     "管腔内另见一强回声团伴声影，大小mmXmm，", "管壁周围见少许无回声区，周边见增厚的高回声脂肪组织聚集",
     "，CDFI管壁及周边血流信号增多。"},
    {"c",
     "右下腹阑尾区探及一形态失常的低回声盲管样结构，盲端游离，另一端接盲肠，长约mm，直径>15mm，管壁轮廓层次模糊，厚薄不均，最厚处达mm，局部连续性中断，管腔内呈密集点状弱回声，",
     "管腔内见一强回声团伴声影，大小mmXmm，", "管壁周围见不规则无回声区，周边见增厚的高回声脂肪组织聚集包裹",
     "，CDFI病灶周边血流信号增多。"},
    {"d",
     "右下腹阑尾区探及一mmXmmXmm形态不规则杂乱不均的弱回声区，位置固定，边界模糊，(内见一管壁粗糙模糊的低回声盲管样结构，管径mm，长约mm，)",
     "其内见一强回声团伴声影，大小mmXmm，", "弱回声区周边见增厚的高回声脂肪组织聚集包裹", "，CDFI病灶周边可见血流信号。"},
}};

// e alone.
constexpr std::string_view kFaecalith =
    "右下腹阑尾区探及一低回声盲管样结构，盲端游离，另一端接盲肠，无蠕动，长约mm，直径7-10mm，管壁层次清晰，纵切呈多层管壁征，横切呈同心圆征，管腔内呈均匀弱回声，管腔内见一强回声团伴声影，大小mmXmm";
constexpr std::string_view kFaecalithCdfi = "，CDFI管壁内有点条状血流信号，周边血流信号增多。";

FindingsResult findings(std::string_view sel, std::string_view /*side*/, bool cdfi)
{
    const bool stone = has(sel, "e");
    for (const Variant& v : kVariants) {
        if (!has(sel, v.marker))
            continue;
        std::string text(v.before);
        if (stone)
            text += v.stone;
        text += v.after;
        text += cdfiClause(cdfi, v.withCdfi);
        return {std::move(text), true};
    }
    if (stone)
        return {std::string(kFaecalith) + std::string(cdfiClause(cdfi, kFaecalithCdfi)), true};
    return {{}, true};
}

// clang-format on

} // namespace

const OrganCatalogue& appendix()
{
    static const OrganCatalogue c { kDiseases, &findings };
    return c;
}

} // namespace hc::templates::catalogue
