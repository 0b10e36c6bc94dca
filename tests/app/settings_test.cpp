/*
 * Tests Settings against a real GBK-encoded INI file in a temporary folder. SettingsFile writes
 * that file, constructs and loads a Settings from it, and reads single keys back through IniFile.
 * Loading fills in defaults for absent keys and clamps the capture region, writing clamped values
 * back. Each setter writes through to the file at once and still updates memory when the file
 * cannot be written. The § lists of examining doctors and of each department's referring doctors
 * are checked in memory, on disk, and after a later load.
 */
#include "app/settings.h"

#include "platform/gbk_text.h"
#include "platform/ini_file.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

using hc::platform::IniFile;
using hc::platform::toGbk;
using hc::testing::fileBytes;
using hc::testing::TempFolder;
using namespace hc::app;
using hc::capture::CaptureRegion;

namespace {

// Owns a temporary folder holding one settings file; each Settings it returns is loaded from that
// file as it stands at the call.
class SettingsFile {
public:
    std::filesystem::path path() const { return m_folder / "set.dll"; }
    // Test text is written in UTF-8 while the file is stored in GBK, so the text is converted
    // before being put.
    void put(std::string_view utf8) const { hc::testing::putFile(path(), toGbk(utf8)); }
    std::string stored(std::string_view section, std::string_view key) const
    {
        // The placeholder default tells a key that is absent, read as "<missing>", apart from one
        // stored with an empty value.
        return IniFile(path()).read(section, key, "<missing>");
    }
    Settings loaded() const
    {
        // load() is what reads the file and applies clamping, so every copy returned here has been
        // through it.
        Settings settings(path());
        settings.load();
        return settings;
    }

private:
    TempFolder m_folder;
};

// ---- loading --------------------------------------------------------------

TEST(SettingsLoad, NoFileGivesEveryDefault)
{
    SettingsFile file;
    const Settings s = file.loaded();
    EXPECT_EQ(s.templateButtonMode(), "默认");
    EXPECT_FALSE(s.templateButtonAlwaysShown());
    EXPECT_FALSE(s.firstCaptureDone());
    EXPECT_TRUE(s.departments().empty());
    EXPECT_TRUE(s.examiningDoctors().empty());
    EXPECT_EQ(s.examiningDoctorsText(), "");
    EXPECT_EQ(s.databasePath(), "");
    EXPECT_FALSE(s.hasPassword());
    // With no password stored, the empty entry passes.
    EXPECT_TRUE(s.passwordMatches(""));
    EXPECT_EQ(s.addressLabel(), "地址");
    EXPECT_EQ(s.reportFontSize(), 10);
    EXPECT_EQ(s.templatePanelFontSize(), 10);
    EXPECT_EQ(s.templateWindowFontSize(), 10);
    EXPECT_EQ(s.reportTitle(), "XX医院超声影像报告单");
    EXPECT_FALSE(s.paperA4());
    EXPECT_TRUE(s.colourDoppler());
    // The region is left, top, width and height; 458 by 343 is also the upper bound that clamping
    // applies.
    EXPECT_EQ(s.captureRegion(), (CaptureRegion { 0, 0, 458, 343 }));
    EXPECT_TRUE(s.captureThroughCard());
    EXPECT_FALSE(s.smallLayoutForced());
    EXPECT_EQ(s.logoMode(), "默认");
    EXPECT_EQ(s.logoSource(), LogoSource::BuiltIn);
    EXPECT_EQ(s.logoPlacement(), LogoPlacement {});
    // Loading alone writes nothing when nothing needs clamping.
    EXPECT_FALSE(std::filesystem::exists(file.path()));
}

TEST(SettingsLoad, ReadsEveryStoredValue)
{
    SettingsFile file;
    // Every key holds a non-default value, so each accessor below proves it read its own key;
    // dzh=2 gives the 门诊号 caption and bztp=自选 selects the user's picture.
    file.put(
        "[set]\r\nxsanniu=显示\r\nztdx=12\r\nmbjztdx=11\r\nmbcztdx=14\r\nbgdbt=某某医院超声影像报告单\r\n"
        "bgdzz=1\r\nbgdlx=1\r\njtqzb=10\r\njtqkd=300\r\njtqdb=20\r\njtqgd=200\r\ncjfs=1\r\n"
        "zxsxjm=只显示小界面\r\n"
        "[dpz]\r\ndpz=真\r\n"
        "[sjks]\r\n内科=张三§\r\n外科=\r\n"
        "[jcys]\r\njcysxm=王五§赵六§\r\ndlmm=$argon2id$stored\r\n"
        "[sjk]\r\nsjkdz=/data/超声.edb\r\n"
        "[dz]\r\ndzh=2\r\n"
        "[BZTP]\r\nbztp=自选\r\ntbhy=150\r\ntbzy=-20\r\ntbzk=30\r\ntbzg=40\r\n");
    const Settings s = file.loaded();
    EXPECT_TRUE(s.templateButtonAlwaysShown());
    EXPECT_TRUE(s.firstCaptureDone());
    EXPECT_EQ(s.departments(), (std::vector<std::string> { "内科", "外科" }));
    EXPECT_EQ(s.examiningDoctors(), (std::vector<std::string> { "王五", "赵六" }));
    EXPECT_EQ(s.examiningDoctorsText(), "王五§赵六§");
    EXPECT_EQ(s.databasePath(), "/data/超声.edb");
    // The digest is kept exactly as stored even though it is not a complete digest.
    EXPECT_EQ(s.passwordDigest(), "$argon2id$stored");
    EXPECT_EQ(s.addressLabel(), "门诊号");
    EXPECT_EQ(s.reportFontSize(), 12);
    EXPECT_EQ(s.templatePanelFontSize(), 11);
    EXPECT_EQ(s.templateWindowFontSize(), 14);
    EXPECT_EQ(s.reportTitle(), "某某医院超声影像报告单");
    EXPECT_TRUE(s.paperA4());
    EXPECT_FALSE(s.colourDoppler());
    EXPECT_EQ(s.captureRegion(), (CaptureRegion { 10, 20, 300, 200 }));
    EXPECT_FALSE(s.captureThroughCard());
    EXPECT_TRUE(s.smallLayoutForced());
    EXPECT_EQ(s.logoSource(), LogoSource::UserPicture);
    EXPECT_EQ(s.logoPlacement(), (LogoPlacement { 150, -20, 30, 40 }));
}

// One key stored with a value, and what the loaded state makes of it.
struct ValueCase {
    const char* what;
    std::string file;
    // Turns the loaded state into text so one comparison covers strings, numbers and flags alike.
    std::function<std::string(const Settings&)> observe;
    std::string expected;
};

class SettingsValue : public testing::TestWithParam<ValueCase> { };

TEST_P(SettingsValue, Loads)
{
    SettingsFile file;
    file.put(GetParam().file);
    EXPECT_EQ(GetParam().observe(file.loaded()), GetParam().expected) << GetParam().what;
}

std::string address(const Settings& s)
{
    return s.addressLabel();
}
std::string title(const Settings& s)
{
    return s.reportTitle();
}
std::string fontSize(const Settings& s)
{
    return std::to_string(s.reportFontSize());
}
std::string paper(const Settings& s)
{
    return s.paperA4() ? "A4" : "16开";
}
std::string reportType(const Settings& s)
{
    return s.colourDoppler() ? "彩超报告" : "B超报告";
}
std::string capture(const Settings& s)
{
    return s.captureThroughCard() ? "card" : "screen";
}
std::string layout(const Settings& s)
{
    return s.smallLayoutForced() ? "small" : "any";
}
std::string logo(const Settings& s)
{
    switch (s.logoSource()) {
    case LogoSource::BuiltIn:
        return "built-in";
    case LogoSource::UserPicture:
        return "user";
    case LogoSource::None:
        return "none";
    }
    // The final return covers a value outside the three enumerators, which the switch does not.
    return "?";
}
std::string doctors(const Settings& s)
{
    // Brackets around each item make empty items visible: a list holding one empty entry gives
    // "[]".
    std::string out;
    for (const auto& d : s.examiningDoctors())
        out += "[" + d + "]";
    return out;
}
std::string openBlanks(const Settings& s)
{
    return s.askAboutOpenBlanks() ? "ask" : "save";
}
std::string departments(const Settings& s)
{
    std::string out;
    for (const auto& d : s.departments())
        out += "[" + d + "]";
    return out;
}

// The cases pin the edges of each read. An address index outside 0 to 4, or an empty one, gives no
// caption. An empty title falls back to the default, while an empty or non-numeric font size reads
// 0. Several flags respond to one exact stored value only. Lines lacking = or ] are skipped, and
// section and key names match regardless of letter case.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsValue,
    testing::Values(ValueCase { "address 0", "[dz]\r\ndzh=0\r\n", address, "地址" },
        ValueCase { "address 1", "[dz]\r\ndzh=1\r\n", address, "住院号" },
        ValueCase { "address 3", "[dz]\r\ndzh=3\r\n", address, "床号" },
        ValueCase { "address 4", "[dz]\r\ndzh=4\r\n", address, "部位" },
        ValueCase { "address out of range gives no caption", "[dz]\r\ndzh=5\r\n", address, "" },
        ValueCase { "address present but empty gives no caption", "[dz]\r\ndzh=\r\n", address, "" },
        ValueCase { "title present but empty gives the default title", "[set]\r\nbgdbt=\r\n", title,
            "XX医院超声影像报告单" },
        ValueCase { "font size present but empty reads 0", "[set]\r\nztdx=\r\n", fontSize, "0" },
        ValueCase { "font size outside the list is kept", "[set]\r\nztdx=13\r\n", fontSize, "13" },
        ValueCase { "font size not a number reads 0", "[set]\r\nztdx=大\r\n", fontSize, "0" },
        ValueCase { "a key line without = is not read", "[set]\r\nztdx\r\nztdx 12\r\n", fontSize, "10" },
        ValueCase { "a section line without ] is not a section", "[set\r\nztdx=12\r\n", fontSize, "10" },
        ValueCase { "paper other than 1 is 16开", "[set]\r\nbgdzz=2\r\n", paper, "16开" },
        ValueCase { "report type any non-empty value is B超", "[set]\r\nbgdlx=x\r\n", reportType, "B超报告" },
        ValueCase {
            "blanks are asked about unless the key is 1", "[set]\r\nwtcctx=0\r\n", openBlanks, "ask" },
        ValueCase {
            "capture mode any non-empty value is the screen", "[set]\r\ncjfs=0\r\n", capture, "screen" },
        ValueCase {
            "only the exact text forces the small layout", "[set]\r\nzxsxjm=小界面\r\n", layout, "any" },
        ValueCase { "logo hidden", "[BZTP]\r\nbztp=不显\r\n", logo, "none" },
        ValueCase { "logo present but empty shows none", "[BZTP]\r\nbztp=\r\n", logo, "none" },
        ValueCase {
            "§ list keeps empty items", "[jcys]\r\njcysxm=张三§§李四§\r\n", doctors, "[张三][][李四]" },
        ValueCase { "§ list of one empty item", "[jcys]\r\njcysxm=§\r\n", doctors, "[]" },
        ValueCase { "§ list edited by hand without the final mark", "[jcys]\r\njcysxm=张三§李四\r\n", doctors,
            "[张三][李四]" },
        ValueCase { "departments in file order", "[sjks]\r\n儿科=\r\n内科=a§\r\n; old\r\n外科=\r\n",
            departments, "[儿科][内科][外科]" },
        ValueCase { "section names ignore letter case", "[SET]\r\nZTDX=9\r\n", fontSize, "9" }));

