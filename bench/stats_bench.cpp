// Workload statistics over a 100,000-examination database: each grouping
// counted by the engine (one pass, keys ordered) against one plain SQL
// GROUP BY over the same columns and day range on a bare connection, both
// with the file cache warm.
//
// The database is made once in the temporary folder (hcultws-bench/) and kept
// for later runs; HC_BENCH_DB names another one.

#include "bench/seeded_database.h"
#include "records/exam_statistics.h"
#include "records/exam_store.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

namespace {

using namespace hc::records;

// Every day the samples can carry.
const DayRange kAll { "1900-01-01", "2999-12-31" };

void engine(benchmark::State& state, Grouping grouping)
{
    ExamStore store;
    if (store.open(hc::bench::seededDatabase()) != OpenStatus::Ok) {
        state.SkipWithError("cannot open the database");
        return;
    }
    countExaminations(store, kAll, grouping); // the file cache filled
    std::size_t keys = 0;
    for (auto _ : state) {
        const auto counts = countExaminations(store, kAll, grouping);
        keys = counts ? counts->size() : 0;
        benchmark::DoNotOptimize(keys);
    }
    state.counters["keys"] = static_cast<double>(keys);
}

std::string plainQuery(Grouping grouping)
{
    const char* key = "";
    switch (grouping) {
    case Grouping::Doctor:
        key = "s.检查医师";
        break;
    case Grouping::Department:
        key = "s.送检科室";
        break;
    case Grouping::Referrer:
        key = "s.送检医师";
        break;
    case Grouping::Sex:
        key = "s.性别";
        break;
    case Grouping::Day:
        key = "substr(s.时间, 1, 10)";
        break;
    case Grouping::Month:
        key = "substr(s.时间, 1, 7)";
        break;
    case Grouping::Impression:
        key = "m.诊断";
        break;
    }
    return std::string("SELECT ") + key + ", count(*) FROM main.超声库 AS s"
        + (grouping == Grouping::Impression ? " LEFT JOIN main.长字段 AS m ON m.键 = s.键" : "")
        + " WHERE s.图片索引 < 4 AND substr(s.时间, 1, 10) BETWEEN ?1 AND ?2 GROUP BY 1 ORDER BY 2 DESC, 1";
}

void plainGroupBy(benchmark::State& state, Grouping grouping)
{
    {
        // Opened once by the store first: an older layout is brought to today's.
        ExamStore store;
        if (store.open(hc::bench::seededDatabase()) != OpenStatus::Ok) {
            state.SkipWithError("cannot open the database");
            return;
        }
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(hc::bench::seededDatabase().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, plainQuery(grouping).c_str(), -1, &s, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    const auto run = [&] {
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, kAll.first.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, kAll.last.c_str(), -1, SQLITE_STATIC);
        std::size_t keys = 0;
        while (sqlite3_step(s) == SQLITE_ROW)
            keys += sqlite3_column_bytes(s, 0) >= 0 ? 1 : 0;
        return keys;
    };
    std::size_t keys = run(); // the file cache filled
    for (auto _ : state) {
        keys = run();
        benchmark::DoNotOptimize(keys);
    }
    state.counters["keys"] = static_cast<double>(keys);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

} // namespace

#define HC_STATS_BENCH(Name, grouping)                                                                       \
    BENCHMARK_CAPTURE(engine, Name, grouping)->Unit(benchmark::kMillisecond)->Iterations(5);                 \
    BENCHMARK_CAPTURE(plainGroupBy, Name, grouping)->Unit(benchmark::kMillisecond)->Iterations(5);

HC_STATS_BENCH(doctor, Grouping::Doctor)
HC_STATS_BENCH(department, Grouping::Department)
HC_STATS_BENCH(referrer, Grouping::Referrer)
HC_STATS_BENCH(sex, Grouping::Sex)
HC_STATS_BENCH(day, Grouping::Day)
HC_STATS_BENCH(month, Grouping::Month)
HC_STATS_BENCH(impression, Grouping::Impression)

BENCHMARK_MAIN();
