/*
 * Converts between the placement boxes' decimal millimetre text and the stored hundredths. Parsing
 * always goes through millimetresIn and formatting through millimetreText. Both clamp to what an
 * int of hundredths can hold.
 */
#include "report/logo_placement.h"

#include "platform/gbk_text.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <limits>

namespace hc::report {

namespace {

// Stored values are ints of hundredths.
constexpr double kLargestMillimetres = std::numeric_limits<int>::max() / 100.0;

double clamped(double mm)
{
    if (!std::isfinite(mm))
        return 0;
    return std::clamp(mm, -kLargestMillimetres, kLargestMillimetres);
}

} // namespace

double millimetresIn(std::string_view text)
{
    std::string s = platform::removeAllSpaces(platform::toHalfWidth(text));
    std::string_view v = s;
    // from_chars takes no leading '+', so "+1.5" is read as 1.5.
    if (v.starts_with('+'))
        v.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value, std::chars_format::fixed);
    // Empty text, text that does not parse, or trailing characters such as "1.5mm" all give 0.
    if (v.empty() || error != std::errc() || end != v.data() + v.size())
        return 0;
    return clamped(value);
}

std::string millimetreText(double millimetres)
{
    // Steps of 0.1 leave binary noise; the boxes show at most six decimals.
    double v = std::round(clamped(millimetres) * 1e6) / 1e6;
    if (v == 0)
        v = 0; // no "-0"
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

int hundredthsIn(std::string_view text)
{
    // 0.29 × 100 is 28.999… in binary; the typed decimal means 29.
    const double scaled = millimetresIn(text) * 100.0;
    // The nudge mirrors for negatives, so −0.29 gives −29.
    const double nudged = scaled + (scaled >= 0 ? 1e-7 : -1e-7);
    // The value is clamped before the cast, since a double outside the int range cannot be
    // converted.
    return static_cast<int>(std::clamp(std::trunc(nudged), double(std::numeric_limits<int>::min()),
        double(std::numeric_limits<int>::max())));
}

std::string textOfHundredths(int hundredths)
{
    return millimetreText(hundredths / 100.0);
}

std::string steppedText(std::string_view text, double step)
{
    // "1.5" stepped by −0.1 gives "1.4" once it is rounded to six decimals.
    return millimetreText(millimetresIn(text) + step);
}

} // namespace hc::report
