/*
 * Parses and prints the AET@HOST:PORT form of a peer and turns a Result into one line of text, in
 * English for the command line or in Chinese for the window's hint line. For any valid peer,
 * peerText gives text that parsePeer reads back to the same Peer, because the AE title never holds
 * an '@' and the port never holds a ':'.
 */
#include "dicom/peer.h"

#include <charconv>

namespace hc::dicom {

std::optional<Peer> parsePeer(std::string_view text)
{
    // The first '@' ends the AE title and the last ':' starts the port, so a host keeps its own
    // colons: "PACS@::1:104" gives host "::1" and port 104, while "pacs:104@PACS" fails because
    // its only colon comes before the '@'.
    const auto at = text.find('@');
    const auto colon = text.rfind(':');
    if (at == std::string_view::npos || colon == std::string_view::npos || colon < at)
        return std::nullopt;
    Peer peer;
    peer.aeTitle = std::string(text.substr(0, at));
    peer.host = std::string(text.substr(at + 1, colon - at - 1));
    const std::string_view port = text.substr(colon + 1);
    unsigned value = 0;
    // from_chars takes digits only, with no sign or spaces; an overflow sets ec, and trailing text
    // such as "104x" stops end short of the port's end.
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (peer.aeTitle.empty() || peer.aeTitle.size() > 16 || peer.host.empty() || port.empty()
        || ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
        return std::nullopt;
    peer.port = static_cast<std::uint16_t>(value);
    return peer;
}

std::string peerText(const Peer& peer)
{
    return peer.aeTitle + "@" + peer.host + ":" + std::to_string(peer.port);
}

std::string describe(const Result& result)
{
    auto with = [&](const char* what) {
        return result.detail.empty() ? std::string(what) : std::string(what) + ": " + result.detail;
    };
    switch (result.outcome) {
    case Outcome::Ok:
        return "ok";
    case Outcome::Unreachable:
        return with("cannot reach the peer");
    case Outcome::Refused:
        return with("association refused");
    case Outcome::NotSupported:
        return with("the peer accepted no presentation context");
    case Outcome::Failed:
        return with("the peer answered with a failure");
    case Outcome::Broken:
        return with("the association broke off");
    }
    // Reached only for a value outside the enumerators, since every case returns.
    return "unknown outcome";
}

std::string describeChinese(const Result& result)
{
    auto with = [&](const char* what) {
        return result.detail.empty() ? std::string(what) : std::string(what) + "（" + result.detail + "）";
    };
    switch (result.outcome) {
    case Outcome::Ok:
        return "连接正常";
    case Outcome::Unreachable:
        return with("无法连接对方");
    case Outcome::Refused:
        return with("对方拒绝连接，请核对AE名称");
    case Outcome::NotSupported:
        return with("对方不支持此项服务");
    case Outcome::Failed:
        return with("对方回复失败");
    case Outcome::Broken:
        return with("连接中断或对方无应答");
    }
    // Unlike describe, an unknown outcome gives an empty hint instead of a placeholder.
    return {};
}

} // namespace hc::dicom
