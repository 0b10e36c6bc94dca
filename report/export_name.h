#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// The file name of a report exported to the desktop: the patient's name, a
// number, ".jpg".
namespace hc::report {

// The longest stem, in bytes, so that stem + number + ".jpg" stays within the
// 255 bytes a file name may have.
inline constexpr std::size_t kMaxExportStemBytes = 245;

// The patient's name as it may stand in a file name: spaces removed, nothing
// that could lead out of the folder (path separators, "..", control
// characters), and cut to kMaxExportStemBytes at a whole character.
std::string exportNameStem(std::string_view patientName);

// folder / (stem + n + ".jpg") for the smallest n from 1 upward for which no
// such file exists; empty when every number is taken.
std::filesystem::path nextExportPath(const std::filesystem::path& folder, std::string_view patientName);

} // namespace hc::report
