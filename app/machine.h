#pragma once

#include "app/working_paths.h"
#include "platform/date_time.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace hc::capture {
class VideoSource;
}

namespace hc::app {

// The live video inputs of the computer. Left empty, there is no device and
// nothing opens (the video group says it cannot connect).
struct VideoInputs {
    // True when a video device is connected.
    std::function<bool()> devicePresent;
    // The source of the live video: the clip at this path (UTF-8) when one is
    // given, else the first device.
    std::function<std::unique_ptr<capture::VideoSource>(const std::string& clip)> open;
};

// Where the program meets the computer it runs on: its working folders, the
// user's desktop, the video inputs and the clock. Made once at start-up and held
// by the session, so that no page asks the system for these itself and a test
// hands the window a temporary desktop, a synthetic camera and a clock that
// stands still.
class Machine {
public:
    using Clock = std::function<platform::DateTime()>;

    // An empty clock is the computer's own.
    Machine(WorkingPaths paths, std::filesystem::path desktop, VideoInputs video, Clock clock);

    const WorkingPaths& paths() const { return m_paths; }
    // The user's desktop: the pictures folder, exported sheets and the file dialogs' start.
    const std::filesystem::path& desktop() const { return m_desktop; }

    const VideoInputs& video() const { return m_video; }

    // The local time now.
    platform::DateTime now() const { return m_clock(); }
    // The computer's own clock.
    static platform::DateTime localClock();

private:
    WorkingPaths m_paths;
    std::filesystem::path m_desktop;
    VideoInputs m_video;
    Clock m_clock;
};

} // namespace hc::app