TEST(SettingsLoad, DepartmentListStopsAtTheListBuffer)
{
    SettingsFile file;
    std::string text = "[sjks]\r\n";
    // Each name takes eight bytes with its terminator. Thirty-one names fill 248 bytes and a 32nd
    // would need 256, so loading lists only the first 31.
    for (int i = 0; i < 40; ++i)
        text += "科室" + std::to_string(100 + i) + "=\r\n"; // 7 GBK bytes + NUL each
    file.put(text);
    const Settings s = file.loaded();
    ASSERT_EQ(s.departments().size(), 31u);
    // Numbering starts at 100, so 科室130 is the 31st name.
    EXPECT_EQ(s.departments().back(), "科室130");
    // Departments beyond the list stay in the file with their doctors.
    EXPECT_EQ(file.stored("sjks", "科室139"), "");
}

TEST(SettingsLoad, DamagedFileKeepsWhatCanBeRead)
{
    SettingsFile file;
    std::string garbage;
    // Byte 0 is left out and CR and LF are swapped for x, so the junk forms a single line.
    for (int i = 1; i < 256; ++i)
        garbage += static_cast<char>(i == '\n' || i == '\r' ? 'x' : i);
    // Readable sections sit between junk, a line without =, and a line of bytes invalid in GBK.
    // Both must still be read, and keys they lack keep their defaults.
    hc::testing::putFile(file.path(),
        garbage + "\r\nno equals sign\r\n" + toGbk("[set]\r\nztdx=12\r\n") + "\xFF\xFE\xFD\r\n"
            + toGbk("[jcys]\r\njcysxm=张三§\r\n"));
    const Settings s = file.loaded();
    EXPECT_EQ(s.reportFontSize(), 12);
    EXPECT_EQ(s.examiningDoctors(), (std::vector<std::string> { "张三" }));
    EXPECT_EQ(s.reportTitle(), "XX医院超声影像报告单");
    EXPECT_EQ(s.captureRegion(), (CaptureRegion { 0, 0, 458, 343 }));
}

