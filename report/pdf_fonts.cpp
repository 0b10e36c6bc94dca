/*
 * Mends a PDF's fonts by collecting byte edits against the unedited file and applying them all at
 * once. The edits copy subset tags into /BaseFont, add ToUnicode entries for a face's characters
 * beyond the Basic Multilingual Plane whose glyphs the CMap leaves unmapped, and set descriptor
 * /Ascent and /Descent to the face's ink. Every edit's position refers to the original bytes, so
 * lookups still see plain names and old lengths. applied then sorts the edits, splices them in and
 * shifts each in-use cross-reference entry and startxref by the net bytes added before it.
 */
#include "report/pdf_fonts.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace hc::report {

namespace {

// A change to the original bytes: `erase` bytes at `at` give way to `text`.
struct Edit {
    std::size_t at;
    // Zero for a pure insertion.
    std::size_t erase;
    std::string text;
};

bool isDelimiter(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) || c == '/' || c == '<' || c == '>' || c == '['
        || c == ']' || c == '(' || c == ')';
}

// The name after `key` at `at` (the key included), up to the next delimiter.
std::string_view nameAfter(std::string_view pdf, std::size_t at, std::string_view key)
{
    const std::size_t start = at + key.size();
    std::size_t end = start;
    while (end < pdf.size() && !isDelimiter(pdf[end]))
        ++end;
    return pdf.substr(start, end - start);
}

