#pragma once

#include "records/exam_store.h"
#include "records/store_backend.h"
#include "records/store_scrub.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace hc::cli {

// Opens an examination database for a command, or says on standard error why
// it cannot (the caller exits 1).
// Commands that read a few rows (a search through the index, an export of a
// date range, a count) leave the order of all records unread until needed.
inline bool openForCommand(records::ExamStore& store, const std::string& file,
    records::ExamStore::TreeRead treeRead = records::ExamStore::TreeRead::AtOpen)
{
    const records::OpenStatus status = store.open(file, treeRead);
    if (status == records::OpenStatus::Ok)
        return true;
    std::fprintf(stderr, "hcultws-cli: cannot open %s: %s\n", file.c_str(),
        records::openFailureText(status, file).c_str());
    return false;
}

// Opens an examination database for a command that writes into it. A file of
// an older version is refused: the save writes the current schema, and an
// older file would silently lose the fields it names differently or lacks.
inline bool openForWriting(records::ExamStore& store, const std::string& file)
{
    if (!openForCommand(store, file))
        return false;
    // A damaged page that the write would not meet must not let it report
    // success over a damaged file.
    if (const auto damage = records::checkBeforeWriting(store)) {
        std::fprintf(stderr,
            "hcultws-cli: %s is damaged (%s); nothing was written. Restore the last verified "
            "backup ('hcultws-cli db restore BACKUP %s')\n",
            file.c_str(), damage->c_str(), file.c_str());
        return false;
    }
    if (!store.needsUpgrade())
        return true;
    std::fprintf(stderr, "hcultws-cli: %s is of an older version; run 'hcultws-cli db upgrade %s' first\n",
        file.c_str(), file.c_str());
    return false;
}

enum class Access { Read, Write };

// Opens a pair (DB a file path) or a server's store (DB a postgresql:// URI)
// for a command, or says on standard error why it cannot (the caller exits 1).
// A server store of an older format is brought up to date; a pair needs
// 'db upgrade' before a command writes into it.
// Commands that read a few rows of a pair leave the order of its records
// unread until needed (TreeRead::WhenAsked).
std::unique_ptr<records::StoreBackend> openBackend(const std::string& db, Access access,
    records::ExamStore::TreeRead treeRead = records::ExamStore::TreeRead::AtOpen);

} // namespace hc::cli
