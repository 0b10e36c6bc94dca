#include "platform/gbk_text.h"

#include <algorithm>

#include <iconv.h>

#include <cerrno>

namespace hc::platform {

namespace {

// glibc's CP936 is Windows' code page 936 (GBK plus the euro sign at 0x80).
constexpr const char* kGbkName = "CP936";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// One iconv descriptor per direction and thread, reset before each use.
class Converter {
public:
    Converter(const char* to, const char* from)
        : m_cd(iconv_open(to, from))
    {
    }
    ~Converter()
    {
        if (valid())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as it can; on a byte it cannot take, returns with
    // `in` pointing at it. Returns false on an invalid or incomplete input.
    bool convert(const char*& in, std::size_t& inLeft, std::string& out)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char buffer[1024];
        while (inLeft > 0) {
            char* outPtr = buffer;
            std::size_t outLeft = sizeof buffer;
            char* inPtr = const_cast<char*>(in);
            const std::size_t rc = iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft);
            in = inPtr;
            out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG)
                return false;
        }
        return true;
    }

private:
    iconv_t m_cd;
};

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 when
// the first byte does not start one.
std::size_t utf8SequenceLength(std::string_view s)
{
    if (s.empty())
        return 0;
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t n = 0;
    char32_t min = 0;
    if (b0 < 0x80)
        return 1;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < n)
        return 0;
    char32_t cp = b0 & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

// Decodes the character at the start of `s`. Invalid bytes come back as
// themselves with length 1 and `valid` false, so callers can copy them through.
struct Decoded {
    char32_t cp;
    std::size_t length;
    bool valid;
};

Decoded decodeOne(std::string_view s)
{
    const std::size_t n = utf8SequenceLength(s);
    if (n == 0)
        return { static_cast<unsigned char>(s[0]), 1, false };
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (n == 1)
        return { b0, 1, true };
    char32_t cp = b0 & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    return { cp, n, true };
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t foldChar(char32_t cp)
{
    if (cp >= U'A' && cp <= U'Z')
        return cp + 0x20;
    if (cp >= 0xFF21 && cp <= 0xFF3A) // Ａ..Ｚ
        return cp + 0x20;
    if (cp >= 0x0391 && cp <= 0x03A9 && cp != 0x03A2) // Greek capitals
        return cp + 0x20;
    if (cp >= 0x0410 && cp <= 0x042F) // Cyrillic capitals
        return cp + 0x20;
    if (cp == 0x0401) // Ё
        return 0x0451;
    return cp;
}

// Applies `map` to every well-formed character; invalid bytes pass through.
template <typename Map> std::string mapChars(std::string_view utf8, Map map)
{
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        const Decoded d = decodeOne(utf8);
        if (d.valid)
            map(out, d.cp, utf8.substr(0, d.length));
        else
            out += utf8[0];
        utf8.remove_prefix(d.length);
    }
    return out;
}

} // namespace

std::string toGbk(std::string_view utf8)
{
    thread_local Converter converter(kGbkName, "UTF-8");
    std::string out;
    out.reserve(utf8.size());
    if (!converter.valid()) {
        // Without the converter keep ASCII, the only part we are sure of.
        for (const char c : utf8)
            out += static_cast<unsigned char>(c) < 0x80 ? c : '?';
        return out;
    }
    const char* in = utf8.data();
    std::size_t left = utf8.size();
    while (left > 0) {
        if (converter.convert(in, left, out))
            break;
        // Skip one whole character GBK lacks, or one stray byte.
        const std::size_t n = utf8SequenceLength(std::string_view(in, left));
        const std::size_t skip = n == 0 ? 1 : n;
        out += '?';
        in += skip;
        left -= skip;
    }
    return out;
}

std::string charactersGbkLacks(std::string_view utf8)
{
    std::string lacking;
    while (!utf8.empty()) {
        const std::size_t n = utf8SequenceLength(utf8);
        const std::string_view one = utf8.substr(0, n == 0 ? 1 : n);
        utf8.remove_prefix(one.size());
        if (one == "?" || toGbk(one) != "?")
            continue;
        const std::string_view shown = n == 0 ? kReplacement : one;
        if (lacking.find(shown) == std::string::npos)
            lacking += shown;
    }
    return lacking;
}

std::string fromGbk(std::string_view gbk)
{
    thread_local Converter converter("UTF-8", kGbkName);
    std::string out;
    out.reserve(gbk.size() * 3 / 2);
    if (!converter.valid()) {
        for (const char c : gbk) {
            if (static_cast<unsigned char>(c) < 0x80)
                out += c;
            else
                out += kReplacement;
        }
        return out;
    }
    const char* in = gbk.data();
    std::size_t left = gbk.size();
    while (left > 0) {
        if (converter.convert(in, left, out))
            break;
        out += kReplacement;
        ++in;
        --left;
    }
    return out;
}

std::size_t utf8CharLength(std::string_view utf8)
{
    if (utf8.empty())
        return 0;
    return std::max<std::size_t>(utf8SequenceLength(utf8), 1);
}

std::size_t gbkLength(std::string_view utf8)
{
    // Fast path for the common all-ASCII case.
    bool ascii = true;
    for (const char c : utf8) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    return ascii ? utf8.size() : toGbk(utf8).size();
}

std::string gbkLeft(std::string_view utf8, std::size_t maxBytes)
{
    std::size_t used = 0;
    std::size_t end = 0;
    while (end < utf8.size()) {
        const Decoded d = decodeOne(utf8.substr(end));
        const std::size_t width = d.valid ? gbkLength(utf8.substr(end, d.length)) : 1;
        if (used + width > maxBytes)
            break;
        used += width;
        end += d.length;
    }
    return std::string(utf8.substr(0, end));
}

std::string toHalfWidth(std::string_view utf8)
{
    return mapChars(utf8, [](std::string& out, char32_t cp, std::string_view original) {
        if (cp >= 0xFF01 && cp <= 0xFF5E)
            out += static_cast<char>(cp - 0xFF01 + 0x21);
        else if (cp == 0x3000)
            out += ' ';
        else
            out += original;
    });
}

std::string removeAllSpaces(std::string_view utf8)
{
    return mapChars(utf8, [](std::string& out, char32_t cp, std::string_view original) {
        if (cp != U' ' && cp != 0x3000)
            out += original;
    });
}

std::string foldCase(std::string_view utf8)
{
    return mapChars(utf8, [](std::string& out, char32_t cp, std::string_view original) {
        const char32_t folded = foldChar(cp);
        if (folded == cp)
            out += original;
        else
            appendUtf8(out, folded);
    });
}

bool containsIgnoringCase(std::string_view haystack, std::string_view needle)
{
    // Folding keeps every character's UTF-8 length, and whole-character
    // sequences cannot match in the middle of another character, so a byte
    // search on the folded texts is a character search.
    return foldCase(haystack).find(foldCase(needle)) != std::string::npos;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && foldCase(a) == foldCase(b);
}

} // namespace hc::platform
