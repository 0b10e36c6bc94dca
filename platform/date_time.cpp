/*
 * Converts a DateTime to and from the fixed 19-character text "YYYY-MM-DD HH:MM:SS". fromText
 * checks the separators first, then each digit field, then each field's range.
 */
#include "platform/date_time.h"

#include <charconv>
#include <cstdio>

namespace hc::platform {

std::string DateTime::toText() const
{
    // Forty bytes leave room for fields wider than their padding, such as a negative year.
    char buffer[40];
    std::snprintf(
        buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buffer;
}

namespace {

// Reads exactly `digits` decimal digits at text[at].
bool readNumber(std::string_view text, std::size_t at, std::size_t digits, int& out)
{
    // The check also rejects a field that would run past the end.
    if (at + digits > text.size())
        return false;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    // Every byte was checked as a digit and there are at most four, so the whole field is read and
    // cannot overflow int.
    std::from_chars(text.data() + at, text.data() + at + digits, out);
    return true;
}

} // namespace

std::optional<DateTime> DateTime::fromText(std::string_view text)
{
    // YYYY-MM-DD HH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T')
        || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    DateTime t;
    if (!readNumber(text, 0, 4, t.year) || !readNumber(text, 5, 2, t.month) || !readNumber(text, 8, 2, t.day)
        || !readNumber(text, 11, 2, t.hour) || !readNumber(text, 14, 2, t.minute)
        || !readNumber(text, 17, 2, t.second))
        return std::nullopt;
    // Each field is checked on its own range. Hours, minutes and seconds need no lower bound
    // because digits cannot be negative.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59
        || t.second > 59)
        return std::nullopt;
    return t;
}

} // namespace hc::platform
