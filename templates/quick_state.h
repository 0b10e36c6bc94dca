#pragma once

#include "templates/organ.h"

#include <array>
#include <string>

namespace hc::templates {

// The quick template state: which organs are ticked and, per organ number,
// the selection string (one marker per checked disease item, in check order).
// One state serves whichever main window is shown; it lives in memory only.
struct QuickState {
    std::array<bool, kSelectionSlots + 1> ticked{};             // indexed by organ number
    std::array<std::string, kSelectionSlots + 1> selection{};   // indexed by organ number
    bool pleuralEffusion = false; // 胸水选择框
    bool ascites = false;         // 腹水选择框
    int currentOrgan = kNoOrgan;  // organ whose disease list is open or was opened last
    bool listOpen = false;        // the disease list frame is shown

    bool hasMarkers(int organ) const { return !selection[organ].empty(); }
};

} // namespace hc::templates
