#pragma once

#include "report/page_painter.h"
#include "report/page_sources.h"

// One report sheet as taken on the user-interface thread for drawing
// elsewhere: the page sources and the pictures, all plain values (the images
// are detached copies), so a worker thread can draw it while the user goes on
// editing.
namespace hc::report {

struct ReportSheet {
    PageSources sources;
    PageImages images;
};

} // namespace hc::report
