#pragma once

#include "templates/quick_state.h"

#include <string>

namespace hc::templates {

// Composes the findings text (超声所见) of the quick template state: the organs
// in their fixed order, left/right pairs, the CDFI clauses and summary, and the
// fetal/maternal framing. `cdfi` is the colour-Doppler flag (report type
// 彩超报告). Reads the state only; the result may be empty.
std::string composeFindings(const QuickState& state, bool cdfi);

} // namespace hc::templates
