// hcultws-cli dicom against DCMTK's own peers on the loopback.

#include "tests/support/cli_process.h"
#include "tests/support/dicom_peers.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace hc::testing;

CliRun runCli(const std::vector<std::string>& args)
{
    std::vector<std::string> all { "dicom" };
    all.insert(all.end(), args.begin(), args.end());
    return runProcess(HCULTWS_CLI, all);
}

std::string peer(const std::string& aet, std::uint16_t port)
{
    return aet + "@127.0.0.1:" + std::to_string(port);
}

std::string today(const char* format)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class DicomCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(folder.path().empty());
        for (const auto& [file, step] : steps())
            ASSERT_TRUE(writeWorklistFile(folder.path(), "WLSCP", file, step)) << file;
        ASSERT_TRUE(startWorklistServer(worklist, folder.path()));
    }

    static std::vector<std::pair<std::string, ScheduledStep>> steps()
    {
        std::vector<std::pair<std::string, ScheduledStep>> out;
        ScheduledStep s;
        s.date = "20250630";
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

TEST_F(DicomCli, EchoSaysOkOrWhyNot)
{
    const CliRun ok = runCli({ "echo", "--peer", peer("WLSCP", worklist.port()), "--aet", "US1" });
    EXPECT_EQ(ok.exitCode, 0) << ok;
    EXPECT_EQ(ok.out, "ok\n");

    // wlmscpfs refuses a called AE title it has no folder for
    const CliRun refused = runCli({ "echo", "--peer", peer("NOBODY", worklist.port()) });
    EXPECT_EQ(refused.exitCode, 1) << refused;
    EXPECT_NE(refused.out.find("association refused"), std::string::npos) << refused;

    const CliRun unreachable = runCli({ "echo", "--peer", peer("WLSCP", freeLoopbackPort()) });
    EXPECT_EQ(unreachable.exitCode, 1) << unreachable;
    EXPECT_NE(unreachable.out.find("cannot reach"), std::string::npos) << unreachable;

    for (const char* bad :
        { "WLSCP@127.0.0.1", "127.0.0.1:104", "WLSCP@127.0.0.1:0", "AETITLETOOLONG123@h:104" }) {
        const CliRun run = runCli({ "echo", "--peer", bad });
        EXPECT_EQ(run.exitCode, 2) << bad << run;
    }
}

TEST_F(DicomCli, WorklistLinesOfTheStationAndDay)
{
    const CliRun run = runCli(
        { "worklist", "--peer", peer("WLSCP", worklist.port()), "--station", "US1", "--date", "2025-06-30" });
    ASSERT_EQ(run.exitCode, 0) << run;
    std::vector<std::string> got = lines(run.out);
    std::sort(got.begin(), got.end());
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
    EXPECT_EQ(lines(any.out).size(), 5u) << any;
}

TEST_F(DicomCli, WorklistOfTodayByDefault)
{
    ScheduledStep step = steps()[0].second;
    step.accession = "T1", step.date = today("%Y%m%d");
    ASSERT_TRUE(writeWorklistFile(folder.path(), "WLSCP", "today", step));
    const CliRun run = runCli({ "worklist", "--peer", peer("WLSCP", worklist.port()), "--station", "US1" });
    ASSERT_EQ(run.exitCode, 0) << run;
    ASSERT_EQ(lines(run.out).size(), 1u) << run;
    EXPECT_EQ(run.out.substr(0, 3), "T1\t");
}

TEST_F(DicomCli, WorklistFailuresExitOne)
{
    const CliRun refused = runCli({ "worklist", "--peer", peer("NOBODY", worklist.port()) });
    EXPECT_EQ(refused.exitCode, 1) << refused;
    EXPECT_TRUE(refused.out.empty());
    const CliRun badDate
        = runCli({ "worklist", "--peer", peer("WLSCP", worklist.port()), "--date", "2026-13-01" });
    EXPECT_EQ(badDate.exitCode, 2) << badDate;
}

} // namespace
