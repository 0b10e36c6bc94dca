// hcultws-cli render and wrap driven from outside: the drawing operations of a
// stored examination's report sheet as JSON lines, the files it writes, and the
// lines Wrap text cuts.

#include "platform/imaging.h"
#include "records/exam_store.h"
#include "records/save_examination.h"

#include "tests/support/cli_process.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using hc::testing::CliRun;

// Runs the command-line tool as a child process and checks what it prints and writes. The
// CliRender fixture stores one examination with a grey picture in a fresh database, and each
// render test passes that record's index to `render`. Tests then read the JSON drawing operations
// from stdout through ops and linesOf, or read back a file named by --out. Other tests walk a
// written JPEG's segments with jpegHead, store a long second examination to force a continuation
// page, break the arguments or the picture file to check exit codes and messages, and feed text on
// stdin to `wrap`.
CliRun runCli(const std::vector<std::string>& args, const std::string& input = {})
{
    // Starts the executable named by HCULTWS_CLI with these arguments and gives it input as its
    // standard input, which is empty by default.
    return hc::testing::runProcess(HCULTWS_CLI, args, input);
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline strips each newline, so a trailing newline adds no empty last line and empty text
    // gives no lines at all.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

class CliRender : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp skips the test body, so no test renders against a half-built
        // database.
        ASSERT_TRUE(m_dir.isValid());
        // The database name is non-ASCII, so every render test passes such a path on the command
        // line.
        m_db = m_dir.filePath(QStringLiteral("检查.edb")).toStdString();
        ASSERT_TRUE(hc::records::ExamStore::create(m_db));
        hc::records::ExamStore store;
        ASSERT_EQ(store.open(m_db), hc::records::OpenStatus::Ok);
        hc::records::Examination e;
        // The spaces in this name and in the address below are dropped on the sheet: the ops show
        // 王五 and 12床.
        e.name = "王 五";
        e.sexText = "女";
        // Age and its unit are drawn as one field, 6月.
        e.age = "6";
        e.ageUnitText = "月";
        e.addressCaption = "住院号";
        e.address = "12 床";
        e.department = "儿科";
        // 37 slots of three bytes, each replaced by the three-byte UTF-8 form of 肝, leave 37 such
        // characters. At width 74, with two units per character, the wrapped op keeps 36 on its
        // first line, because the 37th moves down with the comma after it.
        e.findings = std::string(37 * 3, 'x');
        for (int i = 0; i < 37; ++i)
            e.findings.replace(static_cast<std::size_t>(i) * 3, 3, "肝");
        e.findings += "，回声均匀。";
        // The CR LF pair splits the impression into two wrapped lines and leaves no stray CR.
        e.impression = "未见异常\r\n请随访";
        e.notes = "无";
        e.time = { 2024, 4, 9, 10, 30, 0 };
        e.referringDoctor = "李医生";
        e.examiningDoctor = "赵医生";
        // A uniform grey 80×40 image gives the examination a JPEG, so its ops include one picture
        // op.
        hc::platform::RgbImage grey(80, 40);
        std::fill(grey.pixels.begin(), grey.pixels.end(), std::uint8_t(128));
        e.jpeg = hc::platform::encodeJpeg(grey, 75);
        const auto saved = hc::records::saveExamination(store, e);
        ASSERT_TRUE(saved);
        // examIndex is what --index takes; examParent indexes the parent record, which the
        // bad-input test uses to check that a non-examination index is refused.
        m_exam = saved->examIndex;
        m_month = saved->examParent;
    }

    std::vector<std::string> ops(std::vector<std::string> more)
    {
        // Extra arguments go after the fixed render prefix. A non-zero exit is recorded as a
        // non-fatal failure, but the lines are still returned so the caller's checks run too.
        std::vector<std::string> args = { "render", m_db, "--index", std::to_string(m_exam) };
        args.insert(args.end(), more.begin(), more.end());
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return linesOf(run.out);
    }

    QTemporaryDir m_dir;
    std::string m_db;
    int m_exam = -1;
    int m_month = -1;
};

