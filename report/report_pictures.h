#pragma once

#include "platform/imaging.h"

// The pictures of the report being composed on the 诊断 page: the current and
// the previous picture placed on the report picture area, and their composition
// at full resolution (what is printed and what a save stores). In memory only;
// 新建 clears them.
namespace hc::report {

struct ReportPictures {
    platform::RgbImage current;
    platform::RgbImage previous;
    platform::RgbImage composition;
    int count = 0; // pictures on the area: 0, 1 or 2

    bool empty() const { return count == 0; }
    void clear();
};

} // namespace hc::report