TEST(SettingsLoad, FileWithoutSectionsGivesDefaults)
{
    SettingsFile file;
    // Keys before any section header belong to no section, so none of them is read.
    file.put("ztdx=12\r\nbgdzz=1\r\nrandom text\r\n");
    const Settings s = file.loaded();
    EXPECT_EQ(s.reportFontSize(), 10);
    EXPECT_FALSE(s.paperA4());
}

// ---- capture region clamping ------------------------------------------------

struct ClampCase {
    const char* what;
    // The stored order maps to the region's left, width, top and height, as the in-range case
    // shows.
    std::array<std::string, 4> stored; // jtqzb, jtqkd, jtqdb, jtqgd
    CaptureRegion region;
    // Each key as the file holds it after loading, showing whether clamping rewrote it.
    std::array<std::string, 4> afterLoad;
};

class CaptureClamp : public testing::TestWithParam<ClampCase> { };

TEST_P(CaptureClamp, ClampsOneSidedAndWritesBack)
{
    const ClampCase& c = GetParam();
    SettingsFile file;
    // All four keys go into one [set] section with CRLF line ends, empty values included.
    file.put("[set]\r\njtqzb=" + c.stored[0] + "\r\njtqkd=" + c.stored[1] + "\r\njtqdb=" + c.stored[2]
        + "\r\njtqgd=" + c.stored[3] + "\r\n");
    EXPECT_EQ(file.loaded().captureRegion(), c.region) << c.what;
    const std::array<std::string, 4> keys = { "jtqzb", "jtqkd", "jtqdb", "jtqgd" };
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(file.stored("set", keys[i]), c.afterLoad[i]) << c.what << ": " << keys[i];
}

