// DICOM on the loopback against DCMTK's own peers: a worklist query answered
// with 200 scheduled steps (wlmscpfs), and the send of one examination, its
// picture and its report sheet (storescp), the sheet's PDF made as part of it.

#include "app/pacs_copy.h"
#include "app/settings.h"
#include "dicom/store.h"
#include "dicom/worklist.h"
#include "platform/imaging.h"
#include "tests/support/dicom_peers.h"
#include "tests/support/temp_dir.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace hc;

// Writes 200 scheduled steps as worklist files, starts the worklist server on that folder and
// times only the query in the loop: the files and the server are made once, outside the timing.
void worklistOf200(benchmark::State& state)
{
    testing::TempDir folder("hc-bench-worklist");
    for (int i = 0; i < 200; ++i) {
        testing::ScheduledStep step;
        step.date = "20260314";
        step.accession = "A" + std::to_string(i);
        step.patientId = "P" + std::to_string(i);
        step.name = "Wang^Xiaodong=王^小东=";
        step.sex = i % 2 ? "M" : "F";
        step.birthDate = "19800315";
        step.studyUid = "1.2.3." + std::to_string(i + 1);
        step.procedure = "腹部超声";
        // A failed write ends the benchmark before any server is started.
        if (!testing::writeWorklistFile(folder.path(), "WLSCP", "s" + std::to_string(i), step)) {
            state.SkipWithError("dump2dcm failed");
            return;
        }
    }
    testing::DicomPeerProcess peer;
    if (!testing::startWorklistServer(peer, folder.path())) {
        state.SkipWithError("wlmscpfs did not start");
        return;
    }
    const dicom::Peer worklist { "WLSCP", "127.0.0.1", peer.port() };
    for (auto _ : state) {
        // Asks for the steps' own date, 2026-03-14, so every one of the 200 files should match.
        const dicom::WorklistAnswer answer = dicom::findWorklist(worklist, {}, { { 2026, 3, 14 }, "US1" });
        // A short or failed answer is reported as an error rather than timed as if it were a full
        // query.
        if (!answer.result.ok() || answer.items.size() != 200)
            state.SkipWithError("the worklist did not answer with 200 steps");
        benchmark::DoNotOptimize(answer);
    }
}
// Real time, because most of the work runs in the peer process and in socket waits, which this
// process's CPU time would not count.
BENCHMARK(worklistOf200)->Unit(benchmark::kMillisecond)->UseRealTime();

void sendOneExamination(benchmark::State& state)
{
    testing::TempDir folder("hc-bench-pacs");
    testing::DicomPeerProcess peer;
    if (!testing::startStorageServer(peer, folder.path())) {
        state.SkipWithError("storescp did not start");
        return;
    }
    // A 640 × 480 picture whose three channels all hold (x ^ y) & 0xFF, e.g. 6 at x = 3, y = 5.
    platform::RgbImage picture(640, 480);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            std::fill_n(picture.row(y) + 3 * x, 3, static_cast<std::uint8_t>((x ^ y) & 0xFF));
    records::ExamRecord record;
    record.name = "王小东";
    record.sex = records::kSexMale;
    record.age = "46";
    record.findings = "肝脏大小形态正常，包膜光滑，实质回声均匀。\r\n胆囊大小正常，壁光滑。";
    record.impression = "肝胆未见明显异常";
    record.time = platform::DateTime { 2026, 3, 14, 9, 30, 0 };
    record.picture = platform::encodeJpeg(picture, 75);
    const records::ExamIdentity identity { "P1", "A1", "1.2.840.99.1" };
    app::SheetChoices choices;
    choices.title = std::string(app::kDefaultReportTitle);
    const dicom::Peer pacs { "PACS", "127.0.0.1", peer.port() };
    // The objects, the sheet's PDF among them, are rebuilt in every iteration, so their making is
    // timed along with the send.
    for (auto _ : state) {
        const dicom::ExaminationObjects objects
            = app::pacsCopy(record, identity, choices, report::PageForm::Paper16k, {}, *record.time);
        const dicom::StoreAnswer answer = dicom::sendExamination(pacs, {}, objects);
        // Two objects are expected: the examination with its picture, and the report sheet.
        if (!answer.result.ok() || answer.sent.size() != 2)
            state.SkipWithError("the send failed");
        // Clears what the storage server received, with the timing paused, so the folder does not
        // grow from one iteration to the next.
        state.PauseTiming();
        std::error_code ec;
        for (const auto& file : std::filesystem::directory_iterator(folder.path(), ec))
            std::filesystem::remove(file.path(), ec);
        state.ResumeTiming();
    }
}
BENCHMARK(sendOneExamination)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The sheet's fonts need the Gui application, which needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Made after the platform variable is set and before any benchmark runs.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
