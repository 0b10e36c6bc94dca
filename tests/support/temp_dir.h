/*
 * Makes a uniquely named folder under the system temporary folder with mkdtemp and deletes it with
 * everything inside when the object is destroyed, even entries a test made read-only.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace hc::testing {

// A fresh folder under the temporary folder, removed with its contents at the
// end, even what a test made read-only.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "hcultws-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        // mkdtemp fills in the six X characters in place; on failure m_path stays empty, path()
        // returns an empty path and the destructor does nothing.
        if (::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    ~TempDir()
    {
        if (m_path.empty())
            return;
        namespace fs = std::filesystem;
        std::error_code ec;
        // Owner read, write and execute are added to each entry as the iterator reaches it, before
        // it descends, so remove_all can delete inside; errors go to ec so the destructor never
        // throws.
        for (auto it = fs::recursive_directory_iterator(m_path, ec); it != fs::recursive_directory_iterator();
             it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(m_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace hc::testing
