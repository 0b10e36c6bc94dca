#pragma once

#include "platform/text_file.h"
#include "tests/support/temp_dir.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace hc::testing {

// A fresh folder under the temporary folder, removed with its contents at the end.
using TempFolder = TempDir;

inline std::string fileBytes(const std::filesystem::path& path)
{
    return platform::readFileBytes(path).value_or("<missing>");
}

inline void putFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::filesystem::create_directories(path.parent_path());
    platform::writeFileAtomically(path, bytes);
}

// Permission checks do not apply to root; tests of read-only files skip then.
inline bool permissionsApply()
{
    return ::geteuid() != 0;
}

} // namespace hc::testing
