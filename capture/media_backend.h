#pragma once

namespace hc::capture {

// Chooses Qt Multimedia's backend before the first multimedia object is made:
// GStreamer when the elements it plays a clip and a camera with are installed
// (it loops clips by itself), otherwise FFmpeg. A backend the user's environment
// names (QT_MEDIA_BACKEND) is kept. The plain debug messages Qt's backends print
// (">>>> listing codecs", "No RHI backend") are turned off: a workstation started
// from a terminal prints nothing of the sort. Repeated calls do nothing.
void chooseMediaBackend();

} // namespace hc::capture
