#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Whole-file reads and crash-safe whole-file writes.
namespace hc::platform {

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

// Replaces the file with `bytes` atomically: the bytes go to a temporary file
// in the same folder, are flushed to disk, and the temporary file is renamed
// over the target. A crash leaves either the old or the new file, never a
// half-written one. Fails (returning false, target untouched) when the folder
// is not writable or the existing file is read-only.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// A GBK text file read as UTF-8 text, or nothing when it cannot be read.
std::optional<std::string> readGbkTextFile(const std::filesystem::path& path);

// Writes UTF-8 text as GBK, atomically as above. Line endings are the
// caller's business (the system's files use CR LF).
bool writeGbkTextFile(const std::filesystem::path& path, std::string_view utf8);

// Copies `from` over `to` atomically (see writeFileAtomically).
bool copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace hc::platform
