/*
 * Implements IniFile by loading the whole file into a Document, a vector of Line records that keep
 * each line's raw bytes beside its parsed kind, name and value. Every public call loads the file
 * afresh and locates lines with findSection and findKey, which match names with
 * equalsIgnoringCase. Changing calls edit the line vector, serialise it with bytes() and hand the
 * result to writeFileAtomically. Lines left untouched are written back from their raw bytes, so
 * comments and undecodable lines survive; only new or replaced lines are rebuilt through toGbk.
 * The list calls (keys, sections, outline) cap their results with the buffer rule in
 * appendWithinBuffer.
 */
#include "platform/ini_file.h"

#include "platform/gbk_text.h"
#include "platform/ini_line.h"
#include "platform/text_file.h"

#include <limits>
#include <optional>
#include <unordered_map>

namespace hc::platform {

namespace {

// Replaces each CR and LF with a space, one for one, so a written name or value can never split
// into two lines; "a\r\nb" becomes "a  b".
std::string oneLine(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

// One line of the loaded file; readIniLine's Blank, Comment and Unreadable kinds all become Other,
// and only raw matters for them.
struct Line {
    enum class Kind { Other, Section, Entry };

    std::string raw; // the line's own bytes, kept for lines not changed
    Kind kind = Kind::Other;
    std::string name; // UTF-8 section or key name
    std::string value; // UTF-8 value as stored (entries only)
};

// Parses the decoded text but keeps the undecoded bytes in raw; `first` lets readIniLine drop a
// byte-order mark on the file's first line only.
Line parseLine(std::string raw, bool first)
{
    Line line;
    const std::string text = fromGbk(raw);
    line.raw = std::move(raw);
    const IniLine read = readIniLine(text, first);
    if (read.kind == IniLine::Kind::Section) {
        line.kind = Line::Kind::Section;
        // The copy is needed: read.name views into `text`, which is destroyed when this function
        // returns.
        line.name = std::string(read.name);
    } else if (read.kind == IniLine::Kind::Entry) {
        line.kind = Line::Kind::Entry;
        line.name = std::string(read.name);
        line.value = std::string(read.value);
    }
    return line;
}

class Document {
public:
    // A file that cannot be read gives an empty document, so callers treat it like an empty file.
    static Document load(const std::filesystem::path& path)
    {
        Document doc;
        const auto bytes = readFileBytes(path);
        if (!bytes)
            return doc;
        std::string_view rest = *bytes;
        // Files from other tools may end lines with CR only.
        const char separator = rest.find('\n') == std::string_view::npos ? '\r' : '\n';
        // Splitting ends when nothing is left, so a trailing separator adds no empty line:
        // "a\r\nb\r\n" gives "a" and "b", while "a\n\n" gives "a" and "". A lone CR inside an LF
        // file stays in its line.
        while (!rest.empty()) {
            const std::size_t end = rest.find(separator);
            std::string_view raw = rest.substr(0, end);
            // Without a further separator the rest is the last line and is consumed whole.
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            if (separator == '\n' && raw.ends_with('\r'))
                raw.remove_suffix(1);
            doc.m_lines.push_back(parseLine(std::string(raw), doc.m_lines.empty()));
        }
        return doc;
    }

    // Every line, the last included, gets CR LF, so a file with LF or CR endings, or none after
    // its last line, is rewritten in CR LF form.
    std::string bytes() const
    {
        std::string out;
        for (const Line& line : m_lines) {
            out += line.raw;
            out += "\r\n";
        }
        return out;
    }

    std::vector<Line>& lines() { return m_lines; }
    const std::vector<Line>& lines() const { return m_lines; }

    // Index of the first header of the section, if any.
    std::optional<std::size_t> findSection(std::string_view name, std::size_t from = 0) const
    {
        // `from` lets deleteKey continue the search after a header it has already tried.
        for (std::size_t i = from; i < m_lines.size(); ++i) {
            if (m_lines[i].kind == Line::Kind::Section && equalsIgnoringCase(m_lines[i].name, name))
                return i;
        }
        return std::nullopt;
    }

    // One past the last line of the section whose header is at `header`.
    std::size_t sectionEnd(std::size_t header) const
    {
        // The section runs to the next Section line or the end of the file; blank, comment and
        // unreadable lines all belong to it.
        std::size_t i = header + 1;
        while (i < m_lines.size() && m_lines[i].kind != Line::Kind::Section)
            ++i;
        return i;
    }

    // Searches only this header's section, so a key of the same name under a later header of the
    // same section name is not seen.
    std::optional<std::size_t> findKey(std::size_t header, std::string_view key) const
    {
        const std::size_t end = sectionEnd(header);
        for (std::size_t i = header + 1; i < end; ++i) {
            if (m_lines[i].kind == Line::Kind::Entry && equalsIgnoringCase(m_lines[i].name, key))
                return i;
        }
        return std::nullopt;
    }

private:
    std::vector<Line> m_lines;
};

// A new or replaced entry is written as "key=value" with no blanks around '=', whatever spacing
// the old line had.
Line entryLine(std::string_view key, std::string_view value)
{
    Line line;
    line.kind = Line::Kind::Entry;
    line.name = std::string(key);
    line.value = std::string(value);
    line.raw = toGbk(line.name + "=" + line.value);
    return line;
}

Line sectionLine(std::string_view name)
{
    Line line;
    line.kind = Line::Kind::Section;
    line.name = std::string(name);
    line.raw = toGbk("[" + line.name + "]");
    return line;
}

// Strips one pair of matching quotes only: "'x'" gives x, "\"x'" and a lone quote stay as they
// are.
std::string unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// Names as a list call into a buffer of `bufferBytes` would return them: a
// name is listed when it fits whole, with its NUL, in what the names before it
// left of the buffer.
void appendWithinBuffer(std::vector<std::string>& names, std::size_t& used, std::size_t bufferBytes,
    bool& full, const std::string& name)
{
    // `full` stays set, so after one name fails to fit no later, shorter name is listed. Empty
    // names use no space. With bufferBytes 10, "abc" takes 4, "defgh" takes 6 and ends exactly at
    // 10, and any further name sets full.
    if (full || name.empty())
        return;
    const std::size_t need = gbkLength(name) + 1;
    if (used + need > bufferBytes) {
        full = true;
        return;
    }
    used += need;
    names.push_back(name);
}

} // namespace

IniFile::IniFile(std::filesystem::path path)
    : m_path(std::move(path))
{
}

// Section and key are trimmed before matching; stored names were already trimmed by readIniLine.
// Quotes are removed here only, never on write.
std::string IniFile::read(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    const Document doc = Document::load(m_path);
    const auto header = doc.findSection(trimIniBlanks(section));
    if (!header)
        return std::string(defaultValue);
    const auto line = doc.findKey(*header, trimIniBlanks(key));
    if (!line)
        return std::string(defaultValue);
    return unquote(doc.lines()[*line].value);
}

int IniFile::readNumber(std::string_view section, std::string_view key, std::string_view defaultText) const
{
    // The default goes through lenientNumber too, so a default of "12" gives 12 and a present
    // empty value gives 0.
    return lenientNumber(read(section, key, defaultText));
}

bool IniFile::contains(std::string_view section, std::string_view key) const
{
    const Document doc = Document::load(m_path);
    const auto header = doc.findSection(trimIniBlanks(section));
    return header && doc.findKey(*header, trimIniBlanks(key));
}

bool IniFile::write(std::string_view section, std::string_view key, std::string_view value)
{
    // Names are flattened and trimmed before the emptiness check, so a key of only blanks or line
    // breaks is refused; an empty value is allowed.
    const std::string sectionName(trimIniBlanks(oneLine(section)));
    const std::string keyName(trimIniBlanks(oneLine(key)));
    const std::string text(trimIniBlanks(oneLine(value)));
    if (sectionName.empty() || keyName.empty())
        return false;

    Document doc = Document::load(m_path);
    // The serialised form before editing, so the comparison below sees only the edit, not the
    // line-ending normalisation bytes() already applies.
    const std::string before = doc.bytes();
    auto& lines = doc.lines();
    if (const auto header = doc.findSection(sectionName)) {
        if (const auto at = doc.findKey(*header, keyName)) {
            // Keep the key's spelling as it stands in the file.
            lines[*at] = entryLine(lines[*at].name, text);
        } else {
            // After the section's last non-blank line, before any blank lines
            // that separate it from the next section.
            std::size_t insertAt = doc.sectionEnd(*header);
            // With header at 0, "a=1" at 1, a blank at 2 and the next header at 3, the search
            // starts at 3, steps back over the blank and inserts at 2. Comment lines are not blank
            // and are never stepped over.
            while (insertAt > *header + 1 && lines[insertAt - 1].kind == Line::Kind::Other
                && trimIniBlanks(lines[insertAt - 1].raw).empty())
                --insertAt;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), entryLine(keyName, text));
        }
    } else {
        // A new section goes after the file's last line, with no blank line before it.
        lines.push_back(sectionLine(sectionName));
        lines.push_back(entryLine(keyName, text));
    }
    const std::string after = doc.bytes();
    // An unchanged value leaves an existing file untouched, keeping its original line endings; a
    // missing file is still created.
    if (after == before && std::filesystem::exists(m_path))
        return true;
    return writeFileAtomically(m_path, after);
}

