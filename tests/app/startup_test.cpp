/*
 * Tests startUp and its helpers on throwaway folder trees. Machine lays out a program beside its
 * own folder, and InstalledMachine lays out a packaged install with XDG-style user folders. Each
 * start is expected to pick the attached-files folder, move or copy older files into it, and clear
 * scratch files and interrupted-run leftovers. It also creates default personal files and a
 * desktop launcher, then loads settings, falling back to the user data folder or to in-memory
 * values when a place cannot be written. Layout choice, single-instance guarding and shutdown
 * cleanup are tested separately.
 */
#include "app/startup.h"

#include "platform/gbk_text.h"
#include "platform/ini_file.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using hc::testing::fileBytes;
using hc::testing::putFile;
using hc::testing::TempFolder;
using namespace hc::app;
namespace fs = std::filesystem;

namespace {

// A macro supplying the folder of reference copies of the shipped default files.
const fs::path kData = HC_APP_TEST_DATA;

// A run directory with the program in it, a desktop and a user data folder.
class Machine {
public:
    Machine()
    {
        fs::create_directories(run());
        fs::create_directories(desktop());
        putFile(run() / "hcultws", "program");
    }
    // The run directory name holds a space and non-ASCII text, so every path the program builds
    // must handle both.
    fs::path run() const { return m_root / "程序 目录"; }
    fs::path desktop() const { return m_root / "Desktop"; }
    fs::path userData() const { return m_root / "data"; }
    fs::path attached() const { return run() / "工作站附属文件"; }
    fs::path executable() const { return run() / "hcultws"; }
    // The four fields are run directory, executable name, desktop and user data folder; no config
    // folder is given here.
    StartupEnvironment environment() const { return { run(), "hcultws", desktop(), userData() }; }
    Program start() const { return startUp(environment()); }

