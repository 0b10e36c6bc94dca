// The examination store on realistic data: 100,000 examinations whose report
// pictures are composed like a real save (one or two 720 x 576 frames, JPEG
// quality 75, 100-200 KB) and whose texts come from the quick templates.
// Every operation is set against its plain reference measured in the same run:
//   login (open + tree rows + tree model)  vs  the bare SELECT of the tree columns
//   click (record with picture + decode)   vs  the bare decode of the picture
//   save with picture, durable             vs  a bare INSERT of the bytes with fsync
// plus counting, deleting a year (what the physician waits for, then freeing the
// pictures slice by slice) and writing the tree state of a whole year.
// "first_ms" is the first iteration in this process; the mean is over all.
//
// The databases are made once in the temporary folder (hcultws-bench/, about
// 16 GB) and kept for later runs; delete that folder to make them again.
// Run by hand: build/bench/store_bench [--benchmark_filter=...]

#include "platform/imaging.h"
#include "records/exam_store.h"
#include "records/save_examination.h"
#include "records/tree_deletion.h"
#include "records/tree_state.h"
#include "records/tree_statistics.h"
#include "report/qimage_bridge.h"
#include "tools/samples/sample_examinations.h"
#include "ui/record_tree_model.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace hc::records;
using hc::samples::SampleExaminations;
using Clock = std::chrono::steady_clock;

constexpr int kExaminations = 100'000;

fs::path benchFolder()
{
    const fs::path folder = fs::temp_directory_path() / "hcultws-bench";
    fs::create_directories(folder);
    return folder;
}

// A store of `count` sample examinations over 2015-2024 (about 10,000 a year
// at 100,000), made once.
fs::path makeDatabase(const std::string& name, int count)
{
    const fs::path edb = benchFolder() / name;
    {
        ExamStore store;
        if (store.open(edb) == OpenStatus::Ok && store.count() > count)
            return edb;
    }
    std::fprintf(stderr, "making %s (%d examinations) ...\n", edb.c_str(), count);
    ExamStore::create(edb);
    ExamStore store;
    store.open(edb);
    SampleExaminations samples(count, 42, { 2015, 1, 2, 8, 0, 0 }, { 2024, 12, 30, 18, 0, 0 });
    std::vector<Examination> batch;
    while (samples.remaining() > 0) {
        batch.clear();
        while (samples.remaining() > 0 && batch.size() < 2000)
            batch.push_back(samples.next());
        if (!saveExaminations(store, batch)) {
            std::fprintf(stderr, "cannot fill %s: %s\n", edb.c_str(), store.errorText().c_str());
            std::exit(1);
        }
    }
    return edb;
}

const fs::path& bigDatabase()
{
    static const fs::path path = makeDatabase("real-100k.edb", kExaminations);
    return path;
}

// The first iteration of each benchmark in this process.
class FirstRun {
public:
    explicit FirstRun(const std::string& name)
        : m_name(name)
    {
    }
    template <class F> void time(benchmark::State& state, F&& body)
    {
        auto [it, isFirst] = firsts().try_emplace(m_name, 0.0);
        double& first = it->second;
        if (isFirst) {
            const auto start = Clock::now();
            body();
            first = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        } else {
            body();
        }
        state.counters["first_ms"] = first;
    }

private:
    static std::map<std::string, double>& firsts()
    {
        static std::map<std::string, double> map;
        return map;
    }
    std::string m_name;
};

template <class F> void timed(benchmark::State& state, const char* name, F&& body)
{
    FirstRun first(name);
    bool once = false;
    for (auto _ : state) {
        if (!once) {
            first.time(state, body);
            once = true;
        } else {
            body();
        }
    }
}

// ---- login

// Reference: a fresh connection and the plain SELECT of the five tree columns.
void BM_Login_Reference_PlainSelect(benchmark::State& state)
{
    const std::string path = bigDatabase().string();
    timed(state, "plain select", [&] {
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(db, "SELECT 项目索引, 父项索引, 图片索引, 选中图片索引, 项目名称 FROM 超声库 ORDER BY 键",
            -1, &stmt, nullptr);
        std::int64_t sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            sum += sqlite3_column_int(stmt, 0) + sqlite3_column_bytes(stmt, 4);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        benchmark::DoNotOptimize(sum);
    });
}
BENCHMARK(BM_Login_Reference_PlainSelect)->Unit(benchmark::kMillisecond);

