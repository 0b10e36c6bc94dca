// The help file check that runs on every switch to 知识 or 帮助, opening a page for a
// radio click, and the hint look-up that runs on every mouse move.

#include "help/chm_archive.h"
#include "help/help_file.h"
#include "ui/hover_hints.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>

namespace {

void BM_CheckIntactHelpFile(benchmark::State& state)
{
    QTemporaryDir dir;
    hc::help::HelpFile file = hc::help::HelpFile::inRunDirectory(dir.path());
    file.check();
    for (auto _ : state)
        benchmark::DoNotOptimize(file.check());
}
BENCHMARK(BM_CheckIntactHelpFile)->Unit(benchmark::kMillisecond);

void BM_OpenAndReadPage(benchmark::State& state)
{
    QTemporaryDir dir;
    hc::help::HelpFile file = hc::help::HelpFile::inRunDirectory(dir.path());
    file.check();
    for (auto _ : state) {
        auto archive = file.open();
        benchmark::DoNotOptimize(archive->read(QStringLiteral("/参考值.htm")));
    }
}
BENCHMARK(BM_OpenAndReadPage)->Unit(benchmark::kMillisecond);

void BM_HoverHintLookup(benchmark::State& state)
{
    const QString stem = QStringLiteral("采集图像按钮"); // near the end of the table
    const hc::ui::HintState hintState;
    for (auto _ : state) {
        const hc::ui::HoverHintRow* row = hc::ui::findHoverHint(hc::ui::kLarge, stem);
        benchmark::DoNotOptimize(hc::ui::hoverHintText(*row, hc::ui::kLarge, hintState));
    }
}
BENCHMARK(BM_HoverHintLookup);

} // namespace

BENCHMARK_MAIN();
