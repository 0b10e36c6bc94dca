#pragma once

// What the physician asks the report search for: the five inputs of the
// search group and the keyword scope, with the checks made before a walk.

#include <optional>
#include <string>
#include <string_view>

namespace hc::search {

// Where the keyword and the exclusion word are looked for.
enum class Scope {
    AllItems = 1, // 关键字: every listed field
    Impression = 2, // 诊断
    Findings = 3, // 描述
};

// The captions of the scope label.
inline constexpr std::string_view kCaptionAllItems = "关键字";
inline constexpr std::string_view kCaptionImpression = "诊断";
inline constexpr std::string_view kCaptionFindings = "描述";

// The scope a caption of the scope label stands for; nullopt for any other text.
std::optional<Scope> scopeOfCaption(std::string_view caption);
// One step of the scope spinner: up 关键字 → 描述 → 诊断 → 关键字, down the
// other way round. Any other caption stays as it is.
std::string stepScopeCaption(std::string_view caption, bool up);

struct Criteria {
    std::string name; // 姓名 contains it (letter case counts)
    std::string referrer; // 送检医师 contains it (letter case counts)
    std::string examiner; // 检查医师 contains it (letter case counts)
    std::string keyword; // letter case ignored
    std::string exclusion; // letter case ignored
    Scope scope = Scope::AllItems;

    // The inputs as typed: every space is removed from each.
    static Criteria fromInputs(std::string_view name, std::string_view referrer, std::string_view examiner,
        std::string_view keyword, std::string_view exclusion, Scope scope);
};

enum class Refusal {
    None,
    Empty, // nothing to search for
    Overlap, // the exclusion word lies inside what is searched for
};

// Empty first, then the overlap of the exclusion word (letter case counts
// here): inside the keyword, or, for all items, inside the name or a doctor.
Refusal check(const Criteria& criteria);

// The message shown for a refusal, and its box title.
std::string_view messageOf(Refusal refusal);
std::string_view titleOf(Refusal refusal);

} // namespace hc::search