// Left and top are only raised to 0, and width and height only lowered to 458 and 343, so 500 as
// left and -10 as width pass through unchanged. A non-number reads 0, needs no clamping, and keeps
// its text in the file.
INSTANTIATE_TEST_SUITE_P(Cases, CaptureClamp,
    testing::Values(ClampCase { "all beyond their limits", { "-5", "600", "-1", "400" }, { 0, 0, 458, 343 },
                        { "0", "458", "0", "343" } },
        ClampCase { "inside the limits", { "10", "300", "20", "200" }, { 10, 20, 300, 200 },
            { "10", "300", "20", "200" } },
        ClampCase { "exactly at the limits", { "0", "458", "0", "343" }, { 0, 0, 458, 343 },
            { "0", "458", "0", "343" } },
        ClampCase { "only four one-sided checks are made", { "500", "-10", "400", "-20" },
            { 500, 400, -10, -20 }, { "500", "-10", "400", "-20" } },
        ClampCase { "non-numbers read as 0 and are not rewritten", { "abc", "", "x", "" }, { 0, 0, 0, 0 },
            { "abc", "", "x", "" } }));

// ---- setters write through ---------------------------------------------------

struct WriteCase {
    const char* what;
    // Changes one value on a freshly loaded Settings.
    std::function<void(Settings&)> change;
    std::string section;
    std::string key;
    // Expected raw value of section and key after the change; "<missing>" means nothing was
    // written.
    std::string stored;
    std::function<std::string(const Settings&)> observe; // after a fresh load
    std::string observed;
};

