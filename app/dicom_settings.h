#pragma once

// The DICOM settings, kept in set.dll in a section of their own ("DICOM"):
// our AE title, the worklist and PACS peers, the station AE title the
// worklist is asked for, and whether saved examinations are sent. Like
// Settings, every setter writes its key at once. Main (user-interface) thread only.

#include "dicom/peer.h"
#include "platform/ini_file.h"

#include <filesystem>
#include <optional>
#include <string>

namespace hc::app {

inline constexpr std::string_view kDefaultAeTitle = "HCULTWS";

struct PeerSetting {
    std::string host;
    int port = 104;
    std::string aeTitle;

    bool operator==(const PeerSetting&) const = default;
};

class DicomSettings {
public:
    explicit DicomSettings(std::filesystem::path settingsFile);

    // Reads the section; what is missing or unreadable takes its default.
    void load();

    // Our AE title (DICOM/bdae; default "HCULTWS").
    const std::string& ourAeTitle() const { return m_ourAeTitle; }
    void setOurAeTitle(const std::string& aeTitle);
    // The Scheduled Station AE Title of the worklist query (DICOM/jczae); empty: any station.
    const std::string& stationAeTitle() const { return m_stationAeTitle; }
    void setStationAeTitle(const std::string& aeTitle);
    // The modality worklist (DICOM/gzlzj, gzldk, gzlae) and the PACS (DICOM/pacszj, pacsdk, pacsae).
    const PeerSetting& worklistPeer() const { return m_worklist; }
    void setWorklistPeer(const PeerSetting& peer);
    const PeerSetting& pacsPeer() const { return m_pacs; }
    void setPacsPeer(const PeerSetting& peer);
    // Sending after 记录备案 (DICOM/fs: "1" on, anything else off).
    bool sendingOn() const { return m_sendingOn; }
    void setSendingOn(bool on);

    // Our side as the engine takes it.
    dicom::Calling calling() const;
    // A peer as the engine takes it; nullopt while its host, port or AE title is missing.
    static std::optional<dicom::Peer> peerOf(const PeerSetting& setting);

private:
    void write(std::string_view key, std::string_view value);

    platform::IniFile m_ini;
    std::string m_ourAeTitle { kDefaultAeTitle };
    std::string m_stationAeTitle;
    PeerSetting m_worklist;
    PeerSetting m_pacs;
    bool m_sendingOn = false;
};

} // namespace hc::app
