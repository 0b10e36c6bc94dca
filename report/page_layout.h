#pragma once

#include "report/draw_op.h"
#include "report/page_sources.h"

#include <string>
#include <vector>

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

// The room layoutPage leaves each text that may outgrow its place: it has to
// end before the next item of the sheet. For the fitting stage
// (sheet_fitting.h), in the form's units.
struct LineRoom {
    int x = 0; // a single-line value placed here...
    int y = 0;
    int right = 0; // ...ends before this x
};

struct BlockRoom {
    int x = 0; // wrapped lines placed here...
    int y = 0;
    int bottom = 0; // ...end above the item at this y,
    int bottomSize = 0; // drawn in this size
    int captionY = 0; // the block's caption ("超声所见：") above it
    std::string caption;
};

struct SheetRooms {
    std::vector<LineRoom> lines; // the particulars, the date and the doctors
    BlockRoom findings;
    BlockRoom impression;
    BlockRoom notes;
    int titleY = 0;
    int particularsY = 0; // the particulars' labels and values
    int underlineY = 0; // their underlines
    int captionSize = 0;
    int continuedY = 0; // "（续页）" on a continuation page, below the particulars
    int pageBottom = 0; // the text of a continuation page ends above this
};

SheetRooms sheetRooms(PageForm form);

} // namespace hc::report
