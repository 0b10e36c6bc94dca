/*
 * Prepares the workstation before its window opens. It decides whether the program runs installed,
 * picks the attached-files and settings folders, clears leftovers, migrates old files from the run
 * directory, loads the settings, places a desktop launcher and opens the scratch table. startUp
 * runs these steps in a fixed order, because each step writes into folders an earlier step chose.
 * Filesystem calls take std::error_code, so a failed step yields false or an unchanged state
 * instead of an exception. The desktop-entry helpers write and read back an Exec value so that an
 * existing launcher for the same executable is recognised.
 */
#include "app/startup.h"

#include "app/leftover_files.h"
#include "platform/text_file.h"
#include "texttools/default_snippets.h"

#include <unistd.h>

#include <array>
#include <cstdlib>

namespace hc::app {

namespace fs = std::filesystem;

namespace {

// The folder of the program's own under XDG and install prefixes.
constexpr const char* kProgramFolderName = "hcultws";

bool writable(const fs::path& folder)
{
    // W_OK | X_OK: files can be made in a folder only when it is both writable and searchable.
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool isFolder(const fs::path& path)
{
    // The error_code overload makes a missing or unreadable path read as false instead of
    // throwing.
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool isFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// ---- desktop entry values (freedesktop.org Desktop Entry format)

// A value of type string: backslash escapes.
std::string escapeValue(std::string_view text)
{
    // Only backslash, newline, tab and carriage return are escaped; for example a\b becomes a\\b.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string unescapeValue(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the end is kept literally. An unknown escape keeps the character
        // after the backslash: \; gives ; and \s gives a space.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        switch (next) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            out += next;
        }
    }
    return out;
}

// The program of an Exec line: always quoted, so any path is safe.
std::string execArgument(const std::string& program)
{
    // Example: /opt/a$b becomes "/opt/a\$b" inside quotes, then escapeValue doubles the backslash.
    // A % becomes %%, so 50% is not read as a field code.
    std::string quoted = "\"";
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%'; // field codes start with %
        quoted += c;
    }
    quoted += '"';
    return escapeValue(quoted);
}

// Undoes execArgument after unescapeValue. Leading blanks are skipped. A quoted argument runs to
// the closing quote (or the end) and drops each backslash before a character. An unquoted one ends
// at the first blank. Finally %% collapses to %, so "/opt/a\$b" %U gives /opt/a$b.
std::string firstExecArgument(std::string_view exec)
{
    std::string out;
    std::size_t i = 0;
    while (i < exec.size() && (exec[i] == ' ' || exec[i] == '\t'))
        ++i;
    if (i < exec.size() && exec[i] == '"') {
        for (++i; i < exec.size() && exec[i] != '"'; ++i) {
            if (exec[i] == '\\' && i + 1 < exec.size())
                ++i;
            out += exec[i];
        }
    } else {
        for (; i < exec.size() && exec[i] != ' ' && exec[i] != '\t'; ++i)
            out += exec[i];
    }
    std::string program;
    for (std::size_t j = 0; j < out.size(); ++j) {
        program += out[j];
        if (out[j] == '%' && j + 1 < out.size() && out[j + 1] == '%')
            ++j;
    }
    return program;
}

// $variable/hcultws when it names an absolute folder, else ~/fallback/hcultws.
fs::path xdgFolder(const char* variable, const char* fallbackUnderHome)
{
    // A value that is not absolute, or is empty, is ignored. Without an absolute HOME the empty
    // path is returned, which callers take as no folder.
    const char* value = std::getenv(variable);
    if (value && *value == '/')
        return fs::path(value) / kProgramFolderName;
    const char* home = std::getenv("HOME");
    if (!home || *home != '/')
        return {};
    return fs::path(home) / fallbackUnderHome / kProgramFolderName;
}

} // namespace

fs::path instanceMarkerPath(const fs::path& temporaryFolder)
{
    return temporaryFolder / kInstanceMarkerName;
}

std::unique_ptr<platform::InstanceLock> guardSingleInstance(const fs::path& temporaryFolder)
{
    auto lock = std::make_unique<platform::InstanceLock>(instanceMarkerPath(temporaryFolder));
    // On success the returned lock must be kept alive by the caller; null means another copy holds
    // the marker.
    if (lock->heldElsewhere())
        return nullptr;
    return lock;
}

fs::path xdgDataFolder()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

fs::path xdgConfigFolder()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

fs::path installedDataFolder(const fs::path& runDirectory)
{
    // For /usr/bin this gives /usr/share/hcultws.
    return runDirectory.parent_path() / "share" / kProgramFolderName;
}

bool runsInstalled(const fs::path& runDirectory)
{
    // For example, root can write /usr/bin, but an existing /usr/share/hcultws still marks the run
    // as installed.
    return !writable(runDirectory) || isFolder(installedDataFolder(runDirectory));
}

