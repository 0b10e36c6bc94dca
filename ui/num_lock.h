#pragma once

namespace hc::ui {

// Switches Num Lock on when it is off, so that ages typed on the number pad arrive as
// digits. Under X11 only; elsewhere (and without a display) it does nothing.
void switchNumLockOn();

} // namespace hc::ui
