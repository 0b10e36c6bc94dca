// Backup, audit trail and their cost to the physician's work, on 100,000
// sample examinations (2015-2024, texts from the quick templates, report
// pictures composed like a real save at an eighth of their width and height,
// as `hcultws-cli db seed --small-pictures` makes them):
//   backup alone (copy and verification)       vs  cp of the same two files + sync
//     counters: MB_per_s of each
//   backup with a save between every two steps
//     counter: worst_wait_ms (the longest step: the most a save waits)
//   save with its audit entry                   vs  the save alone
//
// The database is made once in the temporary folder (hcultws-bench/,
// backup-100k.edb) and kept; the backups go to a folder that is emptied.
// Run by hand: build/bench/backup_bench [--benchmark_filter=...]

#include "records/audit_trail.h"
#include "records/audited_changes.h"
#include "records/exam_store.h"
#include "records/save_examination.h"
#include "records/store_backup.h"
#include "tools/samples/sample_examinations.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace hc::records;
using Clock = std::chrono::steady_clock;

constexpr int kExaminations = 100'000;

fs::path benchFolder()
{
    const fs::path folder = fs::temp_directory_path() / "hcultws-bench";
    fs::create_directories(folder);
    return folder;
}

const fs::path& database()
{
    static const fs::path edb = [] {
        const fs::path path = benchFolder() / "backup-100k.edb";
        {
            ExamStore store;
            if (store.open(path) == OpenStatus::Ok && store.count() > kExaminations)
                return path;
        }
        std::fprintf(stderr, "making %s (%d examinations) ...\n", path.c_str(), kExaminations);
        fs::remove(path);
        fs::remove(ExamStore::companionPath(path));
        ExamStore::create(path);
        ExamStore store;
        store.open(path);
        hc::samples::SampleExaminations samples(
            kExaminations, 42, { 2015, 1, 2, 8, 0, 0 }, { 2024, 12, 30, 18, 0, 0 }, 8);
        std::vector<Examination> batch;
        while (samples.remaining() > 0) {
            batch.clear();
            while (samples.remaining() > 0 && batch.size() < 5000)
                batch.push_back(samples.next());
            if (!saveExaminations(store, batch)) {
                std::fprintf(stderr, "cannot fill %s: %s\n", path.c_str(), store.errorText().c_str());
                std::exit(1);
            }
        }
        return path;
    }();
    return edb;
}

fs::path emptyFolder(const char* name)
{
    const fs::path folder = benchFolder() / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

double megabytes()
{
    return static_cast<double>(
               fs::file_size(database()) + fs::file_size(ExamStore::companionPath(database())))
        / (1024.0 * 1024.0);
}

Examination oneExamination(int n)
{
    static hc::samples::SampleExaminations samples(
        1'000'000, 7, { 2025, 1, 2, 8, 0, 0 }, { 2025, 12, 30, 18, 0, 0 }, 8);
    (void)n;
    return samples.next();
}

// range(0) 1: a save between every two steps (the worst wait is what counts);
// 0: the backup alone (its throughput, copy and verification together).
void BM_Backup(benchmark::State& state)
{
    const bool saving = state.range(0) == 1;
    ExamStore store;
    if (store.open(database()) != OpenStatus::Ok) {
        state.SkipWithError("no database");
        return;
    }
    const double size = megabytes();
    double worst = 0;
    double seconds = 0;
    int saves = 0;
    for (auto _ : state) {
        const fs::path folder = emptyFolder("backups");
        const auto started = Clock::now();
        StoreBackup backup(store, folder, "管理员", { 2026, 1, 1, 12, 0, 0 });
        for (;;) {
            const auto before = Clock::now();
            const bool more = backup.step();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - before).count());
            if (!more)
                break;
            if (saving && !saveExamination(store, oneExamination(saves++))) {
                state.SkipWithError("save failed");
                return;
            }
        }
        seconds += std::chrono::duration<double>(Clock::now() - started).count();
        if (!backup.outcome().ok) {
            state.SkipWithError(backup.outcome().error.c_str());
            return;
        }
    }
    state.counters["worst_wait_ms"] = worst;
    state.counters["saves"] = saves;
    state.counters["MB"] = size;
    if (!saving)
        state.counters["MB_per_s"] = size * static_cast<double>(state.iterations()) / seconds;
}

void BM_CopyReference(benchmark::State& state)
{
    const double size = megabytes();
    double seconds = 0;
    for (auto _ : state) {
        const fs::path folder = emptyFolder("copies");
        const auto started = Clock::now();
        const std::string command = "cp '" + database().string() + "' '"
            + ExamStore::companionPath(database()).string() + "' '" + folder.string() + "/' && sync";
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("cp failed");
            return;
        }
        seconds += std::chrono::duration<double>(Clock::now() - started).count();
    }
    state.counters["MB_per_s"] = size * static_cast<double>(state.iterations()) / seconds;
}

// The save with its entry, and the save alone, in the same run.
void BM_Save(benchmark::State& state)
{
    const bool audited = state.range(0) == 1;
    ExamStore store;
    if (store.open(database()) != OpenStatus::Ok) {
        state.SkipWithError("no database");
        return;
    }
    int n = 0;
    for (auto _ : state) {
        const Examination e = oneExamination(n++);
        const bool ok = audited ? saveAudited(store, e, "李医生", { 2026, 1, 1, 12, 0, 0 }).has_value()
                                : saveExamination(store, e).has_value();
        if (!ok) {
            state.SkipWithError("save failed");
            return;
        }
    }
}

} // namespace

BENCHMARK(BM_Backup)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_CopyReference)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Save)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK_MAIN();
