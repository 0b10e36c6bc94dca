// Composing the findings of a full quick template state: every organ ticked and
// every item of every list checked (a state the exclusion groups never allow,
// so it is the upper bound of the composer's work). Run by hand:
//   build/bench/compose_bench
#include "templates/findings_composer.h"
#include "templates/markers.h"
#include "templates/organ_table.h"
#include "templates/quick_template.h"

#include <benchmark/benchmark.h>

namespace {

using namespace hc::templates;

QuickState everythingChecked()
{
    QuickState state;
    for (const OrganRow& row : organTable()) {
        if (isEffusionBox(row.box)) {
            leftClick(state, row.box);
            continue;
        }
        state.ticked[row.box] = true;
        for (int item = 1; item <= row.listSize; ++item)
            state.selection[row.box] += markerOf(item);
    }
    return state;
}

void composeEverything(benchmark::State& bench, bool cdfi)
{
    const QuickState state = everythingChecked();
    std::size_t bytes = 0;
    for (auto _ : bench) {
        std::string text = composeFindings(state, cdfi);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    bench.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ComposeFindingsColour(benchmark::State& bench)
{
    composeEverything(bench, true);
}

void BM_ComposeFindingsBMode(benchmark::State& bench)
{
    composeEverything(bench, false);
}

// The clicks of a busy examination: every list opened, all items checked, confirmed.
void BM_CheckEveryListAndConfirm(benchmark::State& bench)
{
    for (auto _ : bench) {
        QuickState state;
        for (const OrganRow& row : organTable()) {
            if (!openDiseaseList(state, row.box))
                continue;
            for (int index = 0; index < row.listSize; ++index)
                setItemChecked(state, index, true);
            confirmList(state);
        }
        benchmark::DoNotOptimize(state);
    }
}

} // namespace

BENCHMARK(BM_ComposeFindingsColour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeFindingsBMode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckEveryListAndConfirm)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
