/*
 * Whole-file helpers built on POSIX calls. readFileBytes reads through an ifstream;
 * writeFileAtomically writes a temporary file beside the target, fsyncs it, renames it over the
 * target and then fsyncs the folder. The GBK and copy helpers are thin wrappers over these two.
 */
#include "platform/text_file.h"

#include "platform/gbk_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace hc::platform {

namespace {

// Loops because write may accept fewer bytes than asked; it retries after EINTR and fails on any
// other error.
bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Makes the rename itself durable.
void syncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened is skipped; the rename has already succeeded by then.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::optional<std::string> readFileBytes(const std::filesystem::path& path)
{
    std::error_code ec;
    // A directory counts as unreadable rather than being opened as a stream.
    if (std::filesystem::is_directory(path, ec))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only badbit marks a read error; reaching the end of the file sets the other flags normally.
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    // A new file gets 0644; an existing file's permission bits are carried over with fchmod, since
    // mkstemp creates its file with 0600.
    mode_t mode = 0644;
    struct stat st { };
    if (::stat(path.c_str(), &st) == 0) {
        // A read-only file stays as it is, as the platform's own writes would.
        if (::access(path.c_str(), W_OK) != 0)
            return false;
        mode = st.st_mode & 07777;
    }

    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    // A hidden sibling in the same folder keeps the rename on one filesystem; mkstemp fills in the
    // XXXXXX.
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // On any failure the temporary file is removed and the target keeps its old contents.
    if (!written || !closed || ::rename(pattern.c_str(), path.c_str()) != 0) {
        ::unlink(pattern.c_str());
        return false;
    }
    syncFolder(folder);
    return true;
}

std::optional<std::string> readGbkTextFile(const std::filesystem::path& path)
{
    auto bytes = readFileBytes(path);
    if (!bytes)
        return std::nullopt;
    return fromGbk(*bytes);
}

bool writeGbkTextFile(const std::filesystem::path& path, std::string_view utf8)
{
    return writeFileAtomically(path, toGbk(utf8));
}

bool copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const auto bytes = readFileBytes(from);
    return bytes && writeFileAtomically(to, *bytes);
}

} // namespace hc::platform
