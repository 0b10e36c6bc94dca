// hcultws-cli dicom against DCMTK's own peers on the loopback.

#include "platform/imaging.h"
#include "records/exam_store.h"
#include "records/save_examination.h"
#include "tests/support/cli_process.h"
#include "tests/support/dicom_peers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace hc::testing;

// Runs the executable at HCULTWS_CLI as a separate process, with "dicom" put before the given
// arguments.
CliRun runCli(const std::vector<std::string>& args)
{
    std::vector<std::string> all { "dicom" };
    all.insert(all.end(), args.begin(), args.end());
    return runProcess(HCULTWS_CLI, all);
}

// Builds the AE-title@host:port form that --peer takes, always on the loopback.
std::string peer(const std::string& aet, std::uint16_t port)
{
    return aet + "@127.0.0.1:" + std::to_string(port);
}

// Formats the current local date with strftime. The 16-byte buffer holds "%Y%m%d" (8 characters
// plus the terminator), and it is the form used for worklist dates.
std::string today(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

// Splits on '\n' with getline, so a final newline adds no empty element and empty text gives an
// empty vector.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Each test gets a fresh folder of worklist files under the AE title WLSCP and a worklist server
// started over that folder. The files are written before the server starts. The server process is
// a member, so it lasts as long as the test.
class DicomCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty path means the temporary folder could not be made.
        ASSERT_FALSE(folder.path().empty());
        for (const auto& [file, step] : steps())
            ASSERT_TRUE(writeWorklistFile(folder.path(), "WLSCP", file, step)) << file;
        ASSERT_TRUE(startWorklistServer(worklist, folder.path()));
    }

    // Four steps the station should get (A1–A4) are followed by three decoys (X1–X3). The single
    // ScheduledStep is reused, so a field keeps its earlier value unless it is reassigned. For
    // example, every step keeps the date 20250630 and A2's patientAge "006M" stays until A3 clears
    // it.
    static std::vector<std::pair<std::string, ScheduledStep>> steps()
    {
        std::vector<std::pair<std::string, ScheduledStep>> out;
        ScheduledStep s;
        s.date = "20250630";
        // The comma operator chains the assignments into one statement per step.
        s.accession = "A1", s.patientId = "P1", s.name = "Wang^Xiaodong=王^小东=", s.sex = "M",
        s.birthDate = "19800315", s.studyUid = "1.2.3.1", s.procedure = "腹部超声";
        out.emplace_back("utf8", s);
        s.charset = "GB18030", s.accession = "A2", s.patientId = "P2", s.name = "\xc0\xee^\xcf\xfe",
        s.sex = "F", s.birthDate = "", s.patientAge = "006M", s.studyUid = "1.2.3.2",
        s.procedure = "\xb8\xb9\xb2\xbf";
        out.emplace_back("gb18030", s);
        s.charset = "\\ISO 2022 IR 58", s.accession = "A3", s.patientId = "P3",
        s.name = "Zhang^San=\x1b$)A\xd5\xc5^\x1b$)A\xc8\xfd=", s.sex = "O", s.birthDate = "20250620",
        s.patientAge = "", s.studyUid = "1.2.3.3", s.procedure = "Thyroid";
        out.emplace_back("ir58", s);
        s.charset = "", s.accession = "A4", s.patientId = "P4", s.name = "\xcd\xf5", s.sex = "M",
        s.birthDate = "", s.studyUid = "1.2.3.4", s.procedure = "Liver";
        out.emplace_back("undecodable", s);
        // not ours: another day, another station, another modality
        ScheduledStep other = out[0].second;
        other.accession = "X1", other.date = "20250701";
        out.emplace_back("other-day", other);
        other.accession = "X2", other.date = "20250630", other.station = "US2";
        out.emplace_back("other-station", other);
        other.accession = "X3", other.station = "US1", other.modality = "CT";
        out.emplace_back("other-modality", other);
        return out;
    }

    TempDir folder { "hc-worklist" };
    DicomPeerProcess worklist;
};