class SettingsWrite : public testing::TestWithParam<WriteCase> { };

TEST_P(SettingsWrite, ReachesTheFileAtOnce)
{
    const WriteCase& c = GetParam();
    SettingsFile file;
    Settings settings = file.loaded();
    c.change(settings);
    // The file is checked before any reload, proving the setter itself wrote it.
    EXPECT_EQ(file.stored(c.section, c.key), c.stored) << c.what;
    EXPECT_EQ(c.observe(settings), c.observed) << c.what << " (in memory)";
    // A second Settings loaded from the same file must see the same value as the one that was
    // changed.
    EXPECT_EQ(c.observe(file.loaded()), c.observed) << c.what << " (next start)";
}

// Several choices store an empty value rather than a number: 16开 paper, the 彩超 report and asking
// about blanks all clear their key. For the region and placement setters only one key is checked,
// and the round trip covers the rest.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsWrite,
    testing::Values(
        WriteCase { "template button shown", [](Settings& s) { s.setTemplateButtonAlwaysShown(true); }, "set",
            "xsanniu", "显示", [](const Settings& s) { return s.templateButtonMode(); }, "显示" },
        WriteCase { "template button on hover", [](Settings& s) { s.setTemplateButtonAlwaysShown(false); },
            "set", "xsanniu", "默认", [](const Settings& s) { return s.templateButtonMode(); }, "默认" },
        WriteCase { "first capture", [](Settings& s) { s.markFirstCaptureDone(); }, "dpz", "dpz", "真",
            [](const Settings& s) { return std::string(s.firstCaptureDone() ? "yes" : "no"); }, "yes" },
        WriteCase { "database path", [](Settings& s) { s.setDatabasePath("/home/医生/超声.edb"); }, "sjk",
            "sjkdz", "/home/医生/超声.edb", [](const Settings& s) { return s.databasePath(); },
            "/home/医生/超声.edb" },
        WriteCase {
            "address kind", [](Settings& s) { s.setAddressKind(3); }, "dz", "dzh", "3", address, "床号" },
        WriteCase { "address kind out of range is ignored", [](Settings& s) { s.setAddressKind(7); }, "dz",
            "dzh", "<missing>", address, "地址" },
        WriteCase { "report font size", [](Settings& s) { s.setReportFontSize(14); }, "set", "ztdx", "14",
            fontSize, "14" },
        WriteCase { "template panel font size", [](Settings& s) { s.setTemplatePanelFontSize(12); }, "set",
            "mbjztdx", "12", [](const Settings& s) { return std::to_string(s.templatePanelFontSize()); },
            "12" },
        WriteCase { "template window font size", [](Settings& s) { s.setTemplateWindowFontSize(9); }, "set",
            "mbcztdx", "9", [](const Settings& s) { return std::to_string(s.templateWindowFontSize()); },
            "9" },
        WriteCase { "report title", [](Settings& s) { s.setReportTitle("某某医院超声影像报告单"); }, "set",
            "bgdbt", "某某医院超声影像报告单", title, "某某医院超声影像报告单" },
        WriteCase { "paper A4", [](Settings& s) { s.setPaperA4(true); }, "set", "bgdzz", "1", paper, "A4" },
        WriteCase {
            "paper 16开", [](Settings& s) { s.setPaperA4(false); }, "set", "bgdzz", "", paper, "16开" },
        WriteCase { "B超 report", [](Settings& s) { s.setColourDoppler(false); }, "set", "bgdlx", "1",
            reportType, "B超报告" },
        WriteCase { "彩超 report", [](Settings& s) { s.setColourDoppler(true); }, "set", "bgdlx", "",
            reportType, "彩超报告" },
        WriteCase { "save without asking about blanks", [](Settings& s) { s.setAskAboutOpenBlanks(false); },
            "set", "wtcctx", "1", openBlanks, "save" },
        WriteCase { "ask about blanks", [](Settings& s) { s.setAskAboutOpenBlanks(true); }, "set", "wtcctx",
            "", openBlanks, "ask" },
        WriteCase { "capture from screen", [](Settings& s) { s.setCaptureThroughCard(false); }, "set", "cjfs",
            "1", capture, "screen" },
        WriteCase { "capture region",
            [](Settings& s) {
                s.setCaptureRegion({ 5, 6, 100, 80 });
            },
            "set", "jtqkd", "100",
            [](const Settings& s) {
                const auto& r = s.captureRegion();
                return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.width)
                    + "," + std::to_string(r.height);
            },
            "5,6,100,80" },
        WriteCase {
            "logo mode", [](Settings& s) { s.setLogoMode("不显"); }, "BZTP", "bztp", "不显", logo, "none" },
        WriteCase { "logo placement",
            [](Settings& s) {
                s.setLogoPlacement({ 1, -2, 3, 4 });
            },
            "BZTP", "tbzy", "-2",
            [](const Settings& s) {
                const auto& p = s.logoPlacement();
                return std::to_string(p.horizontalShift) + "," + std::to_string(p.verticalShift) + ","
                    + std::to_string(p.addedWidth) + "," + std::to_string(p.addedHeight);
            },
            "1,-2,3,4" }));