TEST_F(CliRender, OpsOfThePaperFormsAsJsonLines)
{
    const auto a4 = ops({ "--form", "a4", "--ops" });
    ASSERT_FALSE(a4.empty());
    EXPECT_EQ(a4.front(), R"({"op":"text","x":4100,"y":0,"size":24,"bold":true,"text":"XX医院超声影像报告单"})");
    // Each caption and its value share one baseline y, with bold captions at size 16 and values at
    // 13. Findings and impression wrap at width 74; notes wrap at size 10 and width 97.
    for (const char* line : {
             R"({"op":"text","x":9000,"y":1880,"size":16,"bold":true,"text":"住院号"})",
             R"({"op":"text","x":13564,"y":1880,"size":16,"bold":true,"text":"科室"})",
             R"({"op":"text","x":0,"y":9150,"size":16,"bold":false,"text":"超声所见："})",
             R"({"op":"text","x":1250,"y":1880,"size":13,"bold":false,"text":"王五"})",
             R"({"op":"text","x":5250,"y":1880,"size":13,"bold":false,"text":"女"})",
             R"({"op":"text","x":7750,"y":1880,"size":13,"bold":false,"text":"6月"})",
             R"({"op":"text","x":10814,"y":1880,"size":13,"bold":false,"text":"12床"})",
             R"({"op":"text","x":14814,"y":1880,"size":13,"bold":false,"text":"儿科"})",
             R"({"op":"wrapped","x":0,"y":9750,"size":13,"width":74,"lines":["肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝肝","肝，回声均匀。"]})",
             R"({"op":"wrapped","x":0,"y":18000,"size":13,"width":74,"lines":["未见异常","请随访"]})",
             R"({"op":"text","x":2300,"y":23860,"size":13,"bold":false,"text":"2024年4月9日"})",
             R"({"op":"text","x":13300,"y":23860,"size":13,"bold":false,"text":"赵医生"})",
             R"({"op":"wrapped","x":0,"y":21510,"size":10,"width":97,"lines":["无"]})",
             R"({"op":"line","x1":10664,"y1":2430,"x2":13464,"y2":2430,"pen":20})",
             R"({"op":"line","x1":13100,"y1":24410,"x2":16600,"y2":24410,"pen":20})",
             R"({"op":"picture","x":30,"y":2590,"w":16614,"h":6476})",
         })
        EXPECT_TRUE(contains(a4, line)) << line;
    // The logo op comes after all the text, line and picture ops.
    EXPECT_EQ(a4.back(), R"({"op":"logo","x":0,"y":-300,"w":1500,"h":1500})");

    // A longer custom title is drawn smaller on 16k (size 19 rather than 24). The examining doctor
    // sits at y 23160 rather than a4's 23860.
    const auto paper16k = ops({ "--form", "16k", "--ops", "--title", "某某市人民医院超声影像报告单", "--logo", "custom",
        "--logo-place", "300,0,150,-50" });
    EXPECT_EQ(paper16k.front(),
        R"({"op":"text","x":3730,"y":180,"size":19,"bold":true,"text":"某某市人民医院超声影像报告单"})");
    EXPECT_EQ(paper16k.back(), R"({"op":"logo","x":300,"y":-200,"w":1650,"h":1450})");
    EXPECT_TRUE(contains(paper16k, R"({"op":"text","x":13300,"y":23160,"size":13,"bold":false,"text":"赵医生"})"));
}

