/*
 * Carries out the snippet file operations. Reads pass straight to the INI store, while write and
 * the removals first check the names and whether the file can be read, then hand the edit to the
 * store. Renames and moves load the whole file as RawText, one RawLine per line with its own
 * ending, change only the lines concerned and write all the bytes back through store. Every edit
 * reads the file afresh.
 */
#include "texttools/snippet_file.h"

#include "platform/gbk_text.h"
#include "platform/ini_line.h"
#include "platform/text_file.h"

#include <optional>
#include <system_error>

namespace hc::texttools {

namespace {

using platform::equalsIgnoringCase;
using platform::fromGbk;
using platform::toGbk;
using platform::trimIniBlanks;

// One line of the file as it stands, with its own line ending, read by the same
// rules as the INI store reads it.
struct RawLine {
    // Section and Entry come from the INI line reader; everything else, such as blanks, comments
    // and unreadable lines, is Other and belongs to whatever section precedes it.
    enum class Kind { Other, Section, Entry };
    std::string bytes; // GBK, without the ending
    std::string ending; // "\r\n", "\n", "\r" or "" (last line)
    Kind kind = Kind::Other;
    std::string name; // UTF-8
    // Counted by health; it can also be set on lines that still parse as sections or entries.
    bool damaged = false;
};

RawLine parseLine(std::string bytes, std::string ending, bool first)
{
    RawLine line;
    // The INI reader sees the UTF-8 text, while bytes keeps the GBK original for writing back.
    const std::string text = fromGbk(bytes);
    const platform::IniLine read = platform::readIniLine(text, first);
    // A line the store cannot read, or whose bytes do not survive the round
    // trip through UTF-8, is kept byte for byte and never edited.
    line.damaged = read.kind == platform::IniLine::Kind::Unreadable || bytes.find('\0') != std::string::npos
        || toGbk(text) != bytes;
    line.bytes = std::move(bytes);
    line.ending = std::move(ending);
    if (read.kind == platform::IniLine::Kind::Section)
        line.kind = RawLine::Kind::Section;
    else if (read.kind == platform::IniLine::Kind::Entry)
        line.kind = RawLine::Kind::Entry;
    line.name = std::string(read.name);
    return line;
}

// The whole file as lines; the bytes of lines not edited are written back as read.
class RawText {
public:
    static RawText parse(std::string_view rest)
    {
        RawText text;
        // One separator serves the whole file: '\n' if any line feed exists, else '\r'. A lone
        // '\r' inside a '\n' file therefore stays in its line's bytes.
        const char separator = rest.find('\n') == std::string_view::npos ? '\r' : '\n';
        while (!rest.empty()) {
            const std::size_t end = rest.find(separator);
            std::string_view piece = rest.substr(0, end);
            // Without a separator the rest is the last piece, and its ending stays empty; a file
            // ending in a separator gives no empty extra line, because the loop stops when rest is
            // empty.
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            std::string ending;
            if (end != std::string_view::npos) {
                ending = std::string(1, separator);
                // Example: "a\r\nb" gives "a" with the ending "\r\n" and "b" with no ending.
                if (separator == '\n' && piece.ends_with('\r')) {
                    piece.remove_suffix(1);
                    ending = "\r\n";
                }
            }
            text.lines.push_back(parseLine(std::string(piece), std::move(ending), text.lines.empty()));
        }
        return text;
    }

    // Joins each line's bytes and ending, so an unedited RawText gives back exactly the bytes that
    // were parsed.
    std::string bytes() const
    {
        std::string out;
        for (const RawLine& line : lines)
            out += line.bytes + line.ending;
        return out;
    }

    // Returns the first header whose name matches when letter case is ignored, as the INI rules
    // find sections.
    std::optional<std::size_t> findSection(std::string_view name) const
    {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == RawLine::Kind::Section && equalsIgnoringCase(lines[i].name, name))
                return i;
        }
        return std::nullopt;
    }

