// The examination store on a PostgreSQL server beside the local pair, over
// the loopback (TCP to 127.0.0.1), on the same seeded examinations
// (HC_PG_BENCH_COUNT, 100,000 by default; small pictures, the tree and the
// search never read them):
//   login: connect, check the schema, read the tree rows, fill the tree model
//          - against the pair's open and fill (the goal: within 2x);
//   save:  one examination with a full-size report picture, durable
//          (the goal: within 30 ms);
//   search: a keyword of 3 or more characters through the trigram index
//          against the server's own sequential scan (bitmap and index scans
//          switched off for the session; the goal: at least 5x faster), and
//          a one-character word, which always scans.
// A private server is started in a temporary folder (as the tests do) and the
// data are made afresh each run (a minute or two at 100,000).
// Run by hand: build/bench/pg_store_bench [--benchmark_filter=...]

#include "records/exam_store.h"
#include "records/pg_store.h"
#include "records/save_examination.h"
#include "search/store_search.h"
#include "tests/support/pg_server.h"
#include "tests/support/temp_dir.h"
#include "tools/samples/sample_examinations.h"
#include "ui/record_tree_model.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using namespace hc::records;
using hc::samples::SampleExaminations;

int examinationCount()
{
    const char* text = std::getenv("HC_PG_BENCH_COUNT");
    return text ? std::max(1, std::atoi(text)) : 100'000;
}

// The pair and the server database with the same records, made once.
struct Data {
    hc::testing::TempDir dir { "hc-pg-bench" };
    hc::testing::PgServer server;
    std::filesystem::path pair;
    std::string uri;

    Data()
    {
        if (!server.running()) {
            std::fprintf(stderr, "no server: %s\n", server.why().c_str());
            std::abort();
        }
        pair = dir / "bench.edb";
        ExamStore store;
        if (!ExamStore::create(pair) || store.open(pair) != OpenStatus::Ok)
            std::abort();
        const int count = examinationCount();
        SampleExaminations samples(count, 11, { 2019, 1, 2, 8, 0, 0 }, { 2024, 12, 30, 18, 0, 0 }, 8);
        std::vector<Examination> batch;
        while (samples.remaining() > 0) {
            batch.clear();
            while (samples.remaining() > 0 && batch.size() < 5000)
                batch.push_back(samples.next());
            if (!saveExaminations(store, batch))
                std::abort();
        }
        uri = server.tcpUri(server.createDatabase());
        std::string why;
        if (!ServerStore::create(uri, why))
            std::abort();
        auto target = ServerStore::open(uri).store;
        if (!target
            || !target->appendAsIs(store.count(), [&](int i) { return store.recordAt(i, WithPicture::Yes); }))
            std::abort();
        // Fresh statistics for the planner, as autovacuum would have made them.
        server.psql(uri.substr(uri.rfind('/') + 1), "VACUUM ANALYZE");
        std::fprintf(
            stderr, "%d examinations, %d records in the pair and on the server\n", count, store.count());
    }
};

Data& data()
{
    static Data d;
    return d;
}

void BM_Login_Pair(benchmark::State& state)
{
    Data& d = data();
    hc::ui::RecordTreeModel model;
    for (auto _ : state) {
        ExamStore store;
        if (store.open(d.pair) != OpenStatus::Ok)
            std::abort();
        benchmark::DoNotOptimize(store.needsUpgrade());
        model.fill(store.treeRows());
    }
    state.counters["items"] = model.itemCount();
}
BENCHMARK(BM_Login_Pair)->Unit(benchmark::kMillisecond);

void BM_Login_Server(benchmark::State& state)
{
    Data& d = data();
    hc::ui::RecordTreeModel model;
    for (auto _ : state) {
        auto opened = ServerStore::open(d.uri);
        if (!opened.store)
            std::abort();
        auto rows = opened.store->treeRows();
        if (!rows)
            std::abort();
        model.fill(std::move(*rows));
    }
    state.counters["items"] = model.itemCount();
}
BENCHMARK(BM_Login_Server)->Unit(benchmark::kMillisecond);

// Args: the word (0 a full name, three characters or more; 1 a finding's
// word met in about a twelfth of the records; 2 one character), then 1 for
// the trigram index or 0 for the server's sequential scan.
void BM_Search_Server(benchmark::State& state)
{
    static const char* const kWords[] = { "欧阳子涵", "阑尾炎", "倩" };
    Data& d = data();
    auto store = ServerStore::open(d.uri).store;
    if (state.range(1) == 0) {
        store->configure("enable_bitmapscan", "off");
        store->configure("enable_indexscan", "off");
    }
    const auto criteria = hc::search::Criteria::fromInputs(
        "", "", "", kWords[state.range(0)], "", hc::search::Scope::AllItems);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto outcome = hc::search::searchStore(*store, criteria);
        if (outcome.failed)
            std::abort();
        found = outcome.rows.size();
    }
    state.counters["rows"] = static_cast<double>(found);
}
BENCHMARK(BM_Search_Server)
    ->Args({ 0, 1 })
    ->Args({ 0, 0 })
    ->Args({ 1, 1 })
    ->Args({ 1, 0 })
    ->Args({ 2, 1 })
    ->ArgNames({ "word", "trigram" })
    ->Unit(benchmark::kMillisecond);

// The local search over the same records, for comparison.
void BM_Search_Pair(benchmark::State& state)
{
    static const char* const kWords[] = { "欧阳子涵", "阑尾炎", "倩" };
    Data& d = data();
    ExamStore store;
    if (store.open(d.pair) != OpenStatus::Ok)
        std::abort();
    const auto criteria = hc::search::Criteria::fromInputs(
        "", "", "", kWords[state.range(0)], "", hc::search::Scope::AllItems);
    std::size_t found = 0;
    for (auto _ : state)
        found = hc::search::searchAll(store, criteria).rows.size();
    state.counters["rows"] = static_cast<double>(found);
}
BENCHMARK(BM_Search_Pair)->Arg(0)->Arg(1)->Arg(2)->ArgNames({ "word" })->Unit(benchmark::kMillisecond);

void BM_Save_Pair(benchmark::State& state)
{
    Data& d = data();
    ExamStore store;
    if (store.open(d.pair) != OpenStatus::Ok)
        std::abort();
    SampleExaminations samples(1000, 5, { 2025, 1, 2, 8, 0, 0 }, { 2025, 12, 30, 18, 0, 0 });
    for (auto _ : state) {
        state.PauseTiming();
        const Examination exam = samples.next();
        state.ResumeTiming();
        if (!saveExamination(store, exam))
            std::abort();
    }
}
BENCHMARK(BM_Save_Pair)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_Save_Server(benchmark::State& state)
{
    Data& d = data();
    auto store = ServerStore::open(d.uri).store;
    SampleExaminations samples(1000, 6, { 2026, 1, 2, 8, 0, 0 }, { 2026, 12, 30, 18, 0, 0 });
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const Examination exam = samples.next();
        bytes += exam.jpeg.size();
        state.ResumeTiming();
        if (!store->save(exam))
            std::abort();
    }
    state.counters["picture_kb"]
        = static_cast<double>(bytes) / 1024.0 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Save_Server)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

BENCHMARK_MAIN();
