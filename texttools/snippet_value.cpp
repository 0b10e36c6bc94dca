/*
 * Converts the texts of a personal template or note to and from the single-line INI value form.
 * Encoding joins a template's two texts with the part separator, then rewrites every CR LF, LF or
 * lone CR as the stored line-break marker. Decoding works the other way: it splits on the
 * separator first and turns each marker back into CR LF. A separate helper trims trailing blank
 * bytes.
 */
#include "texttools/snippet_value.h"

namespace hc::texttools {

namespace {

// Builds a copy of text with each non-overlapping occurrence of from replaced, scanning left to
// right. After a match the search resumes past it, so inserted text is never rescanned.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (true) {
        const std::size_t found = text.find(from, at);
        if (found == std::string_view::npos) {
            out.append(text.substr(at));
            return out;
        }
        out.append(text.substr(at, found - at));
        out.append(to);
        at = found + from.size();
    }
}

std::string storedLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out.append(kStoredLineBreak);
            // A CR directly followed by LF is one break: the LF is skipped, so "a\r\nb" gives one
            // marker, while "a\n\rb" gives two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string shownLineBreaks(std::string_view text)
{
    return replaceAll(text, kStoredLineBreak, kLineBreak);
}

} // namespace

TemplateTexts decodeTemplateValue(std::string_view value)
{
    const std::size_t first = value.find(kPartSeparator);
    if (first == std::string_view::npos)
        return { shownLineBreaks(value), {} };
    const std::string_view rest = value.substr(first + kPartSeparator.size());
    // When no second separator follows, find gives npos and substr runs to the end, so "d★◎◆c"
    // gives the conclusion "c".
    const std::string_view conclusion = rest.substr(0, rest.find(kPartSeparator));
    return { shownLineBreaks(value.substr(0, first)), shownLineBreaks(conclusion) };
}

std::string encodeTemplateValue(std::string_view description, std::string_view conclusion)
{
    std::string value(description);
    value.append(kPartSeparator);
    value.append(conclusion);
    // Line breaks are converted after joining; the separator holds no CR or LF and passes through
    // unchanged.
    return storedLineBreaks(value);
}

std::string decodeNoteValue(std::string_view value)
{
    return shownLineBreaks(value);
}

std::string encodeNoteValue(std::string_view content)
{
    return storedLineBreaks(content);
}

std::string withoutTrailingBlanks(std::string_view text)
{
    std::size_t end = text.size();
    // The cast keeps UTF-8 bytes (0x80 and above) from counting as blanks, while every control
    // byte, such as tab, CR and LF, does count. An all-blank text gives "".
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) <= ' ')
        --end;
    return std::string(text.substr(0, end));
}

} // namespace hc::texttools