TEST_F(CliRender, OpsOfTheExportForm)
{
    // The export form draws in far smaller units than the paper forms, as its pen of 1 against 20
    // shows.
    const auto exported = ops({ "--form", "export", "--ops", "--logo", "custom", "--logo-place", "300,0,0,0" });
    EXPECT_EQ(exported.front(), R"({"op":"text","x":165,"y":40,"size":19,"bold":true,"text":"XX医院超声影像报告单"})");
    EXPECT_TRUE(contains(exported, R"({"op":"text","x":356,"y":89,"size":10,"bold":false,"text":"12床"})"));
    EXPECT_TRUE(contains(exported, R"({"op":"line","x1":351,"y1":104,"x2":431,"y2":104,"pen":1})"));
    EXPECT_TRUE(contains(exported, R"({"op":"picture","x":48,"y":109,"w":472,"h":184})"));
    EXPECT_EQ(exported.back(), R"({"op":"logo","x":57,"y":29,"w":43,"h":43})");
    // --logo none leaves out the logo op that the custom placement put last.
    EXPECT_FALSE(contains(ops({ "--form", "export", "--ops", "--logo", "none" }), exported.back()));
}

TEST_F(CliRender, TitlePositionIsTruncatedTowardZero)
{
    // Each expected x is the centred position truncated toward zero, not floored: 63 bytes on
    // export gives -14.25, printed as -14, where flooring would give -15. Longer titles also step
    // down in size: on export, 21 and 26 bytes keep size 19 and 27 bytes drops to 16.
    const struct {
        std::string title;
        const char* form;
        const char* first;
    } cases[] = {
        { std::string(21, 'a'), "16k", R"("x":3887,"y":180,"size":24,)" }, // 8350 - 4462.5
        { std::string(21, 'a'), "export", R"("x":159,"y":40,"size":19,)" },
        { std::string(26, 'a'), "export", R"("x":129,"y":40,"size":19,)" },
        { std::string(27, 'a'), "export", R"("x":156,"y":40,"size":16,)" }, // 156.75
        { std::string(63, 'a'), "export", R"("x":-14,"y":40,"size":16,)" }, // -14.25
        { std::string(53, 'a'), "a4", R"("x":-395,"y":0,"size":19,)" },
    };
    for (const auto& c : cases) {
        const auto lines = ops({ "--form", c.form, "--ops", "--title", c.title });
        ASSERT_FALSE(lines.empty());
        // Only the first op is checked: the title's x, y and size, then the title echoed back
        // unchanged.
        EXPECT_EQ(lines.front(), R"({"op":"text",)" + std::string(c.first) + R"("bold":true,"text":")" + c.title + "\"}")
            << c.title.size() << " bytes, " << c.form;
    }
}

TEST_F(CliRender, WritesPdfPngAndJpegByExtension)
{
    struct Out {
        const char* name;
        const char* form;
        std::string magic;
    };
    // The output format follows the extension whatever its case, as sheet.PNG shows. Each file is
    // checked only by its leading signature bytes.
    for (const Out& o : { Out { "sheet.pdf", "a4", "%PDF" }, Out { "sheet.PNG", "16k", "\x89PNG" },
             Out { "sheet.jpg", "export", "\xFF\xD8\xFF" } }) {
        const std::string file = m_dir.filePath(QString::fromLatin1(o.name)).toStdString();
        const CliRun run = runCli({ "render", m_db, "--index", std::to_string(m_exam), "--form", o.form, "--out", file });
        ASSERT_EQ(run.exitCode, 0) << o.name << run.err;
        std::ifstream in(file, std::ios::binary);
        std::string head(o.magic.size(), '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        EXPECT_EQ(head, o.magic) << o.name;
    }
    // The JPEG written for the export form decodes to 570×770 pixels.
    std::ifstream jpg(m_dir.filePath(QStringLiteral("sheet.jpg")).toStdString(), std::ios::binary);
    const std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(jpg), std::istreambuf_iterator<char>() };
    const auto picture = hc::platform::decodeJpeg(bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 570);
    EXPECT_EQ(picture->height, 770);
}

// Density and sampling from the JPEG's own headers: JFIF units, X and Y density,
// and the sampling factors of each component in the start of frame.
struct JpegHead {
    // units stays -1 when no JFIF segment is found, so a missing header fails the units check.
    int units = -1, xDensity = 0, yDensity = 0;
    // One sampling byte per frame component, with the horizontal factor in the high nibble and the
    // vertical factor in the low nibble.
    std::vector<int> sampling;
};

