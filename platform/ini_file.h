#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hc::platform {

// An INI text file with the rules of the Windows private-profile functions,
// which the system's files (set.dll, 个人模板.txt, 个人备注.txt) were written by:
//
// - GBK on disk, lines ending in CR LF; "[name]" opens a section, "key=value"
//   lines follow. Names and values are UTF-8 at this interface.
// - Section and key names match ignoring letter case; leading and trailing
//   blanks of names and values are not significant; a value enclosed in a
//   pair of matching quotes is read without them. The first section of a name
//   and its first key of a name are the ones read and written.
// - A missing file, section or key reads as the default; a key present with an
//   empty value reads as the empty text.
// - A write creates the file, section and key as needed (a new key goes to the
//   end of its section, a new section to the end of the file) and replaces an
//   existing value in place. Lines the parser does not understand (comments,
//   lines without "=", damaged bytes) are kept as they are.
// - Every operation reads the file afresh and every change is written at once,
//   replacing the file atomically. Failures are reported only by the return
//   value; a file that cannot be read behaves as an empty one.
//
// One object per file path; it holds no contents, so several objects on the
// same path see each other's changes.
// One section as listed, with its key names (see IniFile::outline).
struct IniSectionKeys {
    std::string name;
    std::vector<std::string> keys;
};

class IniFile {
public:
    // The buffer size the system's list calls used, in GBK bytes.
    static constexpr std::size_t kListBufferBytes = 255;

    explicit IniFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return m_path; }

    std::string read(
        std::string_view section, std::string_view key, std::string_view defaultValue = {}) const;

    // read() through lenientNumber(), with the default given as text as the
    // system does (so a present empty value reads as 0).
    int readNumber(std::string_view section, std::string_view key, std::string_view defaultText) const;

    // Whether the key is present in the section (with any value).
    bool contains(std::string_view section, std::string_view key) const;

    // Writes key=value. Line breaks inside the value or key would split the
    // line and are turned into spaces. Empty section or key names are refused.
    bool write(std::string_view section, std::string_view key, std::string_view value);

    // Key names of the section in file order, as a list call into a buffer of
    // `bufferBytes` returns them: each name takes its GBK length plus one NUL,
    // and the first name that does not fit whole ends the list (names ending
    // exactly at the last byte are listed). Lines without "=" and comments are
    // not keys.
    std::vector<std::string> keys(std::string_view section, std::size_t bufferBytes = kListBufferBytes) const;

    // Section names in file order, with the same buffer rule.
    std::vector<std::string> sections(std::size_t bufferBytes = kListBufferBytes) const;

    // sections() with the keys() of each, from one reading of the file: what a
    // tree of all sections and their keys needs, without reading a large file
    // once per section.
    std::vector<IniSectionKeys> outline(std::size_t bufferBytes = kListBufferBytes) const;

    // Removes the first line of the key in the section.
    bool deleteKey(std::string_view section, std::string_view key);

    // Removes every section of that name with all its lines.
    bool deleteSection(std::string_view section);

private:
    std::filesystem::path m_path;
};

// The system's lenient text-to-number conversion: optional leading blanks and
// sign, then the leading decimal digits; text without leading digits reads as
// 0, and values beyond the int range are clamped to it.
int lenientNumber(std::string_view text);

} // namespace hc::platform