    std::vector<fs::path> launchers() const
    {
        // Only files with the .desktop extension count as launchers.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(desktop()))
            if (entry.path().extension() == ".desktop")
                found.push_back(entry.path());
        return found;
    }

private:
    TempFolder m_root;
};

// ---- folders and files ----------------------------------------------------------

TEST(Startup, FreshInstallationMakesTheFolderAndDefaultFilesByteExact)
{
    Machine machine;
    const Program program = machine.start();
    EXPECT_EQ(program.paths.runDirectory, machine.run());
    EXPECT_EQ(program.paths.attachedFolder, machine.attached());
    EXPECT_TRUE(fs::is_directory(machine.attached()));

    const std::string templates = fileBytes(machine.attached() / "个人模板.txt");
    // The size and the byte comparison pin the default file exactly, line ends and encoding
    // included.
    EXPECT_EQ(templates.size(), 742u);
    EXPECT_EQ(templates, fileBytes(kData / "个人模板.txt"));
    EXPECT_EQ(fileBytes(machine.attached() / "个人备注.txt"), fileBytes(kData / "个人备注.txt"));

    // The default files list what a fresh installation shows.
    const hc::platform::IniFile notes(machine.attached() / "个人备注.txt");
    EXPECT_EQ(notes.keys("个人备注"), (std::vector<std::string> { "普通器官备注", "中、晚孕备注" }));
    const hc::platform::IniFile personal(machine.attached() / "个人模板.txt");
    EXPECT_EQ(personal.sections(), (std::vector<std::string> { "肝脏", "胆囊", "胰腺" }));
    EXPECT_EQ(personal.read("胆囊", "正常"), "★◎◆");

    EXPECT_EQ(program.settings.reportTitle(), "XX医院超声影像报告单");
    EXPECT_EQ(program.settings.addressLabel(), "地址");
    // Nothing needed clamping, so no settings file was written.
    EXPECT_FALSE(fs::exists(machine.attached() / "set.dll"));
}

TEST(Startup, ExistingPersonalFilesAreKept)
{
    Machine machine;
    // Existing files, even an empty one, are kept as they are rather than replaced by the
    // defaults.
    putFile(machine.attached() / "个人模板.txt", "[mine]\r\n");
    putFile(machine.attached() / "个人备注.txt", "");
    machine.start();
    EXPECT_EQ(fileBytes(machine.attached() / "个人模板.txt"), "[mine]\r\n");
    EXPECT_EQ(fileBytes(machine.attached() / "个人备注.txt"), "");
}

struct MigrationCase {
    const char* file;
    std::string oldContent;
};

class Migration : public testing::TestWithParam<MigrationCase> { };

TEST_P(Migration, MovesTheOlderCopyIntoTheAttachedFolder)
{
    Machine machine;
    const auto& c = GetParam();
    // The attached copy is written first and must lose: the file beside the program counts as the
    // older layout and moves over it.
    putFile(machine.attached() / c.file, "newer copy that the old one replaces");
    putFile(machine.run() / c.file, c.oldContent);
    machine.start();
    EXPECT_FALSE(fs::exists(machine.run() / c.file));
    EXPECT_EQ(fileBytes(machine.attached() / c.file), c.oldContent);
}

// The picture's content is built with an explicit length so that its NUL bytes survive.
INSTANTIATE_TEST_SUITE_P(Files, Migration,
    testing::Values(MigrationCase { "set.dll", hc::platform::toGbk("[set]\r\nztdx=12\r\n") },
        MigrationCase { "个人模板.txt", hc::platform::toGbk("[肾脏]\r\n正常=★◎◆\r\n") },
        MigrationCase { "标志图片.bmp", std::string("BM\0\0\x01\x02", 6) }));

TEST(Startup, MigratedSettingsAreInEffect)
{
    Machine machine;
    // The out-of-range width and left are clamped at the first load after the move, and the
    // clamped values are written into the moved file.
    putFile(machine.run() / "set.dll", hc::platform::toGbk("[set]\r\nztdx=12\r\njtqkd=600\r\njtqzb=-5\r\n"));
    const Program program = machine.start();
    EXPECT_FALSE(fs::exists(machine.run() / "set.dll"));
    EXPECT_EQ(program.settings.reportFontSize(), 12);
    // Clamping at start-up writes the clamped values into the file.
    EXPECT_EQ(program.settings.captureRegion().width, 458);
    const hc::platform::IniFile settings(machine.attached() / "set.dll");
    EXPECT_EQ(settings.read("set", "jtqkd"), "458");
    EXPECT_EQ(settings.read("set", "jtqzb"), "0");
}

TEST(Startup, MigratedTemplatesAreNotReplacedByTheDefault)
{
    Machine machine;
    putFile(machine.run() / "个人模板.txt", "[old]\r\n");
    machine.start();
    EXPECT_EQ(fileBytes(machine.attached() / "个人模板.txt"), "[old]\r\n");
}

TEST(Startup, RemovesOldScratchFilesFromTheRunDirectoryOnly)
{
    Machine machine;
    // Scratch names are removed from the run directory only; the same name in the attached folder,
    // and other .edb files, stay.
    const std::vector<std::string> scratch
        = { "临时图片.bmp", "临时图片.jpg", "排序库.edb", "排序库.edt", "临时库.edb", "临时库.edt" };
    for (const auto& name : scratch)
        putFile(machine.run() / name, "old");
    putFile(machine.run() / "other.edb", "kept");
    putFile(machine.attached() / "临时图片.bmp", "current scratch picture");
    machine.start();
    for (const auto& name : scratch)
        EXPECT_FALSE(fs::exists(machine.run() / name)) << name;
    EXPECT_TRUE(fs::exists(machine.run() / "other.edb"));
    EXPECT_TRUE(fs::exists(machine.attached() / "临时图片.bmp"));
}

// What a killed run left in the attached-files folder goes at the next start;
// everything else there, the user's files included, stays.
TEST(Startup, RemovesWhatAnInterruptedRunLeft)
{
    Machine machine;
    fs::create_directories(machine.attached());
    // Leftovers include dot-prefixed copies of the program's own files with a six-character
    // suffix, and the scratch and sort tables with their journals. Names ending in -mj plus nine
    // characters also count.
    const std::vector<std::string> leftovers = { ".个人模板.txt.a1B2c3", ".set.dll.XyZ789", ".个人备注.txt.000000",
        "临时库.edb", "临时库.edt", "临时库.edb-journal", "临时库.edt-journal", "排序库.edb", "排序库.edt",
        "临时库.edb-mj1A2B3C945", "病人.edb-mj1A2B3C946" };
    for (const auto& name : leftovers)
        putFile(machine.attached() / name, "left over");
    // Each kept name misses the pattern by one detail: a suffix too short or holding a hyphen, a
    // doubled or missing leading dot, or a plain data or text file.
    const std::vector<std::string> kept = { ".hidden", ".个人模板.txt.abc", ".个人模板.txt.abc-ef", "..set.dll.abcdef",
        "病人.edb", "病人.edt", "mj.txt", "set.dll.a1B2c3" };
    for (const auto& name : kept)
        putFile(machine.attached() / name, "kept");
    // On the desktop, only a leftover of the program's own launcher name goes; one with another
    // name stays.
    putFile(machine.desktop() / ".泓澈超声工作站.desktop.Q1w2E3", "left over");
    putFile(machine.desktop() / ".other.desktop.Q1w2E3", "not ours");

    const Program program = machine.start();
    for (const auto& name : leftovers)
        EXPECT_NE(fileBytes(machine.attached() / name), "left over") << name; // gone or made fresh
    EXPECT_FALSE(fs::exists(machine.attached() / ".个人模板.txt.a1B2c3"));
    EXPECT_FALSE(fs::exists(machine.attached() / "病人.edb-mj1A2B3C946"));
    for (const auto& name : kept)
        EXPECT_EQ(fileBytes(machine.attached() / name), "kept") << name;
    EXPECT_FALSE(fs::exists(machine.desktop() / ".泓澈超声工作站.desktop.Q1w2E3"));
    EXPECT_TRUE(fs::exists(machine.desktop() / ".other.desktop.Q1w2E3"));
    // The scratch table is opened afresh after the cleanup.
    ASSERT_NE(program.scratchTable, nullptr);
}

// A super-journal marks the transaction of any hot journal naming it as
// unfinished; while a rollback journal is in the folder none is removed.
TEST(Startup, KeepsSuperJournalsWhileARollbackJournalMayNeedThem)
{
    Machine machine;
    fs::create_directories(machine.attached());
    // A rollback journal beside a data table keeps the super-journal in place, and the journal
    // itself is left alone too.
    putFile(machine.attached() / "病人.edb-journal", "hot journal");
    putFile(machine.attached() / "病人.edb-mj0A1B2C901", "super-journal");
    machine.start();
    EXPECT_EQ(fileBytes(machine.attached() / "病人.edb-journal"), "hot journal");
    EXPECT_EQ(fileBytes(machine.attached() / "病人.edb-mj0A1B2C901"), "super-journal");
}

TEST(Startup, UnusableRunDirectoryMovesTheAttachedFolderToUserData)
{
    Machine machine;
    // Something that is not a folder stands where the folder should be.
    putFile(machine.attached(), "a file");
    // The attached folder moves to the user data folder, where the default personal files are then
    // made.
    const Program program = machine.start();
    EXPECT_EQ(program.paths.attachedFolder, machine.userData() / "工作站附属文件");
    EXPECT_EQ(fileBytes(program.paths.personalTemplatesFile()), fileBytes(kData / "个人模板.txt"));
}

TEST(Startup, ReadOnlyRunDirectoryCopiesOlderFilesOnceWithoutLosingNewerOnes)
{
    if (!hc::testing::permissionsApply())
        GTEST_SKIP() << "permissions do not bind root";
    Machine machine;
    putFile(machine.run() / "set.dll", hc::platform::toGbk("[set]\r\nztdx=12\r\n"));
    ::chmod(machine.run().c_str(), 0555);
    // A read-only run directory sends the folder to user data and copies set.dll there. The older
    // copy cannot be removed, so the second start must not copy it again over the changed font
    // size.
    Program first = machine.start();
    EXPECT_EQ(first.paths.attachedFolder, machine.userData() / "工作站附属文件");
    EXPECT_EQ(first.settings.reportFontSize(), 12);
    first.settings.setReportFontSize(14);
    shutDown(first);
    const Program second = machine.start();
    EXPECT_EQ(second.settings.reportFontSize(), 14);
}

TEST(Startup, ReadOnlyAttachedFolderLeavesTheProgramRunning)
{
    Machine machine;
    fs::create_directories(machine.userData());
    // Neither place can take files: the program runs on in-memory values.
    putFile(machine.attached(), "a file");
    putFile(machine.userData() / "工作站附属文件", "a file");
    // Both candidate folders are blocked by regular files, yet start-up returns and setters work
    // from memory.
    Program program = machine.start();
    program.settings.setReportFontSize(14);
    EXPECT_EQ(program.settings.reportFontSize(), 14);
    EXPECT_EQ(program.settings.reportTitle(), "XX医院超声影像报告单");
    shutDown(program);
}

TEST(Startup, ReadOnlyAttachedFolderIsStillReadAndLeftAsItIs)
{
    if (!hc::testing::permissionsApply())
        GTEST_SKIP() << "permissions do not bind root";
    Machine machine;
    const std::string stored = hc::platform::toGbk("[set]\r\nztdx=12\r\njtqkd=600\r\n");
    putFile(machine.attached() / "set.dll", stored);
    putFile(machine.run() / "个人模板.txt", "[old]\r\n");
    ::chmod(machine.attached().c_str(), 0555);
    // A read-only attached folder is still chosen and read. Clamping applies in memory only, and
    // the stored bytes are unchanged after shutdown.
    Program program = machine.start();
    EXPECT_EQ(program.paths.attachedFolder, machine.attached());
    EXPECT_EQ(program.settings.reportFontSize(), 12);
    EXPECT_EQ(program.settings.captureRegion().width, 458);
    program.settings.setReportFontSize(14);
    EXPECT_EQ(program.settings.reportFontSize(), 14);
    shutDown(program);
    EXPECT_EQ(fileBytes(machine.attached() / "set.dll"), stored);
    // The older copy could not be moved in, so it is not deleted either.
    EXPECT_EQ(fileBytes(machine.run() / "个人模板.txt"), "[old]\r\n");
    EXPECT_FALSE(fs::exists(machine.attached() / "个人模板.txt"));
}

TEST(Startup, SystemWideInstallStartsFromTheFilesShippedBesideIt)
{
    if (!hc::testing::permissionsApply())
        GTEST_SKIP() << "permissions do not bind root";
    Machine machine;
    putFile(machine.attached() / "set.dll", hc::platform::toGbk("[set]\r\nbgdbt=某某医院\r\n"));
    putFile(machine.attached() / "个人备注.txt", "[个人备注]\r\n");
    ::chmod(machine.attached().c_str(), 0555);
    ::chmod(machine.run().c_str(), 0555);
    // With both folders read-only, the shipped attached files seed the user's own folder. set.dll
    // and the notes are copied, and the missing template file is made from the default.
    Program first = machine.start();
    const fs::path own = machine.userData() / "工作站附属文件";
    EXPECT_EQ(first.paths.attachedFolder, own);
    EXPECT_EQ(first.settings.reportTitle(), "某某医院");
    EXPECT_EQ(fileBytes(own / "个人备注.txt"), "[个人备注]\r\n");
    EXPECT_EQ(fileBytes(own / "个人模板.txt"), fileBytes(kData / "个人模板.txt"));
    first.settings.setReportTitle("本院");
    shutDown(first);
    // The user's own copy is kept from then on.
    const Program second = machine.start();
    EXPECT_EQ(second.settings.reportTitle(), "本院");
}

// ---- an installed program (PREFIX/bin with PREFIX/share/hcultws) ------------------

// The program as a package installs it, with the user's XDG folders beside.
class InstalledMachine {
public:
    InstalledMachine()
    {
        fs::create_directories(share());
        fs::create_directories(desktop());
        putFile(run() / "hcultws", "program");
    }
    fs::path run() const { return m_root / "usr/bin"; }
    fs::path share() const { return m_root / "usr/share/hcultws"; }
    fs::path desktop() const { return m_root / "home/Desktop"; }
    fs::path data() const { return m_root / "home/.local/share/hcultws"; }
    fs::path config() const { return m_root / "home/.config/hcultws"; }
    fs::path ownAttached() const { return data() / "工作站附属文件"; }
    // Unlike Machine, a fifth field names the config folder, where set.dll then lives.
    Program start() const { return startUp({ run(), "hcultws", desktop(), data(), config() }); }