TEST(SettingsWriteFile, SettingsFileIsGbkWithCrLf)
{
    SettingsFile file;
    Settings settings = file.loaded();
    settings.setDatabasePath("超声");
    // The whole file is exactly one section header and one key, with CRLF ends, no leading marker
    // bytes, and the value in GBK.
    EXPECT_EQ(fileBytes(file.path()), "[sjk]\r\nsjkdz=\xB3\xAC\xC9\xF9\r\n");
}

TEST(SettingsWriteFile, ClearedTitleReadsShortForThisRunOnly)
{
    SettingsFile file;
    file.put("[set]\r\nbgdbt=某某医院\r\n");
    Settings settings = file.loaded();
    // Clearing the title stores an empty value. This run then reports the shorter 超声影像报告单, while
    // the next load treats the empty value as the default.
    settings.setReportTitle("");
    EXPECT_EQ(settings.reportTitle(), "超声影像报告单");
    EXPECT_EQ(file.stored("set", "bgdbt"), "");
    EXPECT_EQ(file.loaded().reportTitle(), "XX医院超声影像报告单");
}

TEST(SettingsWriteFile, PasswordIsStoredAsDigestOnly)
{
    SettingsFile file;
    Settings settings = file.loaded();
    // Only the digest reaches the file; the plain text appears nowhere in its bytes.
    settings.setPassword("abc123", PasswordCost::Minimal);
    const std::string stored = file.stored("jcys", "dlmm");
    EXPECT_TRUE(stored.starts_with("$argon2id$")) << stored;
    EXPECT_EQ(fileBytes(file.path()).find("abc123"), std::string::npos);
    const Settings again = file.loaded();
    EXPECT_TRUE(again.passwordMatches("abc123"));
    EXPECT_FALSE(again.passwordMatches(""));

    // An empty password clears the key, after which only the empty entry is accepted.
    settings.setPassword("", PasswordCost::Minimal);
    EXPECT_EQ(file.stored("jcys", "dlmm"), "");
    EXPECT_TRUE(file.loaded().passwordMatches(""));
}

