#pragma once

// A DICOM application entity we talk to, and how long we wait for it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hc::dicom {

struct Peer {
    std::string aeTitle;
    std::string host;
    std::uint16_t port = 0;

    bool operator==(const Peer&) const = default;
};

// "AET@HOST:PORT"; nullopt when a part is missing, the AE title is longer
// than 16 characters or the port is not 1..65535.
std::optional<Peer> parsePeer(std::string_view text);
std::string peerText(const Peer& peer);

// Our side of an association.
struct Calling {
    std::string aeTitle = "HCULTWS";
    // Seconds for the connection, the negotiation and each answer.
    int timeoutSeconds = 10;
};

// How an exchange with a peer ended.
enum class Outcome {
    Ok,
    Unreachable, // no connection (host unknown, nothing listening, timed out)
    Refused, // the association was rejected (AE titles, not configured for us)
    NotSupported, // the peer accepted none of our presentation contexts
    Failed, // the peer answered with a failure status
    Broken, // the association broke off or an answer did not come in time
};

struct Result {
    Outcome outcome = Outcome::Ok;
    std::string detail; // DCMTK's words or the status, for the log and the command line

    bool ok() const { return outcome == Outcome::Ok; }
};

// One line in English for the command line ("ok" when it worked).
std::string describe(const Result& result);
// The same for the hint line of the window.
std::string describeChinese(const Result& result);

} // namespace hc::dicom
