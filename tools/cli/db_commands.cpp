#include "tools/cli/commands.h"
#include "tools/cli/db_backup_commands.h"
#include "tools/cli/db_exam_commands.h"
#include "tools/cli/open_store.h"

#include "records/exam_check.h"
#include "records/exam_store.h"
#include "records/pg_store.h"
#include "records/record_tree.h"
#include "records/save_examination.h"
#include "records/store_path_limits.h"
#include "tools/samples/sample_examinations.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace hc::cli {

namespace {

namespace fs = std::filesystem;
using namespace hc::records;
using hc::samples::SampleExaminations;

constexpr std::string_view kDbUsage
    = "usage: hcultws-cli db create FILE\n"
      "       hcultws-cli db info FILE\n"
      "       hcultws-cli db upgrade FILE\n"
      "       hcultws-cli db check FILE\n"
      "       hcultws-cli db seed FILE --count N [--seed S] [--small-pictures]\n"
      "       hcultws-cli db add DB --jsonl FILE\n"
      "       hcultws-cli db dump DB\n"
      "       hcultws-cli db count DB --index N\n"
      "       hcultws-cli db delete DB --index N [--to-bin]\n"
      "       hcultws-cli db backup DB DIR\n"
      "       hcultws-cli db verify BACKUP\n"
      "       hcultws-cli db restore BACKUP DB\n"
      "       hcultws-cli db audit DB [--from YYYY-MM-DD --to YYYY-MM-DD]\n"
      "       hcultws-cli db bin DB list|restore --id K|empty [--older-than DAYS]\n"
      "       hcultws-cli db migrate FILE URI\n"
      "DB is a database file or a server's postgresql:// URI; so is FILE where\n"
      "create, info, check and seed take it.\n";

int usage()
{
    std::fputs(kDbUsage.data(), stderr);
    return 2;
}

// Unlike the backup commands' parser, this one does not test for an empty text. from_chars reports
// invalid_argument on an empty range, so the result is still nullopt.
template <class Number> std::optional<Number> parseNumber(std::string_view text)
{
    Number value {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Only Text fields show a width, in bytes. The "?" after the switch covers a type value outside
// the listed enumerators.
std::string typeText(const FieldInfo& f)
{
    switch (f.type) {
    case FieldType::Int32:
        return "32-bit integer";
    case FieldType::Boolean:
        return "boolean";
    case FieldType::Text:
        return "text, " + std::to_string(f.width) + " bytes";
    case FieldType::Memo:
        return "memo";
    case FieldType::DateTime:
        return "date-time";
    case FieldType::Binary:
        return "binary";
    }
    return "?";
}

// Why a new pair cannot be made at `file`: nothing that exists is replaced.
void explainCreateRefusal(const std::string& file)
{
    // ec takes the errors of fs::exists, which then yields false instead of throwing.
    std::error_code ec;
    const fs::path companion = ExamStore::companionPath(file);
    // The order of checks decides the message. An over-long path comes first; then an existing
    // file that a probe open finds locked; then any other existing file; then a companion left
    // without its .edb.
    if (storePathTooLong(file))
        std::fprintf(stderr, "hcultws-cli: cannot create %s: the file name or path is too long\n", file.c_str());
    else if (fs::exists(file, ec) && ExamStore().open(file) == OpenStatus::Locked)
        std::fprintf(stderr, "hcultws-cli: cannot create %s: the database is open in another program\n",
            file.c_str());
    else if (fs::exists(file, ec))
        std::fprintf(stderr, "hcultws-cli: cannot create %s: it already exists and is never replaced; remove it "
                             "first if it is no longer needed\n",
            file.c_str());
    else if (fs::exists(companion, ec))
        std::fprintf(stderr,
            "hcultws-cli: cannot create %s: %s exists without it (the texts and pictures of a database whose "
            ".edb is missing); it is left untouched: restore its .edb, or move it away first\n",
            file.c_str(), companion.c_str());
    else
        std::fprintf(stderr, "hcultws-cli: cannot create %s\n", file.c_str());
}

int create(const std::string& file)
{
    if (isServerUri(file)) {
        std::string reason;
        if (!ServerStore::create(file, reason)) {
            std::fprintf(stderr, "hcultws-cli: cannot create the examination store in %s: %s\n", file.c_str(),
                reason.c_str());
            return 1;
        }
        std::printf("created the examination store in %s\n", file.c_str());
        return 0;
    }
    if (!ExamStore::create(file)) {
        explainCreateRefusal(file);
        return 1;
    }
    std::printf("created %s and %s\n", file.c_str(), ExamStore::companionPath(file).c_str());
    return 0;
}

int serverInfo(const std::string& uri)
{
    const auto backend = openBackend(uri, Access::Read);
    if (!backend)
        return 1;
    const auto rows = backend->treeRows();
    if (!rows) {
        std::fprintf(stderr, "hcultws-cli: cannot read %s: %s\n", uri.c_str(), backend->errorText().c_str());
        return 1;
    }
    // An imageIndex below kImageFolderClosed marks an examination. Folders with parentIndex -1 are
    // years, and all other folders are months. This is the same split the count clauses in info
    // use.
    int years = 0, months = 0, exams = 0;
    for (const TreeRow& row : *rows) {
        if (row.imageIndex < kImageFolderClosed)
            ++exams;
        else if (row.parentIndex == -1)
            ++years;
        else
            ++months;
    }
    // The upgrade line is always "no"; runDb handles a server upgrade on the grounds that the
    // store is brought up to date at open.
    std::printf("server: %s\nformat version: %d\nrecords: %zu\nyear records: %d\nmonth records: %d\n"
                "examination records: %d\nupgrade needed: no\n",
        backend->location().c_str(), static_cast<ServerStore&>(*backend).version(), rows->size(), years,
        months, exams);
    return 0;
}

int info(const std::string& file)
{
    if (isServerUri(file))
        return serverInfo(file);
    ExamStore store;
    if (!openForCommand(store, file))
        return 1;
    std::error_code ec;
    const auto companion = ExamStore::companionPath(file);
    const auto companionSize = fs::file_size(companion, ec);
    std::printf("file: %s\ncompanion: %s (%ju bytes)\nformat version: %d\nfields:\n", file.c_str(),
        companion.c_str(), static_cast<std::uintmax_t>(ec ? 0 : companionSize), store.version());
    int number = 0;
    for (const FieldInfo& f : store.fields())
        std::printf("  %2d  %s  %s\n", ++number, f.name.c_str(), typeText(f).c_str());
    // Each array goes to countWhere, where years and months pair the folder clause with a
    // parentIndex test.
    const Clause folder { Field::ImageIndex, Compare::GreaterEqual, std::int32_t { kImageFolderClosed } };
    const Clause years[] = { folder, { Field::ParentIndex, Compare::Equal, std::int32_t { -1 } } };
    const Clause months[] = { folder, { Field::ParentIndex, Compare::NotEqual, std::int32_t { -1 } } };
    const Clause exams[] = { { Field::ImageIndex, Compare::Less, std::int32_t { kImageFolderClosed } } };
    std::printf(
        "records: %d\nyear records: %d\nmonth records: %d\nexamination records: %d\nupgrade needed: %s\n",
        store.count(), store.countWhere(years), store.countWhere(months), store.countWhere(exams),
        store.needsUpgrade() || store.needsTextIndex() ? "yes" : "no");
    return 0;
}

// Shared with removeStaleUpgradeFolders, which recognises upgrade folders by this prefix.
constexpr std::string_view kUpgradeFolderPrefix = "hcultws-cli-upgrade-";

int upgrade(const std::string& file)
{
    ExamStore store;
    if (!openForCommand(store, file))
        return 1;
    if (!store.needsUpgrade() && !store.needsTextIndex()) {
        std::printf("%s needs no upgrade\n", file.c_str());
        return 0;
    }
    if (store.needsUpgrade()) {
        // The sort table goes into a folder of our own, removed afterwards (those
        // of runs that were killed go at the start of every run).
        const fs::path scratch
            = fs::temp_directory_path() / (std::string(kUpgradeFolderPrefix) + std::to_string(::getpid()));
        std::error_code ec;
        // A failure to create the folder is ignored here; the upgrade is given the path
        // regardless.
        fs::create_directories(scratch, ec);
        const UpgradeStatus status = store.upgrade(scratch);
        // Whether the store is still open is captured first, since a store left not open is
        // closed. The scratch tables and folder are removed on success and failure alike, before
        // anything is reported.
        const bool open = store.isOpen();
        if (!open)
            store.close();
        deleteScratchTables(scratch);
        fs::remove_all(scratch, ec);
        if (status != UpgradeStatus::Done || !open) {
            std::fprintf(stderr,
                "hcultws-cli: the upgrade of %s failed; the file is as it was before the failing step\n",
                file.c_str());
            return 1;
        }
    }
    // The search index of a large database takes minutes: its progress goes
    // to a terminal. An interrupted build leaves the file as it was.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    int shown = -1;
    const UpgradeStatus built = store.buildTextIndex([&](int done, int total) {
        // The product is taken in 64 bits so that done * 100 cannot overflow. For example, done 3
        // of total 7 gives 42. A total of 0 counts as 100%.
        const int percent = total > 0 ? static_cast<int>(std::int64_t { done } * 100 / total) : 100;
        // A line is redrawn only when the percentage changes and stderr is a terminal, and it ends
        // with a newline at done == total. The callback always returns true.
        if (terminal && percent != shown) {
            shown = percent;
            std::fprintf(stderr, "\rbuilding the search index: %d%%", percent);
            if (done == total)
                std::fputc('\n', stderr);
        }
        return true;
    });
    // Only Failed is an error; any other status goes on to report the file as upgraded.
    if (built == UpgradeStatus::Failed) {
        std::fprintf(stderr,
            "hcultws-cli: building the search index of %s failed (%s); the file is as it was before that "
            "step, and searches still find everything\n",
            file.c_str(), store.errorText().empty() ? "see above" : store.errorText().c_str());
        return 1;
    }
    std::printf("upgraded %s\n", file.c_str());
    return 0;
}

int check(const std::string& file)
{
    const auto store = openBackend(file, Access::Read);
    if (!store)
        return 1;
    const auto problems = store->check();
    for (const Problem& p : problems)
        std::printf("%s\n", p.text.c_str());
    if (problems.empty()) {
        std::printf("%s: %d records, no problems\n", file.c_str(), store->count());
        return 0;
    }
    std::printf("%s: %zu problem%s\n", file.c_str(), problems.size(), problems.size() == 1 ? "" : "s");
    // Any problem found makes the exit code 1, after every problem has been listed.
    return 1;
}

int seed(const std::string& file, const Args& options)
{
    std::optional<int> count;
    std::uint64_t seedValue = 1;
    // --small-pictures sets a shrink factor of 8 for SampleExaminations instead of 1.
    int pictureShrink = 1;
    // --count and --seed need a following word, or they fall through to usage. A repeated option
    // keeps its last value. A count of zero or less is refused.
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i] == "--small-pictures") {
            pictureShrink = 8;
        } else if (options[i] == "--count" && i + 1 < options.size()) {
            count = parseNumber<int>(options[++i]);
            if (!count || *count <= 0)
                return usage();
        } else if (options[i] == "--seed" && i + 1 < options.size()) {
            const auto s = parseNumber<std::uint64_t>(options[++i]);
            if (!s)
                return usage();
            seedValue = *s;
        } else {
            return usage();
        }
    }
    if (!count)
        return usage();
    std::error_code ec;
    // A server's store is made by db create, never on the way.
    const bool local = !isServerUri(file);
    if (local && storePathTooLong(file)) {
        std::fprintf(stderr, "hcultws-cli: cannot use %s: the file name or path is too long\n", file.c_str());
        return 1;
    }
    // A missing local file is created first; an existing one is added to as it is.
    if (local && !fs::exists(file, ec) && !ExamStore::create(file)) {
        explainCreateRefusal(file);
        return 1;
    }
    const auto store = openBackend(file, Access::Write);
    if (!store)
        return 1;

