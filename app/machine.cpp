/*
 * Stores the working paths, desktop, video inputs and clock as given, and supplies the local clock
 * when none is given.
 */
#include "app/machine.h"

#include <QDateTime>

#include <utility>

namespace hc::app {

Machine::Machine(WorkingPaths paths, std::filesystem::path desktop, VideoInputs video, Clock clock)
    : m_paths(std::move(paths))
    , m_desktop(std::move(desktop))
    , m_video(std::move(video))
    , m_clock(clock ? std::move(clock) : Clock(&Machine::localClock))
{
}

platform::DateTime Machine::localClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    // One QDateTime read gives all six fields, so the date and the time belong to the same
    // instant.
    return { d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() };
}

} // namespace hc::app
