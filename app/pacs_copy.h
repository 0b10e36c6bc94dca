#pragma once

// What goes to the PACS for a stored examination: its particulars as the
// DICOM instances carry them, its picture and its report sheet (the PDF of
// 导出PDF). Needs a QGuiApplication (fonts); safe on a worker thread.

#include "app/sheet_sources.h"
#include "dicom/store.h"
#include "records/exam_identity.h"
#include "records/exam_record.h"
#include "report/page_sources.h"

#include <filesystem>

namespace hc::app {

dicom::StudyParticulars studyParticulars(
    const records::ExamRecord& record, const records::ExamIdentity& identity);

// The objects to send; their pdf is empty when the sheet could not be made.
dicom::ExaminationObjects pacsCopy(const records::ExamRecord& record, const records::ExamIdentity& identity,
    const SheetChoices& choices, report::PageForm form, const std::filesystem::path& logoFile,
    const platform::DateTime& today);

} // namespace hc::app
