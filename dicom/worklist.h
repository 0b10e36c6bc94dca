#pragma once

// The modality worklist (C-FIND, Modality Worklist Information Model - FIND):
// today's (or a given day's) scheduled ultrasound steps of a station.

#include "dicom/patient_age.h"
#include "dicom/peer.h"

#include <optional>
#include <string>
#include <vector>

namespace hc::dicom {

struct WorklistQuery {
    Day date; // Scheduled Procedure Step Start Date
    std::string stationAeTitle; // Scheduled Station AE Title; empty matches any
};

// One scheduled step as received. Texts are UTF-8; a name that could not be
// decoded is nullopt (shown as kUndecodable).
struct WorklistItem {
    std::optional<std::string> name; // displayName() of Patient's Name
    std::string sex; // "M", "F", "O" or empty, as sent
    std::string birthDate; // DA as sent
    std::string patientAge; // AS as sent
    std::string patientId;
    std::string accessionNumber;
    std::string studyInstanceUid;
    std::optional<std::string> procedure; // Requested Procedure Description
    std::optional<std::string> referringPhysician; // displayName() of Referring Physician's Name

    // "男" for M, "女" for F, empty otherwise.
    std::string sexText() const;
    // 姓名 as the form fills it (kUndecodable for an undecodable name).
    std::string nameText() const;
};

struct WorklistAnswer {
    Result result;
    std::vector<WorklistItem> items; // in the order received
};

WorklistAnswer findWorklist(const Peer& peer, const Calling& calling, const WorklistQuery& query);

} // namespace hc::dicom