// The login's side of the store and the tree: open exclusively, check the
// schema, read the tree rows and link the tree model.
void BM_Login_OpenToFilledTree(benchmark::State& state)
{
    const fs::path path = bigDatabase();
    hc::ui::RecordTreeModel model;
    timed(state, "login", [&] {
        ExamStore store;
        if (store.open(path) != OpenStatus::Ok)
            std::abort();
        benchmark::DoNotOptimize(store.needsUpgrade());
        model.fill(store.treeRows());
    });
    state.counters["items"] = model.itemCount();
}
BENCHMARK(BM_Login_OpenToFilledTree)->Unit(benchmark::kMillisecond);

// ---- click

std::vector<int> examinationItems(ExamStore& store)
{
    std::vector<int> out;
    for (const TreeRow& row : store.treeRows()) {
        if (row.imageIndex < kImageFolderClosed)
            out.push_back(row.itemIndex);
    }
    return out;
}

// Reference: the bare decode of stored pictures (fresh buffers each time).
void BM_Click_Reference_BareDecode(benchmark::State& state)
{
    ExamStore store;
    store.open(bigDatabase());
    const auto items = examinationItems(store);
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int i = 0; i < 8; ++i)
        pictures.push_back(store.recordByItem(items[i * 997 % items.size()], WithPicture::Yes)->record.picture);
    std::size_t n = 0;
    timed(state, "bare decode", [&] {
        const auto image = hc::platform::decodeJpeg(pictures[n++ % pictures.size()]);
        benchmark::DoNotOptimize(image->pixels.data());
    });
}
BENCHMARK(BM_Click_Reference_BareDecode)->Unit(benchmark::kMillisecond);

