#pragma once

#include "templates/rule_support.h"

#include <string>
#include <string_view>

// Building blocks of the superficial-organ rules (eyes, thyroid, breasts, testes, body surface).
namespace hc::templates::superficial {

// A description followed by its CDFI clause: `withCdfi` in a colour-Doppler report,
// `without` otherwise. Items without a clause leave both empty.
struct Described {
    std::string_view text;
    std::string_view withCdfi;
    std::string_view without = "。";
};

// A finding carried by one disease item.
struct MarkedFinding {
    std::string_view marker;
    Described finding;
};

inline std::string render(const Described& d, bool cdfi)
{
    std::string out(d.text);
    out += cdfiClause(cdfi, d.withCdfi, d.without);
    return out;
}

// True when any of the one-character markers in `markers` is present.
inline bool hasAny(std::string_view selection, std::string_view markers)
{
    return selection.find_first_of(markers) != std::string_view::npos;
}

} // namespace hc::templates::superficial
