/*
 * Holds the backup settings and the delete-to-bin choice in memory. The constructor fills them
 * from the settings file. Each setter updates its field and writes its key at once, so the getters
 * never touch the file.
 */
#include "app/backup_settings.h"

#include <algorithm>
#include <cstdio>

namespace hc::app {

namespace {

constexpr std::string_view kSection = "bf";

// Parses "H:M" into minutes after midnight, e.g. "08:15" gives 495. Text that does not yield two
// numbers, or an hour or minute out of range, gives 750, which is 12:30.
int minuteOf(const std::string& text)
{
    int hour = 0;
    int minute = 0;
    if (std::sscanf(text.c_str(), "%d:%d", &hour, &minute) != 2 || hour < 0 || hour > 23 || minute < 0
        || minute > 59)
        return 12 * 60 + 30;
    return hour * 60 + minute;
}

} // namespace

BackupSettings::BackupSettings(std::filesystem::path settingsFile)
    : m_ini(std::move(settingsFile))
{
    m_folder = m_ini.read(kSection, "bfwj");
    // A stored count outside 1..99 is pulled in, e.g. 150 becomes 99.
    m_keep = std::clamp(m_ini.readNumber(kSection, "bfsl", "7"), 1, 99);
    m_dailyMinute = minuteOf(m_ini.read(kSection, "bfsj", "12:30"));
    m_lastGood = m_ini.read(kSection, "bfzh");
    m_toBin = m_ini.read("set", "hsz") == "1";
}

void BackupSettings::setFolder(const std::string& folder)
{
    m_folder = folder;
    m_ini.write(kSection, "bfwj", folder);
}

void BackupSettings::setKeep(int keep)
{
    m_keep = std::clamp(keep, 1, 99);
    m_ini.write(kSection, "bfsl", std::to_string(m_keep));
}

void BackupSettings::setDailyMinute(int minute)
{
    m_dailyMinute = std::clamp(minute, 0, 24 * 60 - 1);
    char text[8];
    // The clamp keeps the text at five characters, e.g. 1439 is written "23:59".
    std::snprintf(text, sizeof text, "%02d:%02d", m_dailyMinute / 60, m_dailyMinute % 60);
    m_ini.write(kSection, "bfsj", text);
}

void BackupSettings::setLastGood(const std::string& time)
{
    m_lastGood = time;
    m_ini.write(kSection, "bfzh", time);
}

void BackupSettings::setDeleteToBin(bool on)
{
    m_toBin = on;
    m_ini.write("set", "hsz", on ? "1" : "");
}

} // namespace hc::app
