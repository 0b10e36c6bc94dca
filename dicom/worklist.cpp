/*
 * Queries a peer's modality worklist with C-FIND and turns each answer into a WorklistItem.
 * queryKeys builds the request from the query's day and station. findWorklist opens an association
 * for the worklist model, sends the request and passes each pending answer to itemOf, which
 * decodes its texts by that answer's own Specific Character Set. The last non-pending response
 * gives the status that decides the result.
 */
#include "dicom/worklist.h"

#include "dicom/association.h"
#include "dicom/dicom_text.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcsequen.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <cstdio>
#include <memory>

namespace hc::dicom {

namespace {

// Strips the trailing spaces and NUL bytes that pad values to an even length; a missing element or
// one with no value gives an empty string.
std::string raw(DcmItem& item, const DcmTagKey& tag)
{
    const char* value = nullptr;
    Uint32 length = 0;
    if (item.findAndGetString(tag, value, length).bad() || value == nullptr)
        return {};
    std::string text(value, length);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    return text;
}

// Gives nullopt when decodeText cannot decode the bytes in the given character set; person names
// are then passed through displayName as well.
std::optional<std::string> decoded(DcmItem& item, const DcmTagKey& tag, const std::string& charset, bool pn)
{
    const auto text = decodeText(raw(item, tag), charset, pn);
    if (!text)
        return std::nullopt;
    return pn ? displayName(*text) : *text;
}

// The request: the matching keys of the scheduled step and empty return keys.
DcmDataset queryKeys(const WorklistQuery& query)
{
    DcmDataset keys;
    // The request is declared UTF-8, and every other key is inserted empty so the peer fills it in
    // its answer.
    keys.putAndInsertString(DCM_SpecificCharacterSet, "ISO_IR 192");
    for (const DcmTagKey& tag : { DCM_PatientName, DCM_PatientID, DCM_PatientBirthDate, DCM_PatientSex,
             DCM_PatientAge, DCM_AccessionNumber, DCM_StudyInstanceUID, DCM_RequestedProcedureDescription,
             DCM_RequestedProcedureID, DCM_ReferringPhysicianName })
        keys.insertEmptyElement(tag);
    DcmItem* step = nullptr;
    // The matching keys sit in the one item of the Scheduled Procedure Step Sequence: modality US,
    // the station's AE title and the start date. The other step attributes are empty return keys.
    if (keys.findOrCreateSequenceItem(DCM_ScheduledProcedureStepSequence, step).good() && step) {
        char date[16];
        // Month and day are padded to two digits, so month 3 and day 5 become "0305" after the
        // year.
        std::snprintf(date, sizeof date, "%04d%02d%02d", query.date.year, query.date.month, query.date.day);
        step->putAndInsertString(DCM_Modality, "US");
        step->putAndInsertString(DCM_ScheduledStationAETitle, query.stationAeTitle.c_str());
        step->putAndInsertString(DCM_ScheduledProcedureStepStartDate, date);
        step->insertEmptyElement(DCM_ScheduledProcedureStepStartTime);
        step->insertEmptyElement(DCM_ScheduledProcedureStepDescription);
        step->insertEmptyElement(DCM_ScheduledProcedureStepID);
    }
    return keys;
}

// Sex, birth date, age and study UID are taken raw; the other texts are decoded. An undecodable
// patient ID or accession number becomes empty, while the name, procedure and referring physician
// stay nullopt.
WorklistItem itemOf(DcmDataset& answer)
{
    const std::string charset = raw(answer, DCM_SpecificCharacterSet);
    WorklistItem item;
    item.name = decoded(answer, DCM_PatientName, charset, true);
    item.sex = raw(answer, DCM_PatientSex);
    item.birthDate = raw(answer, DCM_PatientBirthDate);
    item.patientAge = raw(answer, DCM_PatientAge);
    item.patientId = decoded(answer, DCM_PatientID, charset, false).value_or(std::string());
    item.accessionNumber = decoded(answer, DCM_AccessionNumber, charset, false).value_or(std::string());
    item.studyInstanceUid = raw(answer, DCM_StudyInstanceUID);
    item.procedure = decoded(answer, DCM_RequestedProcedureDescription, charset, false);
    item.referringPhysician = decoded(answer, DCM_ReferringPhysicianName, charset, true);
    return item;
}

} // namespace

std::string WorklistItem::sexText() const
{
    if (sex == "M")
        return "男";
    if (sex == "F")
        return "女";
    return {};
}

std::string WorklistItem::nameText() const
{
    return name ? *name : std::string(kUndecodable);
}

WorklistAnswer findWorklist(const Peer& peer, const Calling& calling, const WorklistQuery& query)
{
    WorklistAnswer answer;
    Association association(peer, calling);
    association.offer(UID_FINDModalityWorklistInformationModel,
        { UID_LittleEndianExplicitTransferSyntax, UID_LittleEndianImplicitTransferSyntax });
    answer.result = association.open();
    if (!answer.result.ok())
        return answer;
    // Uses whichever context the peer accepted for the worklist model, in any accepted transfer
    // syntax; 0 means the peer accepted none.
    const T_ASC_PresentationContextID context
        = association.scu().findAnyPresentationContextID(UID_FINDModalityWorklistInformationModel, "");
    if (context == 0) {
        answer.result = { Outcome::NotSupported, {} };
        return answer;
    }
    DcmDataset keys = queryKeys(query);
    OFList<QRResponse*> responses;
    const OFCondition cond = association.scu().sendFINDRequest(context, &keys, &responses);
    Uint16 finalStatus = 0;
    // Each pending response that has a dataset is one item, and any other response carries the
    // final status. Every response is deleted here, since the list holds only raw pointers.
    for (QRResponse* response : responses) {
        if (response->m_dataset && DICOM_PENDING_STATUS(response->m_status))
            answer.items.push_back(itemOf(*response->m_dataset));
        else
            finalStatus = response->m_status;
        delete response;
    }
    // Items already received are kept even when the exchange breaks or ends in a failure. When no
    // final response arrives, finalStatus stays 0, which equals STATUS_Success.
    if (cond.bad()) {
        answer.result = Association::broken(cond);
    } else if (finalStatus != STATUS_Success) {
        char status[16];
        std::snprintf(status, sizeof status, "status 0x%04x", finalStatus);
        answer.result = { Outcome::Failed, status };
    }
    return answer;
}

} // namespace hc::dicom
