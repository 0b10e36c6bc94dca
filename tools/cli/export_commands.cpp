/*
 * Implements `hcultws-cli export`. runExport reads the database path and the name-value options,
 * checks the day range, the optional department and patient filter and the workbook path, then
 * selects matching rows with selectRows and writes them with writeWorkbook. Command-line faults
 * exit 2. An unreadable database, an empty selection or a failed write prints its message on
 * stdout and exits 1.
 */
#include "tools/cli/commands.h"
#include "tools/cli/open_store.h"

#include "export/export_rows.h"
#include "export/store_rows.h"
#include "export/workbook_writer.h"

#include <cstdio>
#include <optional>
#include <regex>
#include <string_view>

namespace hc::cli {

namespace {

using namespace hc::exporting;

constexpr std::string_view kExportUsage
    = "usage: hcultws-cli export DB --from YYYY-MM-DD --to YYYY-MM-DD [--dept D]\n"
      "                           [--patient NAME --sex 男|女|other] --out FILE.xls|FILE.xlsx\n";

int usage()
{
    std::fputs(kExportUsage.data(), stderr);
    return 2;
}

// A calendar day as its day number.
std::optional<int> dayOf(const std::string& text)
{
    // regex_match needs the whole text to match: exactly four, two and two digits joined by
    // hyphens.
    static const std::regex form(R"((\d{4})-(\d{2})-(\d{2}))");
    std::smatch m;
    if (!std::regex_match(text, m, form))
        return std::nullopt;
    const int year = std::stoi(m[1]), month = std::stoi(m[2]), day = std::stoi(m[3]);
    // February allows 29 here; the leap test below then refuses day 29 of month 2 in a year such
    // as 1900, which is divisible by 100 but not by 400.
    constexpr int kDays[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1])
        return std::nullopt;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap)
        return std::nullopt;
    return dayNumber(year, month, day);
}

} // namespace

int runExport(const Args& args)
{
    // args[0] is the database path; an option in its place means the path was left out.
    if (args.empty() || args[0].starts_with("--"))
        return usage();
    const std::string& file = args[0];
    std::optional<int> from, to;
    std::string department, out;
    std::optional<std::string> patient, sex;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Every option takes a value, so an option in last place is a usage fault.
        if (i + 1 >= args.size())
            return usage();
        const std::string& value = args[++i];
        // A repeated option replaces the earlier value.
        if (option == "--from")
            from = dayOf(value);
        else if (option == "--to")
            to = dayOf(value);
        else if (option == "--dept")
            department = value;
        else if (option == "--patient")
            patient = value;
        else if (option == "--sex")
            sex = value;
        else if (option == "--out")
            out = value;
        else
            return usage();
        // A date that dayOf rejects is reported here, right after its option, with exit 2.
        if ((option == "--from" && !from) || (option == "--to" && !to)) {
            std::fprintf(stderr, "hcultws-cli: %s is not a date of the form YYYY-MM-DD\n", value.c_str());
            return 2;
        }
    }
    // --from, --to and --out are required, and --patient and --sex must come together or not at
    // all.
    if (!from || !to || out.empty() || patient.has_value() != sex.has_value())
        return usage();
    const auto format = formatOfPath(out);
    if (!format) {
        std::fprintf(stderr, "hcultws-cli: %s: the workbook must end in .xls or .xlsx\n", out.c_str());
        return 2;
    }
    if (patient && patient->empty()) {
        // As on the record page: with nobody shown, "导出此人" does nothing.
        std::fprintf(stderr, "hcultws-cli: no patient name given; nothing exported\n");
        return 1;
    }

    const auto store = openBackend(file, Access::Read, records::ExamStore::TreeRead::WhenAsked);
    if (!store)
        return 1;
    // The patient filter is added only when --patient was given.
    ExportFilter filter { *from, *to, department, std::nullopt };
    if (patient)
        filter.patient = Patient { *patient, wantedSex(*sex) };
    const Selection selection = selectRows(*store, filter);
    if (selection.failed) {
        std::printf("%s\n", std::string(kCannotRead).c_str());
        return 1;
    }
    if (selection.rows.empty()) {
        std::printf("%s\n", std::string(kNothingToExport).c_str());
        return 1;
    }
    const WriteResult written = writeWorkbook(out, *format, selection.rows, {});
    // Only Ok exits 0; cut cells are reported but still count as success.
    switch (written.status) {
    case WriteStatus::Ok:
        std::printf("exported %zu examinations to %s\n", selection.rows.size(), out.c_str());
        if (written.cutCells > 0)
            std::printf("%s\n", cutCellsMessage(written.cutCells).c_str());
        return 0;
    case WriteStatus::TooManyForXls:
        std::printf("%s\n", tooManyForXls(static_cast<int>(selection.rows.size())).c_str());
        return 1;
    case WriteStatus::CannotWrite:
    case WriteStatus::Cancelled:
        std::printf("%s\n", std::string(kCannotWrite).c_str());
        return 1;
    }
    // Reached only for a status value that none of the cases names.
    return 1;
}

} // namespace hc::cli
