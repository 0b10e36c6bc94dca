#pragma once

// moc of Qt 6.4 cannot parse <compare>, and needs nothing of this header.
#ifndef Q_MOC_RUN
#include <compare>
#endif
#include <optional>
#include <string>
#include <string_view>

namespace hc::platform {

// A local date and time to the second, without a zone: an examination's date
// box, a clock reading, the name of a captured picture.
struct DateTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;

    auto operator<=>(const DateTime&) const = default;

    // "YYYY-MM-DD HH:MM:SS", the stored form.
    std::string toText() const;
    // Accepts the stored form (also with 'T' between date and time); nullopt otherwise.
    static std::optional<DateTime> fromText(std::string_view text);
};

} // namespace hc::platform
