/*
 * Builds the uterus impression from the selection: each row's kind decides how a marked row enters
 * the list, and then the effusion flag and the override for an unclear view are applied.
 */
#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// Plain rows are added, Replaces rows go through the list's replace, and OnlyWithoutMalignancy
// rows are added only when none of the markers that explain them is present.
enum class Row { Plain, OnlyWithoutMalignancy, Replaces };

struct UterusRow {
    std::string_view marker;
    std::string_view phrase;
    Row kind;
};

// marker, phrase, condition  // disease item
constexpr std::array<UterusRow, 23> kRows{{
    {"a", "双子宫", Row::Plain}, // 双子宫
    {"b", "双角子宫", Row::Plain}, // 双角子宫
    {"c", "纵隔子宫", Row::Plain}, // 纵隔子宫
    {"d", "带环子宫", Row::Plain}, // 宫内节育环
    {"e", "宫内节育环下移", Row::Plain}, // 节育环下移
    {"f", "宫内节育环嵌顿", Row::Plain}, // 节育环嵌顿
    {"h", "子宫浆膜下肌瘤", Row::Plain}, // 浆膜下肌瘤
    {"i", "子宫肌壁间肌瘤", Row::Plain}, // 肌壁间肌瘤
    {"j", "子宫粘膜下肌瘤", Row::Plain}, // 粘膜下肌瘤
    {"k", "子宫多发肌瘤", Row::Plain}, // 子宫多发肌瘤
    {"l", "子宫腺肌症", Row::Plain}, // 子宫腺肌症
    {"m", "子宫内膜增厚", Row::OnlyWithoutMalignancy}, // 子宫内膜增厚
    {"n", "子宫内膜高回声团（子宫内膜息肉可能）", Row::Plain}, // 子宫内膜息肉
    {"o", "子宫实质性占位（子宫内膜癌可能）", Row::Plain}, // 子宫内膜癌
    {"p", "完全性葡萄胎", Row::Plain}, // 完全性葡萄胎
    {"q", "子宫壁不均质占位（侵袭性葡萄胎可能）", Row::Plain}, // 侵袭性葡萄胎
    {"r", "子宫壁不均质占位（绒毛膜癌可能）", Row::Plain}, // 绒毛膜癌
    {"t", "宫颈残端", Row::Replaces}, // 宫颈残端
    {"g", "宫颈囊肿", Row::Plain}, // 宫颈囊肿
    {"s", "宫颈实质性占位（宫颈癌可能）", Row::Plain}, // 宫颈癌
    {"v", "幼稚子宫", Row::Replaces}, // 幼稚子宫
    {"w", "始基子宫", Row::Replaces}, // 始基子宫
    {"u", "子宫全切术后，仅见阴道闭合气线回声", Row::Replaces}, // 子宫全切术后
}};

} // namespace

PhraseResult uterus(std::string_view s, std::string_view)
{
    PhraseList list(kAccompanied);
    // Rows are taken in table order, so where a Replaces row sits decides which earlier rows are
    // already in the list when its replace is called.
    for (const UterusRow& row : kRows) {
        if (!has(s, row.marker))
            continue;
        switch (row.kind) {
        case Row::Plain: list.add(row.phrase); break;
        case Row::Replaces: list.replace(row.phrase); break;
        case Row::OnlyWithoutMalignancy: // 子宫内膜增厚 gives way to the findings that explain it
            // Thickening gives way to o, p, q, r, t or u: the selection "mo" writes only the
            // phrase of o.
            if (!has(s, "o") && !has(s, "p") && !has(s, "q") && !has(s, "r") && !has(s, "t") && !has(s, "u"))
                list.add(row.phrase);
            break;
        }
    }
    PhraseResult result;
    // This is taken from the list before the y check, so y can still force it to true.
    result.finding = !list.empty();
    result.effusion = has(s, "x"); // 子宫直肠窝积液
    // y overrides everything: the fixed sentence replaces the list text, effusion is cleared even
    // when x is marked, and finding is set even when no row is marked.
    if (has(s, "y")) {             // 子宫附件显示不清
        result.phrase = "膀胱不充盈，子宫附件图象模糊难辨。";
        result.effusion = false;
        result.finding = true;
    } else {
        result.phrase = list.text() + "。";
    }
    return result;
}

} // namespace hc::texttools::phrases
