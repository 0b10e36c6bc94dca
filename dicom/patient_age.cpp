/*
 * Works out the age shown on the form. It measures a DICOM birth date against a given day, or
 * falls back to the Patient Age string when the date is missing, unreadable or later than that
 * day. Ages count in years from 12 completed months, in months from one, and otherwise in days;
 * units 0, 1 and 2 index 岁, 月 and 天.
 */
#include "dicom/patient_age.h"

#include <array>
#include <charconv>
#include <chrono>

namespace hc::dicom {

namespace {

using namespace std::chrono;

std::optional<int> number(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12a" stops early and is refused, as is empty text.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

year_month_day ymd(const Day& d)
{
    return year_month_day { year { d.year }, month { static_cast<unsigned>(d.month) },
        day { static_cast<unsigned>(d.day) } };
}

// The day of month `d` in a month of `daysInMonth` days: the last when shorter.
unsigned clampedDay(unsigned d, unsigned daysInMonth)
{
    return d < daysInMonth ? d : daysInMonth;
}

} // namespace

std::optional<Day> parseDicomDate(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::string digits;
    // The older YYYY.MM.DD form is reduced to the eight digits of YYYYMMDD.
    if (text.size() == 10 && text[4] == '.' && text[7] == '.')
        digits = std::string(text.substr(0, 4)) + std::string(text.substr(5, 2))
            + std::string(text.substr(8, 2));
    else
        digits = std::string(text);
    if (digits.size() != 8)
        return std::nullopt;
    const auto y = number(std::string_view(digits).substr(0, 4));
    const auto m = number(std::string_view(digits).substr(4, 2));
    const auto d = number(std::string_view(digits).substr(6, 2));
    if (!y || !m || !d)
        return std::nullopt;
    const Day day { *y, *m, *d };
    // 20230230 parses as numbers but fails this calendar check.
    if (!ymd(day).ok())
        return std::nullopt;
    return day;
}

std::optional<FormAge> ageOn(const Day& birth, const Day& on)
{
    const year_month_day b = ymd(birth), o = ymd(on);
    if (!b.ok() || !o.ok() || sys_days(o) < sys_days(b))
        return std::nullopt;
    // Completed months: whole months from the birth day, the birth day of a
    // shorter month falling on its last day.
    int months = (on.year - birth.year) * 12 + (on.month - birth.month);
    const unsigned lastOfThisMonth = static_cast<unsigned>((o.year() / o.month() / last).day());
    // For birth 2020-01-31, on 2020-02-29 the clamped birth day is 29, so one month counts. On
    // 2020-02-28 it does not, and the age is 28 days.
    if (static_cast<unsigned>(on.day) < clampedDay(static_cast<unsigned>(birth.day), lastOfThisMonth))
        --months;
    if (months >= 12)
        return FormAge { months / 12, 0 };
    if (months >= 1)
        return FormAge { months, 1 };
    return FormAge { static_cast<int>((sys_days(o) - sys_days(b)).count()), 2 };
}

std::optional<FormAge> ageFromAgeString(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.size() != 4)
        return std::nullopt;
    const auto value = number(text.substr(0, 3));
    if (!value)
        return std::nullopt;
    switch (text[3]) {
    case 'Y':
        return FormAge { *value, 0 };
    case 'M':
        return FormAge { *value, 1 };
    case 'W':
        // Weeks become days: "003W" gives 21 days.
        return FormAge { *value * 7, 2 };
    case 'D':
        return FormAge { *value, 2 };
    default:
        return std::nullopt;
    }
}

std::optional<FormAge> formAge(std::string_view birthDate, std::string_view patientAge, const Day& on)
{
    if (const auto birth = parseDicomDate(birthDate)) {
        // A birth date after the given day falls through to the Patient Age string.
        if (const auto age = ageOn(*birth, on))
            return age;
    }
    return ageFromAgeString(patientAge);
}

std::string ageText(const FormAge& age)
{
    static constexpr std::array<std::string_view, 3> kUnits { "岁", "月", "天" };
    // The modulo keeps any unit inside the table; { 3, 1 } gives "3月".
    return std::to_string(age.number) + std::string(kUnits[static_cast<std::size_t>(age.unit) % 3]);
}

} // namespace hc::dicom