    const auto started = std::chrono::steady_clock::now();
    // The samples are given a fixed date range from early 2019 to the end of 2024, plus the chosen
    // seed.
    SampleExaminations samples(*count, seedValue, { 2019, 1, 2, 8, 0, 0 }, { 2024, 12, 30, 18, 0, 0 }, pictureShrink);
    // Batches keep each transaction (and its rollback journal) modest.
    constexpr int kBatch = 5000;
    std::vector<Examination> batch;
    int added = 0;
    while (samples.remaining() > 0) {
        batch.clear();
        // A batch takes up to kBatch samples: a count of 12000 is saved as 5000, 5000 and 2000. On
        // failure, the message counts only the examinations of the batches saved before.
        while (samples.remaining() > 0 && static_cast<int>(batch.size()) < kBatch)
            batch.push_back(samples.next());
        if (!store->saveAll(batch)) {
            std::fprintf(stderr, "hcultws-cli: saving failed after %d examinations\n", added);
            return 1;
        }
        added += static_cast<int>(batch.size());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("added %d examinations to %s in %.1f s; it now holds %d records\n", added, file.c_str(),
        seconds, store->count());
    return 0;
}

// Copies a pair into a server's empty store and checks the copy; the pair is only read.
int migrate(const std::string& file, const std::string& uri)
{
    // The first operand must be a local file and the second a server URI; anything else is a usage
    // error.
    if (!isServerUri(uri) || isServerUri(file)) {
        std::fprintf(
            stderr, "usage: hcultws-cli db migrate FILE URI (a database file, then a postgresql:// URI)\n");
        return 2;
    }
    // Opening a pair of an older format would bring it up to date, which
    // this command must not do.
    std::error_code ec;
    // pairFormatVersion reads the version without opening the pair. A file that does not exist
    // yields nullopt and is left for openForWriting to report.
    const auto version = fs::exists(file, ec) ? pairFormatVersion(file) : std::nullopt;
    if (version && *version < kStoreVersion) {
        std::fprintf(stderr,
            "hcultws-cli: %s is of an older version; run 'hcultws-cli db upgrade %s' first\n", file.c_str(),
            file.c_str());
        return 1;
    }
    ExamStore source;
    if (!openForWriting(source, file))
        return 1;
    // An empty database gets the store's tables first.
    if (ServerStore::open(uri).status == ServerOpenStatus::NoStore) {
        std::string reason;
        if (!ServerStore::create(uri, reason)) {
            std::fprintf(stderr, "hcultws-cli: cannot create the examination store in %s: %s\n", uri.c_str(),
                reason.c_str());
            return 1;
        }
    }
    const auto target = openBackend(uri, Access::Write);
    if (!target)
        return 1;
    const MigrationOutcome outcome = migrateToServer(source, static_cast<ServerStore&>(*target));
    // A refused migration copied nothing. Otherwise any differences are printed first, and then a
    // set error or a false ok makes the exit code 1.
    if (outcome.refused) {
        std::fprintf(stderr, "hcultws-cli: %s is not empty (%s); nothing copied\n", uri.c_str(),
            outcome.error.c_str());
        return 1;
    }
    for (const std::string& line : outcome.differences)
        std::printf("%s\n", line.c_str());
    if (!outcome.error.empty()) {
        std::fprintf(stderr, "hcultws-cli: the migration failed: %s\n", outcome.error.c_str());
        return 1;
    }
    if (!outcome.ok)
        return 1;
    std::printf("migrated %d examinations\n", outcome.examinations);
    return 0;
}

} // namespace

