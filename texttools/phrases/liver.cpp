#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// A row is written when its marker is present and every marker of `unless` is absent.
struct LiverRow {
    std::string_view marker;
    std::string_view phrase; // empty: the item gives no phrase
    std::string_view unless; // one-character markers, all of which must be absent
};

// clang-format off
constexpr std::array kRows{
    LiverRow{"c", "非均匀性脂肪肝（脂肪肝中存在局部相对正常肝组织）", ""},
    LiverRow{"b", "脂肪肝", "c"},
    LiverRow{"t", "肝硬化", ""},
    LiverRow{"s", "肝实质回声弥漫性增粗（慢性肝病可能）", "tbd"},
    LiverRow{"d", "肝淤血", ""},
    LiverRow{"u", "肝实质性占位（肝腺瘤可能）", ""},
    LiverRow{"v", "肝实质性占位（肝细胞癌可能）", ""},
    LiverRow{"w", "肝实质性占位（肝胆管癌可能）", ""},
    LiverRow{"x", "肝实质性占位（肝转移癌可能）", ""},
    LiverRow{"a", "肝增大", ""},
    LiverRow{"e", "肝囊肿", ""},
    LiverRow{"f", "肝实质性占位（肝血管瘤可能）", ""},
    LiverRow{"g", "肝内钙化块", ""},
    LiverRow{"n", "肝内低回声病灶（肝脓肿早期可能）", ""},
    LiverRow{"o", "肝内混合回声病灶（肝脓肿不全液化可能）", ""},
    LiverRow{"p", "肝内囊性病灶（肝脓肿完全液化可能性大）", ""},
    LiverRow{"q", "肝内低回声病灶（肝炎性假瘤可能）", ""},
    LiverRow{"r", "肝实质性占位（肝局灶性增生可能）", ""},
    LiverRow{"h", "肝内胆管结石", ""},
    LiverRow{"i", "左右肝管结石", ""},
    LiverRow{"j", "肝外胆管结石", ""},
    LiverRow{"k", "肝外胆管蛔虫", ""},
    LiverRow{"m", "肝外胆管扩张（可见于部分正常老年人，不排除肝外胆管远端梗阻可能）", "jky"},
    LiverRow{"y", "壶腹部实质性占位（壶腹部癌可能）", ""},
    LiverRow{"l", "", ""},
};
// clang-format on

bool applies(std::string_view s, const LiverRow& row)
{
    if (row.phrase.empty() || !has(s, row.marker))
        return false;
    for (std::size_t i = 0; i < row.unless.size(); ++i)
        if (has(s, row.unless.substr(i, 1)))
            return false;
    return true;
}

} // namespace

PhraseResult liver(std::string_view s, std::string_view)
{
    PhraseList list(kAccompanied);
    for (const LiverRow& row : kRows)
        if (applies(s, row))
            list.add(row.phrase);

    PhraseResult r = list.finish();
    return r;
}

} // namespace hc::texttools::phrases
