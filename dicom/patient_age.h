#pragma once

// The age the entry form shows for a worklist patient: completed years from
// the first birthday on (岁), else completed months (月), else days (天).

#include <optional>
#include <string>
#include <string_view>

namespace hc::dicom {

struct FormAge {
    int number = 0;
    int unit = 0; // index into 岁, 月, 天 (records::kAgeUnitCaptions)

    bool operator==(const FormAge&) const = default;
};

struct Day {
    int year = 0;
    int month = 0;
    int day = 0;
};

// A DA value "YYYYMMDD" (also "YYYY.MM.DD"); nullopt when it is no valid date.
std::optional<Day> parseDicomDate(std::string_view text);

// The age on `on` of a patient born on `birth`; nullopt when born after it.
// A birthday on 29 February counts on 28 February in other years; a month
// is completed on the same day of a later month (or its last day when shorter).
std::optional<FormAge> ageOn(const Day& birth, const Day& on);

// Patient's Age (AS, "046Y", "006M", "003W", "010D"); weeks count as days.
std::optional<FormAge> ageFromAgeString(std::string_view text);

// The form's age from the birth date when it is valid, else from Patient's Age.
std::optional<FormAge> formAge(std::string_view birthDate, std::string_view patientAge, const Day& on);

// "46岁", "6月", "10天".
std::string ageText(const FormAge& age);

} // namespace hc::dicom
