#pragma once

// The recycle bin: examinations deleted with the bin on, kept out of the tree
// (and so out of the search, the export and the counts) until they are put
// back or the bin is emptied. An entry is known by its id, the record key it
// had in the table.

#include "records/save_examination.h"

#include "platform/date_time.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hc::records {

class ExamStore;

struct BinEntry {
    std::int64_t id = 0;
    std::string deletedAt; // 删除时间, "YYYY-MM-DD HH:MM:SS"
    std::string name; // 姓名
    std::string examTime; // 时间 of the examination, or ""
    std::string itemName; // 项目名称 it had in the tree
};

// The bin's examinations, most recently deleted first; nullopt when unreadable.
std::optional<std::vector<BinEntry>> binEntries(const ExamStore& store);

struct BinRestore {
    bool ok = false;
    SavedExamination saved; // where it went: as a save places it
    std::string error; // why not, for the user (UTF-8)
};

// Puts examination `id` back where a save of its date goes (its year and month
// records made again when needed), appends "从回收站恢复", in one transaction.
BinRestore restoreFromBin(
    ExamStore& store, std::int64_t id, std::string_view actor, const platform::DateTime& now);

// Frees for good the examinations deleted more than olderThanDays days before
// `now` (all of them without a limit), with one "清空回收站" entry each, in one
// transaction: how many, or nullopt when that failed. Their texts and pictures
// are then freed by ExamStore::freeDeletedContent() in slices.
std::optional<int> emptyBin(ExamStore& store, std::optional<int> olderThanDays, std::string_view actor,
    const platform::DateTime& now);

} // namespace hc::records
