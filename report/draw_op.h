#pragma once

#include <string>
#include <variant>
#include <vector>

// The report sheet as a list of drawing operations, in drawing order. One
// painter draws the same list onto a printer page, a PDF and the exported
// picture. Coordinates are the form's own units (hundredths of a millimetre
// from the page origin on paper, pixels in the exported picture); sizes are
// in points, whole as the sheet lays them down and fractional (10.5) where a
// text steps down to fit its place. Positions are the top-left corners of
// texts and boxes.
namespace hc::report {

struct TextOp {
    int x = 0;
    int y = 0;
    double size = 0;
    bool bold = false;
    std::string text;
    bool operator==(const TextOp&) const = default;
};

// Lines written downward from (x, y), one line height of the font apart.
struct WrappedOp {
    int x = 0;
    int y = 0;
    double size = 0;
    int width = 0; // the wrap width in GBK bytes
    std::vector<std::string> lines;
    bool operator==(const WrappedOp&) const = default;
};

struct LineOp {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    int pen = 0;
    bool operator==(const LineOp&) const = default;
};

// The report picture, stretched to the box.
struct PictureOp {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const PictureOp&) const = default;
};

// The logo picture, stretched to the box.
struct LogoOp {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const LogoOp&) const = default;
};

using DrawOp = std::variant<TextOp, WrappedOp, LineOp, PictureOp, LogoOp>;
using DrawOps = std::vector<DrawOp>;

} // namespace hc::report
