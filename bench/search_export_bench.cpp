// Report search and workbook export at scale.
//
// Search: a 100,000-examination database, each search walked to the end in
// the window's slices, against one bare SQLite scan of the same columns in
// the same run; warm (file cache filled) and cold (our files evicted from the
// page cache with posix_fadvise before every iteration). "First" is the first
// search after the database is opened (as after a login), "Repeated" a search
// on a store that has searched before.
// Export: the 10,000 examinations of a smaller database written to .xls and
// to .xlsx (selection, cells and the file, flushed to disk).
//
// The databases are made once in the temporary folder (hcultws-bench/) and
// kept for later runs; delete that folder to make them again. HC_BENCH_DB
// names another database for the search (scripts/bench passes the one it
// seeded with hcultws-cli db seed).

#include "export/export_rows.h"
#include "export/workbook_writer.h"
#include "records/exam_store.h"
#include "records/save_examination.h"
#include "search/search_walk.h"
#include "tools/samples/sample_examinations.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace hc::records;
using hc::samples::SampleExaminations;

fs::path benchFolder()
{
    const fs::path folder = fs::temp_directory_path() / "hcultws-bench";
    fs::create_directories(folder);
    return folder;
}

fs::path seeded(const std::string& name, int examinations)
{
    const fs::path edb = benchFolder() / name;
    ExamStore store;
    if (store.open(edb) == OpenStatus::Ok && store.count() > examinations)
        return edb;
    store.close();
    std::fprintf(stderr, "making %s ...\n", edb.c_str());
    ExamStore::create(edb);
    store.open(edb);
    SampleExaminations samples(examinations, 42);
    std::vector<Examination> batch;
    while (samples.remaining() > 0) {
        batch.clear();
        while (samples.remaining() > 0 && batch.size() < 5000)
            batch.push_back(samples.next());
        saveExaminations(store, batch);
    }
    return edb;
}

const fs::path& searchDatabase()
{
    static const fs::path path = [] {
        const char* given = std::getenv("HC_BENCH_DB");
        return given && *given ? fs::path(given) : seeded("search-100k.edb", 100000);
    }();
    return path;
}

void evict(const fs::path& edb)
{
    for (const fs::path& p : { edb, ExamStore::companionPath(edb) }) {
        const int fd = ::open(p.c_str(), O_RDONLY);
        if (fd >= 0) {
            ::fdatasync(fd);
            ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
            ::close(fd);
        }
    }
}

// The same columns as the search reads, newest first, through one plain query
// on a fresh connection: the texts from wherever the file keeps them.
void plainScan(benchmark::State& state, bool cold)
{
    const fs::path edb = searchDatabase();
    {
        // Opened once by the store first: a file of an older layout is brought
        // to today's before anything is measured.
        ExamStore store;
        if (store.open(edb) != OpenStatus::Ok) {
            state.SkipWithError("cannot open the database");
            return;
        }
    }
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            evict(edb);
            state.ResumeTiming();
        }
        sqlite3* db = nullptr;
        sqlite3_open_v2(edb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        const std::string attach = "ATTACH DATABASE '" + ExamStore::companionPath(edb).string() + "' AS c";
        sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
        sqlite3_stmt* where = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM main.sqlite_master WHERE name = '长字段'", -1, &where, nullptr);
        const bool textsInMain = sqlite3_step(where) == SQLITE_ROW && sqlite3_column_int(where, 0) == 1;
        sqlite3_finalize(where);
        const std::string query = std::string("SELECT s.项目名称, s.姓名, s.性别, s.年龄单位, s.年龄, s.地址标识, s.地址, "
                                              "s.送检科室, m.描述, m.诊断, m.备注, s.送检医师, s.检查医师, s.时间, "
                                              "s.项目索引, s.父项索引 FROM main.超声库 AS s LEFT JOIN ")
            + (textsInMain ? "main" : "c") + ".长字段 AS m ON m.键 = s.键 ORDER BY s.键 DESC";
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, query.c_str(), -1, &s, nullptr);
        std::size_t bytes = 0;
        int rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int c = 0; c < 16; ++c)
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(s, c));
            ++rows;
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        benchmark::DoNotOptimize(bytes);
        state.counters["records"] = rows;
    }
}

