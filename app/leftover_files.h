#pragma once

#include <filesystem>
#include <string_view>

// What an interrupted run of this program leaves behind (a power cut, a kill)
// and the next start removes. Only files this program makes are matched; a
// file that SQLite may still need to roll back a transaction is never removed.
namespace hc::app {

// Whether `name` is the hidden temporary file of an atomic whole-file write
// (".个人模板.txt.Ab12Cd": a dot, the target's name, a dot, six letters or digits).
bool isAtomicWriteTemporary(std::string_view name);

// In the attached-files folder: the temporaries of interrupted atomic writes,
// the scratch tables 临时库 and 排序库 with their journals, and SQLite
// super-journals ("….edb-mj…") that no rollback journal in the folder can
// still need. Returns how many files were removed.
int removeLeftovers(const std::filesystem::path& attachedFolder);

// In the desktop folder: only the temporary of the program's own launcher.
int removeLauncherLeftovers(const std::filesystem::path& desktopFolder, std::string_view launcherFileName);

} // namespace hc::app
