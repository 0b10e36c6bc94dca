#pragma once

// An examination's DICOM identity, beside the 25 fields of its record: the
// patient ID and accession number of the worklist step it was made from, and
// the study it belongs to. All optional; a study UID is made at saving when
// none was given.

#include <string>

namespace hc::records {

struct ExamIdentity {
    std::string patientId; // 患者编号 (Patient ID)
    std::string accession; // 检查号 (Accession Number)
    std::string studyUid; // 研究UID (Study Instance UID)

    bool operator==(const ExamIdentity&) const = default;
};

// Their names in `hcultws-cli db add` and `db dump`.
inline constexpr const char* kPatientIdName = "患者编号";
inline constexpr const char* kAccessionName = "检查号";
inline constexpr const char* kStudyUidName = "研究UID";

// Why a value cannot be kept: a control character, longer than DICOM allows
// (patient ID 64 characters, accession number 16), or a UID that is not
// digits and dots of at most 64 characters. Empty when all can.
std::string identityFault(const ExamIdentity& identity);

} // namespace hc::records
