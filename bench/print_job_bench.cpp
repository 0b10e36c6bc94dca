// Printing the report sheet: what the worker thread spends on one job until the
// page is with the spooler, and how long a press of a print button holds the
// user-interface thread (the snapshot of the page sources and the hand-off to
// the worker). Run by hand (offscreen, as root for the private CUPS queue):
//   build/bench/print_job_bench
//
// The jobs go to a private cupsd whose cups-pdf queue accepts jobs but is
// stopped, so the figure is the hand-over to the spooler and no PDF converter
// competes for the machine. Where no such cupsd can be started the job is
// drawn into a PDF file through QPrinter instead; the counter "cups" says which
// (1 or 0).
#include "app/machine.h"
#include "app/program_session.h"
#include "app/settings.h"
#include "platform/imaging.h"
#include "records/exam_record.h"
#include "records/exam_store.h"
#include "report/logo.h"
#include "report/page_layout.h"
#include "report/qimage_bridge.h"
#include "ui/main_window.h"
#include "ui/message_box_prompter.h"
#include "ui/record_area.h"
#include "ui/record_page.h"
#include "ui/report_print_queue.h"
#include "ui/report_printer.h"
#include "ui/report_sheet_controller.h"

#include "tests/ui/private_cups.h"

#include "typical_sheet.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <chrono>
#include <random>

namespace {

using namespace hc::report;

hc::test::PrivateCups* cups = nullptr;
bool haveCups() { return cups && cups->whyNot.isEmpty(); }

// Two 720 × 576 frames side by side, as the report picture composition holds them.
hc::platform::RgbImage speckledRgb()
{
    hc::platform::RgbImage image(1477, 576);
    std::mt19937 random(5);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* p = image.row(y) + x * 3;
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(random() % 200);
        }
    return image;
}

ReportSheet typicalSheet()
{
    ReportSheet sheet;
    PageSources& s = sheet.sources;
    s = hc::bench::typicalPage();
    s.origin = PageOrigin::Diagnosis;
    s.logo = LogoChoice::BuiltIn;
    sheet.images.picture = hc::report::toQImage(speckledRgb());
    sheet.images.logo = loadLogo(LogoChoice::BuiltIn, {});
    return sheet;
}

} // namespace

// Worker time of one job: the default printer set up, the page drawn and the job
// handed to the spooler (or the PDF written).
static void BM_PrintJobToSpooler(benchmark::State& state)
{
    const ReportSheet sheet = typicalSheet();
    const auto form = static_cast<PageForm>(state.range(0));
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        QString failure;
        if (haveCups()) {
            failure = hc::ui::printOnDefaultPrinter(sheet, form);
        } else {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(QStringLiteral("%1.pdf").arg(n++)));
            hc::ui::setUpPrinter(printer, form);
            if (!hc::ui::paintOnPrinter(printer, sheet, form))
                failure = QStringLiteral("cannot draw into the PDF");
        }
        if (!failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
            break;
        }
    }
    state.counters["cups"] = haveCups() ? 1 : 0;
}
BENCHMARK(BM_PrintJobToSpooler)
    ->Arg(int(PageForm::Paper16k))
    ->Arg(int(PageForm::PaperA4))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

// The user-interface thread's part of a press of 打印诊断报告按钮 (two pictures on
// the report) and of 打印记录报告按钮 (a stored examination with its picture shown):
// the snapshot and the hand-off. The worker's job is waited for outside the timing.
static void BM_PrintButtonBlocksUi(benchmark::State& state)
{
    const bool record = state.range(0) == 1;
    QTemporaryDir dir;
    hc::app::Settings settings { std::filesystem::path(dir.filePath(QStringLiteral("set.dll")).toStdString()) };
    settings.load();
    hc::records::ExamStore store;
    hc::app::ProgramSession session { settings, store,
        hc::app::Machine(
            {}, std::filesystem::path(dir.path().toStdString()), {}, &hc::app::Machine::localClock) };
    hc::ui::MessageBoxPrompter prompter; // nothing is asked by a print
    hc::ui::MainWindow window(hc::ui::LayoutKind::Large, session, prompter);
    hc::ui::ReportSheetController& sheet = *window.reportSheet();
    // The job itself does nothing here: only the user-interface thread's share is timed.
    sheet.setPrintFunction([](const ReportSheet&, PageForm) { return QString(); });

    const hc::platform::RgbImage composition = speckledRgb();
    if (record) {
        hc::records::ExamRecord stored;
        stored.picture = hc::platform::encodeJpeg(composition, 75);
        stored.itemIndex = 5;
        window.recordPage()->recordArea()->showExamination(6, stored); // shown as the tree shows it
    } else {
        session.reportPictures().composition = composition;
        session.reportPictures().count = 2;
    }
    const auto source = record ? hc::ui::ReportSheetController::Source::Record
                               : hc::ui::ReportSheetController::Source::Diagnosis;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        sheet.print(source);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        sheet.printQueue().waitForIdle(10000);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PrintButtonBlocksUi)
    ->ArgName("record")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(50);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    hc::test::PrivateCups privateCups;
    privateCups.start(); // before Qt asks CUPS for its printers
    // Jobs are accepted and kept: the queue does not convert them while we measure.
    if (privateCups.whyNot.isEmpty())
        privateCups.run(QStringLiteral("cupsdisable"), { privateCups.queue });
    cups = &privateCups;
    QApplication app(argc, argv);
    if (!privateCups.whyNot.isEmpty())
        std::fprintf(stderr, "no private CUPS queue (%s): printing into PDF files through QPrinter\n",
            qPrintable(privateCups.whyNot));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (privateCups.whyNot.isEmpty())
        privateCups.run(QStringLiteral("cancel"), { QStringLiteral("-a"), privateCups.queue });
    return 0;
}
