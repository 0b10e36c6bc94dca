/*
 * Builds the two instances of an examination and sends them with C-STORE over one association.
 * putCommon writes the patient, study, series and SOP attributes both share; pictureDataset adds
 * the image attributes and wraps the JPEG bytes as encapsulated pixel data, and pdfDataset embeds
 * the PDF. sendExamination checks the JPEG first, offers the presentation contexts and opens the
 * association, then sends the picture before the report through storeOne and stops at the first
 * failure.
 */
#include "dicom/store.h"

#include "dicom/association.h"
#include "dicom/jpeg_frame.h"
#include "platform/unique_uid.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcpixel.h>
#include <dcmtk/dcmdata/dcpixseq.h>
#include <dcmtk/dcmdata/dcpxitem.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace hc::dicom {

namespace {

// Formats the local time of the call; 16 bytes hold the eight characters of "%Y%m%d" or the six of
// "%H%M%S" plus the terminator.
std::string nowDate(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

void put(DcmDataset& d, const DcmTagKey& tag, const std::string& value)
{
    d.putAndInsertString(tag, value.c_str());
}

// The modules both instances share: patient, general study, general series,
// SOP common and the equipment that converted them.
void putCommon(DcmDataset& d, const StudyParticulars& s, const char* sopClass, const std::string& instanceUid,
    const char* modality, int seriesNumber)
{
    put(d, DCM_SpecificCharacterSet, "ISO_IR 192");
    put(d, DCM_SOPClassUID, sopClass);
    put(d, DCM_SOPInstanceUID, instanceUid);
    put(d, DCM_PatientName, s.patientName);
    put(d, DCM_PatientID, s.patientId);
    // Present but empty, since StudyParticulars carries no birth date; an empty age, by contrast,
    // leaves that attribute out altogether.
    put(d, DCM_PatientBirthDate, "");
    put(d, DCM_PatientSex, s.patientSex);
    if (!s.patientAge.empty())
        put(d, DCM_PatientAge, s.patientAge);
    put(d, DCM_StudyInstanceUID, s.studyInstanceUid);
    put(d, DCM_StudyDate, s.studyDate);
    put(d, DCM_StudyTime, s.studyTime);
    put(d, DCM_ReferringPhysicianName, s.referringPhysician);
    put(d, DCM_StudyID, "");
    put(d, DCM_AccessionNumber, s.accessionNumber);
    put(d, DCM_Modality, modality);
    // A fresh UID on every call, so the picture and the report each get their own series in the
    // shared study, told apart by seriesNumber 1 and 2.
    put(d, DCM_SeriesInstanceUID, platform::uuidDerivedUid());
    put(d, DCM_SeriesNumber, std::to_string(seriesNumber));
    put(d, DCM_InstanceNumber, "1");
    put(d, DCM_ConversionType, "WSD");
    put(d, DCM_Manufacturer, "");
    put(d, DCM_ContentDate, nowDate("%Y%m%d"));
    put(d, DCM_ContentTime, nowDate("%H%M%S"));
}

// The rows, columns, samples and photometric interpretation come from the parsed frame; the bit
// layout is fixed at 8 bits unsigned, and the image is marked as lossy JPEG baseline.
std::unique_ptr<DcmDataset> pictureDataset(
    const ExaminationObjects& objects, const JpegFrame& frame, const std::string& instanceUid)
{
    auto d = std::make_unique<DcmDataset>();
    putCommon(*d, objects.study, UID_SecondaryCaptureImageStorage, instanceUid, "US", 1);
    put(*d, DCM_PatientOrientation, "");
    d->putAndInsertUint16(DCM_SamplesPerPixel, static_cast<Uint16>(frame.samplesPerPixel));
    put(*d, DCM_PhotometricInterpretation, frame.photometricInterpretation);
    // Planar configuration is written only for three-sample colour; 0 means the samples of each
    // pixel are interleaved.
    if (frame.samplesPerPixel == 3)
        d->putAndInsertUint16(DCM_PlanarConfiguration, 0);
    d->putAndInsertUint16(DCM_Rows, static_cast<Uint16>(frame.rows));
    d->putAndInsertUint16(DCM_Columns, static_cast<Uint16>(frame.columns));
    d->putAndInsertUint16(DCM_BitsAllocated, 8);
    d->putAndInsertUint16(DCM_BitsStored, 8);
    d->putAndInsertUint16(DCM_HighBit, 7);
    d->putAndInsertUint16(DCM_PixelRepresentation, 0);
    put(*d, DCM_BurnedInAnnotation, "YES");
    put(*d, DCM_LossyImageCompression, "01");
    put(*d, DCM_LossyImageCompressionMethod, "ISO_10918_1");

    // The JPEG bytes as one fragment after an empty offset table.
    auto* sequence = new DcmPixelSequence(DCM_PixelSequenceTag);
    // The first item, left empty, is the basic offset table; a single fragment needs no offsets.
    sequence->insert(new DcmPixelItem(DCM_PixelItemTag));
    auto* fragment = new DcmPixelItem(DCM_PixelItemTag);
    std::vector<Uint8> bytes(objects.jpeg.begin(), objects.jpeg.end());
    if (bytes.size() % 2 != 0)
        bytes.push_back(0); // after the EOI marker, where decoders stop
    fragment->putUint8Array(bytes.data(), static_cast<unsigned long>(bytes.size()));
    sequence->insert(fragment);
    auto* pixels = new DcmPixelData(DCM_PixelData);
    // Marks the pixel data as already compressed in JPEG Baseline. The sequence and items were
    // made with new and are not deleted here, because the pixel data takes them and the dataset
    // takes the pixel data.
    pixels->putOriginalRepresentation(EXS_JPEGProcess1, nullptr, sequence);
    d->insert(pixels);
    d->updateOriginalXfer();
    return d;
}

// Series 2 with modality DOC. Acquisition date-time and the concept name sequence are present but
// empty.
std::unique_ptr<DcmDataset> pdfDataset(const ExaminationObjects& objects, const std::string& instanceUid)
{
    auto d = std::make_unique<DcmDataset>();
    putCommon(*d, objects.study, UID_EncapsulatedPDFStorage, instanceUid, "DOC", 2);
    put(*d, DCM_AcquisitionDateTime, "");
    put(*d, DCM_BurnedInAnnotation, "YES");
    put(*d, DCM_DocumentTitle, objects.documentTitle);
    d->insertEmptyElement(DCM_ConceptNameCodeSequence);
    put(*d, DCM_MIMETypeOfEncapsulatedDocument, "application/pdf");
    // The length is the PDF's own size before padding: a 999-byte PDF is stored as 1000 bytes with
    // a length of 999.
    d->putAndInsertUint32(DCM_EncapsulatedDocumentLength, static_cast<Uint32>(objects.pdf.size()));
    std::vector<Uint8> bytes(objects.pdf.begin(), objects.pdf.end());
    if (bytes.size() % 2 != 0)
        bytes.push_back(0); // the length above tells readers where the PDF ends
    d->putAndInsertUint8Array(
        DCM_EncapsulatedDocument, bytes.data(), static_cast<unsigned long>(bytes.size()));
    d->updateOriginalXfer();
    return d;
}

// Sends one dataset in the context the peer accepted for this SOP class and transfer syntax;
// context 0 means none was accepted. A failed send is turned into a Result by Association::broken,
// and any status other than success or a 0xB... warning gives Failed.
Result storeOne(
    Association& association, DcmDataset& dataset, const char* sopClass, const char* transferSyntax)
{
    const T_ASC_PresentationContextID context = association.contextFor(sopClass, transferSyntax);
    if (context == 0)
        return { Outcome::NotSupported, std::string("no context for ") + sopClass };
    Uint16 status = 0;
    const OFCondition cond = association.scu().sendSTORERequest(context, OFFilename(), &dataset, status);
    if (cond.bad())
        return Association::broken(cond);
    // Warnings (0xB...) still mean the instance was stored.
    if (status != STATUS_Success && (status & 0xF000) != 0xB000) {
        char text[32];
        // For example, 0xA700 gives Failed with "status 0xa700", while a warning such as 0xB007
        // falls through to success.
        std::snprintf(text, sizeof text, "status 0x%04x", status);
        return { Outcome::Failed, text };
    }
    return {};
}

} // namespace

// Pads the number to three digits and appends Y, M or D by unit, so ("46", 0) gives "046Y" and
// ("5", 1) gives "005M". The checks above keep std::stoi from throwing and keep the result to four
// characters.
std::string ageString(const std::string& age, int unit)
{
    if (age.empty() || age.size() > 3 || age.find_first_not_of("0123456789") != std::string::npos || unit < 0
        || unit > 2)
        return {};
    char text[8];
    std::snprintf(text, sizeof text, "%03d%c", std::stoi(age), "YMD"[unit]);
    return text;
}

// The JPEG is parsed before any connection is made. If the picture fails, the PDF is not tried and
// sent stays empty. If the PDF fails, sent still lists the picture.
StoreAnswer sendExamination(const Peer& peer, const Calling& calling, const ExaminationObjects& objects)
{
    StoreAnswer answer;
    std::optional<JpegFrame> frame;
    // An empty jpeg means no picture: no Secondary Capture context is offered and only the report
    // goes out.
    if (!objects.jpeg.empty()) {
        frame = baselineFrame(objects.jpeg);
        if (!frame) {
            answer.result = { Outcome::Failed, "the picture is no baseline JPEG" };
            return answer;
        }
    }
    Association association(peer, calling);
    if (frame)
        association.offer(UID_SecondaryCaptureImageStorage, { UID_JPEGProcess1TransferSyntax });
    association.offer(UID_EncapsulatedPDFStorage,
        { UID_LittleEndianExplicitTransferSyntax, UID_LittleEndianImplicitTransferSyntax });
    answer.result = association.open();
    if (!answer.result.ok())
        return answer;

    if (frame) {
        const std::string uid = platform::uuidDerivedUid();
        const auto dataset = pictureDataset(objects, *frame, uid);
        answer.result = storeOne(
            association, *dataset, UID_SecondaryCaptureImageStorage, UID_JPEGProcess1TransferSyntax);
        if (!answer.result.ok())
            return answer;
        answer.sent.push_back({ UID_SecondaryCaptureImageStorage, uid });
    }
    const std::string uid = platform::uuidDerivedUid();
    const auto dataset = pdfDataset(objects, uid);
    // Explicit VR is used when the peer accepted it, otherwise implicit. If neither was accepted,
    // contextFor gives 0 inside storeOne, which then returns NotSupported.
    const char* syntax
        = association.contextFor(UID_EncapsulatedPDFStorage, UID_LittleEndianExplicitTransferSyntax)
        ? UID_LittleEndianExplicitTransferSyntax
        : UID_LittleEndianImplicitTransferSyntax;
    answer.result = storeOne(association, *dataset, UID_EncapsulatedPDFStorage, syntax);
    if (answer.result.ok())
        answer.sent.push_back({ UID_EncapsulatedPDFStorage, uid });
    return answer;
}

} // namespace hc::dicom
