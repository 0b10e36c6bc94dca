#pragma once

#include <string>
#include <string_view>

// Small helpers shared by the organ rules of the catalogues.
namespace hc::templates {

// A marker counts as present when the selection string contains it.
inline bool has(std::string_view selection, std::string_view marker)
{
    return selection.find(marker) != std::string_view::npos;
}

// True when any of the one-byte markers in `markers` is present ("efn": e, f or n).
inline bool hasAny(std::string_view selection, std::string_view markers)
{
    return selection.find_first_of(markers) != std::string_view::npos;
}

// [CDFI A / B]: A with the colour-Doppler flag, B without it.
inline std::string_view cdfiClause(bool cdfi, std::string_view withCdfi, std::string_view without = "。")
{
    return cdfi ? withCdfi : without;
}

// The standard finish: every "。" becomes "，", then the last character
// (a full-width mark at that point) becomes "。", so a multi-item finding reads
// as one sentence.
std::string standardFinish(std::string text);

// Replaces every occurrence of `from` by `to`.
std::string replaceAll(std::string text, std::string_view from, std::string_view to);

// The last UTF-8 character removed (nothing when empty).
std::string dropLastChar(std::string text);

} // namespace hc::templates
