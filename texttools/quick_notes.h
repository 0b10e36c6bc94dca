#pragma once

#include "templates/quick_state.h"

#include <string>
#include <string_view>

namespace hc::texttools {

// The two caveats of 快速备注; they are also the default personal notes.
extern const std::string_view kPregnancyCaveat; // a mid or late pregnancy is ticked
extern const std::string_view kGeneralCaveat; // every other examination

// The quick notes: the caveat that fits the ticked organs. The caller replaces
// the whole notes box with it.
std::string composeQuickNotes(const templates::QuickState& state);

} // namespace hc::texttools