// A click on an examination: find it by tree index, read it with its picture,
// decode the picture into the record area's reused image.
void BM_Click_ShowExamination(benchmark::State& state)
{
    ExamStore store;
    store.open(bigDatabase());
    const auto items = examinationItems(store);
    std::mt19937 random(9);
    QImage shown;
    std::size_t bytes = 0;
    timed(state, "click", [&] {
        const auto located = store.recordByItem(items[random() % items.size()], WithPicture::Yes);
        hc::report::decodeJpegInto(located->record.picture, shown);
        bytes = located->record.picture.size();
        benchmark::DoNotOptimize(shown.constBits());
    });
    state.counters["picture_KB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_Click_ShowExamination)->Unit(benchmark::kMillisecond);

// ---- count

void BM_Count(benchmark::State& state)
{
    ExamStore store;
    store.open(bigDatabase());
    // A day, a month and a year in the middle of the table.
    const auto rows = store.treeRows();
    const int middle = static_cast<int>(rows.size() / 2);
    int item = middle;
    const int kind = static_cast<int>(state.range(0));
    while (item > 0
        && !(kind == 0 ? rows[item].imageIndex < kImageFolderClosed
                : kind == 1 ? rows[item].imageIndex >= kImageFolderClosed && rows[item].parentIndex >= 0
                            : rows[item].parentIndex < 0))
        --item;
    std::string message;
    timed(state, kind == 0 ? "count day" : kind == 1 ? "count month" : "count year",
        [&] { message = *countMessage(store, item); });
    state.SetLabel(message);
}
BENCHMARK(BM_Count)->Arg(0)->Arg(1)->Arg(2)->ArgNames({ "day_month_year" })->Unit(benchmark::kMillisecond);

// ---- save

// Reference: a fresh two-table file; each iteration inserts the same bytes in
// one durable transaction (rollback journal, synchronous FULL).
void BM_Save_Reference_InsertWithFsync(benchmark::State& state)
{
    const fs::path path = benchFolder() / "plain-insert.db";
    fs::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; CREATE TABLE t (k INTEGER PRIMARY KEY, b BLOB)",
        nullptr, nullptr, nullptr);
    SampleExaminations sample(1, 3);
    const auto picture = sample.next().jpeg;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t (b) VALUES (?1)", -1, &stmt, nullptr);
    timed(state, "plain insert", [&] {
        sqlite3_bind_blob(stmt, 1, picture.data(), static_cast<int>(picture.size()), SQLITE_STATIC);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    });
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    fs::remove(path);
}
BENCHMARK(BM_Save_Reference_InsertWithFsync)->Unit(benchmark::kMillisecond);

// 记录备案 of one examination with its report picture, durable commit included,
// into the 100,000-examination table (the saves stay; they go under 2024年12月).
void BM_Save_WithPicture(benchmark::State& state)
{
    ExamStore store;
    store.open(bigDatabase());
    SampleExaminations samples(64, 5, { 2024, 12, 31, 8, 0, 0 }, { 2024, 12, 31, 18, 0, 0 });
    std::vector<Examination> exams;
    while (samples.remaining() > 0)
        exams.push_back(samples.next());
    std::size_t n = 0;
    timed(state, "save", [&] {
        if (!saveExamination(store, exams[n++ % exams.size()]))
            std::abort();
    });
    state.counters["picture_KB"] = static_cast<double>(exams[0].jpeg.size()) / 1024.0;
}
BENCHMARK(BM_Save_WithPicture)->Unit(benchmark::kMillisecond)->Iterations(20);

// ---- delete a year, tree state: on a copy of the main file with an empty
// companion (the deletion does not touch the companion; freeing is measured
// on its own below).

fs::path copyOfMainFile()
{
    const fs::path edb = benchFolder() / "copy.edb";
    ExamStore::create(edb);
    fs::copy_file(bigDatabase(), edb, fs::copy_options::overwrite_existing);
    return edb;
}

int firstYearItem(ExamStore& store, int nth)
{
    int seen = 0;
    for (const TreeRow& row : store.treeRows()) {
        if (row.parentIndex == -1 && seen++ == nth)
            return row.itemIndex;
    }
    return -1;
}

void BM_DeleteYear(benchmark::State& state)
{
    int examinations = 0;
    FirstRun first("delete year");
    for (auto _ : state) {
        state.PauseTiming();
        ExamStore store;
        store.open(copyOfMainFile());
        const int year = firstYearItem(store, 0);
        examinations = countYear(store, year);
        state.ResumeTiming();
        first.time(state, [&] {
            if (!deleteSubtree(store, year).ok)
                std::abort();
        });
        state.PauseTiming();
        store.close();
        state.ResumeTiming();
    }
    state.counters["examinations"] = examinations;
}
BENCHMARK(BM_DeleteYear)->Unit(benchmark::kMillisecond)->Iterations(3);

// One idle slice freeing the texts and pictures of 16 deleted examinations,
// on a small realistic store whose months are deleted one after another.
void BM_DeleteYear_FreeingSlice(benchmark::State& state)
{
    const fs::path edb = makeDatabase("real-2k.edb", 2000);
    ExamStore store;
    store.open(edb);
    FirstRun first("freeing slice");
    int slices = 0;
    for (auto _ : state) {
        if (!store.hasDeletedContent()) {
            state.PauseTiming();
            const auto rows = store.treeRows();
            int month = -1;
            for (const TreeRow& row : rows) {
                if (row.parentIndex >= 0 && row.imageIndex >= kImageFolderClosed && countMonth(store, row.itemIndex) > 0) {
                    month = row.itemIndex;
                    break;
                }
            }
            if (month < 0) {
                state.SkipWithError("the store ran out of examinations; delete real-2k.edb");
                break;
            }
            deleteSubtree(store, month);
            state.ResumeTiming();
        }
        first.time(state, [&] { store.freeDeletedContent(16); });
        ++slices;
    }
    state.counters["slices"] = slices;
}
BENCHMARK(BM_DeleteYear_FreeingSlice)->Unit(benchmark::kMillisecond)->Iterations(30);

// "*" on a year: the state of its folders (Arg 0), or of every item of the year
// (Arg 1, the worst a batch can hold), in one transaction.
void BM_TreeStateOfAYear(benchmark::State& state)
{
    ExamStore store;
    store.open(copyOfMainFile());
    const int year = firstYearItem(store, 1);
    const int end = subtreeEnd(store, year);
    const auto rows = store.treeRows();
    std::vector<TreeStateChange> changes;
    for (int item = year; item <= end; ++item) {
        if (state.range(0) == 1 || rows[item].imageIndex >= kImageFolderClosed)
            changes.push_back({ item, true });
    }
    bool expanded = true;
    timed(state, state.range(0) ? "state every item" : "state folders", [&] {
        for (auto& c : changes)
            c.expanded = expanded;
        expanded = !expanded;
        if (!writeTreeStates(store, changes).ok)
            std::abort();
    });
    state.counters["items"] = static_cast<double>(changes.size());
}
BENCHMARK(BM_TreeStateOfAYear)->Arg(0)->Arg(1)->ArgNames({ "every_item" })->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