    // Returns the index of the next section header, or lines.size() for the last section; lines
    // before the first header belong to no section.
    std::size_t sectionEnd(std::size_t header) const
    {
        std::size_t i = header + 1;
        while (i < lines.size() && lines[i].kind != RawLine::Kind::Section)
            ++i;
        return i;
    }

    std::optional<std::size_t> findKey(std::size_t header, std::string_view key, std::size_t from = 0) const
    {
        // from can only raise the start of the search; entries are matched ignoring case, and the
        // first match wins.
        for (std::size_t i = std::max(header + 1, from); i < sectionEnd(header); ++i) {
            if (lines[i].kind == RawLine::Kind::Entry && equalsIgnoringCase(lines[i].name, key))
                return i;
        }
        return std::nullopt;
    }

    // The next entry line of the section after line `at`, if any.
    std::optional<std::size_t> nextEntry(std::size_t header, std::size_t at) const
    {
        // Non-entry lines such as blanks and comments are skipped, so two entries with a blank
        // line between them still count as neighbours.
        for (std::size_t i = at + 1; i < sectionEnd(header); ++i) {
            if (lines[i].kind == RawLine::Kind::Entry)
                return i;
        }
        return std::nullopt;
    }

    // Whether the last line has no ending. A move closes every line so that a
    // moved last line keeps apart from its new neighbour, and then gives the
    // file its open end back.
    bool openEnd()
    {
        const bool open = !lines.empty() && lines.back().ending.empty();
        for (RawLine& line : lines) {
            if (line.ending.empty())
                line.ending = "\r\n";
        }
        return open;
    }
    // Clears the ending of whatever line is last now, which after a move may be a different line
    // from the one that had no ending.
    void restoreEnd(bool open)
    {
        if (open && !lines.empty())
            lines.back().ending.clear();
    }

    // Every line but the last needs an ending once others follow it.
    void closeLines()
    {
        // The last line keeps a missing ending, so a file without a final line break stays that
        // way after a rename.
        for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
            if (lines[i].ending.empty())
                lines[i].ending = "\r\n";
        }
    }

    std::vector<RawLine> lines;
};

SnippetEdit refused(std::string_view message)
{
    return { SnippetEdit::Outcome::Refused, std::string(message) };
}

// Messages come in threes, one for each level of name.
struct LevelMessages {
    std::string_view organ;
    std::string_view disease;
    std::string_view note;

    std::string_view operator()(SnippetLevel level) const
    {
        return level == SnippetLevel::Organ ? organ : level == SnippetLevel::Disease ? disease : note;
    }
};

constexpr LevelMessages emptyNameMessage { kEmptyOrganName, kEmptyDiseaseName, kEmptyNoteName };
constexpr LevelMessages duplicateRenameMessage { kDuplicateOrganRename, kDuplicateDiseaseRename, kDuplicateNoteRename };

// A key name the INI format would read back as something else.
bool unusableKey(std::string_view name)
{
    // Callers pass the trimmed name, so a leading blank cannot hide "[" or ";".
    return name.find('=') != std::string_view::npos || name.starts_with('[') || name.starts_with(';');
}

bool unusableSection(std::string_view name)
{
    // Only line breaks are refused here, because they would split the header line.
    return name.find_first_of("\r\n") != std::string_view::npos;
}

std::string fileName(const std::filesystem::path& file)
{
    const auto u8 = file.filename().u8string();
    return std::string(u8.begin(), u8.end());
}

} // namespace

std::string unreadableFileMessage(const std::filesystem::path& file)
{
    return "文件“" + fileName(file) + "”无法读取，为免覆盖其中的内容，本次修改没有写入。";
}

std::string unwritableFileMessage(const std::filesystem::path& file)
{
    return "文件“" + fileName(file) + "”无法写入（可能是只读文件或磁盘已满），本次修改没有保存。";
}