JpegHead jpegHead(const std::vector<std::uint8_t>& b)
{
    JpegHead h;
    // Walks the marker segments that follow the start-of-image marker in bytes 0 and 1. It stops
    // at the first byte that is not 0xFF, at the end of the data, or after the baseline
    // start-of-frame.
    for (std::size_t i = 2; i + 4 < b.size() && b[i] == 0xFF;) {
        const int marker = b[i + 1];
        // The big-endian length counts its own two bytes but not the marker, hence the step of 2 +
        // length to reach the next segment.
        const std::size_t length = std::size_t(b[i + 2]) << 8 | b[i + 3];
        const std::uint8_t* d = b.data() + i + 4;
        // In a JFIF APP0 segment, the five-byte identifier is followed by two version bytes, then
        // the units byte and the two big-endian densities.
        if (marker == 0xE0 && length >= 14
            && std::string(reinterpret_cast<const char*>(d), 5) == std::string("JFIF\0", 5)) {
            h.units = d[7];
            h.xDensity = d[8] << 8 | d[9];
            h.yDensity = d[10] << 8 | d[11];
        } else if (marker == 0xC0) {
            // A baseline start-of-frame holds precision, height and width in five bytes, then the
            // component count, then three bytes per component whose second byte is its sampling.
            // Other frame markers leave sampling empty.
            for (int c = 0; c < d[5]; ++c)
                h.sampling.push_back(d[6 + c * 3 + 1]);
            break;
        }
        i += 2 + length;
    }
    return h;
}

TEST_F(CliRender, JpegCarriesItsResolutionAndFullColour)
{
    // Both iterations write the same path, so the second run overwrites the first. 16k is expected
    // at 100 dpi and export at 96.
    for (const auto& [form, dpi] : { std::pair { "16k", 100 }, std::pair { "export", 96 } }) {
        const std::string file = m_dir.filePath(QStringLiteral("sheet.jpg")).toStdString();
        const CliRun run
            = runCli({ "render", m_db, "--index", std::to_string(m_exam), "--form", form, "--out", file });
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::ifstream in(file, std::ios::binary);
        const JpegHead head
            = jpegHead({ std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() });
        EXPECT_EQ(head.units, 1) << form; // dots per inch
        EXPECT_EQ(head.xDensity, dpi) << form;
        EXPECT_EQ(head.yDensity, dpi) << form;
        // Three components each at 0x11 means all of Y, Cb and Cr are kept at full resolution,
        // with no chroma subsampling.
        EXPECT_EQ(head.sampling, std::vector<int>({ 0x11, 0x11, 0x11 })) << form;
    }
}

