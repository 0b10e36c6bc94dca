#include "report/export_name.h"

#include "platform/gbk_text.h"

namespace hc::report {

std::string exportNameStem(std::string_view patientName)
{
    std::string stem;
    for (const char c : platform::removeAllSpaces(patientName)) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            continue;
        stem += c;
    }
    for (std::size_t at; (at = stem.find("..")) != std::string::npos;)
        stem.erase(at, 2);
    // A file name holds at most 255 bytes; the number and ".jpg" need up to 10
    // of them. A longer name is cut at a whole character.
    std::size_t kept = 0;
    while (kept < stem.size()) {
        const std::size_t next = kept + platform::utf8CharLength(std::string_view(stem).substr(kept));
        if (next > kMaxExportStemBytes)
            break;
        kept = next;
    }
    stem.resize(kept);
    return stem;
}

std::filesystem::path nextExportPath(const std::filesystem::path& folder, std::string_view patientName)
{
    const std::string stem = exportNameStem(patientName);
    for (long long n = 1; n < 1000000; ++n) {
        std::filesystem::path candidate = folder / (stem + std::to_string(n) + ".jpg");
        std::error_code ec;
        // A folder that cannot be looked into gets the first name; writing
        // there then fails and says so.
        if (!std::filesystem::exists(candidate, ec) || ec)
            return candidate;
    }
    return {};
}

} // namespace hc::report
