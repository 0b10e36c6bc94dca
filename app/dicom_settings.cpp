/*
 * Keeps the DICOM section of the settings file in memory. The constructor only opens the file,
 * load() fills the fields, and each setter stores its value and writes its keys through write().
 * calling() and peerOf() turn the held values into the forms the DICOM engine takes.
 */
#include "app/dicom_settings.h"

namespace hc::app {

namespace {

constexpr std::string_view kSection = "DICOM";

} // namespace

DicomSettings::DicomSettings(std::filesystem::path settingsFile)
    : m_ini(std::move(settingsFile))
{
}

void DicomSettings::load()
{
    m_ourAeTitle = m_ini.read(kSection, "bdae", kDefaultAeTitle);
    // An AE title stored as the empty text, which setOurAeTitle writes for an empty entry, reads
    // back as kDefaultAeTitle.
    if (m_ourAeTitle.empty())
        m_ourAeTitle = kDefaultAeTitle;
    m_stationAeTitle = m_ini.read(kSection, "jczae");
    m_worklist = { m_ini.read(kSection, "gzlzj"), m_ini.readNumber(kSection, "gzldk", "104"),
        m_ini.read(kSection, "gzlae") };
    m_pacs = { m_ini.read(kSection, "pacszj"), m_ini.readNumber(kSection, "pacsdk", "104"),
        m_ini.read(kSection, "pacsae") };
    // Only the exact text "1" turns sending on; setSendingOn(false) writes the empty text.
    m_sendingOn = m_ini.read(kSection, "fs") == "1";
}

void DicomSettings::write(std::string_view key, std::string_view value)
{
    m_ini.write(kSection, key, value);
}

void DicomSettings::setOurAeTitle(const std::string& aeTitle)
{
    m_ourAeTitle = aeTitle.empty() ? std::string(kDefaultAeTitle) : aeTitle;
    write("bdae", aeTitle);
}

void DicomSettings::setStationAeTitle(const std::string& aeTitle)
{
    m_stationAeTitle = aeTitle;
    write("jczae", aeTitle);
}

void DicomSettings::setWorklistPeer(const PeerSetting& peer)
{
    m_worklist = peer;
    write("gzlzj", peer.host);
    write("gzldk", std::to_string(peer.port));
    write("gzlae", peer.aeTitle);
}

void DicomSettings::setPacsPeer(const PeerSetting& peer)
{
    m_pacs = peer;
    write("pacszj", peer.host);
    write("pacsdk", std::to_string(peer.port));
    write("pacsae", peer.aeTitle);
}

void DicomSettings::setSendingOn(bool on)
{
    m_sendingOn = on;
    write("fs", on ? "1" : "");
}

dicom::Calling DicomSettings::calling() const
{
    dicom::Calling calling;
    calling.aeTitle = m_ourAeTitle;
    return calling;
}

std::optional<dicom::Peer> DicomSettings::peerOf(const PeerSetting& setting)
{
    // An AE title may have at most 16 characters in DICOM. The port range keeps the cast to uint16
    // exact, e.g. port 0 or 70000 gives nullopt.
    if (setting.host.empty() || setting.aeTitle.empty() || setting.aeTitle.size() > 16 || setting.port < 1
        || setting.port > 65535)
        return std::nullopt;
    return dicom::Peer { setting.aeTitle, setting.host, static_cast<std::uint16_t>(setting.port) };
}

} // namespace hc::app
