// The report sheet: laying out one page, fitting it in the page face, and the
// exported page from layout to JPEG bytes at quality 100.
#include "report/font_measure.h"
#include "report/page_layout.h"
#include "report/page_painter.h"
#include "report/sheet_fitting.h"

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

// Fitting measures every text in the page face: what a print adds to the layout.
void BM_FitSheet(benchmark::State& state)
{
    const PageSources s = typicalPage();
    for (auto _ : state)
        benchmark::DoNotOptimize(fitSheet(s, PageForm::PaperA4, FontMeasure(PageForm::PaperA4)));
}
BENCHMARK(BM_FitSheet)->Unit(benchmark::kMicrosecond);

void BM_ExportJpeg(benchmark::State& state)
{
    const PageSources s = typicalPage();
    QImage picture(592, 231, QImage::Format_RGB32);
    picture.fill(Qt::darkGray);
    const PageImages images { picture, {} };
    for (auto _ : state) {
        const FittedSheet sheet = fitSheet(s, PageForm::Export, FontMeasure(PageForm::Export));
        const QImage page = renderExportPicture(sheet.pages.front(), images);
        benchmark::DoNotOptimize(encodeExportJpeg(page, pictureDpi(PageForm::Export)));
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
