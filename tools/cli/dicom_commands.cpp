#include "tools/cli/commands.h"

#include "app/machine.h"
#include "dicom/dicom_text.h"
#include "dicom/echo.h"
#include "dicom/patient_age.h"
#include "dicom/worklist.h"

#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

namespace hc::cli {

namespace {

int usage()
{
    std::fputs("usage: hcultws-cli dicom echo --peer AET@HOST:PORT [--aet OURS]\n"
               "       hcultws-cli dicom worklist --peer AET@HOST:PORT [--aet OURS] [--station AET]"
               " [--date YYYY-MM-DD]\n",
        stderr);
    return 2;
}

// The options after the sub-command: every one takes a value and is known.
std::optional<std::map<std::string, std::string>> options(
    const Args& args, std::size_t first, std::initializer_list<std::string_view> known)
{
    std::map<std::string, std::string> out;
    for (std::size_t i = first; i < args.size(); i += 2) {
        bool ok = false;
        for (std::string_view k : known)
            ok = ok || args[i] == k;
        if (!ok || i + 1 >= args.size() || out.count(args[i]))
            return std::nullopt;
        out[args[i]] = args[i + 1];
    }
    return out;
}

// The peer and our side from --peer and --aet; nullopt after saying why.
std::optional<std::pair<dicom::Peer, dicom::Calling>> parties(const std::map<std::string, std::string>& opts)
{
    const auto peerOption = opts.find("--peer");
    if (peerOption == opts.end())
        return std::nullopt;
    const auto peer = dicom::parsePeer(peerOption->second);
    if (!peer) {
        std::fprintf(stderr, "hcultws-cli: '%s' is not AET@HOST:PORT\n", peerOption->second.c_str());
        return std::nullopt;
    }
    dicom::Calling calling;
    if (const auto aet = opts.find("--aet"); aet != opts.end()) {
        if (aet->second.empty() || aet->second.size() > 16) {
            std::fprintf(stderr, "hcultws-cli: an AE title has 1 to 16 characters\n");
            return std::nullopt;
        }
        calling.aeTitle = aet->second;
    }
    return std::pair { *peer, calling };
}

int echo(const Args& args)
{
    const auto opts = options(args, 1, { "--peer", "--aet" });
    const auto who = opts ? parties(*opts) : std::nullopt;
    if (!who)
        return usage();
    const dicom::Result result = dicom::echo(who->first, who->second);
    std::printf("%s\n", dicom::describe(result).c_str());
    return result.ok() ? 0 : 1;
}

int worklist(const Args& args)
{
    const auto opts = options(args, 1, { "--peer", "--aet", "--station", "--date" });
    const auto who = opts ? parties(*opts) : std::nullopt;
    if (!who)
        return usage();
    dicom::WorklistQuery query;
    const platform::DateTime now = app::Machine::localClock();
    query.date = { now.year, now.month, now.day };
    if (const auto date = opts->find("--date"); date != opts->end()) {
        const auto day = platform::DateTime::fromText(date->second + " 00:00:00");
        if (!day || date->second.size() != 10) {
            std::fprintf(stderr, "hcultws-cli: '%s' is not a date YYYY-MM-DD\n", date->second.c_str());
            return 2;
        }
        query.date = { day->year, day->month, day->day };
    }
    if (const auto station = opts->find("--station"); station != opts->end())
        query.stationAeTitle = station->second;
    const dicom::WorklistAnswer answer = dicom::findWorklist(who->first, who->second, query);
    if (!answer.result.ok()) {
        std::fprintf(stderr, "hcultws-cli: %s\n", dicom::describe(answer.result).c_str());
        return 1;
    }
    for (const dicom::WorklistItem& item : answer.items) {
        const auto age = dicom::formAge(item.birthDate, item.patientAge, query.date);
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\n", item.accessionNumber.c_str(), item.patientId.c_str(),
            item.nameText().c_str(), item.sexText().c_str(), age ? dicom::ageText(*age).c_str() : "",
            item.procedure.value_or(std::string(dicom::kUndecodable)).c_str(), item.studyInstanceUid.c_str());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace

int runDicom(const Args& args)
{
    if (args.empty())
        return usage();
    if (args[0] == "echo")
        return echo(args);
    if (args[0] == "worklist")
        return worklist(args);
    return usage();
}

} // namespace hc::cli
