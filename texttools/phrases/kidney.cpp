#include "texttools/phrase_rule.h"
#include "texttools/phrases/table_rule.h"

#include <array>

namespace hc::texttools::phrases {
namespace {

// Findings before the hydronephrosis/ureter step, in output order; each is
// written after the side word.
constexpr std::array kBefore{
    PhraseRow{"u", "肾重复肾"},
    PhraseRow{"w", "肾萎缩"},
    PhraseRow{"v", "肾急性肾衰竭可能"},
    PhraseRow{"h", "肾囊肿"},
    PhraseRow{"i", "肾盂旁囊肿"},
    PhraseRow{"j", "肾多囊肾"},
    PhraseRow{"m", "肾髓质海绵肾"},
};

// Findings after it ("g", the stone, is handled on its own: it is not
// written again when the hydronephrosis sentence already named it).
constexpr std::array kAfterCalcification{
    PhraseRow{"k", "肾皮质内钙化灶"},
    PhraseRow{"l", "肾钙乳症"},
};
constexpr std::array kAfterStone{
    PhraseRow{"n", "肾实质性占位（肾错构瘤可能）"},
    PhraseRow{"o", "肾实质性占位（肾细胞癌可能）"},
    PhraseRow{"p", "肾实质性占位（肾盂癌）"},
    PhraseRow{"q", "肾结核"},
    PhraseRow{"r", "肾挫伤"},
    PhraseRow{"s", "肾部分裂伤"},
    PhraseRow{"t", "肾全层裂伤"},
};

// Grade of the hydronephrosis: the first of "d", "e", "f" present.
std::string_view grade(std::string_view s)
{
    if (has(s, "d"))
        return "轻度";
    if (has(s, "e"))
        return "中度";
    if (has(s, "f"))
        return "重度";
    return {};
}

} // namespace

PhraseResult kidney(std::string_view s, std::string_view side)
{
    const std::string S(side);
    PhraseList list(kAccompanied);
    addRows(list, s, kBefore, S);

    // Hydronephrosis and ureter: the first matching case only.
    const std::string_view G = grade(s);
    bool ureterClear = false;
    bool stoneWritten = false;
    if (!G.empty() && has(s, "b")) {
        list.add(S + "输尿管末端结石伴" + S + "肾" + std::string(G) + "积液");
    } else if (!G.empty() && has(s, "a")) {
        list.add(S + "输尿管段结石伴" + S + "肾" + std::string(G) + "积液");
    } else if (!G.empty() && has(s, "c")) {
        list.add(S + "输尿管近段扩张伴" + S + "肾" + std::string(G) + "积液(考虑" + S + "输尿管远段结石可能)");
    } else if (!G.empty() && has(s, "g")) {
        list.add(S + "肾结石伴" + S + "肾" + std::string(G) + "积液");
        stoneWritten = true;
        ureterClear = true;
    } else if (!G.empty()) {
        list.add(S + "肾" + std::string(G) + "积液");
        ureterClear = true;
    } else if (has(s, "b")) {
        list.add(S + "输尿管膀胱壁内段结石");
    } else if (has(s, "a")) {
        list.add(S + "输尿管段结石");
    } else if (has(s, "c")) {
        list.add(S + "输尿管段扩张");
    } else {
        ureterClear = true;
    }

    addRows(list, s, kAfterCalcification, S);
    if (has(s, "g") && !stoneWritten)
        list.add(S + "肾结石");
    addRows(list, s, kAfterStone, S);

    PhraseResult result;
    if (has(s, "x")) {
        list.replace(S + "肾未探及");
        ureterClear = false;
    }
    result.finding = !list.empty();
    result.phrase = list.text() + "。";
    result.ureterClear = ureterClear;
    return result;
}

} // namespace hc::texttools::phrases
