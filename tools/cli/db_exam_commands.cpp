/*
 * Implements the examination sub-commands of `hcultws-cli db`. add reads JSON lines through
 * parseExamLine and saves each examination, dump writes every record through jsonLine, count
 * prints the tree menu's count for one item, and delete removes an item's subtree or moves it to
 * the recycle bin. Each command checks its options first, returning 2 through usage, then opens
 * the database with openBackend and returns 1 on any later failure. When the backend offers a
 * local ExamStore, saves and deletions go through the audited calls with kAdministrator and
 * localNow(); otherwise they go straight to the backend.
 */
#include "tools/cli/db_exam_commands.h"
#include "tools/cli/exam_line.h"
#include "tools/cli/json_text.h"
#include "tools/cli/open_store.h"

#include "records/audit_trail.h"
#include "records/audited_changes.h"
#include "records/exam_store.h"
#include "records/examination_input.h"
#include "records/save_examination.h"
#include "records/tree_deletion.h"
#include "records/tree_statistics.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>

namespace hc::cli {

namespace {

using namespace hc::records;

// Prints the command's form to stderr and returns 2, the exit code these commands use for a
// malformed command line.
int usage(const char* text)
{
    std::fprintf(stderr, "usage: hcultws-cli %s\n", text);
    return 2;
}

// The value after `name` in options, which must be the only option.
std::optional<std::string> onlyOption(const Args& options, std::string_view name)
{
    // Exactly two elements are accepted: {"--jsonl", "a.jsonl"} gives "a.jsonl", while {"--jsonl"}
    // alone or a third element gives nullopt, and the caller then prints usage.
    if (options.size() != 2 || options[0] != name)
        return std::nullopt;
    return options[1];
}

std::optional<int> parseIndex(const std::string& text)
{
    int value = 0;
    // from_chars stops at the first non-digit and reports overflow, so "12x", "" and a number past
    // int's range all give nullopt; a leading minus, as in "-3", is not rejected here.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// ---- db add: one JSON object per line (see exam_line.h)

bool blank(const std::string& line)
{
    // An empty line also counts as blank, since find_first_not_of then finds nothing.
    return line.find_first_not_of(" \t\r\n") == std::string::npos;
}

// ---- db dump: JSON written by hand to keep the fields in table order

std::string jsonLine(const ExamRecord& r, const ExamIdentity& identity)
{
    // The text starts as "{", so out.size() > 1 in key tells whether a member is already written
    // and a comma must come first.
    std::string out = "{";
    auto key = [&](Field f) {
        if (out.size() > 1)
            out += ',';
        out += jsonString(nameOf(f));
        out += ':';
    };
    auto number = [&](Field f, std::int32_t v) {
        key(f);
        out += std::to_string(v);
    };
    auto boolean = [&](Field f, bool v) {
        key(f);
        out += v ? "true" : "false";
    };
    auto text = [&](Field f, const std::string& v) {
        key(f);
        out += jsonString(v);
    };
    // Members are written in this fixed order, and every record carries all of them, so dumps of
    // two databases line up member for member.
    number(Field::ItemNumber, r.itemNumber);
    number(Field::ItemIndex, r.itemIndex);
    number(Field::ParentIndex, r.parentIndex);
    number(Field::ImageIndex, r.imageIndex);
    number(Field::SelectedImageIndex, r.selectedImageIndex);
    boolean(Field::Expanded, r.expanded);
    boolean(Field::Cut, r.cut);
    boolean(Field::Scratch, r.scratch);
    text(Field::CopyIndex, r.copyIndex);
    text(Field::CopyParent, r.copyParent);
    text(Field::ItemName, r.itemName);
    text(Field::Name, r.name);
    number(Field::Sex, r.sex);
    number(Field::AgeUnit, r.ageUnit);
    text(Field::Age, r.age);
    number(Field::AddressKind, r.addressKind);
    text(Field::Address, r.address);
    text(Field::Department, r.department);
    text(Field::Findings, r.findings);
    text(Field::Impression, r.impression);
    text(Field::Notes, r.notes);
    text(Field::ReferringDoctor, r.referringDoctor);
    text(Field::ExaminingDoctor, r.examiningDoctor);
    // An absent time is written as JSON null rather than as an empty text.
    key(Field::Time);
    if (r.time)
        out += jsonString(r.time->toText());
    else
        out += "null";
    key(Field::Picture);
    // Only an MD5 digest of the picture is written, as "md5:" followed by 32 hex digits, so lines
    // stay short while pictures can still be compared; an empty picture is written as an empty
    // text.
    if (r.picture.empty()) {
        out += "\"\"";
    } else {
        const QByteArray digest = QCryptographicHash::hash(
            QByteArrayView(r.picture.data(), static_cast<qsizetype>(r.picture.size())), QCryptographicHash::Md5);
        out += jsonString("md5:" + digest.toHex().toStdString());
    }
    // The three identity members always follow the table fields, each with a leading comma,
    // because the object already has members by then.
    for (const auto& [name, value] : { std::pair { kPatientIdName, &identity.patientId },
             { kAccessionName, &identity.accession }, { kStudyUidName, &identity.studyUid } })
        out += "," + jsonString(name) + ":" + jsonString(*value);
    // The newline makes each record exactly one line of the dump.
    out += "}\n";
    return out;
}

} // namespace

int dbAdd(const std::string& file, const Args& options)
{
    const auto jsonl = onlyOption(options, "--jsonl");
    if (!jsonl)
        return usage("db add DB --jsonl FILE");
    // The JSON file is opened before the database, so an unreadable file leaves the database
    // untouched.
    std::ifstream in(*jsonl, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "hcultws-cli: cannot read %s\n", jsonl->c_str());
        return 1;
    }
    const auto store = openBackend(file, Access::Write);
    if (!store)
        return 1;
    int refused = 0;
    std::string line;
    // number counts every line read, blank ones included, so reported numbers match the file's own
    // line numbers.
    for (int number = 1; std::getline(in, line); ++number) {
        if (blank(line))
            continue;
        const ParsedExamLine parsed = parseExamLine(line);
        // A refused line is reported and counted but does not stop the run; the lines after it are
        // still read and saved.
        if (!parsed.exam) {
            std::fprintf(stderr, "hcultws-cli: line %d refused, nothing of it stored: %s\n", number,
                parsed.error.c_str());
            ++refused;
            continue;
        }
        // Each examination is its own transaction, reported as soon as it is committed.
        ExamStore* local = store->localStore();
        // With a local store the save is audited under kAdministrator at the local time; otherwise
        // the backend's own save is used.
        const auto saved = local ? saveAudited(*local, *parsed.exam, kAdministrator, localNow())
                                 : store->save(*parsed.exam);
        // A failed save ends the command at once with exit 1; lines saved before it stay saved,
        // since each was committed on its own.
        if (!saved) {
            const std::string why = store->errorText();
            std::fprintf(stderr, "hcultws-cli: line %d not stored: %s; stopped, the lines after it were not read\n",
                number, why.empty() ? "the database refused the write" : why.c_str());
            return 1;
        }
        // stdout is flushed after each line, so a program reading the pipe sees each committed
        // save at once, even if a later one fails.
        std::printf("saved %d %d\n", number, saved->examIndex);
        std::fflush(stdout);
    }
    // Exit 1 when any line was refused, even though all the other lines were saved.
    if (refused > 0) {
        std::fprintf(stderr, "hcultws-cli: %d line%s refused\n", refused, refused == 1 ? "" : "s");
        return 1;
    }
    return 0;
}

int dbDump(const std::string& file)
{
    const auto store = openBackend(file, Access::Read);
    if (!store)
        return 1;
    // position counts the records written so far, so on failure position + 1 names the record that
    // could not be read: after three good records the message names record 4.
    int position = 0;
    const bool read = store->forEachRecordAndIdentity(
        WithPicture::Yes, [&](const ExamRecord& record, const ExamIdentity& identity) {
            const std::string line = jsonLine(record, identity);
            std::fwrite(line.data(), 1, line.size(), stdout);
            ++position;
            return true;
        });
    if (!read) {
        std::fprintf(stderr, "hcultws-cli: cannot read record %d of %s\n", position + 1, file.c_str());
        return 1;
    }
    // A failed flush of stdout also gives exit 1, so an incomplete dump is not reported as
    // success.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int dbCount(const std::string& file, const Args& options)
{
    const auto text = onlyOption(options, "--index");
    // Both a missing --index and a value that parseIndex rejects lead to usage.
    const auto index = text ? parseIndex(*text) : std::nullopt;
    if (!index)
        return usage("db count DB --index N");
    const auto store = openBackend(file, Access::Read, ExamStore::TreeRead::WhenAsked);
    if (!store)
        return 1;
    const auto message = store->countMessage(*index);
    if (!message) {
        std::fprintf(stderr, "hcultws-cli: %s has no item with 项目索引 %d\n", file.c_str(), *index);
        return 1;
    }
    std::printf("%s\n", message->c_str());
    return 0;
}

int dbDelete(const std::string& file, const Args& options)
{
    Args indexOption = options;
    // --to-bin is honoured only as the last option; it is removed so that the rest must be exactly
    // --index N. With --to-bin first, three options remain, onlyOption fails and usage is printed.
    const bool toBin = !options.empty() && options.back() == "--to-bin";
    if (toBin)
        indexOption.pop_back();
    const auto text = onlyOption(indexOption, "--index");
    const auto index = text ? parseIndex(*text) : std::nullopt;
    if (!index)
        return usage("db delete DB --index N [--to-bin]");
    const auto store = openBackend(file, Access::Read);
    if (!store)
        return 1;
    ExamStore* local = store->localStore();
    if (local) {
        // The damage check runs before the item lookup and before any deletion, so a damaged local
        // file is not written to.
        if (const auto damage = checkBeforeWriting(*local)) {
            std::fprintf(stderr,
                "hcultws-cli: %s is damaged (%s); nothing was deleted. Restore the last verified "
                "backup ('hcultws-cli db restore BACKUP %s')\n",
                file.c_str(), damage->c_str(), file.c_str());
            return 1;
        }
    }
    // The item is looked up without its picture only to confirm that it exists.
    if (!store->recordByItem(*index, WithPicture::No)) {
        std::fprintf(stderr, "hcultws-cli: %s has no item with 项目索引 %d\n", file.c_str(), *index);
        return 1;
    }
    // Moving to the bin needs a local store that needs no upgrade; a final delete has no such
    // condition.
    if (toBin && (!local || local->needsUpgrade())) {
        if (local)
            std::fprintf(stderr,
                "hcultws-cli: %s is of an older version; run 'hcultws-cli db upgrade %s' first\n",
                file.c_str(), file.c_str());
        else
            std::fprintf(
                stderr, "hcultws-cli: the recycle bin is kept in a database file only; nothing deleted\n");
        return 1;
    }
    // The audited path records the kind of deletion; without a local store only a final subtree
    // deletion is possible, since toBin was refused above.
    const DeletionOutcome outcome = local
        ? deleteAudited(
            *local, *index, toBin ? DeletionKind::ToBin : DeletionKind::Final, kAdministrator, localNow())
        : store->deleteSubtree(*index);
    if (!outcome.ok) {
        std::fprintf(stderr, "hcultws-cli: nothing deleted: %s\n", outcome.error.c_str());
        return 1;
    }
    // The deleted examinations' texts and pictures are freed before the tool ends.
    if (!store->finishDeletions()) {
        std::fprintf(stderr, "hcultws-cli: deleted, but freeing their pictures failed: %s\n",
            store->errorText().c_str());
        return 1;
    }
    // first and last are inclusive item bounds: first 4 and last 7 report 4 records.
    std::printf("%s items %d to %d (%d records); %d records remain\n",
        toBin ? "moved to the recycle bin" : "deleted", outcome.first, outcome.last,
        outcome.last - outcome.first + 1, store->count());
    return 0;
}

} // namespace hc::cli