fs::path attachedFolderOf(const fs::path& runDirectory, const fs::path& userDataFolder)
{
    // Nothing is checked or made here. Without a user data folder, or when not installed, the
    // answer is the folder beside the executable, whether or not it exists.
    if (!userDataFolder.empty() && runsInstalled(runDirectory))
        return userDataFolder / kAttachedFolderName;
    return runDirectory / kAttachedFolderName;
}

fs::path prepareAttachedFolder(
    const fs::path& runDirectory, const fs::path& userDataFolder, const fs::path& settingsFolder)
{
    const fs::path beside = runDirectory / kAttachedFolderName;
    std::error_code ec;
    // When not installed but the folder beside cannot be made, a user data folder, if given, is
    // used instead.
    if (userDataFolder.empty() || !runsInstalled(runDirectory)) {
        // A folder made read-only by hand is still the one to read; the
        // program then runs on its in-memory values.
        if (isFolder(beside) || fs::create_directory(beside, ec) || userDataFolder.empty())
            return beside;
    }
    const fs::path own = userDataFolder / kAttachedFolderName;
    // A failure to make the folder is ignored; the path is returned anyway.
    fs::create_directories(own, ec);
    // Only set.dll is redirected to the settings folder, when one is given; every other file lands
    // in the user's own folder.
    const auto target = [&](const char* name) {
        return (std::string_view(name) == kSettingsFileName && !settingsFolder.empty() ? settingsFolder : own)
            / name;
    };
    // Settings an earlier version kept in the user data folder.
    if (!settingsFolder.empty() && isFile(own / kSettingsFileName)
        && !fs::exists(target(kSettingsFileName), ec)) {
        // A rename fails across filesystems. The fallback copies the file and removes the original
        // only after the copy succeeded, so set.dll is never lost.
        fs::rename(own / kSettingsFileName, target(kSettingsFileName), ec);
        if (ec && platform::copyFileAtomically(own / kSettingsFileName, target(kSettingsFileName)))
            fs::remove(own / kSettingsFileName, ec);
    }
    // Files an older layout (or the administrator) left beside the program
    // are this user's starting point; they stay where they are.
    if (isFolder(beside)) {
        // Only files missing at the target are copied, so the user's own copies always win.
        for (const char* name :
            { kSettingsFileName, kPersonalTemplatesFileName, kPersonalNotesFileName, kLogoPictureFileName }) {
            if (isFile(beside / name) && !fs::exists(target(name), ec))
                platform::copyFileAtomically(beside / name, target(name));
        }
    }
    return own;
}

void migrateFromRunDirectory(const WorkingPaths& paths, std::string_view fileName)
{
    const fs::path old = paths.runDirectory / fs::path(std::string(fileName));
    if (!isFile(old))
        return;
    // set.dll follows paths.settingsFile(); the other files go into the attached-files folder.
    const fs::path target = fileName == kSettingsFileName
        ? paths.settingsFile()
        : paths.attachedFolder / fs::path(std::string(fileName));
    if (!runsInstalled(paths.runDirectory)) {
        // The old file is removed only after a successful copy. A failed copy leaves it for the
        // next start.
        if (platform::copyFileAtomically(old, target)) {
            std::error_code ec;
            fs::remove(old, ec);
        }
    } else if (!fs::exists(target)) {
        platform::copyFileAtomically(old, target);
    }
}

void writeDefaultSnippetFiles(const WorkingPaths& paths)
{
    // The existence checks keep files the user edited, or that migration just brought in, from
    // being overwritten. The defaults are written GBK-encoded.
    if (!fs::exists(paths.personalTemplatesFile()))
        platform::writeGbkTextFile(paths.personalTemplatesFile(), texttools::defaultPersonalTemplates());
    if (!fs::exists(paths.personalNotesFile()))
        platform::writeGbkTextFile(paths.personalNotesFile(), texttools::defaultPersonalNotes());
}

void removeOldScratchFiles(const fs::path& runDirectory)
{
    static constexpr std::array<const char*, 6> kOldScratchFiles = {
        "临时图片.bmp",
        "临时图片.jpg",
        "排序库.edb",
        "排序库.edt",
        "临时库.edb",
        "临时库.edt",
    };
    for (const char* name : kOldScratchFiles) {
        // A fresh error_code per file means a missing file neither throws nor stops the other
        // removals.
        std::error_code ec;
        fs::remove(runDirectory / name, ec);
    }
}

