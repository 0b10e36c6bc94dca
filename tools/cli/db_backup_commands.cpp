/*
 * Implements the backup, verify, restore, audit and recycle-bin subcommands that runDb dispatches.
 * Each one checks its options and opens the store through the open_store helpers where needed. It
 * then calls one records-layer operation and maps the outcome to an exit code: 2 for bad usage, 1
 * for failure and 0 for success. Audit and bin list write one JSON object per line to stdout and
 * return 1 only if flushing fails.
 */
#include "tools/cli/db_backup_commands.h"
#include "tools/cli/json_text.h"
#include "tools/cli/open_store.h"

#include "records/audit_trail.h"
#include "records/exam_store.h"
#include "records/recycle_bin.h"
#include "records/store_backup.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

namespace hc::cli {

namespace {

using namespace hc::records;

int usage(const char* text)
{
    std::fprintf(stderr, "usage: hcultws-cli %s\n", text);
    return 2;
}

// Accepts only a text that is wholly one number of the given type. An empty text, trailing
// characters or an out-of-range value give nullopt. from_chars takes no leading '+' or space, but
// takes '-' for signed types.
template <class Number> std::optional<Number> parseNumber(std::string_view text)
{
    Number value {};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<platform::DateTime> parseDay(std::string_view text)
{
    // The midnight time is appended so fromText parses a full date-time. The length test then
    // admits only a ten-character day such as 2024-03-05; a shorter form such as 2024-3-5 is
    // refused even if fromText accepted it.
    const auto t = platform::DateTime::fromText(std::string(text) + " 00:00:00");
    if (!t || text.size() != 10)
        return std::nullopt;
    return t;
}

} // namespace

int dbBackup(const std::string& file, const Args& options)
{
    if (options.size() != 1)
        return usage("db backup DB DIR");
    ExamStore store;
    if (!openForWriting(store, file))
        return 1;
    StoreBackup backup(store, options[0], std::string(kAdministrator), localNow());
    const BackupOutcome& outcome = backup.run();
    if (!outcome.ok) {
        std::fprintf(stderr, "hcultws-cli: no backup made: %s\n", outcome.error.c_str());
        return 1;
    }
    // The first line reports the examination count of the verified backup, the second the path in
    // outcome.edb.
    std::printf("verified, %d examinations\n%s\n", outcome.examinations, outcome.edb.c_str());
    return 0;
}

int dbVerify(const std::string& backup)
{
    const Verification v = verifyBackup(backup);
    if (!v.ok) {
        // A failed verification prints its problem on stdout, not stderr, and exits with 1.
        std::printf("%s\n", v.problem.c_str());
        return 1;
    }
    std::printf("ok %d\n", v.examinations);
    return 0;
}

int dbRestore(const std::string& backup, const Args& options)
{
    if (options.size() != 1)
        return usage("db restore BACKUP DB");
    const RestoreOutcome outcome = restoreBackup(backup, options[0], kAdministrator, localNow());
    if (!outcome.ok) {
        std::fprintf(stderr, "hcultws-cli: nothing restored: %s\n", outcome.error.c_str());
        return 1;
    }
    std::printf(
        "%s\n", outcome.aside.empty() ? "(there was no database to keep aside)" : outcome.aside.c_str());
    return 0;
}

int dbAudit(const std::string& file, const Args& options)
{
    std::optional<platform::DateTime> from, to;
    // Options are read in pairs, so a flag left without a value is a usage error. A repeated flag
    // keeps its last value, and a bound left out stays nullopt for auditEntries.
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (i + 1 >= options.size())
            return usage("db audit DB [--from YYYY-MM-DD --to YYYY-MM-DD]");
        // The target is picked before the flag is checked. For any other word the ||
        // short-circuits before assigning, so neither bound is touched before the usage error.
        auto& target = options[i] == "--from" ? from : to;
        if ((options[i] != "--from" && options[i] != "--to") || !(target = parseDay(options[++i])))
            return usage("db audit DB [--from YYYY-MM-DD --to YYYY-MM-DD]");
    }
    ExamStore store;
    if (!openForCommand(store, file))
        return 1;
    const auto entries = auditEntries(store, from, to);
    if (!entries) {
        std::fprintf(stderr, "hcultws-cli: the audit trail of %s cannot be read (%s)\n", file.c_str(),
            store.needsUpgrade() ? "run 'hcultws-cli db upgrade' first" : "the database is damaged");
        return 1;
    }
    for (const AuditEntry& e : *entries) {
        // Each line is built by hand as a JSON object; itemIndex becomes the literal null when
        // absent.
        std::string line = "{\"时间\":" + jsonString(e.time) + ",\"操作者\":" + jsonString(e.actor)
            + ",\"操作\":" + jsonString(e.action)
            + ",\"项目索引\":" + (e.itemIndex ? std::to_string(*e.itemIndex) : std::string("null"))
            + ",\"姓名\":" + jsonString(e.name) + ",\"检查时间\":" + jsonString(e.examTime)
            + ",\"摘要\":" + jsonString(e.digest) + "}\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int dbBin(const std::string& file, const Args& options)
{
    constexpr const char* kUsage = "db bin DB list | restore --id K | empty [--older-than DAYS]";
    if (options.empty())
        return usage(kUsage);
    const std::string& action = options[0];
    std::optional<std::int64_t> id;
    std::optional<int> days;
    if (action == "restore") {
        if (options.size() != 3 || options[1] != "--id" || !(id = parseNumber<std::int64_t>(options[2])))
            return usage(kUsage);
    } else if (action == "empty") {
        // With exactly "--older-than N", days is parsed. Any other extra words leave days unset
        // and are refused. Thus "empty --older-than 30" passes 30, while "empty --older-than -1",
        // "empty --older-than" and "empty 30" are usage errors. Plain "empty" passes nullopt.
        if (options.size() == 3 && options[1] == "--older-than")
            days = parseNumber<int>(options[2]);
        if (options.size() != 1 && (!days || *days < 0))
            return usage(kUsage);
    } else if (action != "list" || options.size() != 1) {
        return usage(kUsage);
    }
    ExamStore store;
    // Every bin action, list included, opens the store for writing.
    if (!openForWriting(store, file))
        return 1;
    if (action == "list") {
        const auto entries = binEntries(store);
        if (!entries) {
            std::fprintf(stderr, "hcultws-cli: the recycle bin of %s cannot be read\n", file.c_str());
            return 1;
        }
        for (const BinEntry& e : *entries) {
            const std::string line = "{\"id\":" + std::to_string(e.id)
                + ",\"删除时间\":" + jsonString(e.deletedAt) + ",\"姓名\":" + jsonString(e.name)
                + ",\"检查时间\":" + jsonString(e.examTime) + "}\n";
            std::fwrite(line.data(), 1, line.size(), stdout);
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (action == "restore") {
        const BinRestore restored = restoreFromBin(store, *id, kAdministrator, localNow());
        if (!restored.ok) {
            std::fprintf(stderr, "hcultws-cli: not restored: %s\n", restored.error.c_str());
            return 1;
        }
        std::printf("restored %lld as item %d\n", static_cast<long long>(*id), restored.saved.examIndex);
        return 0;
    }
    const auto emptied = emptyBin(store, days, kAdministrator, localNow());
    if (!emptied) {
        std::fprintf(stderr, "hcultws-cli: the recycle bin was not emptied: %s\n", store.errorText().c_str());
        return 1;
    }
    // Deleted content is freed by repeated calls until none is left. A failing call ends with exit
    // 1 even though the bin itself was already emptied.
    while (store.hasDeletedContent()) {
        if (!store.freeDeletedContent()) {
            std::fprintf(stderr, "hcultws-cli: emptied, but freeing their pictures failed: %s\n",
                store.errorText().c_str());
            return 1;
        }
    }
    std::printf("freed %d examinations\n", *emptied);
    return 0;
}

} // namespace hc::cli