namespace {

// The file as whole text for an edit: nothing when it exists but cannot be read.
// A missing file is empty text.
std::optional<RawText> loadForEdit(const std::filesystem::path& path)
{
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return RawText {};
    const auto bytes = platform::readFileBytes(path);
    // An existing file that cannot be read gives nullopt, and callers turn that into the
    // unreadable message instead of writing.
    if (!bytes)
        return std::nullopt;
    return RawText::parse(*bytes);
}

bool existsButUnreadable(const std::filesystem::path& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec) && !platform::readFileBytes(path);
}

SnippetEdit store(const std::filesystem::path& path, RawText& text)
{
    // The lines are closed first, so any line that gained neighbours after it has an ending before
    // the bytes are joined.
    text.closeLines();
    // A failed write reports Failed; Changed is returned only after the write succeeded.
    if (!platform::writeFileAtomically(path, text.bytes()))
        return { SnippetEdit::Outcome::Failed, unwritableFileMessage(path) };
    return { SnippetEdit::Outcome::Changed, {} };
}

} // namespace

SnippetFile::SnippetFile(std::filesystem::path path)
    : m_ini(std::move(path))
{
}

std::vector<std::string> SnippetFile::sections() const
{
    return m_ini.sections();
}

std::vector<std::string> SnippetFile::keys(std::string_view section) const
{
    return m_ini.keys(section);
}

std::vector<platform::IniSectionKeys> SnippetFile::outline() const
{
    return m_ini.outline();
}

std::string SnippetFile::value(std::string_view section, std::string_view key) const
{
    return m_ini.read(section, key);
}

bool SnippetFile::hasKey(std::string_view section, std::string_view key) const
{
    return m_ini.contains(section, key);
}

// A missing file reports neither unreadable nor damaged lines; otherwise the damaged lines are
// counted from a fresh parse.
SnippetHealth SnippetFile::health() const
{
    SnippetHealth health;
    std::error_code ec;
    if (!std::filesystem::exists(path(), ec))
        return health;
    const auto bytes = platform::readFileBytes(path());
    if (!bytes) {
        health.unreadable = true;
        return health;
    }
    for (const RawLine& line : RawText::parse(*bytes).lines)
        health.damagedLines += line.damaged ? 1 : 0;
    return health;
}

SnippetEdit SnippetFile::write(
    std::string_view section, std::string_view key, std::string_view value, SnippetLevel keyLevel)
{
    // An empty section always gets the organ message, whatever keyLevel says.
    if (trimIniBlanks(section).empty())
        return refused(kEmptyOrganName);
    if (trimIniBlanks(key).empty())
        return refused(emptyNameMessage(keyLevel));
    // The key is checked after trimming, the section as given.
    if (unusableKey(trimIniBlanks(key)) || unusableSection(section))
        return refused(kUnusableName);
    // Checked before the store writes, so an existing file that cannot be read is never replaced.
    if (existsButUnreadable(path()))
        return { SnippetEdit::Outcome::Failed, unreadableFileMessage(path()) };
    if (!m_ini.write(section, key, value))
        return { SnippetEdit::Outcome::Failed, unwritableFileMessage(path()) };
    return { SnippetEdit::Outcome::Changed, {} };
}

SnippetEdit SnippetFile::removeKey(std::string_view section, std::string_view key)
{
    if (existsButUnreadable(path()))
        return { SnippetEdit::Outcome::Failed, unreadableFileMessage(path()) };
    // A missing key returns the default edit: Unchanged, with no message.
    if (!m_ini.contains(section, key))
        return {};
    if (!m_ini.deleteKey(section, key))
        return { SnippetEdit::Outcome::Failed, unwritableFileMessage(path()) };
    return { SnippetEdit::Outcome::Changed, {} };
}

SnippetEdit SnippetFile::removeSection(std::string_view section)
{
    auto text = loadForEdit(path());
    if (!text)
        return { SnippetEdit::Outcome::Failed, unreadableFileMessage(path()) };
    // The presence check uses the trimmed name on a fresh load, but the store deletes by the name
    // as given.
    if (!text->findSection(trimIniBlanks(section)))
        return {};
    if (!m_ini.deleteSection(section))
        return { SnippetEdit::Outcome::Failed, unwritableFileMessage(path()) };
    return { SnippetEdit::Outcome::Changed, {} };
}

