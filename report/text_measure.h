#pragma once

#include <string_view>

// How big a text of the sheet is, in the units of its form (hundredths of a
// millimetre on paper, pixels in the exported picture). The fitting stage
// asks only this, so its rules can be tried with made-up measures; the real
// one measures the page face (font_measure.h).
namespace hc::report {

// A line of text placed at y (the top of its em box, as the sheet places
// texts): its glyphs reach `above` over y and `below` under it; wrapped lines
// follow each other `spacing` apart.
struct LineMetrics {
    double above = 0;
    double below = 0;
    double spacing = 0;
};

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The advance of one line of UTF-8 text.
    virtual double width(std::string_view utf8, double points, bool bold) const = 0;
    virtual LineMetrics lineMetrics(double points) const = 0;
};

} // namespace hc::report
