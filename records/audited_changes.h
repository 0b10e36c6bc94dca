#pragma once

// The changes the window and the command line make to the examinations, each
// with its audit entries in the same transaction: a save, a deletion of a
// tree item (or its move to the recycle bin).

#include "records/save_examination.h"
#include "records/tree_deletion.h"

#include "platform/date_time.h"

#include <optional>
#include <string_view>

namespace hc::records {

class ExamStore;

// Saves as saveExamination does and appends "记录备案" by `actor`.
std::optional<SavedExamination> saveAudited(
    ExamStore& store, const Examination& exam, std::string_view actor, const platform::DateTime& now);

enum class DeletionKind { Final, ToBin };

// Deletes the subtree at itemIndex as deleteSubtree does, with one entry per
// examination ("删除", or "放入回收站") carrying the SHA-256 of its content.
// ToBin keeps the examinations' particulars in the recycle bin, and their
// texts and pictures where they are, until the bin is emptied.
DeletionOutcome deleteAudited(ExamStore& store, int itemIndex, DeletionKind kind, std::string_view actor,
    const platform::DateTime& now);

} // namespace hc::records
