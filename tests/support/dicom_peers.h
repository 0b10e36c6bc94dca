#pragma once

// DCMTK's own peers from Debian, started by the tests on a free port of the
// loopback: wlmscpfs over a worklist folder made with dump2dcm, and storescp
// writing into a folder. No test framework here: the widget tests use it too.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace hc::testing {

// A peer process; stopped (SIGTERM, then waited for) when destroyed.
class DicomPeerProcess {
public:
    DicomPeerProcess() = default;
    ~DicomPeerProcess();
    DicomPeerProcess(const DicomPeerProcess&) = delete;
    DicomPeerProcess& operator=(const DicomPeerProcess&) = delete;

    // Starts `program` with `args`, "{port}" replaced by a free port (or by
    // `port` when given), and waits until it accepts connections. False when
    // it does not within five seconds.
    bool start(const std::string& program, std::vector<std::string> args, std::uint16_t port = 0);
    void stop();
    bool running() const { return m_pid > 0; }
    std::uint16_t port() const { return m_port; }

private:
    pid_t m_pid = -1;
    std::uint16_t m_port = 0;
};

// A port nobody listens on now.
std::uint16_t freeLoopbackPort();

// One scheduled step of a worklist file. Texts are the bytes as the file holds
// them in `charset` (Specific Character Set; empty: none written).
struct ScheduledStep {
    std::string charset = "ISO_IR 192";
    std::string accession;
    std::string patientId;
    std::string name;
    std::string sex;
    std::string birthDate; // YYYYMMDD or empty
    std::string patientAge; // AS or empty
    std::string studyUid;
    std::string procedure;
    std::string referrer;
    std::string date; // Scheduled Procedure Step Start Date, YYYYMMDD
    std::string station = "US1";
    std::string modality = "US";
};

// Writes `step` as "<name>.wl" into folder/aeTitle (made with its lock file)
// through dump2dcm. False when dump2dcm refused it.
bool writeWorklistFile(const std::filesystem::path& folder, const std::string& aeTitle,
    const std::string& name, const ScheduledStep& step);

// wlmscpfs answering as `aeTitle` from `folder` (keeping each file's character set).
bool startWorklistServer(DicomPeerProcess& peer, const std::filesystem::path& folder, std::uint16_t port = 0);
// storescp accepting any AE title, writing each instance into `folder`.
bool startStorageServer(DicomPeerProcess& peer, const std::filesystem::path& folder, std::uint16_t port = 0);

} // namespace hc::testing
