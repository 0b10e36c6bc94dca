#pragma once

#include "report/draw_op.h"
#include "report/page_sources.h"
#include "report/text_measure.h"

#include <vector>

// The sheet as it is printed: layoutPage's operations with every text made to
// fit its place, so that nothing prints over anything. A text that fits is
// left exactly as laid out. A single-line value (a particular, the date, a
// doctor) that would run into the next item steps down in size until it ends
// before it; so do the findings, the impression and the notes when their
// wrapped lines would reach the next caption (findings and impression 13, 12,
// 11, 10.5, 10, 9 points on paper, 10 down to 7 in the exported picture; notes
// 10 to 8, and 8 to 6). The lines stay as Wrap text breaks them.
//
// A block that does not fit even at the smallest size fills its place on the
// first page; on paper the rest goes on continuation pages (the title, the
// particulars and "（续页）", then the block's caption and its remaining lines),
// while the exported picture, one page always, ends the block with "……".
namespace hc::report {

struct FittedSheet {
    std::vector<DrawOps> pages; // one for the exported picture
    bool cutShort = false; // the exported picture ends a block with "……"
};

FittedSheet fitSheet(const PageSources& sources, PageForm form, const TextMeasure& measure);

// Every text of the operations, in drawing order.
std::vector<std::string> textsOf(const DrawOps& ops);

} // namespace hc::report
