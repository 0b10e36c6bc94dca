#include "report/wrap_text.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace hc::report {

namespace {

// One character of the text: its UTF-8 bytes and its width in GBK bytes.
struct Char {
    std::string_view text;
    int bytes = 1;

    bool is(std::string_view s) const { return text == s; }
    bool twoByte() const { return bytes == 2; }
};

constexpr std::array<std::string_view, 5> kOpeningMarks { "《", "（", "“", "〈", "‘" };
constexpr std::array<std::string_view, 11> kClosingMarks { "》", "）", "”", "〉", "，", "。", "？", "：", "’",
    "；", "、" };

bool isOneOf(const Char& c, std::span<const std::string_view> marks)
{
    return c.twoByte() && std::find(marks.begin(), marks.end(), c.text) != marks.end();
}

std::size_t utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1; // a stray byte stands for itself
}

// ASCII is one GBK byte; any other character is two (GBK has no longer ones,
// and one it lacks is still drawn in a full-width cell).
std::vector<Char> charactersOf(std::string_view s)
{
    std::vector<Char> chars;
    chars.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        const std::size_t n = std::min(utf8Length(lead), s.size() - i);
        chars.push_back({ s.substr(i, n), lead < 0x80 ? 1 : 2 });
        i += n;
    }
    return chars;
}

bool crLfAt(const std::vector<Char>& chars, std::size_t i)
{
    return i + 1 < chars.size() && chars[i].is("\r") && chars[i + 1].is("\n");
}

// Where the line that starts at character `from` ends (one past its last
// character); the text from `from` on is longer than `width` bytes.
std::size_t lineEnd(const std::vector<Char>& chars, std::size_t from, int width)
{
    // a. Scan up to the limit.
    int e = 0;
    std::size_t i = from;
    bool reachedLimit = false;
    bool endsWithBreak = false;
    bool inWord = false;
    int wordStart = 0;
    std::size_t wordStartIndex = from;
    while (true) {
        if (e >= width) {
            reachedLimit = true;
            break;
        }
        const Char& c = chars[i];
        if (c.twoByte()) {
            if (e == width - 1)
                break; // it would straddle the limit
            e += 2;
            ++i;
            inWord = false;
        } else if (crLfAt(chars, i)) {
            e += 2;
            i += 2;
            endsWithBreak = true;
            break;
        } else if (!c.is(" ")) {
            if (!inWord) {
                inWord = true;
                wordStart = e;
                wordStartIndex = i;
            }
            ++e;
            ++i;
        } else {
            inWord = false;
            ++e;
            ++i;
        }
    }

    // b. A word crossing the limit moves down whole, unless it starts the line.
    if (reachedLimit && inWord && wordStart != 0 && !chars[i].twoByte())
        i = wordStartIndex;

    // c. No opening mark at a line end; d. otherwise no closing mark at a line
    // start: the line's last character moves down with it. A line ending in
    // its own CR LF keeps it: that break is the writer's.
    if (i > from && isOneOf(chars[i - 1], kOpeningMarks)) {
        --i;
    } else if (i > from && i < chars.size() && isOneOf(chars[i], kClosingMarks) && !endsWithBreak) {
        --i;
    }

    // Every line takes at least one whole character (a CR LF pair is one).
    if (i == from)
        i = crLfAt(chars, from) ? from + 2 : from + 1;
    return i;
}

std::string joined(const std::vector<Char>& chars, std::size_t from, std::size_t to)
{
    if (from >= to)
        return {};
    const char* begin = chars[from].text.data();
    const char* end = chars[to - 1].text.data() + chars[to - 1].text.size();
    return std::string(begin, static_cast<std::size_t>(end - begin));
}

} // namespace

std::string wrapText(std::string_view utf8, int widthBytes)
{
    const int width = std::max(widthBytes, 0);
    const std::vector<Char> chars = charactersOf(utf8);
    // remaining[i]: GBK bytes from character i to the end.
    std::vector<long long> remaining(chars.size() + 1, 0);
    for (std::size_t i = chars.size(); i-- > 0;)
        remaining[i] = remaining[i + 1] + chars[i].bytes;

    std::string out;
    out.reserve(utf8.size() + utf8.size() / 16);
    std::size_t from = 0;
    while (remaining[from] > width) {
        const std::size_t to = lineEnd(chars, from, width);
        out += joined(chars, from, to);
        if (!(to - from >= 2 && crLfAt(chars, to - 2)))
            out += "\r\n";
        from = to;
    }
    out += joined(chars, from, chars.size());
    return out;
}

std::vector<std::string> wrapLines(std::string_view utf8, int widthBytes)
{
    const std::string wrapped = wrapText(utf8, widthBytes);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t br = wrapped.find("\r\n", start);
        if (br == std::string::npos)
            break;
        lines.push_back(wrapped.substr(start, br - start));
        start = br + 2;
    }
    if (start < wrapped.size())
        lines.push_back(wrapped.substr(start));
    return lines;
}

std::string withCrLf(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 16);
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r'))
            out += '\r';
        out += utf8[i];
    }
    return out;
}

} // namespace hc::report
