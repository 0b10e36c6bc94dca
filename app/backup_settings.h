#pragma once

// The settings of the backup and the recycle bin, kept in set.dll beside the
// others: section bf (folder bfwj, count kept bfsl, daily time bfsj, the last
// verified backup's time bfzh) and set/hsz ("1": deletions go to the bin).
// Every change is written at once, like every other setting.

#include "platform/ini_file.h"

#include <filesystem>
#include <string>

namespace hc::app {

class BackupSettings {
public:
    explicit BackupSettings(std::filesystem::path settingsFile);

    // Empty: no folder chosen, no backup is made.
    const std::string& folder() const { return m_folder; }
    void setFolder(const std::string& folder);
    // How many verified backups are kept (1..99, default 7).
    int keep() const { return m_keep; }
    void setKeep(int keep);
    // The daily backup's time, minutes after midnight (default 12:30).
    int dailyMinute() const { return m_dailyMinute; }
    void setDailyMinute(int minute);
    // "YYYY-MM-DD HH:MM:SS" of the last verified backup, or empty.
    const std::string& lastGood() const { return m_lastGood; }
    void setLastGood(const std::string& time);

    // Off by default: deletion is final, as it always was.
    bool deleteToBin() const { return m_toBin; }
    void setDeleteToBin(bool on);

private:
    platform::IniFile m_ini;
    std::string m_folder;
    int m_keep = 7;
    int m_dailyMinute = 12 * 60 + 30;
    std::string m_lastGood;
    bool m_toBin = false;
};

} // namespace hc::app
