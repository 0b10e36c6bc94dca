/*
 * Checks an examination's DICOM identity against its limits and returns the first fault as a
 * message, or an empty string when there is none.
 */
#include "records/exam_identity.h"

#include <string_view>

namespace hc::records {

namespace {

std::size_t characters(std::string_view utf8)
{
    std::size_t n = 0;
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "患者", 6 bytes, counts 2.
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

bool hasControl(std::string_view text)
{
    for (unsigned char c : text) {
        // UTF-8 multi-byte sequences use bytes from 0x80 up, so only ASCII controls match.
        if (c < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

bool validUid(std::string_view uid)
{
    // The caller makes sure the UID is not empty; the limit of 64 is in bytes.
    if (uid.size() > 64 || uid.front() == '.' || uid.back() == '.')
        return false;
    char before = '.';
    for (char c : uid) {
        // components are numbers without leading zeros, never empty
        if (!(c == '.' || (c >= '0' && c <= '9')) || (c == '.' && before == '.'))
            return false;
        before = c;
    }
    for (std::size_t i = 0; i + 1 < uid.size(); ++i) {
        // A component may be "0" but may not start with 0 and go on: "1.0.2" passes, "1.02" fails.
        if (uid[i] == '0' && (i == 0 || uid[i - 1] == '.') && uid[i + 1] != '.')
            return false;
    }
    return true;
}

} // namespace

std::string identityFault(const ExamIdentity& identity)
{
    const std::pair<const char*, const std::string*> texts[]
        = { { kPatientIdName, &identity.patientId }, { kAccessionName, &identity.accession } };
    for (const auto& [name, value] : texts) {
        if (hasControl(*value))
            return std::string("\"") + name + "\" holds a control character";
    }
    if (characters(identity.patientId) > 64)
        return std::string("\"") + kPatientIdName + "\" is longer than 64 characters";
    if (characters(identity.accession) > 16)
        return std::string("\"") + kAccessionName + "\" is longer than 16 characters";
    if (!identity.studyUid.empty() && !validUid(identity.studyUid))
        return std::string("\"") + kStudyUidName + "\" is not a UID (digits and dots, at most 64)";
    return {};
}

} // namespace hc::records
