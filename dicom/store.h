#pragma once

// C-STORE of one examination to the PACS: its picture as Secondary Capture
// Image Storage (the JPEG as it is, JPEG Baseline) and its report sheet as
// Encapsulated PDF Storage, both in the examination's study, one series each,
// Specific Character Set ISO_IR 192 (UTF-8).

#include "dicom/peer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hc::dicom {

// What both instances say of the patient and the study. Texts in UTF-8.
struct StudyParticulars {
    std::string patientName;
    std::string patientId;
    std::string accessionNumber;
    std::string studyInstanceUid;
    std::string patientSex; // "M", "F" or empty
    std::string patientAge; // AS ("046Y") or empty
    std::string referringPhysician;
    std::string studyDate; // DA (YYYYMMDD), the examination's day
    std::string studyTime; // TM (HHMMSS)
};

struct ExaminationObjects {
    StudyParticulars study;
    std::vector<std::uint8_t> jpeg; // the stored picture; empty: none is sent
    std::vector<std::uint8_t> pdf; // the report sheet
    std::string documentTitle; // the report title
};

struct SentInstance {
    std::string sopClassUid;
    std::string sopInstanceUid;
};

struct StoreAnswer {
    Result result;
    std::vector<SentInstance> sent; // in the order sent; on a failure those the peer took
};

// Sends the picture (when there is one) and then the report sheet over one
// association. Each instance gets a new SOP instance and series UID. A
// picture that is no baseline JPEG fails before anything is sent.
StoreAnswer sendExamination(const Peer& peer, const Calling& calling, const ExaminationObjects& objects);

// "046Y", "006M", "010D" from the form's age and unit (0 岁, 1 月, 2 天); empty
// when the age is no number of 1 to 3 digits.
std::string ageString(const std::string& age, int unit);

} // namespace hc::dicom
