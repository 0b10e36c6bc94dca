#pragma once

#include <string>

// Qt embeds only the glyphs a PDF uses but names the font without the subset
// tag ("ABCDEF+") that readers look for in the font's /BaseFont: pdffonts and
// preflight tools then take it for the whole font. This gives each such font
// the tagged name its descriptor already carries, and moves the cross-reference
// table's offsets to match.
namespace hc::report {

// The PDF with its subset fonts named as subsets; unchanged when it has none
// or is not laid out as Qt writes it (one classic cross-reference table).
std::string withSubsetFontNames(std::string pdf);

} // namespace hc::report