TEST_F(CliRender, OpsListAPictureOnlyWhenThereIsOneAndMarkContinuationPages)
{
    // The second examination, with 40 long findings lines and no picture, is saved through its own
    // store handle, which is closed before the tool runs.
    hc::records::ExamStore store;
    ASSERT_EQ(store.open(m_db), hc::records::OpenStatus::Ok);
    hc::records::Examination e;
    e.name = "长报告";
    e.addressCaption = "地址";
    for (int i = 0; i < 40; ++i)
        e.findings
            += "甲状腺右叶见低回声结节，大小8.5mmX6.2mmX5.0mm，TI-RADS 3类，CA125升高，心内科会诊。\r\n";
    e.time = { 2026, 12, 14, 9, 0, 0 };
    const auto saved = hc::records::saveExamination(store, e);
    ASSERT_TRUE(saved);
    store.close();

    // The fixture's examination has a picture and gets exactly one picture op; the long one has
    // none and gets none.
    const auto picture = [](const std::string& line) { return line.starts_with(R"({"op":"picture")"); };
    const auto withPicture = ops({ "--form", "a4", "--ops" });
    EXPECT_EQ(std::count_if(withPicture.begin(), withPicture.end(), picture), 1);
    const CliRun run
        = runCli({ "render", m_db, "--index", std::to_string(saved->examIndex), "--form", "16k", "--ops" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto lines = linesOf(run.out);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), picture), 0);
    // Page 1 as laid out, its findings at the smallest size; then page 2.
    EXPECT_TRUE(
        contains(lines, R"({"op":"text","x":0,"y":9150,"size":16,"bold":false,"text":"超声所见："})"));
    EXPECT_TRUE(contains(
        lines, R"({"op":"text","x":2300,"y":23160,"size":12,"bold":false,"text":"2026年12月14日"})"));
    EXPECT_TRUE(
        contains(lines, R"({"op":"text","page":2,"x":0,"y":2590,"size":16,"bold":false,"text":"（续页）"})"));
    EXPECT_TRUE(contains(
        lines, R"({"op":"text","page":2,"x":0,"y":3390,"size":16,"bold":false,"text":"超声所见："})"));
    // Page-2 ops carry a page field, and the first of them is the repeated title. Every op after
    // it is on page 2, so page 1 is emitted whole before page 2 begins.
    const auto firstOfPage2 = std::find_if(lines.begin(), lines.end(),
        [](const std::string& l) { return l.find("\"page\":2") != std::string::npos; });
    ASSERT_NE(firstOfPage2, lines.end());
    EXPECT_EQ(*firstOfPage2,
        R"({"op":"text","page":2,"x":4100,"y":180,"size":24,"bold":true,"text":"XX医院超声影像报告单"})");
    EXPECT_TRUE(std::all_of(firstOfPage2, lines.end(),
        [](const std::string& l) { return l.find("\"page\":2") != std::string::npos; }));
    // The overflowing findings are drawn at size 9 on page 1, against 13 for the fixture's short
    // findings.
    const auto findings = std::find_if(lines.begin(), lines.end(),
        [](const std::string& l) { return l.starts_with(R"({"op":"wrapped","x":0,"y":9750,"size":9,)"); });
    EXPECT_NE(findings, lines.end());
}

