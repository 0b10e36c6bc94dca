// The report sheet: laying out one page, and the exported page from layout to
// JPEG bytes at quality 100.
#include "report/page_layout.h"
#include "report/page_painter.h"

#include "typical_sheet.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

using namespace hc::report;

using hc::bench::typicalPage;

void BM_LayoutPage(benchmark::State& state)
{
    const PageSources s = typicalPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutPage(s, PageForm::PaperA4));
}
BENCHMARK(BM_LayoutPage)->Unit(benchmark::kMicrosecond);

void BM_ExportJpeg(benchmark::State& state)
{
    const PageSources s = typicalPage();
    QImage picture(592, 231, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    const PageImages images { picture, {} };
    for (auto _ : state) {
        const QImage page = renderExportPicture(layoutPage(s, PageForm::Export), images);
        benchmark::DoNotOptimize(encodeExportJpeg(page));
    }
}
BENCHMARK(BM_ExportJpeg)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
