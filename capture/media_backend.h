#pragma once

namespace hc::capture {

// Chooses Qt Multimedia's FFmpeg backend (cameras through V4L2, every common
// clip format) unless the user's environment names another. Must run before the
// first multimedia object is made; repeated calls do nothing.
void preferFfmpegBackend();

} // namespace hc::capture
