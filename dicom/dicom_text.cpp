/*
 * Turns received text values into UTF-8. Pure ASCII passes through, ISO_IR 192 is only validated,
 * and other sets are converted by DcmSpecificCharacterSet, with the result validated again.
 * displayName then reduces a decoded person name to one group and joins its components.
 */
#include "dicom/dicom_text.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/dcmdata/dcspchrs.h>

#include <vector>

namespace hc::dicom {

namespace {

bool asciiOnly(std::string_view text)
{
    for (unsigned char c : text) {
        if (c >= 0x80)
            return false;
    }
    return true;
}

bool validUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the count of continuation bytes: 0xxxxxxx none, 110xxxxx one,
        // 1110xxxx two, 11110xxx three. Any other byte, such as a stray continuation byte, gives
        // -1.
        const int more = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Leads 0xC0 and 0xC1 are refused, and all continuation bytes must lie inside the text: E4
        // B8 at the end gives 0 + 2 >= 2 and fails.
        if (more < 0 || (more > 0 && c < 0xC2) || i + more >= text.size() + (more == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += more + 1;
    }
    return true;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\0'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    // Always yields at least one part: empty text gives one empty part, and "a^^b" gives "a", ""
    // and "b"; displayName relies on this for groups[0].
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

} // namespace

std::optional<std::string> decodeText(
    std::string_view bytes, std::string_view specificCharacterSet, bool personName)
{
    const std::string_view charset = trimmed(specificCharacterSet);
    // Plain ASCII reads the same in every character set of the standard but
    // the ISO 2022 ones, where an escape byte (0x1B) would switch sets.
    if (asciiOnly(bytes) && bytes.find('\x1b') == std::string_view::npos)
        return std::string(bytes);
    // Non-ASCII bytes with no declared set, or with plain ASCII declared, cannot be read.
    if (charset.empty() || charset == "ISO_IR 6")
        return std::nullopt;
    if (charset == "ISO_IR 192")
        return validUtf8(bytes) ? std::optional<std::string>(bytes) : std::nullopt;
    DcmSpecificCharacterSet converter;
    if (converter.selectCharacterSet(OFString(charset.data(), charset.size())).bad())
        return std::nullopt;
    // A byte outside the set is an error, never skipped or replaced.
    converter.setConversionFlags(OFCharacterEncoding::AbortTranscodingOnIllegalSequence);
    OFString out;
    if (converter.convertString(bytes.data(), bytes.size(), out, personName ? "^=" : "").bad()
        || !validUtf8(std::string_view(out.c_str(), out.length())))
        return std::nullopt;
    return std::string(out.c_str(), out.length());
}

std::string displayName(std::string_view decodedPersonName)
{
    const std::vector<std::string_view> groups = split(decodedPersonName, '=');
    std::string_view group = groups[0];
    // "Zhang^San=张^三" takes the second group and gives "张三"; with that group blank, "Zhang^San="
    // gives "Zhang San".
    if (groups.size() > 1 && !trimmed(groups[1]).empty())
        group = groups[1];
    std::string out;
    for (std::string_view component : split(group, '^')) {
        component = trimmed(component);
        if (component.empty())
            continue;
        // A space joins two components only when both the text so far and the new component are
        // ASCII.
        const bool spaced = !out.empty() && asciiOnly(component) && asciiOnly(out);
        if (spaced)
            out += ' ';
        out += component;
    }
    return out;
}

} // namespace hc::dicom
