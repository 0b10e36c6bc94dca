#pragma once

#include <string>
#include <string_view>

// Text helpers of the urinary, male pelvic, vessel and heart rules. Kept in a
// namespace of their own so that other catalogue files can define look-alikes.
namespace hc::templates::uro {

// The pieces joined in order, with nothing between them.
template <typename... Parts> std::string concat(const Parts&... parts)
{
    std::string out;
    (out.append(std::string_view(parts)), ...);
    return out;
}

// True when the selection holds at least one of the given one-byte markers.
inline bool hasAny(std::string_view selection, std::string_view markers)
{
    return selection.find_first_of(markers) != std::string_view::npos;
}

} // namespace hc::templates::uro
