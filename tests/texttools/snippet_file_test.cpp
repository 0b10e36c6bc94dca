/*
 * Tests SnippetFile, which reads and edits GBK-encoded template files made of [organ] sections and
 * name=value lines. It also tests the value codec that packs a description and a conclusion into
 * one stored line. Each test writes a file into a temporary folder through TemplateFile, opens a
 * SnippetFile on it, reads or edits, and then compares the file's decoded text or raw bytes. Edits
 * report Changed, Unchanged, Refused or Failed with a message, and refused or failed edits leave
 * the file as it was. The damage tests require lines that cannot be parsed to survive edits byte
 * for byte, and a file that cannot be read never to be overwritten.
 */
#include "texttools/snippet_file.h"
#include "texttools/snippet_value.h"

#include "platform/gbk_text.h"
#include "tests/platform/temp_folder.h"
#include "texttools/default_snippets.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using hc::platform::fromGbk;
using hc::platform::toGbk;
using hc::testing::fileBytes;
using hc::testing::TempFolder;
using namespace hc::texttools;

namespace {

using Outcome = SnippetEdit::Outcome;

// A small template file: three organs, lines in CR LF.
const std::string kThreeOrgans = "[肝脏]\r\n"
                                 "正常=肝A★◎◆肝结论\r\n"
                                 "肝囊肿=囊★◎◆囊肿\r\n"
                                 "[胆囊]\r\n"
                                 "正常=★◎◆\r\n"
                                 "胆囊结石=石★◎◆结石\r\n"
                                 "[胰腺]\r\n"
                                 "正常=胰★◎◆\r\n";

// Holds a temporary folder with one template file. put converts UTF-8 text to GBK before storing,
// and putBytes stores raw bytes untouched. text decodes the file back to UTF-8, and file() opens a
// fresh SnippetFile on each call.
class TemplateFile {
public:
    explicit TemplateFile(std::string_view utf8 = kThreeOrgans) { put(utf8); }
    std::filesystem::path path() const { return m_folder / "个人模板.txt"; }
    void put(std::string_view utf8) const { hc::testing::putFile(path(), toGbk(utf8)); }
    void putBytes(std::string_view bytes) const { hc::testing::putFile(path(), bytes); }
    std::string text() const { return fromGbk(fileBytes(path())); }
    std::string bytes() const { return fileBytes(path()); }
    SnippetFile file() const { return SnippetFile(path()); }

private:
    TempFolder m_folder;
};

// ---- values -----------------------------------------------------------------

struct DecodeCase {
    const char* name;
    std::string value;
    TemplateTexts expected;
};

void PrintTo(const DecodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DecodeTemplateValue : public testing::TestWithParam<DecodeCase> { };

TEST_P(DecodeTemplateValue, SplitsDescriptionAndConclusion)
{
    EXPECT_EQ(decodeTemplateValue(GetParam().value), GetParam().expected);
}

// In these cases △▲ stands for a stored line break and decodes to CR LF. ★◎◆ separates description
// from conclusion. A missing separator makes everything description, and parts after the second
// are dropped.
INSTANTIATE_TEST_SUITE_P(Rules, DecodeTemplateValue,
    testing::Values(DecodeCase { "NoSeparatorIsAllDescription", "甲△▲乙", { "甲\r\n乙", "" } },
        DecodeCase { "BothParts", "描述★◎◆结论", { "描述", "结论" } },
        DecodeCase { "OnlyTheSeparator", "★◎◆", { "", "" } },
        DecodeCase { "OnlyDescription", "描述★◎◆", { "描述", "" } },
        DecodeCase { "EmptyDescriptionKeepsTheConclusionInItsPlace", "★◎◆结论", { "", "结论" } },
        DecodeCase { "ThirdPartIgnored", "a★◎◆b★◎◆c", { "a", "b" } },
        DecodeCase { "LineBreaksInBoth", "a△▲b★◎◆c△▲△▲d", { "a\r\nb", "c\r\n\r\nd" } },
        DecodeCase { "Empty", "", { "", "" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SnippetValue, EncodingStoresEveryLineBreakAndDecodesBack)
{
    // Encoding joins description and conclusion with the separator even when the conclusion is
    // empty.
    EXPECT_EQ(encodeTemplateValue("a b", "c"), "a b★◎◆c");
    EXPECT_EQ(encodeTemplateValue("一\r\n二", ""), "一△▲二★◎◆");
    // Line breaks of any form are stored alike.
    EXPECT_EQ(encodeNoteValue("1\r\n2\n3\r4"), "1△▲2△▲3△▲4");
    EXPECT_EQ(decodeNoteValue("1△▲2△▲3"), "1\r\n2\r\n3");
    const TemplateTexts texts { "第一行\r\n第二行", "结论\r\n二" };
    EXPECT_EQ(decodeTemplateValue(encodeTemplateValue(texts.description, texts.conclusion)), texts);
    // Trailing spaces, tabs and line breaks are stripped, but leading blanks are kept.
    EXPECT_EQ(withoutTrailingBlanks("文字 \r\n\t \r\n"), "文字");
    EXPECT_EQ(withoutTrailingBlanks("  前面留着"), "  前面留着");
}

// ---- reading ----------------------------------------------------------------

TEST(SnippetRead, DefaultFileListsItsOrgansAndDiseases)
{
    TemplateFile t(hc::texttools::defaultPersonalTemplates());
    // The default text comes to exactly 742 GBK bytes, so any change to it shows up here first.
    EXPECT_EQ(t.bytes().size(), 742u);
    const SnippetFile f = t.file();
    EXPECT_EQ(f.sections(), (std::vector<std::string> { "肝脏", "胆囊", "胰腺" }));
    EXPECT_EQ(f.keys("肝脏"), (std::vector<std::string> { "正常", "肝囊肿" }));
    EXPECT_EQ(f.keys("胆囊"), (std::vector<std::string> { "正常", "胆囊结石" }));
    // The default 胰腺 section has three keys.
    EXPECT_EQ(f.keys("胰腺").size(), 3u);
    EXPECT_EQ(decodeTemplateValue(f.value("胆囊", "正常")), (TemplateTexts { "", "" }));
    EXPECT_EQ(decodeTemplateValue(f.value("胆囊", "胆囊结石")).conclusion, "胆囊结石。");
    EXPECT_EQ(f.health().damagedLines, 0u);
}

TEST(SnippetRead, ListsStopWhereThe255ByteBufferEnds)
{
    // Sections of 4 GBK bytes + NUL: 51 fill the 255 bytes exactly, the 52nd does not fit.
    std::string text;
    for (int i = 0; i < 52; ++i)
        text += "[Z" + std::to_string(100 + i) + "]\r\n";
    // A section whose keys overflow: keys of 5 bytes + NUL; 42 fit (252 bytes).
    text += "[多]\r\n";
    // A 43rd key of the same size would bring the list to 258 bytes, past 255.
    for (int i = 0; i < 43; ++i)
        text += "k" + std::to_string(1000 + i) + "=v\r\n";
    TemplateFile t(text);
    const auto sections = t.file().sections();
    ASSERT_EQ(sections.size(), 51u);
    // The last listed section is the 51st, numbered 100 + 50.
    EXPECT_EQ(sections.back(), "Z150");
    EXPECT_EQ(t.file().keys("多").size(), 42u);
    // What is not listed is still in the file and still readable.
    EXPECT_EQ(t.file().value("多", "k1042"), "v");
}

// ---- saving -----------------------------------------------------------------

TEST(SnippetSave, WritesTheExactLineInPlaceOrAtTheEnd)
{
    TemplateFile t;
    SnippetFile f = t.file();
    // Writing an existing key replaces its value in place. A new key goes at the end of its
    // section, and a new section goes at the end of the file, always with CR LF.
    ASSERT_TRUE(f.write("胆囊", "正常", encodeTemplateValue("a b", "c"), SnippetLevel::Disease).changed());
    ASSERT_TRUE(f.write("胆囊", "胆囊息肉", encodeTemplateValue("一\r\n二", "息肉"), SnippetLevel::Disease)
                    .changed());
    ASSERT_TRUE(f.write("甲状腺", "正常", encodeTemplateValue("", ""), SnippetLevel::Disease).changed());
    EXPECT_EQ(t.text(),
        "[肝脏]\r\n正常=肝A★◎◆肝结论\r\n肝囊肿=囊★◎◆囊肿\r\n"
        "[胆囊]\r\n正常=a b★◎◆c\r\n胆囊结石=石★◎◆结石\r\n胆囊息肉=一△▲二★◎◆息肉\r\n"
        "[胰腺]\r\n正常=胰★◎◆\r\n"
        "[甲状腺]\r\n正常=★◎◆\r\n");
    // value() returns the stored form, so decoding recovers the CR LF line break.
    EXPECT_EQ(decodeTemplateValue(f.value("胆囊", "胆囊息肉")).description, "一\r\n二");
}

TEST(SnippetSave, RefusesNamesThatCannotBeStored)
{
    TemplateFile t;
    SnippetFile f = t.file();
    struct Case {
        std::string section, key;
        SnippetLevel level;
        std::string_view message;
    };
    // An empty name is refused with a message for its level (organ, disease or note), and a key of
    // only a space counts as empty. Names containing "=" or starting with "[" are refused, since a
    // line holding them would read back as a different key or as a section header.
    const Case cases[] = {
        { "", "正常", SnippetLevel::Disease, kEmptyOrganName },
        { "肝脏", "", SnippetLevel::Disease, kEmptyDiseaseName },
        { "个人备注", " ", SnippetLevel::Note, kEmptyNoteName },
        { "肝脏", "a=b", SnippetLevel::Disease, kUnusableName },
        { "肝脏", "[x", SnippetLevel::Disease, kUnusableName },
    };
    for (const Case& c : cases) {
        const SnippetEdit edit = f.write(c.section, c.key, "v", c.level);
        EXPECT_EQ(edit.outcome, Outcome::Refused) << c.key;
        EXPECT_EQ(edit.message, c.message) << c.key;
    }
    // None of the refused writes touched the file.
    EXPECT_EQ(t.text(), kThreeOrgans);
}

// ---- rename and delete ------------------------------------------------------

TEST(SnippetRename, ChangesOnlyTheLineOfTheSelectedSection)
{
    TemplateFile t;
    SnippetFile f = t.file();
    // "正常=★◎◆" style lines exist in several sections; only 胆囊's is renamed.
    ASSERT_TRUE(f.renameKey("胆囊", "正常", "未见异常", SnippetLevel::Disease).changed());
    ASSERT_TRUE(f.renameSection("胰腺", "胰").changed());
    std::string expected = kThreeOrgans;
    // The 6 bytes are 正常 in UTF-8. The first "正常=★◎◆" is the 胆囊 line, because the 肝脏 and 胰腺 lines
    // have text before the separator.
    expected.replace(expected.find("正常=★◎◆"), 6, "未见异常");
    // "[胰腺]" is 8 bytes: two brackets and two 3-byte characters.
    expected.replace(expected.find("[胰腺]"), 8, "[胰]");
    EXPECT_EQ(t.text(), expected);
}

TEST(SnippetRename, RefusesEmptyAndTakenNamesAndLeavesTheFile)
{
    TemplateFile t;
    SnippetFile f = t.file();
    const struct {
        SnippetEdit edit;
        std::string_view message;
    } cases[] = {
        { f.renameKey("胆囊", "正常", "", SnippetLevel::Disease), kEmptyDiseaseName },
        { f.renameKey("胆囊", "正常", "胆囊结石", SnippetLevel::Disease), kDuplicateDiseaseRename },
        { f.renameKey("个人备注", "甲", "乙", SnippetLevel::Note), {} }, // no such note: nothing to do
        { f.renameSection("胆囊", ""), kEmptyOrganName },
        { f.renameSection("胆囊", "肝脏"), kDuplicateOrganRename },
        { f.renameKey("胆囊", "正常", "x=y", SnippetLevel::Disease), kUnusableName },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.edit.message, c.message);
    EXPECT_EQ(t.text(), kThreeOrgans);
    // Renaming to the same name in another letter case is the item itself.
    TemplateFile latin("[Abc]\r\nx=1\r\n");
    // The section is found regardless of ASCII letter case, and a new name that differs only in
    // case is not counted as taken.
    EXPECT_TRUE(latin.file().renameSection("abc", "ABC").changed());
    EXPECT_EQ(latin.text(), "[ABC]\r\nx=1\r\n");
}

TEST(SnippetDelete, RemovesAWholeSectionOrOneKey)
{
    TemplateFile t;
    SnippetFile f = t.file();
    ASSERT_TRUE(f.removeSection("胆囊").changed());
    ASSERT_TRUE(f.removeKey("肝脏", "肝囊肿").changed());
    // Removing a key that is already gone reports Unchanged, not Refused or Failed.
    EXPECT_EQ(f.removeKey("肝脏", "肝囊肿").outcome, Outcome::Unchanged);
    EXPECT_EQ(t.text(), "[肝脏]\r\n正常=肝A★◎◆肝结论\r\n[胰腺]\r\n正常=胰★◎◆\r\n");
}

// ---- moves ------------------------------------------------------------------

struct MoveCase {
    const char* name;
    bool pickOrgan;
    // pickOrgan chooses between picking a whole section and a single key. An empty targetKey aims
    // the move at a section.
    std::string pickSection, pickKey, targetSection, targetKey;
    MoveSide side;
    Outcome outcome;
    // Holds the file text for Changed rows and the message for Refused rows, and is ignored for
    // Unchanged rows.
    std::string expected; // the file after, or its message
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class SnippetMove : public testing::TestWithParam<MoveCase> { };

TEST_P(SnippetMove, ReordersLinesOrRefuses)
{
    const MoveCase& c = GetParam();
    TemplateFile t;
    SnippetFile f = t.file();
    const SnippetPick pick
        = c.pickOrgan ? f.pickSection(c.pickSection) : f.pickEntry(c.pickSection, c.pickKey);
    ASSERT_FALSE(pick.empty());
    const SnippetEdit edit = f.move(pick, c.targetSection, c.targetKey, c.side);
    EXPECT_EQ(edit.outcome, c.outcome);
    if (c.outcome == Outcome::Refused) {
        EXPECT_EQ(edit.message, c.expected);
    }
    // Moves that change nothing, and refused moves, must leave the file exactly as kThreeOrgans.
    EXPECT_EQ(t.text(), c.outcome == Outcome::Changed ? c.expected : kThreeOrgans);
}

// Each constant is one section of kThreeOrgans, so expected files are built by joining them in the
// new order.
const std::string kLiver = "[肝脏]\r\n正常=肝A★◎◆肝结论\r\n肝囊肿=囊★◎◆囊肿\r\n";
const std::string kGall = "[胆囊]\r\n正常=★◎◆\r\n胆囊结石=石★◎◆结石\r\n";
const std::string kPancreas = "[胰腺]\r\n正常=胰★◎◆\r\n";

// A move that would leave an item where it already is reports Unchanged, as when the first organ
// is placed before the second. A disease whose name already exists in the target organ is refused,
// and so is mixing the levels of picked item and target.
INSTANTIATE_TEST_SUITE_P(Cases, SnippetMove,
    testing::Values(MoveCase { "FirstOrganAfterSecondSwapsThem", true, "肝脏", "", "胆囊", "",
                        MoveSide::After, Outcome::Changed, kGall + kLiver + kPancreas },
        MoveCase { "FirstOrganBeforeSecondDoesNothing", true, "肝脏", "", "胆囊", "", MoveSide::Before,
            Outcome::Unchanged, "" },
        MoveCase { "OrganBeforeItselfDoesNothing", true, "胆囊", "", "胆囊", "", MoveSide::Before,
            Outcome::Unchanged, "" },
        MoveCase { "LastOrganAfterItsPredecessorDoesNothing", true, "胰腺", "", "胆囊", "", MoveSide::After,
            Outcome::Unchanged, "" },
        MoveCase { "LastOrganBeforeFirst", true, "胰腺", "", "肝脏", "", MoveSide::Before, Outcome::Changed,
            kPancreas + kLiver + kGall },
        MoveCase { "FirstOrganAfterLastGoesToTheEnd", true, "肝脏", "", "胰腺", "", MoveSide::After,
            Outcome::Changed, kGall + kPancreas + kLiver },
        MoveCase { "DiseaseWithinItsOrgan", false, "胆囊", "胆囊结石", "胆囊", "正常", MoveSide::Before,
            Outcome::Changed, kLiver + "[胆囊]\r\n胆囊结石=石★◎◆结石\r\n正常=★◎◆\r\n" + kPancreas },
        MoveCase { "DiseaseAlreadyAfterItsNeighbour", false, "胆囊", "胆囊结石", "胆囊", "正常",
            MoveSide::After, Outcome::Unchanged, "" },
        MoveCase { "DiseaseIntoAnotherOrgan", false, "肝脏", "肝囊肿", "胰腺", "正常", MoveSide::Before,
            Outcome::Changed,
            "[肝脏]\r\n正常=肝A★◎◆肝结论\r\n" + kGall + "[胰腺]\r\n肝囊肿=囊★◎◆囊肿\r\n正常=胰★◎◆\r\n" },
        MoveCase { "DiseaseIntoAnOrganWithThatNameIsRefused", false, "胆囊", "正常", "胰腺", "正常",
            MoveSide::After, Outcome::Refused, std::string(kDuplicateDiseaseMove) },
        MoveCase { "DiseaseOntoOrganIsRefused", false, "胆囊", "正常", "肝脏", "", MoveSide::Before,
            Outcome::Refused, std::string(kDiseaseOntoOrgan) },
        MoveCase { "OrganOntoDiseaseIsRefused", true, "胆囊", "", "肝脏", "正常", MoveSide::After,
            Outcome::Refused, std::string(kOrganOntoDisease) }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SnippetMoveNotes, LastNoteBeforeFirstBecomesTheFirstLine)
{
    TemplateFile t("[个人备注]\r\n甲=1\r\n乙=2△▲3\r\n丙=4\r\n");
    SnippetFile f = t.file();
    // Notes live as keys of kNotesSection and move like diseases within it.
    EXPECT_TRUE(f.move(f.pickEntry(kNotesSection, "丙"), kNotesSection, "甲", MoveSide::Before).changed());
    EXPECT_EQ(t.text(), "[个人备注]\r\n丙=4\r\n甲=1\r\n乙=2△▲3\r\n");
    // A pick of a note deleted meanwhile moves nothing.
    const SnippetPick gone = f.pickEntry(kNotesSection, "乙");
    ASSERT_TRUE(f.removeKey(kNotesSection, "乙").changed());
    EXPECT_EQ(f.move(gone, kNotesSection, "丙", MoveSide::Before).outcome, Outcome::Unchanged);
    // A default-constructed pick is empty and also moves nothing.
    EXPECT_EQ(f.move(SnippetPick {}, kNotesSection, "丙", MoveSide::Before).outcome, Outcome::Unchanged);
}

// ---- damaged and unusable files ---------------------------------------------

TEST(SnippetDamage, UnreadableLinesSurviveEveryEditByteForByte)
{
    TemplateFile t;
    // A line of bytes that are not GBK, a binary line, a line without "=", and
    // no line ending at the end of the file.
    const std::string junk1 = "\xFF\xFE\x80 broken";
    // The explicit length of 8 keeps the embedded NUL, where the const char* constructor would
    // stop at it.
    const std::string junk2 = std::string("bin\0ary\x01", 8);
    const std::string original = toGbk("[肝脏]\r\n正常=肝\r\n") + junk1 + "\r\n" + toGbk("[胆囊]\r\n") + junk2
        + "\r\n" + toGbk("没有等号\r\n正常=胆\r\n[胰腺]\r\n正常=胰");
    t.putBytes(original);
    SnippetFile f = t.file();
    // The three damaged lines are junk1, junk2 and the line without "=". The sections around them
    // still parse.
    EXPECT_EQ(f.health().damagedLines, 3u);
    EXPECT_EQ(f.sections(), (std::vector<std::string> { "肝脏", "胆囊", "胰腺" }));
    EXPECT_EQ(f.value("胆囊", "正常"), "胆");
    EXPECT_EQ(t.bytes(), original) << "reading writes nothing";

    // Moving the last organ first keeps every byte, the open end included.
    ASSERT_TRUE(f.move(f.pickSection("胰腺"), "肝脏", "", MoveSide::Before).changed());
    // The moved 胰腺 section gains CR LF on its last line, and 正常=胆, now the last line, is left
    // without one. The missing final break therefore stays at the end of the file.
    EXPECT_EQ(t.bytes(),
        toGbk("[胰腺]\r\n正常=胰\r\n[肝脏]\r\n正常=肝\r\n") + junk1 + "\r\n" + toGbk("[胆囊]\r\n") + junk2
            + "\r\n" + toGbk("没有等号\r\n正常=胆"));
    ASSERT_TRUE(f.renameKey("胆囊", "正常", "无异常", SnippetLevel::Disease).changed());
    ASSERT_TRUE(f.write("胆囊", "新", "值", SnippetLevel::Disease).changed());
    const std::string after = t.bytes();
    // After the rename and the write, each junk line only has to survive somewhere in the file
    // with its CR LF.
    EXPECT_NE(after.find(junk1 + "\r\n"), std::string::npos);
    EXPECT_NE(after.find(junk2 + "\r\n"), std::string::npos);
    EXPECT_EQ(f.value("胆囊", "无异常"), "胆");
}

TEST(SnippetDamage, AFileThatCannotBeReadIsNeverOverwritten)
{
    TempFolder folder;
    // A folder where the file should be: it exists but cannot be read as a file.
    const auto path = folder / "个人模板.txt";
    // A directory at the file's path makes health() report the file as unreadable.
    std::filesystem::create_directory(path);
    SnippetFile f(path);
    EXPECT_TRUE(f.health().unreadable);
    EXPECT_TRUE(f.sections().empty());
    for (const SnippetEdit& edit : { f.write("肝脏", "正常", "v", SnippetLevel::Disease),
             f.removeSection("肝脏"), f.renameSection("肝脏", "肝") }) {
        // Every kind of edit fails with unreadableFileMessage, and the directory at the path is
        // left as it was.
        EXPECT_EQ(edit.outcome, Outcome::Failed);
        EXPECT_EQ(edit.message, unreadableFileMessage(path));
    }
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST(SnippetDamage, AFileThatCannotBeWrittenIsReported)
{
    TempFolder folder;
    // The file's folder is a plain file, so nothing can be written there.
    hc::testing::putFile(folder / "附属", "x");
    // The parent of this path is a regular file, so the file can be neither created nor written.
    SnippetFile f(folder / "附属" / "个人备注.txt");
    const SnippetEdit edit = f.write(kNotesSection, "甲", "1", SnippetLevel::Note);
    EXPECT_EQ(edit.outcome, Outcome::Failed);
    // The failure message names only the file, not its folder.
    EXPECT_EQ(edit.message, "文件“个人备注.txt”无法写入（可能是只读文件或磁盘已满），本次修改没有保存。");
}

} // namespace
