#include "app/mark_list.h"

namespace hc::app {

std::vector<std::string> splitMarkList(std::string_view text)
{
    // "§" is two bytes in UTF-8 whose lead byte never appears inside another
    // character, so a byte search finds whole characters only.
    std::vector<std::string> items;
    for (std::size_t mark = text.find(kListMark); mark != std::string_view::npos;
         mark = text.find(kListMark)) {
        items.emplace_back(text.substr(0, mark));
        text.remove_prefix(mark + kListMark.size());
    }
    // Text after the final mark (a hand-edited value) is one more item; only
    // the empty remainder of a well-formed list is dropped.
    if (!text.empty())
        items.emplace_back(text);
    return items;
}

std::string joinMarkList(const std::vector<std::string>& items)
{
    std::string text;
    for (const auto& item : items) {
        text += item;
        text += kListMark;
    }
    return text;
}

} // namespace hc::app
