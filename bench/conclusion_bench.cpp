// Composing the quick conclusion and quick notes with every organ ticked and
// several items checked per organ: the handler runs on the click, so it must
// stay in microseconds.
#include "templates/quick_state.h"
#include "texttools/conclusion_composer.h"
#include "texttools/quick_notes.h"

#include <benchmark/benchmark.h>

namespace {

using namespace hc::templates;

// Every step of the composer busy: items checked in every organ, different left
// and right strings (both phrases built). The composer reads any state, so this
// one ticks the uterus, a pregnancy stage, the adnexa and 测排卵 together,
// which the exclusion groups would not let a user do.
QuickState everythingTicked()
{
    QuickState s;
    // clang-format off
    const struct {
        int organ;
        const char* selection;
    } ticks[] = {
        {kHeart, "a"},          {kCarotid, "ahcqmo"},    {kRightEye, "adm"},   {kLeftEye, "bf"},
        {kThyroid, "bfh"},      {kRightBreast, "cdij"},  {kLeftBreast, "aek"}, {kStomach, "acgin"},
        {kLiver, "bsteyjm"},    {kGallbladder, "abfjc"}, {kPancreas, "ach"},   {kSpleen, "acd"},
        {kRightKidney, "adhg"}, {kLeftKidney, "ceho"},   {kBladder, "abf"},    {kProstate, "cde"},
        {kSeminalVesicle, "cjf"}, {kRightTestis, "abe"}, {kLeftTestis, "ba"},  {kAppendix, "be"},
        {kBowel, "adf"},        {kUterus, "dimx"},       {kRightAdnexa, "ae"}, {kLeftAdnexa, "bn"},
        {kMidLatePregnancy, "acdlw"}, {kRightLeg, "akh"}, {kLeftLeg, "bl"},    {kBodySurface, "akr2"},
    };
    // clang-format on
    for (const auto& t : ticks) {
        s.ticked[t.organ] = true;
        s.selection[t.organ] = t.selection;
    }
    s.ticked[kOvulation] = true;
    s.pleuralEffusion = true;
    s.ascites = true;
    return s;
}

// Every box ticked and nothing checked: the longest normal-organ sentence
// (one pregnancy stage, the only one of them the composer reads).
QuickState everythingNormal()
{
    QuickState s;
    for (int organ = 1; organ <= kLastOrgan; ++organ)
        s.ticked[organ] = true;
    for (int organ : { kEarlyEarlyPregnancy, kEarlyPregnancy, kEarlyMidPregnancy })
        s.ticked[organ] = false;
    return s;
}

void BM_ConclusionAllFindings(benchmark::State& state)
{
    const QuickState s = everythingTicked();
    for (auto _ : state)
        benchmark::DoNotOptimize(hc::texttools::composeConclusion(s));
}
BENCHMARK(BM_ConclusionAllFindings)->Unit(benchmark::kMicrosecond);

void BM_ConclusionAllNormal(benchmark::State& state)
{
    const QuickState s = everythingNormal();
    for (auto _ : state)
        benchmark::DoNotOptimize(hc::texttools::composeConclusion(s));
}
BENCHMARK(BM_ConclusionAllNormal)->Unit(benchmark::kMicrosecond);

void BM_QuickNotes(benchmark::State& state)
{
    const QuickState s = everythingTicked();
    for (auto _ : state)
        benchmark::DoNotOptimize(hc::texttools::composeQuickNotes(s));
}
BENCHMARK(BM_QuickNotes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