TEST_F(CliRender, BadInputIsRefusedWithAReason)
{
    struct Bad {
        std::vector<std::string> args;
        int exitCode;
        const char* says;
    };
    // Exit code 2 marks a rejected command line and 1 a failure while running. In each case below
    // the reason goes to stderr and stdout stays empty.
    const std::string idx = std::to_string(m_exam);
    // This index points at the examination's parent record, which render refuses as not an
    // examination.
    const std::string month = std::to_string(m_month);
    const std::string missingDir = m_dir.filePath(QStringLiteral("no/such/sheet.pdf")).toStdString();
    for (const Bad& b : {
             // render needs exactly one of --ops and --out: giving neither or both is a usage
             // error.
             Bad { { "render", m_db, "--index", idx, "--form", "b5", "--ops" }, 2, "--form" },
             Bad { { "render", m_db, "--index", "x", "--form", "a4", "--ops" }, 2, "--index" },
             Bad { { "render", m_db, "--index", idx, "--form", "a4" }, 2, "usage" },
             Bad { { "render", m_db, "--index", idx, "--form", "a4", "--ops", "--out", "x.pdf" }, 2, "usage" },
             Bad { { "render", m_db, "--index", idx, "--form", "a4", "--ops", "--logo-place", "1,2,3" }, 2, "H,V,W,G" },
             Bad { { "render", m_db, "--index", idx, "--form", "a4", "--ops", "--logo", "own" }, 2, "--logo" },
             Bad { { "render", m_db, "--index", idx, "--form", "a4", "--out", "sheet.bmp" }, 2, ".pdf, .png or .jpg" },
             Bad { { "render", m_db, "--index", idx, "--form", "a4", "--out", missingDir }, 1, "cannot write" },
             Bad { { "render", m_db, "--index", "999", "--form", "a4", "--ops" }, 1, "no record" },
             Bad { { "render", m_db, "--index", month, "--form", "a4", "--ops" }, 1, "not an examination" },
             Bad { { "render", m_db + ".none", "--index", idx, "--form", "a4", "--ops" }, 1, "cannot open" },
             Bad { { "wrap", "--width", "0" }, 2, "--width" },
             Bad { { "wrap" }, 2, "usage" },
         }) {
        const CliRun run = runCli(b.args);
        EXPECT_EQ(run.exitCode, b.exitCode) << b.args.back() << run.err;
        EXPECT_NE(run.err.find(b.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
    }
}

// Without its .edt the database has no pictures: the message names that file.
TEST_F(CliRender, AMissingPictureFileIsNamed)
{
    // Only the .edt beside the database is moved aside. It is moved back right after the run,
    // before any check can stop the test.
    const std::filesystem::path edt = std::filesystem::path(m_db).replace_extension(".edt");
    const std::filesystem::path aside = std::filesystem::path(m_db).replace_extension(".aside");
    std::filesystem::rename(edt, aside);
    const CliRun run = runCli({ "render", m_db, "--index", std::to_string(m_exam), "--form", "a4", "--ops" });
    std::filesystem::rename(aside, edt);
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // The message gives the full path of the missing companion file.
    EXPECT_NE(run.err.find("its picture file, the .edt companion " + edt.string() + ", does not exist"),
        std::string::npos)
        << run.err;
}

// wrap reads text from stdin and prints each line as a JSON string on its own line, with quotes
// and backslashes escaped. Widths count one unit per ASCII character and two per CJK character: 36
// CJK characters take 72 units and fit in 74.
TEST(CliWrap, PrintsTheLinesAsJsonStrings)
{
    struct Case {
        std::string input;
        const char* width;
        std::string expected;
    };
    std::string chars37;
    for (int i = 0; i < 37; ++i)
        chars37 += "肾";
    // Dropping the last three bytes removes one three-byte character, leaving 36.
    const std::string chars36 = chars37.substr(0, chars37.size() - 3);
    for (const Case& c : {
             // The comma cannot start a line, so the 37th character moves down with it. In the
             // second case the 80-letter word cannot follow the bracket, so it starts a new line
             // and is then cut at 74 letters, leaving 6.
             Case { chars37 + "，\n", "74", "\"" + chars36 + "\"\n\"肾，\"\n" },
             Case { "（" + std::string(80, 'a'), "74", "\"（\"\n\"" + std::string(74, 'a') + "\"\n\"aaaaaa\"\n" },
             Case { "ab\r\ncd\nef \"q\" \\", "74", "\"ab\"\n\"cd\"\n\"ef \\\"q\\\" \\\\\"\n" },
             Case { "", "74", "" },
             // A word crossing the limit moves down whole, unless it starts the line.
             Case { chars36.substr(0, 32 * 3) + "aabcdefghij", "74",
                 "\"" + chars36.substr(0, 32 * 3) + "\"\n\"aabcdefghij\"\n" },
             Case { "abcdefghijk lm", "10", "\"abcdefghij\"\n\"k lm\"\n" },
             // An opening bracket never ends a line; a character never straddles the limit.
             Case { chars36 + "（括号内", "74", "\"" + chars36 + "\"\n\"（括号内\"\n" },
             Case { "ab中文", "3", "\"ab\"\n\"中\"\n\"文\"\n" },
             // A closing mark after a line break does not split the CR LF pair; every line
             // takes at least one character.
             Case { "ab\r\n，cd", "4", "\"ab\"\n\"，cd\"\n" },
             Case { "中，中，中，", "3", "\"中\"\n\"，\"\n\"中\"\n\"，\"\n\"中\"\n\"，\"\n" },
             Case { "中文", "1", "\"中\"\n\"文\"\n" },
         }) {
        const CliRun run = runCli({ "wrap", "--width", c.width }, c.input);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.expected) << c.input;
    }
}

} // namespace