namespace {

// Lists the entry names of the section at `header`, in file order, under the buffer rule.
std::vector<std::string> keysAt(const Document& doc, std::size_t header, std::size_t bufferBytes)
{
    std::vector<std::string> names;
    std::size_t used = 0;
    bool full = false;
    const std::size_t end = doc.sectionEnd(header);
    for (std::size_t i = header + 1; i < end && !full; ++i) {
        if (doc.lines()[i].kind == Line::Kind::Entry)
            appendWithinBuffer(names, used, bufferBytes, full, doc.lines()[i].name);
    }
    return names;
}

// Names are not merged, so a section that appears twice, in any letter case, is listed twice.
std::vector<std::string> sectionsOf(const Document& doc, std::size_t bufferBytes)
{
    std::vector<std::string> names;
    std::size_t used = 0;
    bool full = false;
    for (const Line& line : doc.lines()) {
        if (line.kind == Line::Kind::Section)
            appendWithinBuffer(names, used, bufferBytes, full, line.name);
        if (full)
            break;
    }
    return names;
}

} // namespace

std::vector<std::string> IniFile::keys(std::string_view section, std::size_t bufferBytes) const
{
    const Document doc = Document::load(m_path);
    const auto header = doc.findSection(trimIniBlanks(section));
    // Keys come from the first section of the name only.
    return header ? keysAt(doc, *header, bufferBytes) : std::vector<std::string>();
}

