/*
 * Finds files left by interrupted runs and deletes them one by one, ignoring errors. regularFiles
 * lists a folder's plain files, and the name tests pick the temporaries, scratch tables and
 * super-journals. removeFile's result counts each deletion that succeeded. A listing error ends
 * the listing early instead of failing the call.
 */
#include "app/leftover_files.h"

#include <vector>

namespace hc::app {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kTemporarySuffix = 7; // ".XXXXXX" of mkstemp

bool isLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::vector<fs::directory_entry> regularFiles(const fs::path& folder)
{
    std::vector<fs::directory_entry> files;
    std::error_code ec;
    // An error opening or advancing the iterator ends the loop with what was gathered so far. An
    // entry whose type cannot be read is skipped.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            files.push_back(*it);
    }
    return files;
}

bool removeFile(const fs::path& path)
{
    std::error_code ec;
    return fs::remove(path, ec);
}

bool isScratchTableFile(std::string_view name)
{
    return name.starts_with("临时库.") || name.starts_with("排序库.");
}

bool isSuperJournal(std::string_view name)
{
    // E.g. "x.edb-mj1A2B": the last "-mj" is at 5, and "x.edb" before it ends with ".edb".
    const std::size_t at = name.rfind("-mj");
    return at != std::string_view::npos && at > 0 && name.substr(0, at).ends_with(".edb");
}

bool isRollbackJournal(std::string_view name)
{
    return name.ends_with("-journal");
}

} // namespace

bool isAtomicWriteTemporary(std::string_view name)
{
    // The name needs a dot, at least one name character and the seven-character suffix, so nine
    // bytes. A second leading dot rejects names such as "..x.Ab12Cd".
    if (name.size() < 2 + kTemporarySuffix || name.front() != '.' || name[1] == '.')
        return false;
    const std::string_view suffix = name.substr(name.size() - kTemporarySuffix);
    if (suffix.front() != '.')
        return false;
    for (const char c : suffix.substr(1))
        if (!isLetterOrDigit(c))
            return false;
    return true;
}

int removeLeftovers(const fs::path& attachedFolder)
{
    int removed = 0;
    for (const auto& entry : regularFiles(attachedFolder)) {
        const std::string name = entry.path().filename().string();
        if (isAtomicWriteTemporary(name) || isScratchTableFile(name))
            removed += removeFile(entry.path());
    }
    // A super-journal tells SQLite that the transaction of a hot journal naming
    // it never finished; removing it while such a journal exists would make a
    // half-done change count as committed. So they go only when no rollback
    // journal is left in the folder (those of the scratch tables went above).
    const auto files = regularFiles(attachedFolder);
    // The folder is listed again after the first pass, so journals of the scratch tables just
    // removed no longer count.
    for (const auto& entry : files)
        if (isRollbackJournal(entry.path().filename().string()))
            return removed;
    for (const auto& entry : files)
        if (isSuperJournal(entry.path().filename().string()))
            removed += removeFile(entry.path());
    return removed;
}

int removeLauncherLeftovers(const fs::path& desktopFolder, std::string_view launcherFileName)
{
    int removed = 0;
    if (desktopFolder.empty())
        return removed;
    const std::string prefix = "." + std::string(launcherFileName) + ".";
    for (const auto& entry : regularFiles(desktopFolder)) {
        const std::string name = entry.path().filename().string();
        // The length test makes the part after the prefix exactly six characters, because the
        // prefix's last dot is the suffix's dot. For a launcher "a.lnk" the prefix ".a.lnk." has 7
        // bytes, and only 13-byte names match.
        if (isAtomicWriteTemporary(name) && name.size() == prefix.size() + kTemporarySuffix - 1
            && name.starts_with(prefix))
            removed += removeFile(entry.path());
    }
    return removed;
}

} // namespace hc::app
