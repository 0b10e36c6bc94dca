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
//
// A fallback face's ascent and descent are those of the whole face, far
// taller than the few ideographs the sheet borrows from it; readers box its
// text by them, so a line holding one such character seemed to reach into
// the lines around it. Given the ink of the glyphs drawn, the descriptor
// states that instead.
namespace hc::report {

struct DrawnFace {
    std::string fontName; // the PostScript name, as in /BaseFont
    std::vector<char32_t> wide; // beyond the plane, in the order first drawn, one per glyph
    int inkAscent = 0; // thousandths of an em over the baseline the drawn glyphs reach;
    int inkDescent = 0; // ... and under it (positive); both 0: the face's own stay
};

// The PDF mended; unchanged where it is not laid out as Qt writes it (one
// classic cross-reference table, plain ToUnicode and CIDSet streams) or a
// font's glyphs do not add up.
std::string withReadableFonts(std::string pdf, const std::vector<DrawnFace>& faces = {});

} // namespace hc::report
