/*
 * Tests the two text steps of the DICOM code. decodeText turns a value's bytes, read under its
 * Specific Character Set, into UTF-8, or gives nullopt when they cannot be decoded. displayName
 * turns a DICOM person name into the text shown on the form. Both tests are tables, and a failure
 * prints the case's label or input.
 */
#include "dicom/dicom_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using hc::dicom::decodeText;
using hc::dicom::displayName;

// personName marks a person-name value. In such a value ^ and = separate components, and in the IR
// 58 case an escape sequence follows each delimiter. The expected field is nullopt when decoding
// must fail.
struct DecodingCase {
    const char* what;
    std::string charset;
    std::string bytes;
    bool personName;
    std::optional<std::string> expected;
};

TEST(DicomText, DecodesTheCharacterSetsOfChineseWorklists)
{
    const DecodingCase cases[] = {
        { "UTF-8", "ISO_IR 192", "王^小东", true, "王^小东" },
        { "GB18030", "GB18030", "\xcd\xf5^\xd0\xa1\xb6\xab", true, "王^小东" },
        { "GB18030 four-byte character", "GB18030", "\x95\x32\x82\x36", false, "𠀀" },
        { "GBK", "GBK", "\xcd\xf5^\xd0\xa1\xb6\xab", true, "王^小东" },
        { "ISO 2022 IR 58, escape after each delimiter", "\\ISO 2022 IR 58",
            "Zhang^XiaoDong=\x1b$)A\xd5\xc5^\x1b$)A\xd0\xa1\xb6\xab=", true, "Zhang^XiaoDong=张^小东=" },
        { "ISO_IR 100", "ISO_IR 100", "M\xfcller^J\xf6rg", true, "Müller^Jörg" },
        { "padded value of the character set", "GB18030 ", "\xcd\xf5", false, "王" },
        { "ASCII needs no character set", "", "Wang^Xiaodong", true, "Wang^Xiaodong" },
        { "high bytes without a character set", "", "\xcd\xf5", true, std::nullopt },
        { "broken UTF-8", "ISO_IR 192", "\xcd\xf5", true, std::nullopt },
        { "bytes outside GBK", "GBK", "\xcd\xf5\xff\xff", false, std::nullopt },
        { "character set unknown to the conversion", "ISO_IR 999", "\xcd\xf5", false, std::nullopt },
    };
    // High bytes with no character set, broken UTF-8, bytes outside GBK, and a character-set name
    // the converter does not know all give nullopt. None of them gives a partial string.
    for (const DecodingCase& c : cases)
        EXPECT_EQ(decodeText(c.bytes, c.charset, c.personName), c.expected) << c.what;
}

// The ideographic group is chosen when it is present. Otherwise the alphabetic group's components
// are joined by single spaces and empty components are dropped, so "Smith^John^^Dr" becomes "Smith
// John Dr". An empty name stays empty.
TEST(DicomText, NamesForTheForm)
{
    const std::pair<std::string, std::string> cases[] = {
        { "王^小东", "王小东" },
        { "Wang^Xiaodong=王^小东=wang^xiao", "王小东" },
        { "Wang^Xiaodong==", "Wang Xiaodong" },
        { "张三", "张三" },
        { "Smith^John^^Dr", "Smith John Dr" },
        { "", "" },
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(displayName(name), expected) << name;
}

} // namespace
