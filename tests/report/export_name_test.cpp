/*
 * Checks how export file names are built: exportNameStem strips a typed name down to a file-name
 * stem, and nextExportPath appends the lowest free number and .jpg inside a given folder. The
 * tests create real files in a temporary directory to take numbers, so the order of the touch
 * calls and the lookups decides each expected result.
 */
#include "report/export_name.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>

namespace {

using hc::report::exportNameStem;
using hc::report::nextExportPath;

TEST(ExportName, NumbersFromOneUpSkippingTakenNames)
{
    QTemporaryDir dir;
    const std::filesystem::path desktop = dir.path().toStdString();
    // Creating the file, with any content, is what marks its number as taken.
    auto touch = [](const std::filesystem::path& p) { std::ofstream(p) << "x"; };

    // The space inside the name is removed, and numbering starts at 1 in an empty folder.
    EXPECT_EQ(nextExportPath(desktop, "张 三"), desktop / "张三1.jpg");
    touch(desktop / "张三1.jpg");
    EXPECT_EQ(nextExportPath(desktop, "张三"), desktop / "张三2.jpg");
    touch(desktop / "张三3.jpg"); // a gap is filled first
    touch(desktop / "张三2.jpg");
    // With 1, 2 and 3 all present, 4 is the first free number.
    EXPECT_EQ(nextExportPath(desktop, "张三"), desktop / "张三4.jpg");
    // An empty name leaves an empty stem, so the file name is just the number.
    EXPECT_EQ(nextExportPath(desktop, ""), desktop / "1.jpg");
    touch(desktop / "1.jpg");
    // A lone full-width space also reduces to an empty stem and shares the numbering with the
    // empty name, so the result is 2 because 1.jpg exists.
    EXPECT_EQ(nextExportPath(desktop, "　"), desktop / "2.jpg");
}

TEST(ExportName, NameNeverLeadsOutOfTheFolder)
{
    // Slashes, backslashes and dots are dropped, so no stem can reach a parent folder or name a
    // subfolder.
    EXPECT_EQ(exportNameStem("../../etc/passwd"), "etcpasswd");
    EXPECT_EQ(exportNameStem("..\\..\\x"), "x");
    EXPECT_EQ(exportNameStem("a/b"), "ab");
    // The explicit length keeps the embedded NUL; it and the newline are both dropped.
    EXPECT_EQ(exportNameStem(std::string("a\0b\n", 4)), "ab");
    EXPECT_EQ(exportNameStem("...."), "");
    EXPECT_EQ(exportNameStem("李 四"), "李四");

    QTemporaryDir dir;
    const std::filesystem::path desktop = dir.path().toStdString();
    // Whatever the name, the file lies directly in the given folder.
    EXPECT_EQ(nextExportPath(desktop, "../x").parent_path(), desktop);
}

TEST(ExportName, LongNameIsCutToAFileNameAtAWholeCharacter)
{
    std::string name;
    for (int i = 0; i < 90; ++i)
        name += "名"; // 270 bytes
    const std::string stem = exportNameStem(name);
    // The cap is 245 bytes: 81 characters make 243 bytes, and an 82nd would make 246, so the cut
    // falls on a character boundary.
    EXPECT_EQ(stem.size(), 243u); // 81 characters of 3 bytes
    EXPECT_TRUE(name.starts_with(stem));
    // Single-byte characters fill the whole 245 bytes; with the number 1 and .jpg that is a
    // 250-byte name.
    EXPECT_EQ(exportNameStem(std::string(300, 'a')).size(), 245u);

    QTemporaryDir dir;
    const std::filesystem::path desktop = dir.path().toStdString();
    const std::filesystem::path file = nextExportPath(desktop, name);
    EXPECT_LE(file.filename().string().size(), 255u);
    // Opening the file proves the file system accepts the name.
    EXPECT_TRUE(std::ofstream(file) << "x");
}

} // namespace
