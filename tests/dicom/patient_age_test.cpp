/*
 * Tests formAge, which gives a patient's age on the examination day from the DICOM birth date and
 * falls back to Patient's Age only when the birth date cannot be used. It also tests ageText,
 * which prints the age as whole 岁, 月 or 天. Each case's expected text is empty when no age can be
 * formed.
 */
#include "dicom/patient_age.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace hc::dicom;

struct AgeCase {
    const char* birth;
    const char* patientAge;
    Day on;
    const char* expected; // "" for none
};

// Completed years are used first, then months, then days. Born 20251215 and examined 20261214
// gives only 11月, because the 15th has not yet come round. Born 20240229 counts a year on
// 2025-02-28, the last day of that February. Weeks become days, so 003W gives 21天. A birth date
// after the day falls back to Patient's Age, and a three-digit age without its unit letter ("46Y")
// gives none.
TEST(PatientAge, CompletedUnitsOnTheExaminationDay)
{
    const AgeCase cases[] = {
        { "19800315", "", { 2026, 12, 14 }, "46岁" },
        { "19801215", "", { 2026, 12, 14 }, "45岁" },
        { "20251214", "", { 2026, 12, 14 }, "1岁" },
        { "20251215", "", { 2026, 12, 14 }, "11月" },
        { "20260614", "", { 2026, 12, 14 }, "6月" },
        { "20261114", "", { 2026, 12, 14 }, "1月" },
        { "20261115", "", { 2026, 12, 14 }, "29天" },
        { "20261204", "", { 2026, 12, 14 }, "10天" },
        { "20261214", "", { 2026, 12, 14 }, "0天" },
        // the last day of a shorter month completes the month
        { "20260131", "", { 2026, 2, 28 }, "1月" },
        { "20260131", "", { 2026, 2, 27 }, "27天" },
        { "20240229", "", { 2025, 2, 28 }, "1岁" },
        { "20240229", "", { 2025, 2, 27 }, "11月" },
        { "1980.03.15", "", { 2026, 12, 14 }, "46岁" },
        // Patient's Age only without a usable birth date
        { "19800315", "030Y", { 2026, 12, 14 }, "46岁" },
        { "", "046Y", { 2026, 12, 14 }, "46岁" },
        { "", "006M", { 2026, 12, 14 }, "6月" },
        { "", "003W", { 2026, 12, 14 }, "21天" },
        { "", "010D", { 2026, 12, 14 }, "10天" },
        { "1980", "046Y", { 2026, 12, 14 }, "46岁" },
        { "20270101", "001D", { 2026, 12, 14 }, "1天" },
        { "20261301", "", { 2026, 12, 14 }, "" },
        { "", "46Y", { 2026, 12, 14 }, "" },
        { "", "", { 2026, 12, 14 }, "" },
    };
    for (const AgeCase& c : cases) {
        const auto age = formAge(c.birth, c.patientAge, c.on);
        EXPECT_EQ(age ? ageText(*age) : std::string(), c.expected) << c.birth << " / " << c.patientAge;
    }
}

} // namespace