    std::vector<std::string> runDirectoryEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(run()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    TempFolder m_root;
};

// Even where the program's folder can be written (root), nothing lands beside it.
TEST(Installed, KeepsEveryWritableFileInTheUsersFolders)
{
    InstalledMachine machine;
    Program program = machine.start();
    // Even though the bin folder is writable, the attached folder goes under the data folder and
    // settings under the config folder, while shared data is read from share. After shutdown the
    // bin folder holds only the executable.
    EXPECT_EQ(program.paths.attachedFolder, machine.ownAttached());
    EXPECT_EQ(program.paths.settingsFile(), machine.config() / "set.dll");
    EXPECT_EQ(program.paths.sharedDataFolder(), machine.share());
    EXPECT_EQ(fileBytes(machine.ownAttached() / "个人模板.txt"), fileBytes(kData / "个人模板.txt"));
    program.settings.setReportTitle("本院");
    EXPECT_EQ(hc::platform::IniFile(machine.config() / "set.dll").read("set", "bgdbt"), "本院");
    EXPECT_TRUE(program.scratchTable);
    shutDown(program);
    EXPECT_EQ(machine.runDirectoryEntries(), std::vector<std::string> { "hcultws" });
    EXPECT_EQ(machine.start().settings.reportTitle(), "本院");
}

// An older layout beside the program is copied in at the first start, left as
// it was, and never again overwrites what the user changed since.
TEST(Installed, TakesCopiesOfTheOlderLayoutBesideItOnce)
{
    InstalledMachine machine;
    const std::string settings = hc::platform::toGbk("[set]\r\nbgdbt=某某医院\r\n");
    const std::string templates = hc::platform::toGbk("[肾脏]\r\n正常=★◎◆\r\n");
    const std::string logo("BM\0\0\x01\x02", 6);
    // The older layout has set.dll and the notes in an attached folder beside the program, and the
    // templates and picture directly in the run directory.
    putFile(machine.run() / "工作站附属文件" / "set.dll", settings);
    putFile(machine.run() / "工作站附属文件" / "个人备注.txt", "[个人备注]\r\n");
    putFile(machine.run() / "个人模板.txt", templates);
    putFile(machine.run() / "标志图片.bmp", logo);
    putFile(machine.run() / "临时库.edb", "scratch of an old version");
    Program first = machine.start();
    EXPECT_EQ(first.settings.reportTitle(), "某某医院");
    EXPECT_EQ(fileBytes(machine.config() / "set.dll"), settings);
    EXPECT_EQ(fileBytes(machine.ownAttached() / "个人备注.txt"), "[个人备注]\r\n");
    EXPECT_EQ(fileBytes(machine.ownAttached() / "个人模板.txt"), templates);
    EXPECT_EQ(fileBytes(machine.ownAttached() / "标志图片.bmp"), logo);
    first.settings.setReportTitle("本院");
    shutDown(first);
    // Every old file, the old scratch table included, is left byte for byte as it was.
    EXPECT_EQ(fileBytes(machine.run() / "工作站附属文件" / "set.dll"), settings);
    EXPECT_EQ(fileBytes(machine.run() / "个人模板.txt"), templates);
    EXPECT_EQ(fileBytes(machine.run() / "标志图片.bmp"), logo);
    EXPECT_EQ(fileBytes(machine.run() / "临时库.edb"), "scratch of an old version");
    // The next start keeps the changed title, so the old set.dll is not copied in again.
    EXPECT_EQ(machine.start().settings.reportTitle(), "本院");
}

// Earlier versions kept set.dll in the user data folder when installed.
TEST(Installed, SettingsOfTheUserDataFolderMoveToTheConfigFolder)
{
    InstalledMachine machine;
    const std::string settings = hc::platform::toGbk("[set]\r\nbgdbt=某某医院\r\n");
    // A set.dll in the user data attached folder wins over the one beside the program, and is
    // moved rather than copied into the config folder.
    putFile(machine.ownAttached() / "set.dll", settings);
    putFile(machine.run() / "工作站附属文件" / "set.dll", hc::platform::toGbk("[set]\r\nbgdbt=旧\r\n"));
    const Program program = machine.start();
    EXPECT_EQ(program.settings.reportTitle(), "某某医院");
    EXPECT_EQ(fileBytes(machine.config() / "set.dll"), settings);
    EXPECT_FALSE(fs::exists(machine.ownAttached() / "set.dll"));
}

TEST(Installed, CommandLineToolFindsTheAttachedFolder)
{
    InstalledMachine installed;
    // attachedFolderOf names the folder startUp uses in each layout.
    EXPECT_EQ(attachedFolderOf(installed.run(), installed.data()), installed.ownAttached());
    Machine buildTree;
    EXPECT_EQ(attachedFolderOf(buildTree.run(), buildTree.userData()), buildTree.attached());
    // The build-tree layout does not count as installed.
    EXPECT_FALSE(runsInstalled(buildTree.run()));
}

// ---- desktop launcher ------------------------------------------------------------

TEST(Launcher, MadeOnceAndStartsTheProgram)
{
    Machine machine;
    machine.start();
    ASSERT_EQ(machine.launchers().size(), 1u);
    const fs::path launcher = machine.launchers().front();
    EXPECT_EQ(launcher.filename(), "泓澈超声工作站.desktop");
    // launcherTarget reads the Exec target back out, so the entry is checked as a parser would see
    // it.
    EXPECT_EQ(launcherTarget(fileBytes(launcher)), machine.executable());
    // The launcher must carry the owner execute bit.
    EXPECT_TRUE((fs::status(launcher).permissions() & fs::perms::owner_exec) != fs::perms::none);
    const std::string entry = fileBytes(launcher);
    EXPECT_NE(entry.find("Name=泓澈超声工作站\n"), std::string::npos);
    EXPECT_NE(entry.find("Path=" + machine.run().string() + "\n"), std::string::npos);

    // A second start finds the existing launcher and makes no other.
    machine.start();
    EXPECT_EQ(machine.launchers().size(), 1u);
}

// A first start on an account without a desktop folder makes it and the launcher at once.
TEST(Launcher, MadeAtTheFirstStartWithoutADesktopFolder)
{
    Machine machine;
    // Unlike a direct ensureDesktopLauncher call on a missing folder, startUp creates the desktop
    // folder first.
    fs::remove_all(machine.desktop());
    machine.start();
    ASSERT_EQ(machine.launchers().size(), 1u);
    EXPECT_EQ(launcherTarget(fileBytes(machine.launchers().front())), machine.executable());
}

TEST(Launcher, OneUnderAnotherNameIsEnough)
{
    Machine machine;
    // Any .desktop file whose Exec names this executable counts, whatever its name, even with
    // quotes and a field code after the path.
    putFile(machine.desktop() / "超声.desktop",
        "[Desktop Entry]\nType=Application\nName=超声\nExec=\"" + machine.executable().string() + "\" %f\n");
    machine.start();
    EXPECT_EQ(machine.launchers().size(), 1u);
    EXPECT_FALSE(fs::exists(machine.desktop() / "泓澈超声工作站.desktop"));
}

TEST(Launcher, OnesForOtherProgramsDoNotCount)
{
    Machine machine;
    // None of these counts. The first points at another path, and the second lacks the .desktop
    // extension. The third names the executable only in an action group, not in the [Desktop
    // Entry] group.
    putFile(machine.desktop() / "old.desktop", "[Desktop Entry]\nExec=/opt/old/hcultws\n");
    putFile(machine.desktop() / "note.txt", "Exec=" + machine.executable().string() + "\n");
    putFile(machine.desktop() / "other-group.desktop",
        "[Desktop Entry]\nExec=/bin/true\n[Desktop Action x]\nExec=" + machine.executable().string() + "\n");
    machine.start();
    EXPECT_TRUE(fs::exists(machine.desktop() / "泓澈超声工作站.desktop"));
}

TEST(Launcher, NoDesktopFolderNoLauncher)
{
    TempFolder folder;
    // No desktop folder means no launcher, and the folder is not created.
    EXPECT_FALSE(ensureDesktopLauncher(folder / "none", "/opt/hcultws/hcultws", "/opt/hcultws"));
    EXPECT_FALSE(fs::exists(folder / "none"));
}

class LauncherPath : public testing::TestWithParam<std::string> { };

TEST_P(LauncherPath, TargetSurvivesQuoting)
{
    TempFolder desktop;
    const fs::path executable = GetParam();
    // The first call writes the launcher and returns true; the second finds it and returns false.
    ASSERT_TRUE(ensureDesktopLauncher(desktop.path(), executable, executable.parent_path()));
    EXPECT_EQ(launcherTarget(fileBytes(desktop / "泓澈超声工作站.desktop")).string(), executable.string());
    EXPECT_FALSE(ensureDesktopLauncher(desktop.path(), executable, executable.parent_path()));
}

// Paths with spaces, non-ASCII text, quotes, $, backticks, % and backslashes must round-trip
// through the Exec quoting.
INSTANTIATE_TEST_SUITE_P(Paths, LauncherPath,
    testing::Values("/opt/hcultws/hcultws", "/home/医生/超声 工作站/hcultws",
        "/tmp/a\"b/$HOME/`x`/100%/back\\slash/hcultws"));

TEST(Launcher, TargetOfHandWrittenEntries)
{
    // The target is the first Exec token, with quotes removed and spaces around = and CRLF ends
    // allowed. An entry without Exec, or empty text, gives an empty path.
    EXPECT_EQ(launcherTarget("[Desktop Entry]\nExec=/usr/bin/hcultws --x\n"), "/usr/bin/hcultws");
    EXPECT_EQ(launcherTarget("[Desktop Entry]\r\nExec = \"/a b/hcultws\" %U\r\n"), "/a b/hcultws");
    EXPECT_EQ(launcherTarget("[Desktop Entry]\nName=x\n"), "");
    EXPECT_EQ(launcherTarget(""), "");
}

// ---- layout ----------------------------------------------------------------------

struct LayoutCase {
    int screenHeight;
    bool forced;
    int layoutNumber;
    int thumbnail;
};

class Layout : public testing::TestWithParam<LayoutCase> { };

TEST_P(Layout, DependsOnHeightAndSetting)
{
    const auto& c = GetParam();
    const LayoutChoice choice = chooseLayout(c.screenHeight, c.forced);
    EXPECT_EQ(choice.layoutNumber, c.layoutNumber) << c.screenHeight << " " << c.forced;
    EXPECT_EQ(choice.thumbnailPixels, c.thumbnail);
}

INSTANTIATE_TEST_SUITE_P(Screens, Layout,
    testing::Values(LayoutCase { 900, false, 2, 75 }, LayoutCase { 899, false, 1, 64 },
        LayoutCase { 768, false, 1, 64 }, LayoutCase { 1080, false, 2, 75 }, LayoutCase { 1080, true, 1, 64 },
        LayoutCase { 2160, true, 1, 64 }));

TEST(Layout, SettingForcesSmallLayoutOnAnyScreen)
{
    Machine machine;
    fs::create_directories(machine.attached());
    putFile(machine.attached() / "set.dll", hc::platform::toGbk("[set]\r\nzxsxjm=只显示小界面\r\n"));
    const Program program = machine.start();
    // The stored zxsxjm value forces layout 1 even on a 1440-pixel screen.
    EXPECT_EQ(chooseLayout(1440, program.settings.smallLayoutForced()).layoutNumber, 1);
}

// ---- single instance -----------------------------------------------------------

TEST(SingleInstance, SecondCopyIsTurnedAway)
{
    TempFolder temp;
    EXPECT_EQ(instanceMarkerPath(temp.path()), temp / "hcultws.txt");
    // first holds its guard for the rest of the test while the child tries.
    const auto first = guardSingleInstance(temp.path());
    ASSERT_NE(first, nullptr);

    // The second copy, in a process of its own, is told to end.
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(guardSingleInstance(temp.path()) == nullptr ? 0 : 1);
    int status = -1;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(SingleInstance, NoUsableTemporaryFolderStillStarts)
{
    TempFolder temp;
    // A temporary folder that does not exist still yields a guard, so start-up goes on.
    EXPECT_NE(guardSingleInstance(temp / "missing"), nullptr);
}

// ---- shutdown ----------------------------------------------------------------------

TEST(Shutdown, DeletesTheScratchTables)
{
    Machine machine;
    Program program = machine.start();
    ASSERT_NE(program.scratchTable, nullptr);
    EXPECT_TRUE(fs::exists(machine.attached() / "临时库.edb"));
    // The sort table exists only while an upgrade or deletion uses it; a crash may leave it.
    putFile(machine.attached() / "排序库.edb", "scratch");
    putFile(machine.attached() / "排序库.edt", "scratch");
    // shutDown resets scratchTable and removes both the scratch and the sort tables, yet leaves
    // the personal files.
    shutDown(program);
    EXPECT_EQ(program.scratchTable, nullptr);
    for (const char* name : { "排序库.edb", "排序库.edt", "临时库.edb", "临时库.edt" })
        EXPECT_FALSE(fs::exists(machine.attached() / name)) << name;
    EXPECT_TRUE(fs::exists(machine.attached() / "个人模板.txt"));
}

} // namespace
