#include "templates/markers.h"

#include <array>

namespace hc::templates {
namespace {

// clang-format off
constexpr std::array<std::string_view, kMarkerCount> kMarkers{
    // items 1-26
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    // items 27-36
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    // items 37-53: 0x7E 0x21 0x40 0x23 0x24 0x25 0x5E 0x26 0x2A 0x2D 0x3D 0x5F 0x2B 0x3C 0x3E 0x2F 0x5C
    "~", "!", "@", "#", "$", "%", "^", "&", "*", "-", "=", "_", "+", "<", ">", "/", "\\",
    // items 54-63
    "α", "β", "γ", "δ", "ε", "ζ", "η", "θ", "λ", "μ",
};
// clang-format on

} // namespace

std::span<const std::string_view> markerAlphabet()
{
    return kMarkers;
}

std::string_view markerOf(int item)
{
    if (item < 1 || item > kMarkerCount)
        return {};
    return kMarkers[static_cast<std::size_t>(item - 1)];
}

} // namespace hc::templates
