#pragma once

// The one way from what a page shows to what the report sheet draws, for the
// print and export of the window and for hcultws-cli render.

#include "records/examination_input.h"
#include "report/page_sources.h"

#include <string>

namespace hc::app {

class Settings;

// What the sheet takes from the settings rather than from the page.
struct SheetChoices {
    std::string title;
    report::LogoChoice logo = report::LogoChoice::BuiltIn;
    report::LogoPlacement logoPlacement;
};

SheetChoices sheetChoicesOf(const Settings& settings);

// The sheet's sources from the examination as its page shows it (the 诊断 page's
// form, or the 记录 page's: records::shownExamination of a stored one).
report::PageSources sheetSources(
    const records::Examination& shown, report::PageOrigin origin, const SheetChoices& choices);

} // namespace hc::app
