#pragma once

// The report sheet of a stored examination as a PDF in memory: what 导出PDF
// on the 记录 page writes for it (the paper form of the settings), for the copy
// that goes to the PACS. Needs a QGuiApplication (fonts); safe on a worker
// thread.

#include "app/sheet_sources.h"
#include "records/exam_record.h"
#include "report/page_sources.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace hc::app {

// Empty when the PDF could not be made. `logoFile` is the user's logo
// (WorkingPaths::logoPictureFile), read when the choices ask for it; `today`
// stands for a missing examination date, as on a freshly opened 记录 page.
std::vector<std::uint8_t> storedSheetPdf(const records::ExamRecord& record, const SheetChoices& choices,
    report::PageForm form, const std::filesystem::path& logoFile, const platform::DateTime& today);

} // namespace hc::app
