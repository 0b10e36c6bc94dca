#pragma once

#include "platform/ini_file.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A personal snippet file (个人模板.txt with one section per organ, 个人备注.txt
// with the one section "个人备注"): an INI file read and written through the
// platform's INI store, plus the whole-text edits that the INI functions cannot
// do, renaming and moving, which change only the lines they concern and leave
// every other byte of the file as it was.
//
// Sections and keys are found by the INI rules (first of a name, letter case
// ignored). A damaged file (bytes that are not GBK, binary, lines without "=")
// is read as far as it can be; its unreadable lines are never rewritten, and
// nothing is written at all until an edit asks for it. A file that exists but
// cannot be read is never written, so that an edit cannot replace contents
// that were not seen. Main thread only; the object holds no contents.
namespace hc::texttools {

// What an edit did. A refusal or a failure comes with the message for the user.
struct SnippetEdit {
    enum class Outcome {
        Changed, // the file was written
        Unchanged, // nothing to do (the item is gone, or the move changes no order)
        Refused, // the edit would break the file's structure; nothing written
        Failed, // the file could not be read or written; nothing changed
    };
    Outcome outcome = Outcome::Unchanged;
    std::string message; // UTF-8, for Refused and Failed

    bool changed() const { return outcome == Outcome::Changed; }
};

// An item remembered by "平移此项" until a move: a whole section (organ) or one
// entry line (disease or note). The text is the item as stored when picked.
struct SnippetPick {
    enum class Kind { None, Section, Entry };
    Kind kind = Kind::None;
    std::string section;
    std::string key; // entries only
    std::string text; // UTF-8: the section's lines, or "key=value"

    bool empty() const { return kind == Kind::None; }
};

enum class MoveSide { Before, After };

// The kind of item a name belongs to, for the messages of a refusal.
enum class SnippetLevel { Organ, Disease, Note };

// How readable a file is.
struct SnippetHealth {
    bool unreadable = false; // the file exists but cannot be read at all
    std::size_t damagedLines = 0; // lines kept but not understood
};

class SnippetFile {
public:
    explicit SnippetFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return m_ini.path(); }

    // ---- reading (through the INI store; lists within 255 bytes)
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;
    // Every listed section with its listed keys, from one reading of the file.
    std::vector<platform::IniSectionKeys> outline() const;
    std::string value(std::string_view section, std::string_view key) const; // empty when missing
    bool hasKey(std::string_view section, std::string_view key) const;
    SnippetHealth health() const;

    // ---- edits
    // Writes key=value, adding a new section at the end of the file and a new
    // key at the end of its section. Empty names are refused with the level's
    // message; so is a key the INI format cannot hold (with "=", or beginning
    // with "[" or ";").
    SnippetEdit write(
        std::string_view section, std::string_view key, std::string_view value, SnippetLevel keyLevel);
    SnippetEdit removeKey(std::string_view section, std::string_view key);
    SnippetEdit removeSection(std::string_view section);

    // Renames in place: the section line, or the key of one entry of that
    // section, takes the new name; values, order and every other line stay.
    // An empty name, or one that another item of the same level already has,
    // is refused with a message.
    SnippetEdit renameSection(std::string_view section, std::string_view newName);
    SnippetEdit renameKey(
        std::string_view section, std::string_view key, std::string_view newName, SnippetLevel level);

    // ---- pick and move
    SnippetPick pickSection(std::string_view section) const; // empty pick when missing
    SnippetPick pickEntry(std::string_view section, std::string_view key) const;
    // Moves the picked item before or after the target: a section (targetKey
    // empty) or an entry. A section goes before the target's section line or
    // after the target's whole section; an entry goes into the target's section
    // next to the target's line. The item moves as it stands in the file now.
    // Moving onto itself or onto the place it already has changes nothing;
    // moving across levels, or an entry into a section that already holds
    // its name, is refused with a message.
    SnippetEdit move(
        const SnippetPick& pick, std::string_view targetSection, std::string_view targetKey, MoveSide side);

private:
    platform::IniFile m_ini;
};

// The messages of the refusals, as shown (title "提示").
inline constexpr std::string_view kEmptyOrganName = "器官名称不能为空！";
inline constexpr std::string_view kEmptyDiseaseName = "疾病名称不能为空！";
inline constexpr std::string_view kEmptyNoteName = "备注名称不能为空！";
inline constexpr std::string_view kDiseaseOntoOrgan = "疾病项不能移动到器官项，本次平移取消。";
inline constexpr std::string_view kOrganOntoDisease = "器官项不能移动到疾病项，本次平移取消。";
inline constexpr std::string_view kDuplicateDiseaseMove = "同一器官项内不许有两个同名疾病，本次平移取消。";
inline constexpr std::string_view kDuplicateOrganRename = "已有同名的器官项，本次重命名取消。";
inline constexpr std::string_view kDuplicateDiseaseRename
    = "同一器官项内不许有两个同名疾病，本次重命名取消。";
inline constexpr std::string_view kDuplicateNoteRename = "已有同名的个人备注，本次重命名取消。";
inline constexpr std::string_view kUnusableName = "名称中不能含有“=”，也不能以“[”或“;”开头。";

// The message for a file that cannot be read or written, naming the file.
std::string unreadableFileMessage(const std::filesystem::path& file);
std::string unwritableFileMessage(const std::filesystem::path& file);

} // namespace hc::texttools
