#pragma once

// A returning patient's earlier examinations: those stored under the same
// name and sex (and the same 住院号, where both have one), taken before a
// given time, newest first. The lookup goes through the index on 姓名 and
// 性别, so it does not grow with the table.

#include "records/exam_record.h"

#include <optional>
#include <string>
#include <vector>

namespace hc::records {

class ExamStore;

struct PriorExamination {
    int position = -1;
    int itemIndex = -1; // 项目索引
    std::optional<DateTime> time;
    std::string firstImpression; // the first line of 诊断 without its list number
};

// The patient as the entry form holds them (texts as typed).
struct PatientKey {
    std::string name;
    std::string sexText; // "男", else the other sex, as the save stores it
    std::string addressCaption; // the 地址 label's caption
    std::string address;
};

// Examinations of that patient taken before `before` (all of them when
// nullopt), newest first (those without 时间 last). Empty for an empty name.
std::vector<PriorExamination> priorExaminations(
    const ExamStore& store, const PatientKey& patient, const std::optional<DateTime>& before = std::nullopt);

} // namespace hc::records