SnippetEdit SnippetFile::renameSection(std::string_view section, std::string_view newName)
{
    const std::string_view name = trimIniBlanks(newName);
    if (name.empty())
        return refused(kEmptyOrganName);
    if (unusableSection(name))
        return refused(kUnusableName);
    auto text = loadForEdit(path());
    if (!text)
        return { SnippetEdit::Outcome::Failed, unreadableFileMessage(path()) };
    const auto header = text->findSection(trimIniBlanks(section));
    if (!header)
        return {};
    // Example: renaming "Liver" to "liver" finds the same header as its own duplicate, so the
    // rename is allowed, and it is written because the bytes differ.
    const auto other = text->findSection(name);
    if (other && *other != *header)
        return refused(kDuplicateOrganRename);
    RawLine& line = text->lines[*header];
    // The whole header line becomes "[name]", so anything else on the original line, such as
    // blanks around the brackets, is not kept.
    const std::string bytes = toGbk("[" + std::string(name) + "]");
    if (bytes == line.bytes)
        return {};
    line.bytes = bytes;
    line.name = std::string(name);
    return store(path(), *text);
}

SnippetEdit SnippetFile::renameKey(
    std::string_view section, std::string_view key, std::string_view newName, SnippetLevel level)
{
    const std::string_view name = trimIniBlanks(newName);
    if (name.empty())
        return refused(emptyNameMessage(level));
    if (unusableKey(name))
        return refused(kUnusableName);
    auto text = loadForEdit(path());
    if (!text)
        return { SnippetEdit::Outcome::Failed, unreadableFileMessage(path()) };
    const auto header = text->findSection(trimIniBlanks(section));
    if (!header)
        return {};
    const auto at = text->findKey(*header, trimIniBlanks(key));
    if (!at)
        return {};
    // Duplicates are looked for only in the same section; the entry's own line, even in another
    // letter case, does not count.
    const auto other = text->findKey(*header, name);
    if (other && *other != *at)
        return refused(duplicateRenameMessage(level));
    RawLine& line = text->lines[*at];
    // "=" is a single byte that no GBK character contains, so the value's
    // bytes after it stay exactly as they are.
    const std::string bytes = toGbk(name) + line.bytes.substr(line.bytes.find('='));
    if (bytes == line.bytes)
        return {};
    line.bytes = bytes;
    line.name = std::string(name);
    return store(path(), *text);
}

SnippetPick SnippetFile::pickSection(std::string_view section) const
{
    const auto text = loadForEdit(path());
    // A file that cannot be read and a missing section both give the empty pick, of kind None.
    if (!text)
        return {};
    const auto header = text->findSection(trimIniBlanks(section));
    if (!header)
        return {};
    SnippetPick pick;
    pick.kind = SnippetPick::Kind::Section;
    // The stored name, not the argument, so a later move finds the section as it is spelled in the
    // file.
    pick.section = text->lines[*header].name;
    // Runs from the header through the line before the next header; each line is converted to
    // UTF-8 and ended with "\r\n", whatever its own ending was.
    for (std::size_t i = *header; i < text->sectionEnd(*header); ++i)
        pick.text += fromGbk(text->lines[i].bytes) + "\r\n";
    return pick;
}

SnippetPick SnippetFile::pickEntry(std::string_view section, std::string_view key) const
{
    const auto text = loadForEdit(path());
    if (!text)
        return {};
    const auto header = text->findSection(trimIniBlanks(section));
    if (!header)
        return {};
    const auto at = text->findKey(*header, trimIniBlanks(key));
    if (!at)
        return {};
    SnippetPick pick;
    pick.kind = SnippetPick::Kind::Entry;
    pick.section = text->lines[*header].name;
    pick.key = text->lines[*at].name;
    // The whole trimmed line: key, "=" and value as stored.
    pick.text = std::string(trimIniBlanks(fromGbk(text->lines[*at].bytes)));
    return pick;
}