enum class Run { First, Repeated };

void search(benchmark::State& state, bool cold, Run run, const char* keyword, const char* exclusion)
{
    const fs::path edb = searchDatabase();
    ExamStore store;
    if (store.open(edb) != OpenStatus::Ok) {
        state.SkipWithError("cannot open the database");
        return;
    }
    const auto criteria = hc::search::Criteria::fromInputs("", "", "", keyword, exclusion, hc::search::Scope::AllItems);
    if (run == Run::Repeated) {
        // The store has searched once before the measured runs.
        hc::search::SearchWalk walk(store, criteria);
        std::vector<hc::search::ResultRow> rows;
        while (walk.step(2000, rows)) { }
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (run == Run::First) {
            // A store just opened: its own page cache empty, the tree rows of
            // the open at hand (the login's).
            store.close();
            if (cold)
                evict(edb);
            store.open(edb);
        }
        if (cold)
            evict(edb);
        state.ResumeTiming();
        hc::search::SearchWalk walk(store, criteria);
        std::vector<hc::search::ResultRow> rows;
        while (walk.step(2000, rows)) { }
        state.counters["found"] = static_cast<double>(rows.size());
    }
}

void BM_PlainScanWarm(benchmark::State& state)
{
    plainScan(state, false);
}
void BM_PlainScanCold(benchmark::State& state)
{
    plainScan(state, true);
}
void BM_SearchWarmFirst(benchmark::State& state)
{
    search(state, false, Run::First, "结石", "");
}
void BM_SearchWarmRepeated(benchmark::State& state)
{
    search(state, false, Run::Repeated, "结石", "");
}
void BM_SearchLettersAndExclusionWarm(benchmark::State& state)
{
    search(state, false, Run::Repeated, "cdfi", "囊肿");
}
void BM_SearchExclusionOnlyWarm(benchmark::State& state)
{
    // Nearly every record is a result: the cost of the result rows.
    search(state, false, Run::Repeated, "", "结石");
}
void BM_SearchColdFirst(benchmark::State& state)
{
    search(state, true, Run::First, "结石", "");
}
void BM_SearchColdRepeated(benchmark::State& state)
{
    search(state, true, Run::Repeated, "结石", "");
}

BENCHMARK(BM_PlainScanWarm)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchWarmFirst)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchWarmRepeated)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchLettersAndExclusionWarm)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchExclusionOnlyWarm)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainScanCold)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchColdFirst)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchColdRepeated)->Unit(benchmark::kMillisecond)->Iterations(3);

void exportAll(benchmark::State& state, hc::exporting::WorkbookFormat format, const char* name)
{
    const fs::path edb = seeded("export-10k.edb", 10000);
    ExamStore store;
    if (store.open(edb) != OpenStatus::Ok) {
        state.SkipWithError("cannot open the database");
        return;
    }
    const fs::path out = benchFolder() / name;
    for (auto _ : state) {
        const auto selection = hc::exporting::selectRows(store, { 19000101, 99991231, "所有科", std::nullopt });
        if (hc::exporting::writeWorkbook(out, format, selection.rows) != hc::exporting::WriteStatus::Ok)
            state.SkipWithError("cannot write the workbook");
        state.counters["rows"] = static_cast<double>(selection.rows.size());
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
}

void BM_Export10kXls(benchmark::State& state)
{
    exportAll(state, hc::exporting::WorkbookFormat::Xls, "export-10k.xls");
}
void BM_Export10kXlsx(benchmark::State& state)
{
    exportAll(state, hc::exporting::WorkbookFormat::Xlsx, "export-10k.xlsx");
}

BENCHMARK(BM_Export10kXls)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Export10kXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
