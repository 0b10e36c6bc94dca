#pragma once

#include "report/draw_op.h"
#include "report/page_sources.h"

// The report sheet's layout: what is drawn where, in which size and weight,
// for each of the three forms. A pure function of the sources; it holds no
// state and may run on any thread.
namespace hc::report {

// Paper size and the page origin (the printer's left and top margin) of a
// printed form, in hundredths of a millimetre.
struct PaperGeometry {
    int width = 0;
    int height = 0;
    int leftMargin = 0;
    int topMargin = 0;
};

PaperGeometry paperGeometry(PageForm form); // Paper16k or PaperA4

// The exported picture's size in pixels.
inline constexpr int kExportWidth = 570;
inline constexpr int kExportHeight = 770;

// The sheet's drawing operations in drawing order. Empty items draw nothing
// (their labels and underlines stay); an address caption of other than two or
// three characters (4 or 6 GBK bytes) leaves out "科室", the address and
// department values and their underlines; the logo box is there unless the
// choice is "不显".
DrawOps layoutPage(const PageSources& sources, PageForm form);

} // namespace hc::report