// ---- lists ------------------------------------------------------------------

TEST(SettingsLists, ExaminingDoctorsAddedInOneRunAllReachTheFile)
{
    SettingsFile file;
    file.put("[jcys]\r\njcysxm=王五§\r\n");
    Settings settings = file.loaded();
    // An add returns false for a name already present. Each new name is appended with its trailing
    // §, and the file holds the full list after every call.
    EXPECT_TRUE(settings.addExaminingDoctor("张三"));
    EXPECT_TRUE(settings.addExaminingDoctor("李四"));
    EXPECT_FALSE(settings.addExaminingDoctor("张三"));
    EXPECT_EQ(file.stored("jcys", "jcysxm"), "王五§张三§李四§");
    EXPECT_EQ(settings.examiningDoctors(), (std::vector<std::string> { "王五", "张三", "李四" }));
    EXPECT_EQ(file.loaded().examiningDoctors(), settings.examiningDoctors());
}

TEST(SettingsLists, RemovingAnExaminingDoctorDropsEveryStoredOccurrence)
{
    SettingsFile file;
    file.put("[jcys]\r\njcysxm=张三§李四§张三§§\r\n");
    Settings settings = file.loaded();
    // The last occurrence's position goes from the list (and the combo boxes).
    EXPECT_EQ(settings.removeExaminingDoctor("张三"), std::optional<std::size_t>(2));
    // In memory only the entry at that position goes, leaving the earlier duplicate and the empty
    // item.
    EXPECT_EQ(settings.examiningDoctors(), (std::vector<std::string> { "张三", "李四", "" }));
    // The file, by contrast, loses every occurrence of the name, and examiningDoctorsText follows
    // the file.
    EXPECT_EQ(file.stored("jcys", "jcysxm"), "李四§§");
    EXPECT_EQ(settings.examiningDoctorsText(), "李四§§");

    // An unknown name returns nullopt and leaves the file untouched.
    EXPECT_EQ(settings.removeExaminingDoctor("赵六"), std::nullopt);
    EXPECT_EQ(file.stored("jcys", "jcysxm"), "李四§§");
}

TEST(SettingsLists, DepartmentsAndTheirDoctors)
{
    SettingsFile file;
    file.put("[sjks]\r\n内科=张三§\r\n");
    Settings settings = file.loaded();

    // A new department is stored as a key with an empty value; a duplicate is refused.
    EXPECT_TRUE(settings.addDepartment("外科"));
    EXPECT_FALSE(settings.addDepartment("内科"));
    EXPECT_EQ(settings.departments(), (std::vector<std::string> { "内科", "外科" }));
    EXPECT_EQ(file.stored("sjks", "外科"), ""); // present with no doctors

    // Referring doctors are the § list stored under the department's key. Duplicates are refused,
    // and removing an absent name returns false.
    EXPECT_TRUE(settings.addReferringDoctor("外科", "李四"));
    EXPECT_TRUE(settings.addReferringDoctor("外科", "王五"));
    EXPECT_FALSE(settings.addReferringDoctor("外科", "李四"));
    EXPECT_EQ(settings.referringDoctors("外科"), (std::vector<std::string> { "李四", "王五" }));
    EXPECT_TRUE(settings.removeReferringDoctor("外科", "李四"));
    EXPECT_FALSE(settings.removeReferringDoctor("外科", "李四"));
    EXPECT_EQ(file.stored("sjks", "外科"), "王五§");

    // Removing a department takes its doctors along.
    EXPECT_EQ(settings.removeDepartment("内科"), std::optional<std::size_t>(0));
    // The returned position is the department's index in the list. Removing it again finds
    // nothing, and its key is gone from the file.
    EXPECT_EQ(settings.removeDepartment("内科"), std::nullopt);
    EXPECT_EQ(file.stored("sjks", "内科"), "<missing>");
    EXPECT_EQ(settings.departments(), (std::vector<std::string> { "外科" }));
    EXPECT_EQ(file.loaded().departments(), (std::vector<std::string> { "外科" }));
}

