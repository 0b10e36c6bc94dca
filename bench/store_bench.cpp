// The examination store at 100,000 examinations: the tree read at login
// against one bare SQLite query over the same five columns, and showing one
// examination (its record with the picture, decoded).
//
// The database is made once in the temporary folder (hcultws-bench/) and kept
// for later runs; delete that folder to make it again.

#include "platform/imaging.h"
#include "records/exam_store.h"
#include "records/sample_examinations.h"
#include "records/save_examination.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace hc::records;

constexpr int kExaminations = 100000;

// A report picture at the large layout's full size, as saving would store it.
std::vector<std::uint8_t> fullSizePicture()
{
    hc::platform::RgbImage image(592, 231);
    std::mt19937 random(5);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            std::uint8_t* p = image.row(y) + x * 3;
            const int speckle = static_cast<int>(random() % 50);
            p[0] = static_cast<std::uint8_t>((x * 200 / image.width + speckle) & 0xFF);
            p[1] = static_cast<std::uint8_t>((y * 200 / image.height + speckle) & 0xFF);
            p[2] = static_cast<std::uint8_t>(60 + speckle);
        }
    }
    return hc::platform::encodeJpeg(image, 75);
}

const fs::path& database()
{
    static const fs::path path = [] {
        const fs::path folder = fs::temp_directory_path() / "hcultws-bench";
        fs::create_directories(folder);
        const fs::path edb = folder / "store-100k.edb";
        ExamStore store;
        if (store.open(edb) == OpenStatus::Ok && store.count() > kExaminations)
            return edb;
        store.close();
        std::fprintf(stderr, "making %s ...\n", edb.c_str());
        ExamStore::create(edb);
        store.open(edb);
        SampleExaminations samples(kExaminations, 42);
        std::vector<Examination> batch;
        while (samples.remaining() > 0) {
            batch.clear();
            while (samples.remaining() > 0 && batch.size() < 5000)
                batch.push_back(samples.next());
            saveExaminations(store, batch);
        }
        Examination last = samples.remaining() ? samples.next() : SampleExaminations(1, 7).next();
        last.time = { 2024, 12, 31, 17, 0, 0 };
        last.jpeg = fullSizePicture();
        saveExamination(store, last);
        return edb;
    }();
    return path;
}

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return 0;
}

// The baseline: one query reading the five tree columns of every record.
void BM_BareTreeQuery(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(database().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(db,
               "SELECT 项目索引, 父项索引, 图片索引, 选中图片索引, 项目名称 FROM 超声库 ORDER BY 键", -1,
               &stmt, nullptr)
            != SQLITE_OK) {
        state.SkipWithError("cannot query the database");
        sqlite3_close(db);
        return;
    }
    for (auto _ : state) {
        std::int64_t sum = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            sum += sqlite3_column_int(stmt, 0) + sqlite3_column_int(stmt, 1) + sqlite3_column_int(stmt, 2)
                + sqlite3_column_int(stmt, 3) + sqlite3_column_bytes(stmt, 4);
            benchmark::DoNotOptimize(sqlite3_column_text(stmt, 4));
        }
        sqlite3_reset(stmt);
        benchmark::DoNotOptimize(sum);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_BareTreeQuery)->Unit(benchmark::kMillisecond);

// What the login reads for the tree: every record's five tree columns as rows.
void BM_TreeRows(benchmark::State& state)
{
    ExamStore store;
    if (store.open(database()) != OpenStatus::Ok) {
        state.SkipWithError("cannot open the database");
        return;
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto tree = store.treeRows();
        rows = tree.size();
        benchmark::DoNotOptimize(tree.data());
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_TreeRows)->Unit(benchmark::kMillisecond);

// The store's side of a login: open exclusively, check the schema, read the tree.
void BM_OpenAndTreeRows(benchmark::State& state)
{
    const long before = residentKilobytes();
    long after = before;
    for (auto _ : state) {
        ExamStore store;
        if (store.open(database()) != OpenStatus::Ok) {
            state.SkipWithError("cannot open the database");
            return;
        }
        benchmark::DoNotOptimize(store.needsUpgrade());
        const auto tree = store.treeRows();
        benchmark::DoNotOptimize(tree.data());
        after = std::max(after, residentKilobytes());
    }
    state.counters["resident_MB"] = static_cast<double>(after) / 1024.0;
    state.counters["growth_MB"] = static_cast<double>(after - before) / 1024.0;
}
BENCHMARK(BM_OpenAndTreeRows)->Unit(benchmark::kMillisecond);

// A click on an examination: find it by tree index, read it with its picture,
// decode the JPEG to an image ready for display.
void BM_ShowExamination(benchmark::State& state)
{
    ExamStore store;
    if (store.open(database()) != OpenStatus::Ok) {
        state.SkipWithError("cannot open the database");
        return;
    }
    const bool fullSize = state.range(0) == 1;
    std::vector<int> examinations;
    for (const TreeRow& row : store.treeRows()) {
        if (row.imageIndex < kImageFolderClosed)
            examinations.push_back(row.itemIndex);
    }
    std::mt19937 random(9);
    const int last = store.count() - 1;
    std::size_t pictureBytes = 0;
    for (auto _ : state) {
        const int index = fullSize ? last : examinations[random() % examinations.size()];
        const auto located = store.recordByItem(index, WithPicture::Yes);
        const QImage picture = hc::platform::decodeJpegToQImage(located->record.picture);
        pictureBytes = located->record.picture.size();
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["picture_bytes"] = static_cast<double>(pictureBytes);
}
BENCHMARK(BM_ShowExamination)->Arg(0)->Arg(1)->ArgNames({ "full_size" })->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