// Echo results go to stdout. The malformed peers lack a port, lack an AE title, use port 0, or use
// a 17-character AE title, which is over DICOM's 16-character limit; each of these must exit 2.
TEST_F(DicomCli, EchoSaysOkOrWhyNot)
{
    const CliRun ok = runCli({ "echo", "--peer", peer("WLSCP", worklist.port()), "--aet", "US1" });
    EXPECT_EQ(ok.exitCode, 0) << ok;
    EXPECT_EQ(ok.out, "ok\n");

    // wlmscpfs refuses a called AE title it has no folder for
    const CliRun refused = runCli({ "echo", "--peer", peer("NOBODY", worklist.port()) });
    EXPECT_EQ(refused.exitCode, 1) << refused;
    EXPECT_NE(refused.out.find("association refused"), std::string::npos) << refused;

    // freeLoopbackPort gives a port with no listener, so the association cannot be made at all.
    const CliRun unreachable = runCli({ "echo", "--peer", peer("WLSCP", freeLoopbackPort()) });
    EXPECT_EQ(unreachable.exitCode, 1) << unreachable;
    EXPECT_NE(unreachable.out.find("cannot reach"), std::string::npos) << unreachable;

    for (const char* bad :
        { "WLSCP@127.0.0.1", "127.0.0.1:104", "WLSCP@127.0.0.1:0", "AETITLETOOLONG123@h:104" }) {
        const CliRun run = runCli({ "echo", "--peer", bad });
        EXPECT_EQ(run.exitCode, 2) << bad << run;
    }
}

// Each output line is accession, patient ID, display name, sex, age, procedure and study UID,
// separated by tabs. The lines are sorted so that the comparison does not depend on the order of
// the server's answers. The decoys are absent because they differ in day, station or modality.
TEST_F(DicomCli, WorklistLinesOfTheStationAndDay)
{
    const CliRun run = runCli(
        { "worklist", "--peer", peer("WLSCP", worklist.port()), "--station", "US1", "--date", "2025-06-30" });
    ASSERT_EQ(run.exitCode, 0) << run;
    std::vector<std::string> got = lines(run.out);
    std::sort(got.begin(), got.end());
    // The ages are traced on the scheduled day, 2025-06-30. Born 1980-03-15 gives 45 completed
    // years (45岁), and born 2025-06-20 gives 10天. M shows as 男, F as 女, and O leaves the sex
    // empty. A4's name has no character set to decode it, so it shows the placeholder text.
    const std::vector<std::string> expected {
        "A1\tP1\t王小东\t男\t45岁\t腹部超声\t1.2.3.1",
        // wlmscpfs returns no Patient's Age (0010,1010): no age without the birth date
        "A2\tP2\t李晓\t女\t\t腹部\t1.2.3.2",
        "A3\tP3\t张三\t\t10天\tThyroid\t1.2.3.3",
        "A4\tP4\t（无法识别的字符）\t男\t\tLiver\t1.2.3.4",
    };
    EXPECT_EQ(got, expected) << run;

    // without a station every station's steps of the day come
    const CliRun any
        = runCli({ "worklist", "--peer", peer("WLSCP", worklist.port()), "--date", "2025-06-30" });
    ASSERT_EQ(any.exitCode, 0) << any;
    // There are five lines: A1–A4 plus X2 of station US2. X1's day and X3's modality still keep
    // those two out.
    EXPECT_EQ(lines(any.out).size(), 5u) << any;
}

TEST_F(DicomCli, WorklistOfTodayByDefault)
{
    // Only this added step, T1, carries today's date, so a query with no --date must return it
    // alone.
    ScheduledStep step = steps()[0].second;
    step.accession = "T1", step.date = today("%Y%m%d");
    ASSERT_TRUE(writeWorklistFile(folder.path(), "WLSCP", "today", step));
    const CliRun run = runCli({ "worklist", "--peer", peer("WLSCP", worklist.port()), "--station", "US1" });
    ASSERT_EQ(run.exitCode, 0) << run;
    ASSERT_EQ(lines(run.out).size(), 1u) << run;
    EXPECT_EQ(run.out.substr(0, 3), "T1\t");
}

// A refused association prints nothing on stdout and exits 1. Month 13 is refused as a usage error
// before any network work is done.
TEST_F(DicomCli, WorklistFailuresExitOne)
{
    const CliRun refused = runCli({ "worklist", "--peer", peer("NOBODY", worklist.port()) });
    EXPECT_EQ(refused.exitCode, 1) << refused;
    EXPECT_TRUE(refused.out.empty());
    const CliRun badDate
        = runCli({ "worklist", "--peer", peer("WLSCP", worklist.port()), "--date", "2026-13-01" });
    EXPECT_EQ(badDate.exitCode, 2) << badDate;
}

// ---- dicom send, into storescp

namespace fs = std::filesystem;

// Makes a 320×240 diagonal grey gradient, (x+y) mod 256 in all three channels, encoded at quality
// 75. The byte-for-byte check below calls it again and relies on getting the same bytes.
std::vector<std::uint8_t> testPicture()
{
    hc::platform::RgbImage image(320, 240);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            std::fill_n(image.row(y) + 3 * x, 3, static_cast<std::uint8_t>((x + y) & 0xFF));
    return hc::platform::encodeJpeg(image, 75);
}

