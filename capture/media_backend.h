#pragma once

namespace hc::capture {

// Chooses Qt Multimedia's backend before the first multimedia object is made:
// GStreamer when the elements it plays a clip and a camera with are installed
// (it loops clips by itself and prints nothing on a terminal), otherwise FFmpeg.
// A backend the user's environment names (QT_MEDIA_BACKEND) is kept. Repeated
// calls do nothing.
void chooseMediaBackend();

} // namespace hc::capture
