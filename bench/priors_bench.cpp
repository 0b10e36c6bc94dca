// A typed name finding the patient's earlier examinations in a 100,000-examination
// database (the index on name and sex), against a plain scan of the same columns.
//
// The database is the one stats_bench makes (hcultws-bench/stats-100k.edb in the
// temporary folder), or HC_BENCH_DB.

#include "bench/seeded_database.h"
#include "records/exam_store.h"
#include "records/prior_examinations.h"

#include <benchmark/benchmark.h>

namespace {

using namespace hc::records;

// The patient of an examination half-way down the table.
PatientKey patientOf(const ExamStore& store)
{
    for (int p = store.count() / 2; p < store.count(); ++p) {
        const auto r = store.recordAt(p);
        if (r && r->isExamination())
            return { r->name, r->sex == kSexMale ? "男" : "女", "地址", "" };
    }
    return {};
}

void BM_PriorLookup(benchmark::State& state)
{
    ExamStore store;
    if (store.open(hc::bench::seededDatabase()) != OpenStatus::Ok) {
        state.SkipWithError("cannot open the database");
        return;
    }
    const PatientKey patient = patientOf(store);
    std::size_t found = 0;
    for (auto _ : state) {
        found = priorExaminations(store, patient).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}

// The same question without the index: every record's name and sex read.
void BM_PlainScanForName(benchmark::State& state)
{
    ExamStore store;
    if (store.open(hc::bench::seededDatabase()) != OpenStatus::Ok) {
        state.SkipWithError("cannot open the database");
        return;
    }
    const PatientKey patient = patientOf(store);
    const Field fields[] = { Field::Name, Field::Sex };
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        store.scanTexts(0, store.count() - 1, ExamStore::ScanOrder::Forward, fields,
            [&](int, std::span<const std::string_view> texts) {
                found += texts[0] == patient.name ? 1 : 0;
                return true;
            });
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = static_cast<double>(found);
}

} // namespace

BENCHMARK(BM_PriorLookup)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_PlainScanForName)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