// 项目索引 2: 王小东 with a picture and identity; 3: 李四 without either.
fs::path storeOfTwo(const TempDir& dir)
{
    // Creates and opens the store, then saves two records. Failures are EXPECTs, not ASSERTs,
    // because ASSERT cannot be used in a function that returns a value.
    const fs::path edb = dir / "库.edb";
    EXPECT_TRUE(hc::records::ExamStore::create(edb));
    hc::records::ExamStore store;
    EXPECT_EQ(store.open(edb), hc::records::OpenStatus::Ok);
    hc::records::Examination e;
    e.name = "王小东";
    e.sexText = "男";
    e.age = "46";
    e.ageUnitText = "岁";
    e.addressCaption = "住院号";
    e.findings = "肝脏大小形态正常，包膜光滑。";
    e.impression = "肝脏未见明显异常";
    e.time = { 2025, 6, 30, 9, 30, 0 };
    e.jpeg = testPicture();
    e.identity = { "P0815", "ACC42", "1.2.840.99.7" };
    EXPECT_TRUE(saveExamination(store, e));
    // The second record keeps the first one's findings, impression, sex and age, but drops the
    // picture and the study identity, and is timed half an hour later.
    e.name = "李四";
    e.jpeg.clear();
    e.identity = {};
    e.time = { 2025, 6, 30, 10, 0, 0 };
    EXPECT_TRUE(saveExamination(store, e));
    return edb;
}

// Dumps a DICOM file with DCMTK's dcmdump, using +U8 so that the Chinese values come out as UTF-8
// text.
std::string dump(const fs::path& file)
{
    return runProcess("/usr/bin/dcmdump", { "+U8", file.string() }).out;
}

bool holds(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Each test gets a store of two examinations and a storage peer that writes what it receives into
// its own folder.
class DicomSend : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(received.path().empty());
        edb = storeOfTwo(dir);
        ASSERT_TRUE(startStorageServer(pacs, received.path()));
    }
    // Gives the path where the storage peer is expected to put an object: a prefix, a dot, then
    // the SOP instance UID.
    fs::path receivedFile(const std::string& prefix, const std::string& uid)
    {
        return received / (prefix + "." + uid);
    }

    TempDir dir { "hc-send" };
    TempDir received { "hc-pacs" };
    fs::path edb;
    DicomPeerProcess pacs;
};

// The send prints one line per stored object: the SOP class UID, a tab, then the SOP instance UID.
// The picture comes first as Secondary Capture and the sheet second as Encapsulated PDF; both
// instance UIDs fall under the 2.25 root.
TEST_F(DicomSend, PictureAndReportSheetReachThePacsInTheStudy)
{
    const CliRun run = runCli({ "send", edb.string(), "--index", "2", "--peer", peer("PACS", pacs.port()),
        "--title", "第一医院超声影像报告单" });
    ASSERT_EQ(run.exitCode, 0) << run;
    const auto sent = lines(run.out);
    ASSERT_EQ(sent.size(), 2u) << run;
    ASSERT_TRUE(sent[0].starts_with("1.2.840.10008.5.1.4.1.1.7\t2.25.")) << sent[0];
    ASSERT_TRUE(sent[1].starts_with("1.2.840.10008.5.1.4.1.1.104.1\t2.25.")) << sent[1];
    const std::string pictureUid = sent[0].substr(sent[0].find('\t') + 1);
    const std::string sheetUid = sent[1].substr(sent[1].find('\t') + 1);

    const std::string picture = dump(receivedFile("SC", pictureUid));
    // The picture goes as JPEG Baseline in UTF-8. It carries the saved patient ID, accession and
    // study UID. Rows 240, columns 320 and 3 samples come from the frame. The photometric
    // interpretation YBR_FULL_422 follows from the encoder's default chroma subsampling. 男 is sent
    // as M.
    for (const char* part : { "=JPEGBaseline", "=SecondaryCaptureImageStorage", "[ISO_IR 192]", "[王小东]",
             "(0010,0020) LO [P0815]", "(0008,0050) SH [ACC42]", "(0020,000d) UI [1.2.840.99.7]",
             "(0028,0010) US 240", "(0028,0011) US 320", "(0028,0002) US 3", "[YBR_FULL_422]",
             "(0010,0040) CS [M]" })
        EXPECT_TRUE(holds(picture, part)) << part << "\n" << picture;
    // the JPEG as it is, byte for byte
    const std::vector<std::uint8_t> jpeg = testPicture();
    EXPECT_TRUE(holds(readFile(receivedFile("SC", pictureUid)), std::string(jpeg.begin(), jpeg.end())));

    const std::string sheet = dump(receivedFile("PDF", sheetUid));
    for (const char* part : { "=EncapsulatedPDFStorage", "[ISO_IR 192]", "[王小东]", "[P0815]", "[ACC42]",
             "(0020,000d) UI [1.2.840.99.7]", "[application/pdf]", "[第一医院超声影像报告单]" })
        EXPECT_TRUE(holds(sheet, part)) << part << "\n" << sheet;
    // one series each
    const auto seriesOf = [](const std::string& text) {
        const auto at = text.find("(0020,000e) UI [");
        return at == std::string::npos ? std::string() : text.substr(at + 16, text.find(']', at) - at - 16);
    };
    EXPECT_FALSE(seriesOf(picture).empty());
    EXPECT_NE(seriesOf(picture), seriesOf(sheet));

    // The PDF is taken back out with dcm2pdf and turned into text with pdftotext, to check that
    // the title, name, findings and impression are printed on the sheet.
    const fs::path pdf = dir / "sheet.pdf";
    const CliRun extracted
        = runProcess("/usr/bin/dcm2pdf", { receivedFile("PDF", sheetUid).string(), pdf.string() });
    ASSERT_EQ(extracted.exitCode, 0) << extracted;
    const CliRun text = runProcess("/usr/bin/pdftotext", { pdf.string(), "-" });
    for (const char* part : { "第一医院超声影像报告单", "王小东", "肝脏大小形态正常", "肝脏未见明显异常" })
        EXPECT_TRUE(holds(text.out, part)) << part << "\n" << text.out;
}

