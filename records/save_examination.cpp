#include "records/save_examination.h"

#include "records/exam_store.h"

// Interim: the API compiles while the implementation lands.
namespace hc::records {

std::string withoutSpaces(std::string_view text) { return std::string(text); }
std::string yearItemName(const DateTime&) { return {}; }
std::string monthItemName(const DateTime&) { return {}; }
std::string examItemName(const DateTime&, std::string_view) { return {}; }
std::optional<SavedExamination> saveExamination(ExamStore&, const Examination&) { return {}; }
std::optional<std::vector<SavedExamination>> saveExaminations(ExamStore&, std::span<const Examination>) { return {}; }

} // namespace hc::records