void removeStaleUpgradeFolders()
{
    std::error_code ec;
    // With the error_code form, a temp folder that cannot be listed or stepped through simply ends
    // the loop.
    for (fs::directory_iterator it(fs::temp_directory_path(ec), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(kUpgradeFolderPrefix))
            continue;
        // The suffix must be wholly a decimal number, so other names that share the prefix are
        // skipped.
        const auto pid = parseNumber<int>(std::string_view(name).substr(kUpgradeFolderPrefix.size()));
        // Signal 0 sends nothing and only tests the process, and ESRCH means it does not exist.
        // Folders of living processes, or those kill reports any other error for, are left alone.
        // The pid > 0 test keeps kill away from its group targets 0 and below.
        if (pid && *pid > 0 && ::kill(*pid, 0) != 0 && errno == ESRCH) {
            std::error_code removeError;
            fs::remove_all(it->path(), removeError);
        }
    }
}

int runDb(const Args& args)
{
    // Every db command needs at least its name and one operand.
    if (args.size() < 2)
        return usage();
    const std::string& command = args[0];
    const std::string& file = args[1];
    const Args rest(args.begin() + 2, args.end());
    if (command == "seed")
        return seed(file, rest);
    if (command == "add")
        return dbAdd(file, rest);
    if (command == "count")
        return dbCount(file, rest);
    if (command == "delete")
        return dbDelete(file, rest);
    if (command == "backup")
        return dbBackup(file, rest);
    if (command == "restore")
        return dbRestore(file, rest);
    if (command == "audit")
        return dbAudit(file, rest);
    if (command == "bin")
        return dbBin(file, rest);
    if (command == "migrate")
        return rest.size() == 1 ? migrate(file, rest[0]) : usage();
    // The commands below take no options beyond their one operand.
    if (!rest.empty())
        return usage();
    if (command == "create")
        return create(file);
    if (command == "info")
        return info(file);
    if (command == "upgrade" && isServerUri(file)) // a server's store is brought up to date at open
        return openBackend(file, Access::Write) ? (std::printf("%s is up to date\n", file.c_str()), 0) : 1;
    if (command == "upgrade")
        return upgrade(file);
    if (command == "check")
        return check(file);
    if (command == "dump")
        return dbDump(file);
    if (command == "verify")
        return dbVerify(file);
    return usage();
}

} // namespace hc::cli
