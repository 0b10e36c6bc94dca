#pragma once

#include <string>
#include <vector>

// Two mends to the fonts of the PDFs Qt writes, made on the finished file.
//
// Qt embeds only the glyphs a PDF uses but names the font without the subset
// tag ("ABCDEF+") readers look for in its /BaseFont, so pdffonts and
// preflight tools take it for the whole font: each such font gets the tagged
// name its descriptor already carries.
//
// Qt's map from glyphs back to characters (ToUnicode) covers the Basic
// Multilingual Plane only: a character beyond it (𠮷, drawn by a fallback
// face) is in the picture but not in the text. Given the characters beyond
// the plane each font draws, in the order they are first drawn, the glyphs
// the map lacks (the font's CIDSet less the mapped ones, numbered by first
// use) are mapped to them.
namespace hc::report {

struct WideCharacters {
    std::string fontName; // the PostScript name, as in /BaseFont
    std::vector<char32_t> characters; // in the order first drawn, one per glyph
};

// The PDF mended; unchanged where it is not laid out as Qt writes it (one
// classic cross-reference table, plain ToUnicode and CIDSet streams) or a
// font's glyphs do not add up.
std::string withReadableFonts(std::string pdf, const std::vector<WideCharacters>& wide = {});

} // namespace hc::report