// Record 3 has no picture, so only the sheet is sent. Its study UID must be the one stored with
// the record.
TEST_F(DicomSend, WithoutAPictureOnlyTheSheetGoesInTheStoredStudy)
{
    const CliRun run = runCli({ "send", edb.string(), "--index", "3", "--peer", peer("PACS", pacs.port()) });
    ASSERT_EQ(run.exitCode, 0) << run;
    const auto sent = lines(run.out);
    ASSERT_EQ(sent.size(), 1u) << run;
    ASSERT_TRUE(sent[0].starts_with("1.2.840.10008.5.1.4.1.1.104.1\t")) << run;
    // the study UID made at saving, which db dump shows
    const CliRun stored = runProcess(HCULTWS_CLI, { "db", "dump", edb.string() });
    // The last line of the db dump belongs to the last record saved, 李四.
    const std::string last = lines(stored.out).back();
    const std::string key = R"("研究UID":")";
    const auto at = last.find(key);
    ASSERT_NE(at, std::string::npos) << last;
    // Takes the value from the end of the key to two characters before the end of the line.
    const std::string study = last.substr(at + key.size(), last.size() - at - key.size() - 2);
    ASSERT_TRUE(study.starts_with("2.25.")) << last;
    const std::string sheet = dump(receivedFile("PDF", sent[0].substr(sent[0].find('\t') + 1)));
    EXPECT_TRUE(holds(sheet, "(0020,000d) UI [" + study + "]")) << sheet;
    EXPECT_TRUE(holds(sheet, "[李四]")) << sheet;
}

// Each failure exits 1 with nothing on stdout and the reason on stderr. A missing --index is a
// usage error with exit 2. None of the three attempts may leave anything in the storage peer's
// folder.
TEST_F(DicomSend, FailuresExitOneWithTheReason)
{
    const std::string down = peer("PACS", freeLoopbackPort());
    const CliRun unreachable = runCli({ "send", edb.string(), "--index", "2", "--peer", down });
    EXPECT_EQ(unreachable.exitCode, 1) << unreachable;
    EXPECT_TRUE(unreachable.out.empty()) << unreachable;
    EXPECT_TRUE(holds(unreachable.err, "cannot reach the peer")) << unreachable;

    const CliRun folder
        = runCli({ "send", edb.string(), "--index", "1", "--peer", peer("PACS", pacs.port()) });
    EXPECT_EQ(folder.exitCode, 1) << folder;
    EXPECT_TRUE(holds(folder.err, "no examination with 项目索引 1")) << folder;
    EXPECT_EQ(runCli({ "send", edb.string(), "--peer", peer("PACS", pacs.port()) }).exitCode, 2);
    EXPECT_TRUE(fs::is_empty(received.path()));
}

} // namespace