fs::path launcherTarget(std::string_view desktopEntry)
{
    bool inMainGroup = false;
    // Lines are read one at a time, with CRLF tolerated. Only keys inside the [Desktop Entry]
    // group count, and the first Exec key wins. Localised keys such as Exec[de] do not match.
    while (!desktopEntry.empty()) {
        const std::size_t end = desktopEntry.find('\n');
        std::string_view line = desktopEntry.substr(0, end);
        // Without a further newline the rest is consumed, which ends the loop.
        desktopEntry.remove_prefix(end == std::string_view::npos ? desktopEntry.size() : end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.starts_with('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        std::string_view key = line.substr(0, eq);
        while (!key.empty() && key.back() == ' ')
            key.remove_suffix(1);
        if (key == "Exec")
            return firstExecArgument(unescapeValue(line.substr(eq + 1)));
    }
    return {};
}

bool ensureDesktopLauncher(
    const fs::path& desktopFolder, const fs::path& executable, const fs::path& workingDirectory)
{
    if (desktopFolder.empty() || !isFolder(desktopFolder))
        return false;
    std::error_code ec;
    // Listing stops at the first error. Unreadable entries are skipped, and paths are compared as
    // exact strings.
    for (fs::directory_iterator it(desktopFolder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".desktop")
            continue;
        const auto entry = platform::readFileBytes(it->path());
        if (entry && launcherTarget(*entry).string() == executable.string())
            return false;
    }
    // The Path key makes the desktop start the program in the working directory.
    const std::string entry = std::string("[Desktop Entry]\n") + "Type=Application\n"
        + "Name=" + kLauncherName + "\n" + "Exec=" + execArgument(executable.string()) + "\n"
        + "Path=" + escapeValue(workingDirectory.string()) + "\n" + "Terminal=false\n";
    const fs::path launcher = desktopFolder / (std::string(kLauncherName) + ".desktop");
    if (!platform::writeFileAtomically(launcher, entry))
        return false;
    // Desktops start only launchers marked executable.
    fs::permissions(launcher, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
        fs::perm_options::add, ec);
    return true;
}

LayoutChoice chooseLayout(int screenHeight, bool smallLayoutForced)
{
    // For example, a screen 768 pixels high gives {1, 64}, while 900 or 1080 gives {2, 75}.
    if (smallLayoutForced || screenHeight < 900)
        return { 1, 64 };
    return { 2, 75 };
}

Program startUp(const StartupEnvironment& environment)
{
    WorkingPaths paths;
    paths.runDirectory = environment.runDirectory;
    // Only an installed program gets a data folder under its prefix and a settings folder. The
    // settings folder is used only when both user folders are given and the config folder exists.
    if (runsInstalled(environment.runDirectory)) {
        if (isFolder(installedDataFolder(environment.runDirectory)))
            paths.dataFolder = installedDataFolder(environment.runDirectory);
        if (!environment.userDataFolder.empty() && !environment.userConfigFolder.empty()) {
            std::error_code ec;
            fs::create_directories(environment.userConfigFolder, ec);
            if (isFolder(environment.userConfigFolder))
                paths.settingsFolder = environment.userConfigFolder;
        }
    }
    // The attached-files folder must be fixed first, since leftover removal and migration work
    // inside it.
    paths.attachedFolder
        = prepareAttachedFolder(environment.runDirectory, environment.userDataFolder, paths.settingsFolder);
    // What a run that was killed or lost its power left half done.
    removeLeftovers(paths.attachedFolder);
    if (!paths.settingsFolder.empty())
        removeLeftovers(paths.settingsFolder);
    removeLauncherLeftovers(environment.desktopFolder, std::string(kLauncherName) + ".desktop");

    // The personal templates are migrated before the defaults are written, so an older file wins
    // over a default. The notes are only defaulted.
    migrateFromRunDirectory(paths, kSettingsFileName);
    migrateFromRunDirectory(paths, kPersonalTemplatesFileName);
    writeDefaultSnippetFiles(paths);
    migrateFromRunDirectory(paths, kLogoPictureFileName);
    // An installed program leaves its folder as the package (or an older layout) made it.
    if (!runsInstalled(paths.runDirectory))
        removeOldScratchFiles(paths.runDirectory);

    // The settings are loaded after migration so that a moved set.dll is the one read.
    Program program { paths, Settings(paths.settingsFile()), nullptr };
    program.settings.load();

    // A desktop folder that does not exist yet is made, as the first stored picture
    // would make it: otherwise the launcher would appear only at the next start.
    if (!environment.desktopFolder.empty()) {
        std::error_code ec;
        fs::create_directories(environment.desktopFolder, ec);
    }
    ensureDesktopLauncher(environment.desktopFolder, environment.runDirectory / environment.executableName,
        environment.runDirectory);

    // The scratch tables live in the attached-files folder; the result is null when they cannot be
    // made.
    program.scratchTable = records::createScratchTables(paths.attachedFolder);
    return program;
}

void shutDown(Program& program)
{
    // The store is closed before its tables are deleted, so no open table is removed under it.
    program.scratchTable.reset();
    records::deleteScratchTables(program.paths.attachedFolder);
}

} // namespace hc::app
