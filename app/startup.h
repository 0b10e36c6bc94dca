#pragma once

#include "app/settings.h"
#include "app/working_paths.h"
#include "platform/instance_lock.h"
#include "records/exam_store.h"

#include <filesystem>
#include <memory>
#include <string_view>

// Start-up and shutdown of the workstation, without any window: the user
// interface asks chooseLayout() which window to open. Everything is driven by
// a StartupEnvironment, so tests run a whole start in a temporary folder.
namespace hc::app {

inline constexpr const char* kInstanceMarkerName = "hcultws.txt";
inline constexpr const char* kLauncherName = "泓澈超声工作站";

struct StartupEnvironment {
    std::filesystem::path runDirectory; // the executable's folder
    std::filesystem::path executableName; // its file name
    std::filesystem::path desktopFolder; // where the launcher goes; empty: none
    // Home of the attached-files folder when the run directory cannot take it
    // (a system-wide install); empty: no alternative.
    std::filesystem::path userDataFolder;
    // Home of set.dll for an installed program; empty: the attached-files folder.
    std::filesystem::path userConfigFolder = {};
};

// The program's own folders under the user's XDG base directories:
// $XDG_DATA_HOME/hcultws (default ~/.local/share/hcultws) and
// $XDG_CONFIG_HOME/hcultws (default ~/.config/hcultws). Empty without a home.
std::filesystem::path xdgDataFolder();
std::filesystem::path xdgConfigFolder();

// Whether the program in `runDirectory` runs installed: its folder cannot be
// written (/usr/bin for an ordinary user), or it is the bin folder of a prefix
// that holds the program's shared data (as root, /usr/bin can be written but
// must still take nothing). An installed program keeps no file beside itself.
bool runsInstalled(const std::filesystem::path& runDirectory);

// PREFIX/share/hcultws for a program in PREFIX/bin.
std::filesystem::path installedDataFolder(const std::filesystem::path& runDirectory);

// Where the attached-files folder of a program in `runDirectory` is, without
// making or moving anything (for hcultws-cli, which only reads there).
std::filesystem::path attachedFolderOf(
    const std::filesystem::path& runDirectory, const std::filesystem::path& userDataFolder);

// The state the program runs on, from start-up to shutdown.
struct Program {
    WorkingPaths paths;
    Settings settings;
    // The scratch table 临时库, open; null when it could not be made.
    std::unique_ptr<records::ExamStore> scratchTable;
};

// The marker file the single-instance guard locks, in the temporary folder.
std::filesystem::path instanceMarkerPath(const std::filesystem::path& temporaryFolder);

// The single-instance guard, taken before anything else. Null when another
// copy runs: the caller then ends at once with exit code 0 and no window.
// Otherwise keep the lock for the life of the process. When the marker cannot
// be made at all (no usable temporary folder) the program starts unguarded
// rather than never.
std::unique_ptr<platform::InstanceLock> guardSingleInstance(const std::filesystem::path& temporaryFolder);

// Start-up after the single-instance guard, in order: the working folders
// (for an installed program the user's: app/working_paths.h), removal of what
// an interrupted run left there (app/leftover_files.h), migration of older
// files from the run directory, the default personal template and note files,
// removal of old scratch files (not from the folder of an installed program),
// every setting, the desktop launcher (in a desktop folder made when missing)
// and the scratch table. No step's failure
// is reported or stops the others.
Program startUp(const StartupEnvironment& environment);

// Shutdown after the main window is gone and every other table is closed:
// closes the scratch table and deletes the scratch tables.
void shutDown(Program& program);

// ---- the steps, each usable on its own

// The attached-files folder "工作站附属文件" beside the executable, made when
// missing. An existing one is used even when read-only, unless the program
// runs installed: then the one in the user data folder, which starts with
// copies of the files an older layout kept beside the executable. set.dll goes
// to `settingsFolder` when one is given, where an existing set.dll of the
// user data folder moves too.
std::filesystem::path prepareAttachedFolder(const std::filesystem::path& runDirectory,
    const std::filesystem::path& userDataFolder, const std::filesystem::path& settingsFolder = {});

// Moves a file an older version kept in the run directory into the
// attached-files folder (set.dll: the settings folder), replacing the copy
// there. For an installed program the old file must stay (and could not be
// removed by an ordinary user) and would overwrite newer data at every start;
// it is then only copied, and only once.
void migrateFromRunDirectory(const WorkingPaths& paths, std::string_view fileName);

// Writes the default 个人模板.txt and 个人备注.txt where they are missing.
void writeDefaultSnippetFiles(const WorkingPaths& paths);

// Deletes the scratch files older versions left in the run directory.
void removeOldScratchFiles(const std::filesystem::path& runDirectory);

// The launcher "泓澈超声工作站.desktop" in the desktop folder, made only when
// no launcher there already starts `executable`. Returns whether one was made.
bool ensureDesktopLauncher(const std::filesystem::path& desktopFolder,
    const std::filesystem::path& executable, const std::filesystem::path& workingDirectory);

// The program a launcher (.desktop file) starts, or empty when it names none.
std::filesystem::path launcherTarget(std::string_view desktopEntry);

// The window to open: small for screens under 900 pixels high or when the
// settings force it, large otherwise. The screen width plays no part.
struct LayoutChoice {
    int layoutNumber; // 1 small, 2 large
    int thumbnailPixels; // side of the picture-list images: 64 small, 75 large
};
LayoutChoice chooseLayout(int screenHeight, bool smallLayoutForced);

} // namespace hc::app
