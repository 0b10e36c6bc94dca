/*
 * Maps the scope label's captions to Scope values and steps the spinner through them. It also
 * builds Criteria from typed inputs and checks them before a search, giving a Refusal with its
 * message and box title.
 */
#include "search/search_criteria.h"

#include "platform/gbk_text.h"

#include <array>

namespace hc::search {

namespace {

// The up order of the spinner; down walks it backwards.
constexpr std::array<std::string_view, 3> kUpCycle { kCaptionAllItems, kCaptionFindings, kCaptionImpression };

// This is a plain byte search, so letter case counts in the overlap check. check calls it only
// with a non-empty exclusion.
bool contains(std::string_view text, std::string_view word)
{
    return text.find(word) != std::string_view::npos;
}

} // namespace

std::optional<Scope> scopeOfCaption(std::string_view caption)
{
    if (caption == kCaptionAllItems)
        return Scope::AllItems;
    if (caption == kCaptionImpression)
        return Scope::Impression;
    if (caption == kCaptionFindings)
        return Scope::Findings;
    return std::nullopt;
}

std::string stepScopeCaption(std::string_view caption, bool up)
{
    for (std::size_t i = 0; i < kUpCycle.size(); ++i) {
        if (kUpCycle[i] == caption) {
            // Going down adds size − 1 before the modulo, so index 0 wraps to 2 without unsigned
            // underflow: 关键字 steps down to 诊断.
            const std::size_t next = up ? (i + 1) % kUpCycle.size() : (i + kUpCycle.size() - 1) % kUpCycle.size();
            return std::string(kUpCycle[next]);
        }
    }
    return std::string(caption);
}

Criteria Criteria::fromInputs(std::string_view name, std::string_view referrer, std::string_view examiner,
    std::string_view keyword, std::string_view exclusion, Scope scope)
{
    using platform::removeAllSpaces;
    return { removeAllSpaces(name), removeAllSpaces(referrer), removeAllSpaces(examiner),
        removeAllSpaces(keyword), removeAllSpaces(exclusion), scope };
}

Refusal check(const Criteria& c)
{
    // Scope plays no part here: five empty inputs always refuse.
    if (c.name.empty() && c.referrer.empty() && c.examiner.empty() && c.keyword.empty() && c.exclusion.empty())
        return Refusal::Empty;
    if (!c.exclusion.empty()) {
        if (contains(c.keyword, c.exclusion))
            return Refusal::Overlap;
        // The name and the doctors count only for AllItems, because only that scope searches those
        // fields for the exclusion.
        if (c.scope == Scope::AllItems
            && (contains(c.name, c.exclusion) || contains(c.referrer, c.exclusion)
                || contains(c.examiner, c.exclusion)))
            return Refusal::Overlap;
    }
    return Refusal::None;
}

std::string_view messageOf(Refusal refusal)
{
    switch (refusal) {
    case Refusal::Empty:
        return "您还没有输入要搜索的内容呢~";
    case Refusal::Overlap:
        return "排除字与搜索内容有重叠！";
    case Refusal::None:
        break;
    }
    return {};
}

std::string_view titleOf(Refusal refusal)
{
    // Both Empty and None get the 提示 title.
    return refusal == Refusal::Overlap ? "错误" : "提示";
}

} // namespace hc::search
