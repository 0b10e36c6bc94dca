/*
 * Implements the stats command. --from and --to must be real calendar days, and --by a word
 * records::groupingOfWord knows; all three are required. The store is opened read-only, and
 * countExaminations counts examinations in the range under the chosen grouping. Each key prints
 * with its count, tab-separated. A malformed date exits 2 with its own message, and a read that
 * stops early exits 1.
 */
#include "tools/cli/commands.h"
#include "tools/cli/open_store.h"

#include "records/exam_statistics.h"

#include <cstdio>
#include <optional>
#include <regex>
#include <string_view>

namespace hc::cli {

namespace {

constexpr std::string_view kStatsUsage
    = "usage: hcultws-cli stats DB --from YYYY-MM-DD --to YYYY-MM-DD\n"
      "                          --by doctor|department|referrer|sex|day|month|impression\n";

int usage()
{
    std::fputs(kStatsUsage.data(), stderr);
    return 2;
}

bool isCalendarDay(const std::string& text)
{
    // Requires exactly four year digits and two each for month and day, so 2024-3-05 fails;
    // matching digits only also keeps std::stoi from throwing.
    static const std::regex form(R"((\d{4})-(\d{2})-(\d{2}))");
    std::smatch m;
    if (!std::regex_match(text, m, form))
        return false;
    const int year = std::stoi(m[1]), month = std::stoi(m[2]), day = std::stoi(m[3]);
    // February is allowed 29 here and trimmed by the leap rule below: 2024-02-29 and 2000-02-29
    // pass, 2023-02-29 and 1900-02-29 fail, and year 0000 is refused.
    constexpr int kDays[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return !(month == 2 && day == 29 && !leap);
}

} // namespace

int runStats(const Args& args)
{
    if (args.empty() || args[0].starts_with("--"))
        return usage();
    const std::string& file = args[0];
    std::optional<std::string> from, to;
    std::optional<records::Grouping> by;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size())
            return usage();
        const std::string& value = args[++i];
        if (option == "--from" || option == "--to") {
            if (!isCalendarDay(value)) {
                std::fprintf(stderr, "hcultws-cli: %s is not a date of the form YYYY-MM-DD\n", value.c_str());
                return 2;
            }
            (option == "--from" ? from : to) = value;
        } else if (option == "--by") {
            by = records::groupingOfWord(value);
            // An unknown --by word is a usage error.
            if (!by)
                return usage();
        } else {
            return usage();
        }
    }
    if (!from || !to || !by)
        return usage();

    const auto store = openBackend(file, Access::Read);
    if (!store)
        return 1;
    const auto counts = records::countExaminations(*store, { *from, *to }, *by);
    if (!counts) {
        std::fprintf(stderr, "hcultws-cli: %s could not be read to the end\n", file.c_str());
        return 1;
    }
    for (const records::KeyCount& c : *counts)
        std::printf("%s\t%d\n", c.key.c_str(), c.count);
    return 0;
}

} // namespace hc::cli
