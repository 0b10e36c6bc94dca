#pragma once

#include <string>
#include <string_view>
#include <vector>

// "§" lists: several names kept in one settings value, every item followed by
// "§", the last one included ("A§B§").
namespace hc::app {

inline constexpr std::string_view kListMark = "§";

// The items of a stored list: the text before each mark, an empty text between
// two adjacent marks giving an empty item; the remainder after the final mark
// is one more item unless it is empty. An empty value gives an empty list.
std::vector<std::string> splitMarkList(std::string_view text);

// Every item followed by the mark.
std::string joinMarkList(const std::vector<std::string>& items);

} // namespace hc::app
