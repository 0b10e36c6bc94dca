#pragma once

#include <span>

namespace hc::help {

// One radio button of the 知识 or 帮助 tab and the page of the help file it shows.
struct HelpPageChoice {
    const char16_t* stem; // control stem; the layout prefix makes the object name
    const char16_t* caption;
    const char16_t* page; // object path inside the help file
};

// In table order, which is also the priority order when a tab is shown.
std::span<const HelpPageChoice> knowledgeChoices();
std::span<const HelpPageChoice> helpChoices();

} // namespace hc::help
