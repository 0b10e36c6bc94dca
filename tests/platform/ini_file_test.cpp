/*
 * Exercises IniFile, the GBK INI reader and writer, against real files in a temporary folder:
 * reading rules, lenient number conversion, writes that touch only their own line, damaged files,
 * byte-limited listings and deletions. Every file is written as GBK through putText or as raw
 * bytes through putFile, and results are checked either through a fresh IniFile or by comparing
 * the raw bytes with toGbk of the expected text. Each test builds its own TempFolder, so no test
 * sees another's file.
 */
#include "platform/ini_file.h"

#include "platform/gbk_text.h"
#include "tests/platform/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>

using hc::testing::fileBytes;
using hc::testing::putFile;
using hc::testing::TempFolder;
using namespace hc::platform;

namespace {

// The file as the system would have it on disk: GBK.
void putText(const std::filesystem::path& path, std::string_view utf8)
{
    // Encodes the UTF-8 literal to GBK, so the tests can write readable text while IniFile sees
    // the bytes it meets on disk.
    putFile(path, toGbk(utf8));
}
std::string textOf(const std::filesystem::path& path)
{
    // Decodes the file back to UTF-8 for comparison; fileBytes gives a placeholder text for a
    // missing file, so a missing file fails the comparison instead of throwing.
    return fromGbk(fileBytes(path));
}

// ---- reading ------------------------------------------------------------

constexpr std::string_view kSample = "[set]\r\n"
                                     "ztdx=12\r\n"
                                     "bgdbt=\r\n"
                                     "  xsanniu = 显示  \r\n"
                                     "title=\"quoted\"\r\n"
                                     "cut='half\r\n"
                                     "[sjks]\r\n"
                                     "内科=张三§李四§\r\n"
                                     "外科=a=b\r\n"
                                     "[SET]\r\n"
                                     "ztdx=99\r\n"
                                     "extra=1\r\n";

// One read case: the section, key and default passed to read(), and the text it must return; what
// labels a failing case.
struct ReadCase {
    const char* what;
    std::string section;
    std::string key;
    std::string defaultValue;
    std::string expected;
};

class IniRead : public testing::TestWithParam<ReadCase> { };

TEST_P(IniRead, FollowsPrivateProfileRules)
{
    TempFolder folder;
    putText(folder / "set.dll", kSample);
    const ReadCase& c = GetParam();
    // A new IniFile is made for each case, so nothing read earlier can be cached between cases.
    EXPECT_EQ(IniFile(folder / "set.dll").read(c.section, c.key, c.defaultValue), c.expected) << c.what;
}

// kSample's later [SET] section repeats ztdx with 99 and adds extra; the cases show that only the
// first matching section is read and the later one is never merged in.
INSTANTIATE_TEST_SUITE_P(Cases, IniRead,
    testing::Values(ReadCase { "plain value", "set", "ztdx", "10", "12" },
        ReadCase { "present empty value is empty, not the default", "set", "bgdbt", "X", "" },
        ReadCase { "missing key gives the default", "set", "mbjztdx", "10", "10" },
        ReadCase { "missing section gives the default", "dz", "dzh", "0", "0" },
        ReadCase { "names ignore letter case; the first section wins", "SET", "ZTDX", "", "12" },
        ReadCase { "a later section of the same name is not read", "set", "extra", "none", "none" },
        ReadCase { "blanks around names and values do not count", "set", "xsanniu", "", "显示" },
        ReadCase { "a quoted value loses its quotes", "set", "title", "", "quoted" },
        ReadCase { "an unmatched quote stays", "set", "cut", "", "'half" },
        ReadCase { "Chinese key and a § list value", "sjks", "内科", "", "张三§李四§" },
        ReadCase { "the value runs from the first =", "sjks", "外科", "", "a=b" }));

TEST(IniReadFile, MissingFileGivesDefaults)
{
    TempFolder folder;
    // The parent folder does not exist either, so every query must fall back to its default and
    // must not create anything.
    const IniFile ini(folder / "none" / "set.dll");
    EXPECT_EQ(ini.read("set", "ztdx", "10"), "10");
    // The default is passed as text and converted like a stored value, so "458" becomes 458.
    EXPECT_EQ(ini.readNumber("set", "jtqkd", "458"), 458);
    EXPECT_FALSE(ini.contains("set", "ztdx"));
    EXPECT_TRUE(ini.keys("sjks").empty());
    EXPECT_TRUE(ini.sections().empty());
}

TEST(IniReadFile, NumbersAreReadLeniently)
{
    TempFolder folder;
    putText(folder / "set.dll", "[set]\r\njtqzb=-5\r\njtqkd=abc\r\nztdx=\r\n");
    const IniFile ini(folder / "set.dll");
    EXPECT_EQ(ini.readNumber("set", "jtqzb", "0"), -5);
    // A present key whose text is not a number gives 0, not the default; only a missing key gives
    // the default.
    EXPECT_EQ(ini.readNumber("set", "jtqkd", "458"), 0);
    EXPECT_EQ(ini.readNumber("set", "ztdx", "10"), 0); // present but empty
    EXPECT_EQ(ini.readNumber("set", "mbcztdx", "10"), 10);
    EXPECT_TRUE(ini.contains("set", "ztdx"));
}

struct NumberCase {
    std::string text;
    int expected;
};

class LenientNumber : public testing::TestWithParam<NumberCase> { };

TEST_P(LenientNumber, Converts)
{
    // lenientNumber skips leading blanks, takes one sign, stops at the first non-digit and clamps
    // to the int range. For example, "12abc" gives 12, "99999999999" gives INT_MAX, and full-width
    // digits count as non-digits, so "１２" gives 0.
    EXPECT_EQ(lenientNumber(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, LenientNumber,
    testing::Values(NumberCase { "10", 10 }, NumberCase { "", 0 }, NumberCase { "abc", 0 },
        NumberCase { " 12", 12 }, NumberCase { "-5", -5 }, NumberCase { "+7", 7 }, NumberCase { "12abc", 12 },
        NumberCase { "１２", 0 }, NumberCase { "99999999999", INT_MAX },
        NumberCase { "-99999999999", INT_MIN }));

// ---- writing ------------------------------------------------------------

struct WriteCase {
    // Label printed with a failing case.
    const char* what;
    std::string before; // empty: no file
    std::string section;
    std::string key;
    std::string value;
    // The whole file text expected after the write, compared byte for byte once encoded as GBK.
    std::string after;
};

class IniWrite : public testing::TestWithParam<WriteCase> { };

TEST_P(IniWrite, ChangesOnlyWhatItWrites)
{
    TempFolder folder;
    const WriteCase& c = GetParam();
    // An empty before leaves no file, so the write must create both the file and the section.
    if (!c.before.empty())
        putText(folder / "set.dll", c.before);
    IniFile ini(folder / "set.dll");
    ASSERT_TRUE(ini.write(c.section, c.key, c.value)) << c.what;
    // Compares raw bytes, so line ends, blank lines and the key's original spelling all have to
    // come back exactly.
    EXPECT_EQ(fileBytes(folder / "set.dll"), toGbk(c.after)) << c.what;
}

// In the line-break case, each of CR and LF in the value becomes one space, so "x\r\n[evil]" is
// written as "x  [evil]" on the key's own line. The "a=b" key is written unchanged, so a later
// read would see key "a" with value "b=", by the first-= rule.
INSTANTIATE_TEST_SUITE_P(Cases, IniWrite,
    testing::Values(
        WriteCase { "creates file, section and key", "", "set", "ztdx", "10", "[set]\r\nztdx=10\r\n" },
        WriteCase { "replaces a value in place", "[set]\r\nztdx=10\r\nbgdzz=\r\n", "set", "ztdx", "12",
            "[set]\r\nztdx=12\r\nbgdzz=\r\n" },
        WriteCase { "a new key goes to the end of its section", "[set]\r\na=1\r\n\r\n[dz]\r\ndzh=0\r\n",
            "set", "b", "2", "[set]\r\na=1\r\nb=2\r\n\r\n[dz]\r\ndzh=0\r\n" },
        WriteCase { "a new section goes to the end of the file", "[set]\r\na=1\r\n", "jcys", "jcysxm",
            "张三§", "[set]\r\na=1\r\n[jcys]\r\njcysxm=张三§\r\n" },
        WriteCase { "keeps comments, stray lines and the key's own spelling",
            "; note\r\n[Set]\r\nZTDX=9\r\ngarbage\r\n", "set", "ztdx", "11",
            "; note\r\n[Set]\r\nZTDX=11\r\ngarbage\r\n" },
        WriteCase {
            "writes an empty value", "[set]\r\nbgdbt=标题\r\n", "set", "bgdbt", "", "[set]\r\nbgdbt=\r\n" },
        WriteCase { "LF-only lines come back as CR LF", "[set]\na=1\nb=2\n", "set", "a", "3",
            "[set]\r\na=3\r\nb=2\r\n" },
        WriteCase { "a line break in a value cannot start a new section", "[set]\r\n", "set", "a",
            "x\r\n[evil]", "[set]\r\na=x  [evil]\r\n" },
        WriteCase { "a key with = is written as given (platform rule)", "[sjks]\r\n", "sjks", "a=b", "",
            "[sjks]\r\na=b=\r\n" }));

TEST(IniWriteFile, RefusesNamelessSectionOrKey)
{
    TempFolder folder;
    IniFile ini(folder / "set.dll");
    // An empty section name is refused, and so is the key " ", which is empty once its blanks are
    // trimmed.
    EXPECT_FALSE(ini.write("", "a", "1"));
    EXPECT_FALSE(ini.write("set", " ", "1"));
    // A refused write must not leave even an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "set.dll"));
}

TEST(IniWriteFile, EveryWriteReachesTheFileAtOnce)
{
    TempFolder folder;
    IniFile writer(folder / "set.dll");
    // A second object on the same path: each read must go to the file, so a value cached by one
    // object would fail the second check.
    const IniFile reader(folder / "set.dll");
    ASSERT_TRUE(writer.write("jcys", "jcysxm", "张三§"));
    EXPECT_EQ(reader.read("jcys", "jcysxm"), "张三§");
    ASSERT_TRUE(writer.write("jcys", "jcysxm", "张三§李四§"));
    EXPECT_EQ(reader.read("jcys", "jcysxm"), "张三§李四§");
}

TEST(IniWriteFile, ReplacesTheFileAtomically)
{
    TempFolder folder;
    const auto file = folder / "set.dll";
    putText(file, "[set]\r\nztdx=10\r\n");
    // A second name for the old file: an in-place rewrite would change it too.
    std::filesystem::create_hard_link(file, folder / "old-copy");
    ASSERT_TRUE(IniFile(file).write("set", "ztdx", "12"));
    // The hard link still shows the old text, so the write put a new file in place rather than
    // overwriting the old file's bytes.
    EXPECT_EQ(textOf(folder / "old-copy"), "[set]\r\nztdx=10\r\n");
    EXPECT_EQ(textOf(file), "[set]\r\nztdx=12\r\n");
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    // Only set.dll and old-copy may remain; a temporary file left by the write would make a third
    // entry.
    EXPECT_EQ(entries, 2);
}

TEST(IniWriteFile, UnwritablePlaceFailsQuietly)
{
    TempFolder folder;
    // notafolder is a regular file, so no file can be created under it; the write returns false
    // instead of throwing, and a read gives the default.
    putText(folder / "notafolder", "x");
    IniFile ini(folder / "notafolder" / "set.dll");
    EXPECT_FALSE(ini.write("set", "ztdx", "12"));
    EXPECT_EQ(ini.read("set", "ztdx", "10"), "10");
}

TEST(IniWriteFile, ReadOnlyFileOrFolderKeepsOldValues)
{
    if (!hc::testing::permissionsApply())
        GTEST_SKIP() << "permissions do not bind root";
    TempFolder folder;
    const auto file = folder / "set.dll";
    putText(file, "[set]\r\nztdx=10\r\n");
    ::chmod(file.c_str(), 0444);
    // The write must fail on a read-only file even though the folder is writable, where a rename
    // could still have replaced it.
    EXPECT_FALSE(IniFile(file).write("set", "ztdx", "12"));
    EXPECT_EQ(IniFile(file).read("set", "ztdx"), "10");
    ::chmod(file.c_str(), 0644);
    ::chmod(folder.path().c_str(), 0555);
    // With the file writable but its folder read-only, no new file can be made beside it, so this
    // write fails as well.
    EXPECT_FALSE(IniFile(file).write("set", "ztdx", "12"));
    EXPECT_EQ(IniFile(file).read("set", "ztdx"), "10");
}

// ---- damaged files --------------------------------------------------------

TEST(IniDamagedFile, ReadsWhatItCanAndKeepsTheRest)
{
    TempFolder folder;
    const auto file = folder / "set.dll";
    std::string garbage;
    // 37 is odd, so i * 37 modulo 256 reaches every byte value once; for example, i = 7 gives 259
    // % 256 = 3. After CR and LF are dropped, 254 bytes are left on one line.
    for (int i = 0; i < 256; ++i) {
        const char c = static_cast<char>((i * 37) % 256);
        if (c != '\n' && c != '\r') // line ends are normalised to CR LF
            garbage += c;
    }
    // After the valid section come a line that starts with bytes that are not text, a section-like
    // line holding a control byte, and a line with no equals sign. The read has to get past all of
    // them.
    const std::string bytes = garbage + "\r\n[set]\r\nztdx=14\r\n\xFF\xFE[\x01]=\r\nno equals sign\r\n";
    // putFile writes the bytes unconverted; putText would run them through the GBK encoder.
    putFile(file, bytes);
    IniFile ini(file);
    EXPECT_EQ(ini.read("set", "ztdx", "10"), "14");
    EXPECT_EQ(ini.read("set", "bgdzz", "d"), "d");
    ASSERT_TRUE(ini.write("set", "bgdzz", "1"));
    const std::string after = fileBytes(file);
    // The write keeps the leading line it could not understand, byte for byte.
    EXPECT_EQ(after.substr(0, garbage.size()), garbage); // the unknown bytes are kept as they were
    EXPECT_EQ(ini.read("set", "bgdzz"), "1");
    EXPECT_EQ(ini.read("set", "ztdx"), "14");
}

TEST(IniDamagedFile, NoSectionsAtAll)
{
    TempFolder folder;
    const auto file = folder / "set.dll";
    putText(file, "ztdx=12\r\njust text\r\n");
    IniFile ini(file);
    // Lines before the first section belong to no section, so ztdx=12 is not found under [set].
    EXPECT_EQ(ini.read("set", "ztdx", "10"), "10");
    EXPECT_TRUE(ini.sections().empty());
    ASSERT_TRUE(ini.write("set", "ztdx", "11"));
    // With no [set] section, the write appends a new section after the existing lines and leaves
    // those lines alone.
    EXPECT_EQ(textOf(file), "ztdx=12\r\njust text\r\n[set]\r\nztdx=11\r\n");
}

// ---- listing --------------------------------------------------------------

TEST(IniList, KeysInFileOrderWithoutCommentsOrStrayLines)
{
    TempFolder folder;
    // The comment line, the line without =, the empty-key "=orphan" line and the blank line are
    // not keys. 儿科 after the blank line still belongs to the first [sjks], and later's [sjks] is
    // the second one, which keys() does not read.
    putText(folder / "set.dll",
        "[sjks]\r\n内科=\r\n; comment\r\nno equals\r\n外科=a§\r\n=orphan\r\n\r\n儿科=\r\n"
        "[other]\r\nx=1\r\n[sjks]\r\nlater=1\r\n");
    const IniFile ini(folder / "set.dll");
    EXPECT_EQ(ini.keys("sjks"), (std::vector<std::string> { "内科", "外科", "儿科" }));
    EXPECT_EQ(ini.keys("SJKS"), (std::vector<std::string> { "内科", "外科", "儿科" }));
    EXPECT_TRUE(ini.keys("none").empty());
    // Sections are listed as they stand, repeats included.
    EXPECT_EQ(ini.sections(), (std::vector<std::string> { "sjks", "other", "sjks" }));
}

// The outline lists what sections() and keys() of each would list, from one reading.
TEST(IniList, OutlineIsSectionsWithTheKeysOfEach)
{
    TempFolder folder;
    std::string text = "[sjks]\r\n内科=\r\n外科=a§\r\n[other]\r\nx=1\r\n[SJKS]\r\nlater=1\r\n[empty]\r\n";
    // The extra sections overflow the default 255-byte list. The four first names take 5 + 6 + 5 +
    // 6 = 22 bytes, and each 科室1xx name takes 8 bytes, so 29 fit in the remaining 233. The ASSERT
    // then shows that outline() stops where sections() stops.
    for (int i = 0; i < 40; ++i)
        text += "[科室" + std::to_string(100 + i) + "]\r\nk" + std::to_string(i) + "=v\r\n";
    putText(folder / "t.txt", text);
    const IniFile ini(folder / "t.txt");
    const std::vector<IniSectionKeys> outline = ini.outline();
    const std::vector<std::string> sections = ini.sections();
    ASSERT_EQ(outline.size(), sections.size());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        EXPECT_EQ(outline[i].name, sections[i]);
        EXPECT_EQ(outline[i].keys, ini.keys(sections[i])) << sections[i];
    }
    // A repeated name lists the keys of its first section, as keys() reads them.
    EXPECT_EQ(outline[2].keys, (std::vector<std::string> { "内科", "外科" }));
    // A section with no lines under it is listed, with no keys.
    EXPECT_TRUE(outline[3].keys.empty());
    EXPECT_TRUE(IniFile(folder / "none.txt").outline().empty());
}

struct BufferCase {
    const char* what;
    std::vector<std::string> names;
    // The size of the list buffer in bytes. Each name takes its GBK length plus one NUL, and the
    // names listed must fit together within this size.
    std::size_t buffer;
    // How many leading names must be listed.
    std::size_t listed;
};

class IniListBuffer : public testing::TestWithParam<BufferCase> { };

TEST_P(IniListBuffer, StopsAtTheFirstNameThatDoesNotFitWhole)
{
    TempFolder folder;
    std::string keyText = "[sjks]\r\n";
    std::string sectionText;
    for (const auto& name : GetParam().names) {
        keyText += name + "=\r\n";
        sectionText += "[" + name + "]\r\n";
    }
    putText(folder / "keys.txt", keyText);
    putText(folder / "sections.txt", sectionText);
    const auto& c = GetParam();
    // The expected list is the first listed names in file order, since listing stops at the first
    // name that does not fit.
    const std::vector<std::string> expected(c.names.begin(), c.names.begin() + static_cast<long>(c.listed));
    EXPECT_EQ(IniFile(folder / "keys.txt").keys("sjks", c.buffer), expected) << c.what;
    EXPECT_EQ(IniFile(folder / "sections.txt").sections(c.buffer), expected) << c.what;
    // Names left out of the list stay in the file and can still be read.
    EXPECT_TRUE(IniFile(folder / "keys.txt").contains("sjks", c.names.back())) << c.what;
}

std::vector<std::string> numberedNames(int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("科室" + std::to_string(100 + i)); // 7 GBK bytes + NUL
    return names;
}

// With buffer 7, "abc" takes 4 bytes and "def" would bring the total to 8, so only one is listed.
// In the long-name case, "a" takes 2 and "bbbbbb" would need 7 more, which makes 9; listing stops
// there, and "c" is not listed although it would fit.
INSTANTIATE_TEST_SUITE_P(Cases, IniListBuffer,
    testing::Values(BufferCase { "both fit with a byte to spare", { "abc", "def" }, 9, 2 },
        BufferCase { "a name whose NUL takes the last byte fits", { "abc", "def" }, 8, 2 },
        BufferCase { "a name whose NUL would not fit is left out", { "abc", "def" }, 7, 1 },
        BufferCase { "51 names of 4 bytes fill the 255-byte buffer exactly",
            [] {
                std::vector<std::string> names;
                for (int i = 0; i < 60; ++i)
                    names.push_back("d" + std::to_string(100 + i));
                return names;
            }(),
            255, 51 },
        BufferCase {
            "a long name stops the list even if a short one would fit", { "a", "bbbbbb", "c" }, 8, 1 },
        BufferCase { "Chinese names count two bytes a character", { "内科", "外科" }, 10, 2 },
        BufferCase { "the system's 255-byte buffer holds 31 names of 8 bytes", numberedNames(40), 255, 31 },
        BufferCase { "all names fit", numberedNames(5), 255, 5 }));

// ---- deleting -------------------------------------------------------------

TEST(IniDelete, KeyRemovesOnlyItsFirstLine)
{
    TempFolder folder;
    const auto file = folder / "set.dll";
    // 内科 appears twice in [sjks] and once in [set], so the test can show that only the first line
    // of the first matching section goes.
    putText(file, "[sjks]\r\n内科=张三§\r\n外科=\r\n内科=dup\r\n[set]\r\n内科=other\r\n");
    IniFile ini(file);
    ASSERT_TRUE(ini.deleteKey("sjks", "内科"));
    EXPECT_EQ(textOf(file), "[sjks]\r\n外科=\r\n内科=dup\r\n[set]\r\n内科=other\r\n");
    // Deleting an absent key still reports success and leaves the bytes unchanged.
    ASSERT_TRUE(ini.deleteKey("sjks", "none"));
    EXPECT_EQ(textOf(file), "[sjks]\r\n外科=\r\n内科=dup\r\n[set]\r\n内科=other\r\n");
}

TEST(IniDelete, SectionRemovesEverySectionOfThatName)
{
    TempFolder folder;
    const auto file = folder / "t.txt";
    putText(file, "[肝脏]\r\n正常=a★◎◆b\r\n[胆囊]\r\n正常=★◎◆\r\n[肝脏]\r\nx=1\r\n[胰腺]\r\n");
    IniFile ini(file);
    // Both [肝脏] sections go with every line under them, and the other sections keep their order.
    ASSERT_TRUE(ini.deleteSection("肝脏"));
    EXPECT_EQ(textOf(file), "[胆囊]\r\n正常=★◎◆\r\n[胰腺]\r\n");
    EXPECT_EQ(ini.sections(), (std::vector<std::string> { "胆囊", "胰腺" }));
}

} // namespace