std::vector<std::string> IniFile::sections(std::size_t bufferBytes) const
{
    return sectionsOf(Document::load(m_path), bufferBytes);
}

// Each listed name came from a header line, so the single pass below finds a header for every one
// and at() can look each up; a name listed twice gets the keys of its first section both times.
std::vector<IniSectionKeys> IniFile::outline(std::size_t bufferBytes) const
{
    const Document doc = Document::load(m_path);
    std::vector<IniSectionKeys> listed;
    for (std::string& name : sectionsOf(doc, bufferBytes))
        listed.push_back({ std::move(name), {} });
    // A name is read from its first section (letter case ignored); one pass finds them all.
    std::unordered_map<std::string, std::size_t> firstHeader;
    // lines().size() marks a name not yet found; emplace ignores repeats, so unfound counts
    // distinct folded names.
    for (const IniSectionKeys& section : listed)
        firstHeader.emplace(foldCase(section.name), doc.lines().size());
    std::size_t unfound = firstHeader.size();
    for (std::size_t i = 0; i < doc.lines().size() && unfound > 0; ++i) {
        if (doc.lines()[i].kind != Line::Kind::Section)
            continue;
        const auto it = firstHeader.find(foldCase(doc.lines()[i].name));
        // Only the first header of each name is recorded, and the pass stops once every name has
        // one.
        if (it != firstHeader.end() && it->second == doc.lines().size()) {
            it->second = i;
            --unfound;
        }
    }
    for (IniSectionKeys& section : listed)
        section.keys = keysAt(doc, firstHeader.at(foldCase(section.name)), bufferBytes);
    return listed;
}

bool IniFile::deleteKey(std::string_view section, std::string_view key)
{
    Document doc = Document::load(m_path);
    const std::string sectionName(trimIniBlanks(section));
    // Tries each section of the name in file order and removes only the first matching line found;
    // finding none writes nothing and returns true.
    for (auto header = doc.findSection(sectionName); header;
         header = doc.findSection(sectionName, *header + 1)) {
        if (const auto at = doc.findKey(*header, trimIniBlanks(key))) {
            doc.lines().erase(doc.lines().begin() + static_cast<std::ptrdiff_t>(*at));
            return writeFileAtomically(m_path, doc.bytes());
        }
    }
    return true;
}

bool IniFile::deleteSection(std::string_view section)
{
    Document doc = Document::load(m_path);
    const std::string sectionName(trimIniBlanks(section));
    bool changed = false;
    // Searches from the start again on each pass, because the erase shifts every later index; each
    // pass removes a header and all lines up to the next header.
    while (const auto header = doc.findSection(sectionName)) {
        auto& lines = doc.lines();
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(*header),
            lines.begin() + static_cast<std::ptrdiff_t>(doc.sectionEnd(*header)));
        changed = true;
    }
    // Nothing removed means nothing is written and the call reports success.
    return !changed || writeFileAtomically(m_path, doc.bytes());
}

// Accumulation is capped at INT_MAX + 1, which keeps long digit runs from overflowing and still
// negates to exactly INT_MIN. "-99999999999" caps at 2147483648 and returns -2147483648; "
// +12abc" gives 12; "", "-" and "abc" give 0.
int lenientNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isIniBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    constexpr long long limit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit)
            value = limit;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace hc::platform
