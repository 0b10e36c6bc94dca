/*
 * Builds the DICOM study particulars and the objects sent to the PACS for one stored examination.
 * Names and identity come from the record and its ExamIdentity, and the PDF comes from
 * storedSheetPdf.
 */
#include "app/pacs_copy.h"

#include "app/stored_sheet_pdf.h"

#include <cstdio>

namespace hc::app {

dicom::StudyParticulars studyParticulars(const records::ExamRecord& r, const records::ExamIdentity& identity)
{
    dicom::StudyParticulars s;
    s.patientName = r.name;
    s.patientId = identity.patientId;
    s.accessionNumber = identity.accession;
    s.studyInstanceUid = identity.studyUid;
    // 性别 2 shows as 女 everywhere in the program.
    s.patientSex = r.sex == records::kSexMale ? "M" : r.sex == records::kSexOther ? "F" : "";
    s.patientAge = dicom::ageString(r.age, r.ageUnit);
    s.referringPhysician = r.referringDoctor;
    // Without a stored time, the study date and time stay empty. Otherwise they are zero-padded
    // digits, e.g. hour 9, minute 5, second 0 gives "090500".
    if (r.time) {
        char date[16], time[16];
        std::snprintf(date, sizeof date, "%04d%02d%02d", r.time->year, r.time->month, r.time->day);
        std::snprintf(time, sizeof time, "%02d%02d%02d", r.time->hour, r.time->minute, r.time->second);
        s.studyDate = date;
        s.studyTime = time;
    }
    return s;
}

dicom::ExaminationObjects pacsCopy(const records::ExamRecord& record, const records::ExamIdentity& identity,
    const SheetChoices& choices, report::PageForm form, const std::filesystem::path& logoFile,
    const platform::DateTime& today)
{
    dicom::ExaminationObjects objects;
    objects.study = studyParticulars(record, identity);
    objects.jpeg = record.picture;
    objects.documentTitle = choices.title;
    objects.pdf = storedSheetPdf(record, choices, form, logoFile, today);
    return objects;
}

} // namespace hc::app
