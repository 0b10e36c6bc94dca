#pragma once

#include "report/draw_op.h"
#include "report/pdf_fonts.h"

#include <QFont>
#include <QString>

#include <string>
#include <vector>

// The face the report sheet is printed in, and the characters it cannot
// print. Needs a QGuiApplication (fonts); safe on any thread after that.
namespace hc::report {

// A Ming face whose Latin letters and digits are half a character wide and
// whose lines lie about 1 em apart: the sheet's byte widths and positions
// assume such a face. It has no bold; Qt emboldens it (FreeType on pictures,
// a second offset stroke in PDFs).
QString reportFontFamily();

// The sheet places a text by the top of its ideographic em box, which lies
// this far above the baseline.
inline constexpr double kEmBoxAscent = 0.88;

// The page face at this size on a device with this many pixels to a point.
QFont pageFont(double points, bool bold, double pixelsPerPoint);

// The characters of the texts that no installed face can draw (the page face
// or a fallback Qt finds through fontconfig), each once, in the order they
// first appear. Line breaks do not count.
QString unprintableCharacters(const std::vector<std::string>& utf8Texts);

// The faces other than the page face the pages are drawn in (found the way Qt
// finds them), with the characters beyond the Basic Multilingual Plane each
// draws in the order first drawn, and the ink of the glyphs drawn: what the
// PDF's fonts are mended with (pdf_fonts.h).
std::vector<DrawnFace> fallbackFacesOf(const std::vector<DrawOps>& pages);

} // namespace hc::report