TEST(SettingsLists, DoctorsOfAnUnlistedDepartmentJoinTheListAtTheNextStart)
{
    SettingsFile file;
    Settings settings = file.loaded();
    // A doctor can be added under a department that is not listed: the key is written, but the
    // in-memory department list only picks it up at the next load.
    EXPECT_TRUE(settings.addReferringDoctor("儿科", "张三"));
    EXPECT_TRUE(settings.departments().empty());
    EXPECT_EQ(file.stored("sjks", "儿科"), "张三§");
    EXPECT_EQ(file.loaded().departments(), (std::vector<std::string> { "儿科" }));
}

TEST(SettingsLists, ReferringDoctorsAreReadFresh)
{
    SettingsFile file;
    file.put("[sjks]\r\n内科=张三§\r\n");
    const Settings settings = file.loaded();
    // The file changes behind the const Settings, and referringDoctors still sees the new name, so
    // it reads the file on each call.
    IniFile(file.path()).write("sjks", "内科", "张三§李四§");
    EXPECT_EQ(settings.referringDoctors("内科"), (std::vector<std::string> { "张三", "李四" }));
}

// ---- unwritable file ----------------------------------------------------------

TEST(SettingsUnwritable, ChangesHoldInMemoryWhenTheFileCannotBeWritten)
{
    TempFolder folder;
    // A regular file standing where the folder should be makes every write to the settings path
    // fail.
    hc::testing::putFile(folder / "blocked", "not a folder");
    Settings settings(folder / "blocked" / "set.dll");
    settings.load();
    // Each setter still updates memory, and two list additions in a row both hold even though
    // neither reached the file.
    settings.setReportFontSize(14);
    EXPECT_TRUE(settings.addExaminingDoctor("张三"));
    EXPECT_TRUE(settings.addExaminingDoctor("李四"));
    settings.setCaptureRegion({ 1, 2, 3, 4 });
    EXPECT_EQ(settings.reportFontSize(), 14);
    EXPECT_EQ(settings.examiningDoctorsText(), "张三§李四§");
    EXPECT_EQ(settings.captureRegion(), (CaptureRegion { 1, 2, 3, 4 }));
}

TEST(SettingsUnwritable, ReadOnlyFileKeepsItsValuesAndClampingStillApplies)
{
    if (!hc::testing::permissionsApply())
        GTEST_SKIP() << "permissions do not bind root";
    SettingsFile file;
    file.put("[set]\r\njtqkd=600\r\nztdx=12\r\n");
    ::chmod(file.path().c_str(), 0444);
    // With the file read-only, loading still clamps the width to 458 in memory. The file keeps
    // 600, and the setter's 9 stays in memory only.
    Settings settings = file.loaded();
    EXPECT_EQ(settings.captureRegion().width, 458);
    settings.setReportFontSize(9);
    EXPECT_EQ(settings.reportFontSize(), 9);
    EXPECT_EQ(file.stored("set", "ztdx"), "12");
    EXPECT_EQ(file.stored("set", "jtqkd"), "600");
}

} // namespace
