#pragma once

// Storing an examination: appends it under the latest year and month records
// of "超声库", adding a year and/or month record when the date's year or month
// differs from the latest ones, all in one transaction.

#include "records/exam_record.h"
#include "records/examination_input.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hc::records {

class ExamStore;

// The records one save appended (项目索引 values; -1 where none was added) and
// their tree parents, so the caller can append the matching tree items.
struct SavedExamination {
    int yearIndex = -1; // new year record (root item), or -1
    int monthIndex = -1; // new month record (under monthParent), or -1
    int monthParent = -1; // the year record the new month went under
    int examIndex = -1; // the examination record
    int examParent = -1; // its month record
    std::int32_t imageIndex = 0; // 0 or 2 (selected image one more)
    std::string yearName, monthName, examName; // 项目名称 of the records added
    ExamIdentity identity; // as stored, with the study UID made when none was given
};

// The DICOM identity is stored with the record; without a study UID one is
// made (uuidDerivedUid).
// Saves one examination in its own transaction across both files; nullopt when
// any write failed: nothing of it is stored then, and store.errorText() says why.
std::optional<SavedExamination> saveExamination(ExamStore& store, const Examination& exam);

// Saves a stored examination record again (its particulars, texts, date and
// picture as they are) where a save of its date goes: the way back from the
// recycle bin. Its 项目编号, 项目索引 and 父项索引 are given anew; its DICOM
// identity is kept (a study UID is made when it has none).
std::optional<SavedExamination> saveExaminationRecord(
    ExamStore& store, const ExamRecord& record, const ExamIdentity& identity = {});

// Saves many in order, in one transaction (all or nothing).
std::optional<std::vector<SavedExamination>> saveExaminations(
    ExamStore& store, std::span<const Examination> exams);

} // namespace hc::records
