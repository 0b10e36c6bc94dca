/*
 * Checks that sheetSources copies an examination's shown values and the sheet choices into
 * report::PageSources field by field. It also checks that sheetChoicesOf takes the title, logo
 * choice and logo placement from Settings, defaults included.
 */
#include "app/sheet_sources.h"

#include "app/settings.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

namespace hc::app {
namespace {

TEST(SheetSources, TakeTheShownValuesAndTheChoices)
{
    records::Examination e;
    e.name = "王 五";
    e.sexText = "女";
    e.age = "6";
    e.ageUnitText = "天";
    e.addressCaption = "门诊号";
    e.address = "12 床";
    e.department = "儿科";
    e.findings = "所见";
    e.impression = "提示";
    e.notes = "备注";
    // Time fields run year, month, day, hour, minute, second; only the first three reach the
    // sheet.
    e.time = { 2024, 4, 9, 10, 30, 0 };
    e.referringDoctor = "李医生";
    e.examiningDoctor = "赵医生";
    // Title, logo choice and logo placement, in that order.
    const SheetChoices choices { "某医院超声影像报告单", report::LogoChoice::UserPicture, { 1, -2, 3, 4 } };
    const report::PageSources s = sheetSources(e, report::PageOrigin::Record, choices);
    EXPECT_EQ(s.origin, report::PageOrigin::Record);
    EXPECT_EQ(s.title, "某医院超声影像报告单");
    EXPECT_EQ(s.name, "王 五") << "the layout removes the spaces";
    EXPECT_EQ(s.sex, "女");
    EXPECT_EQ(s.age, "6");
    EXPECT_EQ(s.ageUnit, "天");
    EXPECT_EQ(s.addressCaption, "门诊号");
    EXPECT_EQ(s.address, "12 床");
    EXPECT_EQ(s.department, "儿科");
    EXPECT_EQ(s.findings, "所见");
    EXPECT_EQ(s.impression, "提示");
    EXPECT_EQ(s.notes, "备注");
    // The date is written without zero padding and without the time of day.
    EXPECT_EQ(s.date, "2024年4月9日");
    EXPECT_EQ(s.referringDoctor, "李医生");
    EXPECT_EQ(s.examiningDoctor, "赵医生");
    EXPECT_EQ(s.logo, report::LogoChoice::UserPicture);
    EXPECT_EQ(s.logoPlacement, (report::LogoPlacement { 1, -2, 3, 4 }));
}

TEST(SheetSources, ChoicesComeFromTheSettings)
{
    hc::testing::TempFolder dir;
    // A fresh folder has no settings file, so the choices are the defaults.
    Settings settings(dir / "set.dll");
    settings.load();
    SheetChoices c = sheetChoicesOf(settings);
    EXPECT_EQ(c.title, kDefaultReportTitle);
    EXPECT_EQ(c.logo, report::LogoChoice::BuiltIn);
    EXPECT_EQ(c.logoPlacement, report::LogoPlacement {});

    settings.setReportTitle("某医院超声影像报告单");
    // Storing the hidden logo mode maps to LogoChoice::None on the sheet.
    settings.setLogoMode(std::string(kLogoHidden));
    settings.setLogoPlacement({ 5, 6, 7, 8 });
    c = sheetChoicesOf(settings);
    EXPECT_EQ(c.title, "某医院超声影像报告单");
    EXPECT_EQ(c.logo, report::LogoChoice::None);
    EXPECT_EQ(c.logoPlacement, (report::LogoPlacement { 5, 6, 7, 8 }));
}

} // namespace
} // namespace hc::app