SnippetEdit SnippetFile::move(
    const SnippetPick& pick, std::string_view targetSection, std::string_view targetKey, MoveSide side)
{
    if (pick.empty())
        return {};
    // A target key of only blanks counts as a section target.
    const bool targetIsSection = trimIniBlanks(targetKey).empty();
    if (pick.kind == SnippetPick::Kind::Entry && targetIsSection)
        return refused(kDiseaseOntoOrgan);
    if (pick.kind == SnippetPick::Kind::Section && !targetIsSection)
        return refused(kOrganOntoDisease);

    auto text = loadForEdit(path());
    if (!text)
        return { SnippetEdit::Outcome::Failed, unreadableFileMessage(path()) };
    auto& lines = text->lines;
    // The picked item is found again by its stored name, so it moves as it stands in the file now,
    // not as the pick's text recorded it.
    const auto from = text->findSection(pick.section);
    const auto target = text->findSection(trimIniBlanks(targetSection));
    if (!from || !target)
        return {};

    if (pick.kind == SnippetPick::Kind::Section) {
        const std::size_t end = text->sectionEnd(*from);
        if (*from == *target)
            return {};
        // Already in place: the picked section directly precedes (before) or
        // follows (after) the target.
        if (side == MoveSide::Before && end == *target)
            return {};
        if (side == MoveSide::After && text->sectionEnd(*target) == *from)
            return {};
        // Taken before any line moves, because the lines moved may include the last one.
        const bool openEnd = text->openEnd();
        std::vector<RawLine> block(lines.begin() + static_cast<std::ptrdiff_t>(*from),
            lines.begin() + static_cast<std::ptrdiff_t>(end));
        // The block is copied first and then erased; the indices after the block shift down by its
        // length.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*from),
            lines.begin() + static_cast<std::ptrdiff_t>(end));
        // Found again because the erase moved the target; the lookup succeeds because the target
        // header lies outside the erased block.
        const std::size_t targetHeader = *text->findSection(trimIniBlanks(targetSection));
        // After means past the target's whole section, which is before its next header or at the
        // end of the file.
        const std::size_t insertAt = side == MoveSide::Before ? targetHeader : text->sectionEnd(targetHeader);
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), block.begin(), block.end());
        text->restoreEnd(openEnd);
        return store(path(), *text);
    }

    // Both are looked up by name ignoring case, each within its own section.
    const auto entry = text->findKey(*from, pick.key);
    const auto targetEntry = text->findKey(*target, trimIniBlanks(targetKey));
    if (!entry || !targetEntry)
        return {};
    if (*from != *target) {
        // Across sections, an entry of the same name in the target refuses the move, even one that
        // differs only in letter case.
        if (text->findKey(*target, pick.key))
            return refused(kDuplicateDiseaseMove);
    } else {
        if (*entry == *targetEntry)
            return {};
        // Moving before the entry that already follows it, or after the entry it already follows,
        // would not change the order.
        if (side == MoveSide::Before && text->nextEntry(*from, *entry) == targetEntry)
            return {};
        if (side == MoveSide::After && text->nextEntry(*target, *targetEntry) == entry)
            return {};
    }
    const bool openEnd = text->openEnd();
    RawLine moved = lines[*entry];
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*entry));
    // Erasing a line above the target shifts the target up by one. Example: entry 3, target 6,
    // After: the target becomes 5 and the line is inserted at 6.
    const std::size_t targetAt = *entry < *targetEntry ? *targetEntry - 1 : *targetEntry;
    const std::size_t insertAt = side == MoveSide::Before ? targetAt : targetAt + 1;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(moved));
    text->restoreEnd(openEnd);
    return store(path(), *text);
}

} // namespace hc::texttools
