/*
 * Builds what the report sheet draws from two inputs: an examination as its page shows it and the
 * settings-derived title, logo choice and logo placement. sheetChoicesOf reads those settings
 * once, and sheetSources merges them with one examination per sheet.
 */
#include "app/sheet_sources.h"

#include "app/settings.h"
#include "report/logo.h"

namespace hc::app {

SheetChoices sheetChoicesOf(const Settings& settings)
{
    // The logo mode text is mapped by report::logoChoiceOf, and the four placement fields are
    // copied in declaration order: horizontal, vertical, width, height.
    const LogoPlacement& p = settings.logoPlacement();
    return { settings.reportTitle(), report::logoChoiceOf(settings.logoMode()),
        { p.horizontalShift, p.verticalShift, p.addedWidth, p.addedHeight } };
}

report::PageSources sheetSources(
    const records::Examination& e, report::PageOrigin origin, const SheetChoices& choices)
{
    report::PageSources s;
    s.origin = origin;
    s.title = choices.title;
    s.addressCaption = e.addressCaption;
    s.name = e.name;
    s.sex = e.sexText;
    s.age = e.age;
    s.ageUnit = e.ageUnitText;
    s.address = e.address;
    s.department = e.department;
    s.findings = e.findings;
    s.impression = e.impression;
    s.notes = e.notes;
    // The date is formatted by report::reportDate from the examination time's year, month and day;
    // its hour and minute are not used.
    s.date = report::reportDate(e.time.year, e.time.month, e.time.day);
    s.referringDoctor = e.referringDoctor;
    s.examiningDoctor = e.examiningDoctor;
    s.logo = choices.logo;
    s.logoPlacement = choices.logoPlacement;
    return s;
}

} // namespace hc::app
