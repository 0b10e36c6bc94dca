#pragma once

// Texts of received datasets in UTF-8, through DCMTK's character set
// conversion (iconv). Worklists from Chinese RIS come as ISO_IR 192, GB18030,
// GBK or ISO 2022 IR 58, older ones as ISO_IR 100.

#include <optional>
#include <string>
#include <string_view>

namespace hc::dicom {

// The value's bytes as UTF-8, read in the dataset's Specific Character Set
// (0008,0005) (backslash-separated values switch by escape sequences; empty:
// ASCII). nullopt when a byte does not belong to the character set, or the
// set is one the conversion does not know: such a text is shown as
// kUndecodable, never as wrong characters. `personName` makes ^ and = reset
// the code extensions, as in a PN value.
std::optional<std::string> decodeText(
    std::string_view bytes, std::string_view specificCharacterSet, bool personName = false);

// What stands for a text that could not be decoded.
inline constexpr std::string_view kUndecodable = "（无法识别的字符）";

// A decoded person name as one text for 姓名: the ideographic group when there
// is one (Chinese characters), else the alphabetic group; its components
// joined without a separator when they are Chinese, with one space otherwise.
std::string displayName(std::string_view decodedPersonName);

} // namespace hc::dicom
