#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// marker, phrase  // disease item
constexpr std::array<PhraseRow, 15> kRows{{
    {"a", "囊性回声（卵泡囊肿可能）"}, // 卵泡囊肿
    {"b", "囊性回声（黄体囊肿可能）"}, // 黄体囊肿
    {"c", "多囊卵巢"}, // 多囊卵巢
    {"d", "黄素囊肿"}, // 黄素囊肿
    {"e", "囊性占位（巧克力囊肿可能）"}, // 巧克力囊肿
    {"f", "囊性占位（卵巢冠囊肿可能）"}, // 卵巢冠囊肿
    {"g", "囊性占位（浆液性囊腺瘤可能）"}, // 浆液性囊腺瘤
    {"h", "囊性占位（浆液性乳头状囊腺瘤可能）"}, // 浆液性乳头状囊腺瘤
    {"i", "囊性占位（浆液性囊腺癌可能）"}, // 浆液性囊腺癌
    {"j", "囊性占位（粘液性囊腺瘤可能）"}, // 粘液性囊腺瘤
    {"k", "囊性占位（粘液性囊腺癌可能）"}, // 粘液性囊腺癌
    {"l", "囊性占位（囊性畸胎瘤可能）"}, // 囊性畸胎瘤
    {"m", "实质性占位"}, // 实质性肿瘤
    {"n", "厚壁囊样包块（宫外孕待排，请结合临床，进一步检查。）"}, // 未破裂宫外孕
    {"o", "混合性包块（宫外孕破裂可能，请结合临床，进一步检查。）"}, // 已破裂宫外孕
}};

} // namespace

PhraseResult adnexa(std::string_view s, std::string_view)
{
    PhraseList list(kAccompanied);
    addRows(list, s, kRows);
    PhraseResult result = list.finish();
    result.bilateral = has(s, "c") || has(s, "d"); // 多囊卵巢, 黄素囊肿
    if (has(s, "p")) {                             // 显示不清
        result.phrase = "附件显示不清。";
        result.shown = false;
    }
    return result;
}

} // namespace hc::texttools::phrases