bool isSubsetTag(std::string_view name)
{
    return name.size() > 7 && name[6] == '+'
        && std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Skips leading whitespace, then reads a decimal number, giving nothing when no digit follows.
// When end is given, it receives the position just past the digits, in text's coordinates.
std::optional<std::size_t> numberAt(std::string_view text, std::size_t at, std::size_t* end = nullptr)
{
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    std::size_t value = 0;
    const auto [stop, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
    if (error != std::errc())
        return std::nullopt;
    if (end)
        *end = static_cast<std::size_t>(stop - text.data());
    return value;
}

// An indirect object: where its text starts and ends ("endobj").
struct Object {
    std::size_t begin = 0;
    std::size_t end = 0;
};

std::optional<Object> objectNumbered(std::string_view pdf, std::size_t number)
{
    // Only generation-0 objects that start a line are found, and the first match is taken.
    const std::string head = "\n" + std::to_string(number) + " 0 obj";
    const std::size_t at = pdf.find(head);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::size_t end = pdf.find("endobj", at);
    if (end == std::string_view::npos)
        return std::nullopt;
    // begin lies just past "N 0 obj" and end at the endobj keyword, both as offsets into the whole
    // PDF.
    return Object { at + head.size(), end };
}

// The object a key of a dictionary refers to ("/Key N 0 R").
std::optional<Object> referred(std::string_view pdf, const Object& in, std::string_view key)
{
    const std::string_view text = pdf.substr(in.begin, in.end - in.begin);
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::size_t after = at + key.size();
    // Skipping spaces and an opening bracket lets "/DescendantFonts [12 0 R]" yield 12, just as
    // "/ToUnicode 12 0 R" does.
    while (after < text.size() && (text[after] == ' ' || text[after] == '['))
        ++after;
    const auto number = numberAt(text, after);
    return number ? objectNumbered(pdf, *number) : std::nullopt;
}

// A stream of an object, when it is stored plain with a direct length.
struct Stream {
    // lengthAt and lengthDigits are the span an edit replaces when the stream grows.
    std::size_t lengthAt = 0; // the digits of /Length
    std::size_t lengthDigits = 0;
    std::size_t dataAt = 0;
    std::size_t dataSize = 0;
};

std::optional<Stream> plainStream(std::string_view pdf, const Object& object)
{
    const std::string_view text = pdf.substr(object.begin, object.end - object.begin);
    const std::size_t streamAt = text.find("stream");
    const std::size_t lengthAt = text.find("/Length");
    // Only an uncompressed stream can be edited as text. A /Filter before the data, or a missing
    // /Length or stream keyword, gives nothing.
    if (streamAt == std::string_view::npos || lengthAt == std::string_view::npos || lengthAt > streamAt
        || text.substr(0, streamAt).find("/Filter") != std::string_view::npos)
        return std::nullopt;
    std::size_t digitsEnd = 0;
    const auto length = numberAt(text, lengthAt + 7, &digitsEnd);
    std::size_t digitsAt = lengthAt + 7;
    while (digitsAt < text.size() && text[digitsAt] == ' ')
        ++digitsAt;
    // An indirect length ("/Length 21 0 R") is not a plain number.
    if (!length || text.substr(digitsEnd, 4).starts_with(" 0 R"))
        return std::nullopt;
    // The data begins after the keyword and one optional CR LF or LF. A length that runs past
    // endobj gives nothing.
    std::size_t dataAt = streamAt + 6;
    if (dataAt < text.size() && text[dataAt] == '\r')
        ++dataAt;
    if (dataAt < text.size() && text[dataAt] == '\n')
        ++dataAt;
    if (dataAt + *length > text.size())
        return std::nullopt;
    return Stream { object.begin + digitsAt, digitsEnd - digitsAt, object.begin + dataAt, *length };
}

// The hexadecimal numbers of a line, in order ("<0001> <003B> [<0058> ...").
std::vector<std::size_t> hexNumbers(std::string_view line)
{
    std::vector<std::size_t> numbers;
    for (std::size_t at = line.find('<'); at != std::string_view::npos; at = line.find('<', at)) {
        const std::size_t end = line.find('>', at);
        if (end == std::string_view::npos)
            break;
        std::size_t value = 0;
        // A hex number that does not parse counts as 0 rather than being skipped.
        std::from_chars(line.data() + at + 1, line.data() + end, value, 16);
        numbers.push_back(value);
        at = end + 1;
    }
    return numbers;
}

// The codes a ToUnicode CMap maps, from its bfrange and bfchar sections.
std::set<std::size_t> mappedCodes(std::string_view cmap)
{
    std::set<std::size_t> codes;
    for (const bool ranges : { true, false }) {
        const std::string_view begin = ranges ? "beginbfrange" : "beginbfchar";
        const std::string_view end = ranges ? "endbfrange" : "endbfchar";
        for (std::size_t at = cmap.find(begin); at != std::string_view::npos; at = cmap.find(begin, at)) {
            const std::size_t stop = cmap.find(end, at);
            if (stop == std::string_view::npos)
                break;
            std::size_t line = at + begin.size();
            while (line < stop) {
                const std::size_t lineEnd = std::min(cmap.find('\n', line), stop);
                const std::vector<std::size_t> n = hexNumbers(cmap.substr(line, lineEnd - line));
                // A bfrange line's first two numbers are its source range, and every code in it
                // counts: "<0010> <0012> <0041>" adds 16, 17 and 18. Ranges of more than 65536
                // codes are skipped.
                if (ranges && n.size() >= 2 && n[1] >= n[0] && n[1] - n[0] < 0x10000)
                    for (std::size_t code = n[0]; code <= n[1]; ++code)
                        codes.insert(code);
                else if (!ranges && !n.empty())
                    codes.insert(n[0]);
                line = lineEnd + 1;
            }
            // The search resumes after the section's end keyword.
            at = stop;
        }
    }
    return codes;
}

std::string utf16Hex(char32_t c)
{
    char buffer[16];
    if (c < 0x10000) {
        std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(c));
    } else {
        const char32_t v = c - 0x10000;
        // Beyond the plane the character becomes a UTF-16 surrogate pair. For U+20000, v =
        // 0x10000, so the pair is D800 + 0x40 and DC00 + 0, written "D840DC00".
        std::snprintf(buffer, sizeof buffer, "%04X%04X", static_cast<unsigned>(0xD800 + (v >> 10)),
            static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
    }
    return buffer;
}

// The edits that map a font's unmapped glyphs to its characters beyond the plane.
std::vector<Edit> mapWideCharacters(std::string_view pdf, const DrawnFace& wide)
{
    const std::string key = "/BaseFont /" + wide.fontName;
    std::optional<Object> type0;
    for (std::size_t at = pdf.find(key); at != std::string_view::npos; at = pdf.find(key, at + 1)) {
        // The key also matches longer names that begin the same way, so only an exact name counts.
        if (nameAfter(pdf, at, "/BaseFont /") != wide.fontName)
            continue;
        const std::size_t begin = pdf.rfind(" 0 obj", at);
        const std::size_t end = pdf.find("endobj", at);
        if (begin == std::string_view::npos || end == std::string_view::npos)
            return {};
        const std::string_view text = pdf.substr(begin, end - begin);
        // Only the Type0 font of that name leads to the CMap and CID set; other objects with the
        // same /BaseFont are passed over.
        if (text.find("/Type0") == std::string_view::npos)
            continue;
        if (type0)
            return {}; // two fonts of one name: whose characters are whose is unknown
        type0 = Object { begin + 6, end };
    }
    if (!type0)
        return {};
    // The chain runs from Type0 to the ToUnicode CMap, and from Type0 through the descendant
    // CIDFont and its FontDescriptor to the CIDSet. Any broken link gives up on this face.
    const auto cmapObject = referred(pdf, *type0, "/ToUnicode");
    const auto cidFont = referred(pdf, *type0, "/DescendantFonts");
    const auto descriptor = cidFont ? referred(pdf, *cidFont, "/FontDescriptor") : std::nullopt;
    const auto cidSetObject = descriptor ? referred(pdf, *descriptor, "/CIDSet") : std::nullopt;
    if (!cmapObject || !cidSetObject)
        return {};
    const auto cmap = plainStream(pdf, *cmapObject);
    const auto cidSet = plainStream(pdf, *cidSetObject);
    if (!cmap || !cidSet)
        return {};

    const std::string_view cmapText = pdf.substr(cmap->dataAt, cmap->dataSize);
    const std::set<std::size_t> mapped = mappedCodes(cmapText);
    std::vector<std::size_t> unmapped;
    // The CID set is a bit string, high bit first: bit b of byte k stands for CID 8k + b, so 0x40
    // in byte 2 marks CID 17.
    for (std::size_t byte = 0; byte < cidSet->dataSize; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            if (static_cast<unsigned char>(pdf[cidSet->dataAt + byte]) & (0x80 >> bit)) {
                const std::size_t cid = byte * 8 + static_cast<std::size_t>(bit);
                // CID 0 is the missing-glyph glyph and is never given a character.
                if (cid != 0 && !mapped.contains(cid))
                    unmapped.push_back(cid);
            }
    // The unmapped glyphs are paired by position with the face's wide characters, the lowest CID
    // with wide[0]. If the counts differ, the pairing is unknown and nothing is added.
    if (unmapped.empty() || unmapped.size() != wide.wide.size())
        return {};

    std::string entries;
    // The CMap format allows at most 100 entries per section, so 250 characters give blocks of
    // 100, 100 and 50.
    for (std::size_t i = 0; i < unmapped.size(); i += 100) {
        const std::size_t count = std::min<std::size_t>(100, unmapped.size() - i);
        entries += std::to_string(count) + " beginbfchar\n";
        for (std::size_t j = i; j < i + count; ++j) {
            char cid[8];
            std::snprintf(cid, sizeof cid, "%04zX", unmapped[j]);
            entries += std::string("<") + cid + "> <" + utf16Hex(wide.wide[j]) + ">\n";
        }
        entries += "endbfchar\n";
    }
    const std::size_t endcmap = cmapText.find("endcmap");
    if (endcmap == std::string_view::npos)
        return {};
    // The /Length digits take the grown size, and the new entries go in right before endcmap,
    // still inside the CMap.
    return {
        { cmap->lengthAt, cmap->lengthDigits, std::to_string(cmap->dataSize + entries.size()) },
        { cmap->dataAt + endcmap, 0, entries },
    };
}

// The edits that state the drawn glyphs' ink as the face's ascent and descent.
std::vector<Edit> stateInk(std::string_view pdf, const DrawnFace& face)
{
    constexpr std::string_view kFontName = "/FontName /";
    std::vector<Edit> edits;
    for (std::size_t at = pdf.find(kFontName); at != std::string_view::npos;
         at = pdf.find(kFontName, at + 1)) {
        const std::string_view name = nameAfter(pdf, at, kFontName);
        // Every tagged descriptor of this face's plain name is changed.
        if (!isSubsetTag(name) || name.substr(7) != face.fontName)
            continue;
        // The descriptor dictionary is taken to run from the last "<<" before the name to the
        // first ">>" after it.
        const std::size_t end = pdf.find(">>", at);
        if (end == std::string_view::npos)
            return {};
        const std::size_t begin = pdf.rfind("<<", at);
        if (begin == std::string_view::npos)
            return {};
        // PDF descent is negative below the baseline, so the face's depth is written with its sign
        // flipped.
        for (const auto& [key, value] : { std::pair { std::string_view("/Ascent"), face.inkAscent },
                 std::pair { std::string_view("/Descent"), -face.inkDescent } }) {
            // Bounding the search by the dictionary's end keeps another object's key from being
            // changed.
            const std::size_t keyAt = pdf.substr(0, end).find(key, begin);
            if (keyAt == std::string_view::npos)
                return {};
            std::size_t numberStart = keyAt + key.size();
            while (numberStart < end && pdf[numberStart] == ' ')
                ++numberStart;
            std::size_t numberEnd = numberStart;
            while (numberEnd < end
                && (std::isdigit(static_cast<unsigned char>(pdf[numberEnd])) || pdf[numberEnd] == '-'
                    || pdf[numberEnd] == '.'))
                ++numberEnd;
            // A descriptor lacking either key, or lacking a number after one, drops all of this
            // face's ink edits.
            if (numberEnd == numberStart)
                return {};
            edits.push_back({ numberStart, numberEnd - numberStart, std::to_string(value) });
        }
    }
    return edits;
}

// Applies the edits and moves the cross-reference table's offsets to match.
std::string applied(const std::string& pdf, std::vector<Edit> edits)
{
    if (edits.empty())
        return pdf;
    // The edits come from separate passes, so they are sorted by position before splicing.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    const std::size_t startxref = pdf.rfind("startxref");
    if (startxref == std::string::npos)
        return pdf;
    std::size_t numberEnd = 0;
    const auto xref = numberAt(pdf, startxref + 9, &numberEnd);
    // The table must start at startxref's offset and lie before it, and every edit must end before
    // the table, which is copied without edits.
    if (!xref || *xref >= startxref || pdf.compare(*xref, 4, "xref") != 0
        || edits.back().at + edits.back().erase > *xref)
        return pdf;
    // The signed net of bytes added before an offset. For example, a 7-byte tag plus a /Length
    // changed from "880" to "1120" move an object at 9000 to 9008.
    const auto shifted = [&](std::size_t offset) {
        long long shift = 0;
        for (const Edit& e : edits)
            if (e.at < offset)
                shift += static_cast<long long>(e.text.size()) - static_cast<long long>(e.erase);
        return static_cast<std::size_t>(static_cast<long long>(offset) + shift);
    };

    // Entries are "oooooooooo ggggg n" lines after the subsection header.
    std::string table = pdf.substr(*xref, startxref - *xref);
    for (std::size_t line = table.find('\n'); line != std::string::npos && line + 1 < table.size();) {
        const std::size_t begin = line + 1;
        const std::size_t end = table.find('\n', begin);
        if (end == std::string::npos || table.compare(begin, 7, "trailer") == 0)
            break;
        // Only in-use entries get new offsets, each kept ten digits wide so the entry keeps its
        // 20-byte length.
        if (end - begin >= 18 && table[begin + 10] == ' ' && table[begin + 17] == 'n') {
            std::size_t offset = 0;
            std::from_chars(table.data() + begin, table.data() + begin + 10, offset);
            char digits[16];
            std::snprintf(digits, sizeof digits, "%010zu", shifted(offset));
            table.replace(begin, 10, digits, 10);
        }
        line = end;
    }

    std::string out;
    out.reserve(pdf.size() + 1024);
    std::size_t copied = 0;
    for (const Edit& e : edits) {
        out.append(pdf, copied, e.at - copied);
        out += e.text;
        // The erased bytes are skipped; an erase of zero makes the edit a pure insertion.
        copied = e.at + e.erase;
    }
    out.append(pdf, copied, *xref - copied);
    out += table;
    out += "startxref\n" + std::to_string(shifted(*xref));
    // numberEnd lies just past the old startxref number, so the end-of-file marker follows
    // unchanged.
    out.append(pdf, numberEnd, std::string::npos);
    return out;
}

} // namespace

std::string withReadableFonts(std::string pdf, const std::vector<DrawnFace>& faces)
{
    std::vector<Edit> edits;

    // Subset tags: from each descriptor's /FontName to the fonts' /BaseFont.
    constexpr std::string_view kFontName = "/FontName /";
    constexpr std::string_view kBaseFont = "/BaseFont /";
    std::map<std::string, std::string, std::less<>> tagged; // plain name -> tagged name
    for (std::size_t at = pdf.find(kFontName); at != std::string::npos; at = pdf.find(kFontName, at + 1)) {
        const std::string_view name = nameAfter(pdf, at, kFontName);
        if (isSubsetTag(name))
            tagged.emplace(std::string(name.substr(7)), std::string(name));
    }
    for (std::size_t at = pdf.find(kBaseFont); at != std::string::npos; at = pdf.find(kBaseFont, at + 1)) {
        const auto found = tagged.find(nameAfter(pdf, at, kBaseFont));
        if (found != tagged.end())
            edits.push_back({ at + kBaseFont.size(), 0, found->second.substr(0, 7) });
    }

    for (const DrawnFace& face : faces) {
        // Wide mapping runs only for faces with characters beyond the plane, and ink only for
        // faces with measured ink. The mapping finds its font by the plain /BaseFont name, which
        // is still untagged in the bytes it reads.
        std::vector<Edit> more = face.wide.empty() ? std::vector<Edit>() : mapWideCharacters(pdf, face);
        edits.insert(edits.end(), more.begin(), more.end());
        if (face.inkAscent > 0 || face.inkDescent > 0) {
            more = stateInk(pdf, face);
            edits.insert(edits.end(), more.begin(), more.end());
        }
    }
    // All edits are spliced in one pass, so none of their positions has to account for another
    // edit.
    return applied(pdf, std::move(edits));
}

} // namespace hc::report
