/*
 * Implements `hcultws-cli dicom`. runDicom picks echo, worklist or send by the first argument and
 * passes the whole list on, so each sub-command reads its options after its own name. options
 * turns the remaining name-value pairs into a map, and parties takes the peer and our AE title
 * from it; a bad command line leads to usage and exit 2. echo and worklist only query the peer,
 * while send reads one examination from a database, gives it a study UID if it lacks one, builds
 * its picture and report sheet offscreen and stores them on the peer.
 */
#include "tools/cli/commands.h"

#include "app/machine.h"
#include "app/pacs_copy.h"
#include "app/settings.h"
#include "app/sheet_sources.h"
#include "dicom/dicom_text.h"
#include "dicom/echo.h"
#include "dicom/patient_age.h"
#include "dicom/store.h"
#include "dicom/worklist.h"
#include "platform/unique_uid.h"
#include "records/exam_store.h"
#include "tools/cli/open_store.h"

#include <QGuiApplication>

#include <charconv>

#include <cstdio>
#include <map>
#include <optional>
#include <string_view>

namespace hc::cli {

namespace {

// Exit 2, as for every malformed dicom command line.
int usage()
{
    std::fputs("usage: hcultws-cli dicom echo --peer AET@HOST:PORT [--aet OURS]\n"
               "       hcultws-cli dicom worklist --peer AET@HOST:PORT [--aet OURS] [--station AET]"
               " [--date YYYY-MM-DD]\n"
               "       hcultws-cli dicom send DB --index N --peer AET@HOST:PORT [--aet OURS] [--title T]\n",
        stderr);
    return 2;
}

// The options after the sub-command: every one takes a value and is known.
std::optional<std::map<std::string, std::string>> options(
    const Args& args, std::size_t first, std::initializer_list<std::string_view> known)
{
    std::map<std::string, std::string> out;
    // Arguments are read in pairs: a name that is unknown, lacks a value or repeats gives nullopt,
    // so --peer given twice, or a trailing --aet with nothing after it, is refused.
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
    // A missing --peer returns nullopt without a message; the caller then prints usage.
    if (peerOption == opts.end())
        return std::nullopt;
    const auto peer = dicom::parsePeer(peerOption->second);
    if (!peer) {
        std::fprintf(stderr, "hcultws-cli: '%s' is not AET@HOST:PORT\n", peerOption->second.c_str());
        return std::nullopt;
    }
    dicom::Calling calling;
    // Without --aet, calling keeps the default of dicom::Calling.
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
    // The query day defaults to today by the machine's local clock.
    const platform::DateTime now = app::Machine::localClock();
    query.date = { now.year, now.month, now.day };
    if (const auto date = opts->find("--date"); date != opts->end()) {
        // The day is checked by parsing it with a midnight time appended; the length test also
        // demands exactly the ten characters of YYYY-MM-DD.
        const auto day = platform::DateTime::fromText(date->second + " 00:00:00");
        if (!day || date->second.size() != 10) {
            std::fprintf(stderr, "hcultws-cli: '%s' is not a date YYYY-MM-DD\n", date->second.c_str());
            // A malformed date is a command-line fault, hence exit 2 rather than 1.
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
        // formAge works out the age from the item's birth date and stated age against the query
        // day; when it gives none, the age field is printed empty.
        const auto age = dicom::formAge(item.birthDate, item.patientAge, query.date);
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\n", item.accessionNumber.c_str(), item.patientId.c_str(),
            item.nameText().c_str(), item.sexText().c_str(), age ? dicom::ageText(*age).c_str() : "",
            item.procedure.value_or(std::string(dicom::kUndecodable)).c_str(), item.studyInstanceUid.c_str());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int send(const Args& args)
{
    // args[1] is the database path; an option in its place means the path was left out.
    if (args.size() < 2 || args[1].starts_with("--"))
        return usage();
    const std::string db = args[1];
    const auto opts = options(args, 2, { "--index", "--peer", "--aet", "--title" });
    const auto who = opts ? parties(*opts) : std::nullopt;
    if (!who || !opts->count("--index"))
        return usage();
    const std::string& indexText = opts->at("--index");
    int index = 0;
    // The whole text must be an int: empty text, trailing characters or overflow all exit 2 with a
    // message.
    const auto [end, ec] = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
    if (indexText.empty() || ec != std::errc() || end != indexText.data() + indexText.size()) {
        std::fprintf(stderr, "hcultws-cli: --index must be a whole number, not '%s'\n", indexText.c_str());
        return 2;
    }
    app::SheetChoices choices;
    choices.title = opts->count("--title") ? opts->at("--title") : std::string(app::kDefaultReportTitle);

    records::ExamStore store;
    if (!openForCommand(store, db))
        return 1;
    const auto found = store.recordByItem(index, records::WithPicture::Yes);
    // The item must exist and be an examination, not another kind of tree record.
    if (!found || !found->record.isExamination()) {
        std::fprintf(stderr, "hcultws-cli: %s has no examination with 项目索引 %d\n", db.c_str(), index);
        return 1;
    }
    records::ExamIdentity identity = store.identityAt(found->position);
    // An examination saved before studies had UIDs gets its own now, kept for the next send.
    if (identity.studyUid.empty()) {
        identity.studyUid = platform::uuidDerivedUid();
        // The new UID is stored before anything is sent, so if storing fails the command stops and
        // nothing goes out under an unsaved UID.
        if (!store.setIdentity(found->position, identity)) {
            std::fprintf(
                stderr, "hcultws-cli: cannot store the new study UID: %s\n", store.errorText().c_str());
            return 1;
        }
    }
    // The database is closed before the sheet is made and sent; from here on only found and
    // identity are used.
    store.close();

    // The sheet's fonts need the Gui application, which needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps a reference to argc and uses argv for its whole life, so both are
    // locals that outlive application.
    int argc = 1;
    char name[] = "hcultws-cli";
    char* argv[] = { name, nullptr };
    QGuiApplication application(argc, argv);
    const dicom::ExaminationObjects objects = app::pacsCopy(
        found->record, identity, choices, report::PageForm::Paper16k, {}, app::Machine::localClock());
    // Without a PDF nothing is sent at all.
    if (objects.pdf.empty()) {
        std::fprintf(stderr, "hcultws-cli: the report sheet could not be made\n");
        return 1;
    }
    const dicom::StoreAnswer answer = dicom::sendExamination(who->first, who->second, objects);
    // Instances that were sent are printed even when the result is a failure, so the output shows
    // what reached the peer before the error.
    for (const dicom::SentInstance& sent : answer.sent)
        std::printf("%s\t%s\n", sent.sopClassUid.c_str(), sent.sopInstanceUid.c_str());
    std::fflush(stdout);
    if (!answer.result.ok()) {
        std::fprintf(stderr, "hcultws-cli: %s\n", dicom::describe(answer.result).c_str());
        return 1;
    }
    return 0;
}

} // namespace

int runDicom(const Args& args)
{
    // Each sub-command receives args with its own name at index 0.
    if (args.empty())
        return usage();
    if (args[0] == "echo")
        return echo(args);
    if (args[0] == "worklist")
        return worklist(args);
    if (args[0] == "send")
        return send(args);
    return usage();
}

} // namespace hc::cli
