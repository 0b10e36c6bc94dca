#pragma once

#include <span>
#include <string_view>

// The marker alphabet: the disease item at position i (1-based) of any organ's
// list is represented in the selection string by the i-th marker. Markers are
// UTF-8 texts of one character; the last ten are Greek letters (two bytes each).
namespace hc::templates {

inline constexpr int kMarkerCount = 63;

std::span<const std::string_view> markerAlphabet();

// The marker of item `item` (1-based), or an empty view outside 1..63.
std::string_view markerOf(int item);

} // namespace hc::templates
