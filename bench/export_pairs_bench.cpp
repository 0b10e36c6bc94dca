// The workbook export of 10,000 examinations of the seeded database, in both
// formats, beside the plain operation it is built on: the same selection with
// the same cells written as tab-separated text to a plain file. Each writes
// its file to disk (fsync) as the export does. Pairs X and X_reference, as
// scripts/bench reads them.
//
// HC_BENCH_DB names the seeded database (the .edb); HC_BENCH_SCRATCH a folder
// for the files written (default: beside the database).

#include "bench/bench_database.h"
#include "export/export_rows.h"
#include "export/workbook_writer.h"
#include "records/exam_store.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace hc::records;
using namespace hc::exporting;

constexpr int kWanted = 10'000;

using hc::bench::benchDatabase;
using hc::bench::scratchFolder;

// The newest days of the database holding at least 10,000 examinations: the
// range the export bar would be given for them.
struct Range {
    int first = 0;
    int last = 0;
};

Range newestDays(const ExamStore& store)
{
    std::vector<int> days;
    const auto all = store.recordsIn(0, store.count() - 1);
    if (!all)
        return {};
    for (const ExamRecord& r : *all)
        if (r.isExamination() && r.time)
            days.push_back(dayNumber(r.time->year, r.time->month, r.time->day));
    if (days.size() < std::size_t(kWanted))
        return {};
    std::sort(days.begin(), days.end());
    return { days[days.size() - kWanted], days.back() };
}

struct Prepared {
    ExamStore store;
    ExportFilter filter;
    bool ok = false;

    explicit Prepared(benchmark::State& state)
    {
        if (benchDatabase().empty() || store.open(benchDatabase()) != OpenStatus::Ok) {
            state.SkipWithError("HC_BENCH_DB names no database (run scripts/bench)");
            return;
        }
        const Range range = newestDays(store);
        if (range.first == 0) {
            state.SkipWithError("the database holds fewer than 10,000 examinations");
            return;
        }
        filter = { range.first, range.last, "所有科", std::nullopt };
        ok = true;
    }
};

void exportWorkbook(benchmark::State& state, WorkbookFormat format, const char* name)
{
    Prepared p(state);
    if (!p.ok)
        return;
    const fs::path out = scratchFolder() / name;
    std::size_t rows = 0;
    for (auto _ : state) {
        const Selection selection = selectRows(p.store, p.filter);
        if (writeWorkbook(out, format, selection.rows) != WriteStatus::Ok) {
            state.SkipWithError("cannot write the workbook");
            break;
        }
        rows = selection.rows.size();
    }
    state.counters["examinations"] = static_cast<double>(rows);
    std::error_code ec;
    state.counters["MB"] = static_cast<double>(fs::file_size(out, ec)) / 1e6;
    fs::remove(out, ec);
}

void Export10kXls(benchmark::State& state)
{
    exportWorkbook(state, WorkbookFormat::Xls, "export-10k.xls");
}

void Export10kXlsx(benchmark::State& state)
{
    exportWorkbook(state, WorkbookFormat::Xlsx, "export-10k.xlsx");
}

void Export10k_reference(benchmark::State& state)
{
    Prepared p(state);
    if (!p.ok)
        return;
    const fs::path out = scratchFolder() / "export-10k.txt";
    std::size_t rows = 0;
    for (auto _ : state) {
        const Selection selection = selectRows(p.store, p.filter);
        std::FILE* f = std::fopen(out.c_str(), "wb");
        if (!f) {
            state.SkipWithError("cannot write the plain file");
            break;
        }
        for (const Row& row : selection.rows) {
            for (std::size_t c = 0; c < row.size(); ++c) {
                std::fwrite(row[c].data(), 1, row[c].size(), f);
                std::fputc(c + 1 < row.size() ? '\t' : '\n', f);
            }
        }
        std::fflush(f);
        ::fsync(::fileno(f));
        std::fclose(f);
        rows = selection.rows.size();
    }
    state.counters["examinations"] = static_cast<double>(rows);
    std::error_code ec;
    fs::remove(out, ec);
}

} // namespace

BENCHMARK(Export10kXls)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Export10kXlsx)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Export10k_reference)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
