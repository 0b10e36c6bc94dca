/*
 * Gives each subset font its tag in /BaseFont by working on the raw bytes. Descriptors whose
 * /FontName carries a tag build a map from plain name to tagged name. Each /BaseFont naming one of
 * those plain names gets the seven tag bytes inserted before it. The classic cross-reference table
 * and startxref are then rewritten for the shifted offsets, and any layout not recognised returns
 * the bytes as they came.
 */
#include "report/pdf_font_names.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

namespace hc::report {

namespace {

bool isDelimiter(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) || c == '/' || c == '<' || c == '>' || c == '[' || c == ']'
        || c == '(' || c == ')';
}

// The name after `key` at `at` (the key included), up to the next delimiter.
std::string_view nameAfter(std::string_view pdf, std::size_t at, std::string_view key)
{
    std::size_t start = at + key.size();
    std::size_t end = start;
    while (end < pdf.size() && !isDelimiter(pdf[end]))
        ++end;
    return pdf.substr(start, end - start);
}

bool isSubsetTag(std::string_view name)
{
    // The tag is six capital letters and a plus with a name after it: "ABCDEF+Font" passes, but
    // "ABCDEF+" and "abcdef+Font" do not.
    return name.size() > 7 && name[6] == '+'
        && std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
}

} // namespace

std::string withSubsetFontNames(std::string pdf)
{
    constexpr std::string_view kFontName = "/FontName /";
    constexpr std::string_view kBaseFont = "/BaseFont /";
    std::map<std::string, std::string, std::less<>> tagged; // plain name -> tagged name
    for (std::size_t at = pdf.find(kFontName); at != std::string::npos; at = pdf.find(kFontName, at + 1)) {
        const std::string_view name = nameAfter(pdf, at, kFontName);
        if (isSubsetTag(name))
            tagged.emplace(std::string(name.substr(7)), std::string(name));
    }
    if (tagged.empty())
        return pdf;

    // Where a tag goes in, and how long it is.
    std::vector<std::pair<std::size_t, std::string>> inserts;
    for (std::size_t at = pdf.find(kBaseFont); at != std::string::npos; at = pdf.find(kBaseFont, at + 1)) {
        const auto found = tagged.find(nameAfter(pdf, at, kBaseFont));
        if (found != tagged.end())
            inserts.emplace_back(at + kBaseFont.size(), found->second.substr(0, 7));
    }
    if (inserts.empty())
        return pdf;

    // The cross-reference table that startxref points at.
    const std::size_t startxref = pdf.rfind("startxref");
    if (startxref == std::string::npos)
        return pdf;
    std::size_t numberAt = startxref + 9;
    while (numberAt < pdf.size() && std::isspace(static_cast<unsigned char>(pdf[numberAt])))
        ++numberAt;
    std::size_t xref = 0;
    const auto [numberEnd, error] = std::from_chars(pdf.data() + numberAt, pdf.data() + pdf.size(), xref);
    // Every insert must lie before the table, because the table and everything after it are copied
    // without inserts.
    if (error != std::errc() || pdf.compare(xref, 4, "xref") != 0 || inserts.back().first > xref)
        return pdf;
    // The bytes inserted before an offset; for example, two tags before an object at 5000 move it
    // to 5014.
    const auto shiftOf = [&](std::size_t offset) {
        std::size_t shift = 0;
        for (const auto& [at, text] : inserts)
            if (at < offset)
                shift += text.size();
        return shift;
    };

    // Entries are "oooooooooo ggggg n" lines of 20 bytes after the subsection header.
    std::string table = pdf.substr(xref, startxref - xref);
    std::size_t line = table.find('\n');
    while (line != std::string::npos && line + 1 < table.size()) {
        const std::size_t begin = line + 1;
        const std::size_t end = table.find('\n', begin);
        if (end == std::string::npos || table.compare(begin, 7, "trailer") == 0)
            break;
        const std::string_view entry(table.data() + begin, end - begin);
        // In-use entries ('n') get their shifted offsets, padded back to ten digits. Free entries
        // and the subsection header keep theirs.
        if (entry.size() >= 18 && entry[10] == ' ' && entry[17] == 'n') {
            std::size_t offset = 0;
            std::from_chars(entry.data(), entry.data() + 10, offset);
            char digits[11];
            std::snprintf(digits, sizeof digits, "%010zu", offset + shiftOf(offset));
            table.replace(begin, 10, digits, 10);
        }
        line = end;
    }

    std::string out;
    out.reserve(pdf.size() + inserts.size() * 7);
    std::size_t copied = 0;
    for (const auto& [at, text] : inserts) {
        out.append(pdf, copied, at - copied);
        out += text;
        copied = at;
    }
    out.append(pdf, copied, xref - copied);
    out += table;
    // numberEnd lies just past the old number, so the end-of-file marker that follows is copied
    // unchanged.
    out += "startxref\n" + std::to_string(xref + shiftOf(xref));
    out.append(pdf, numberEnd - pdf.data(), std::string::npos);
    return out;
}

} // namespace hc::report
