// Each operation the physician waits for beside the plain operation it is
// built on, measured in the same run on the same database: X and
// X_reference. scripts/bench seeds the database, runs this with repetitions
// and prints the medians side by side with their ratio.
//
// HC_BENCH_DB names the seeded database (the .edb); HC_BENCH_SCRATCH a folder
// for the copies and scratch files (default: beside the database).
//
// The *_first benchmarks and Memory_* run one iteration: scripts/bench runs
// each alone in a fresh process, so they measure what a physician meets right
// after starting the program (no statement, buffer or heap warmed up yet).

#include "app/machine.h"
#include "app/program_session.h"
#include "app/settings.h"
#include "bench/bench_database.h"
#include "platform/imaging.h"
#include "records/exam_store.h"
#include "records/save_examination.h"
#include "records/tree_deletion.h"
#include "records/tree_statistics.h"
#include "report/qimage_bridge.h"
#include "ui/main_window.h"
#include "ui/message_box_prompter.h"
#include "ui/prompter.h"
#include "ui/record_tree_model.h"
#include "ui/record_tree_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace hc::records;

using hc::bench::benchDatabase;
using hc::bench::scratchFolder;

long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

bool haveDatabase(benchmark::State& state)
{
    if (benchDatabase().empty() || !fs::exists(benchDatabase())) {
        state.SkipWithError("HC_BENCH_DB names no database (run scripts/bench)");
        return false;
    }
    return true;
}

// Lets every message pass and answers every question with yes (the size
// warning of a large companion among them): nothing waits for a person.
class AnsweringPrompter final : public hc::ui::Prompter {
public:
    void inform(QWidget*, const QString&, const QString&, Icon) override { }
    bool askYesNo(QWidget*, const QString&, const QString&, bool) override { return true; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    int runDialog(QDialog&) override { return 0; }
};

// The program as a physician starts it, with the seeded database chosen and
// no password: the window shown, the login page waiting for 登录.
struct Workstation {
    QTemporaryDir dir;
    hc::app::Settings settings { fs::path(dir.filePath(QStringLiteral("set.dll")).toStdString()) };
    ExamStore store;
    hc::app::ProgramSession session { settings, store,
        hc::app::Machine(
            {}, std::filesystem::path(dir.path().toStdString()), {}, &hc::app::Machine::localClock) };
    AnsweringPrompter prompter;
    std::unique_ptr<hc::ui::MainWindow> window;

    Workstation()
    {
        settings.load();
        settings.setDatabasePath(benchDatabase().string());
        window = std::make_unique<hc::ui::MainWindow>(hc::ui::LayoutKind::Large, session, prompter);
        window->show();
        QCoreApplication::processEvents();
    }

    // Presses 登录 and lets the window paint the filled tree.
    bool logIn()
    {
        auto* button = window->findChild<QPushButton*>(QStringLiteral("大确定登录按钮"));
        if (!button)
            return false;
        button->click();
        QCoreApplication::processEvents();
        return window->isLoggedIn();
    }

    hc::ui::RecordTreeView* tree() const { return window->findChild<hc::ui::RecordTreeView*>(); }

    // Opens the page the tree is on (记录), as the physician does before clicking in it,
    // and lets the window run idle for the moment that takes a hand at least.
    void showRecordPage()
    {
        auto* pages = window->findChild<QTabWidget*>(QStringLiteral("大主高级选择夹"));
        for (int i = 0; pages && i < pages->count(); ++i)
            if (pages->tabText(i) == QStringLiteral("记录"))
                pages->setCurrentIndex(i);
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }

    // The examination items of the filled tree.
    std::vector<int> examinations() const
    {
        std::vector<int> items;
        const auto* model = tree() ? dynamic_cast<const hc::ui::RecordTreeModel*>(tree()->model()) : nullptr;
        for (int item = 0; model && item < model->itemCount(); ++item)
            if (model->row(item).imageIndex < kImageFolderClosed)
                items.push_back(item);
        return items;
    }
};

// A report picture the size a real save makes: two 720 × 576 frames side by
// side scaled into 1477 × 576, speckled like an ultrasound image, quality 75.
const std::vector<std::uint8_t>& savedPicture()
{
    static const std::vector<std::uint8_t> bytes = [] {
        hc::platform::RgbImage image(1477, 576);
        std::mt19937 random(5);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                std::uint8_t* p = image.row(y) + x * 3;
                const int fan = (x % 738 - 369) * (x % 738 - 369) + (y - 40) * (y - 40) < 500 * 500 ? 90 : 0;
                const auto v = static_cast<std::uint8_t>(fan + static_cast<int>(random() % 80));
                p[0] = p[1] = p[2] = v;
            }
        return hc::platform::encodeJpeg(image, 75);
    }();
    return bytes;
}

// ---- log in: open and read the tree vs one SELECT of the tree columns on a fresh connection

void Login(benchmark::State& state)
{
    if (!haveDatabase(state))
        return;
    for (auto _ : state) {
        ExamStore store;
        if (store.open(benchDatabase()) != OpenStatus::Ok) {
            state.SkipWithError("cannot open the database");
            return;
        }
        benchmark::DoNotOptimize(store.needsUpgrade());
        const auto rows = store.treeRows();
        benchmark::DoNotOptimize(rows.data());
    }
}

void Login_reference(benchmark::State& state)
{
    if (!haveDatabase(state))
        return;
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(benchDatabase().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db,
                "SELECT \"项目索引\", \"父项索引\", \"图片索引\", \"选中图片索引\", \"项目名称\" FROM \"超声库\"", -1,
                &s, nullptr)
            != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_close(db);
            return;
        }
        while (sqlite3_step(s) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int(s, 0) + sqlite3_column_int(s, 1)
                + sqlite3_column_int(s, 2) + sqlite3_column_int(s, 3));
            benchmark::DoNotOptimize(sqlite3_column_text(s, 4));
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
}

// ---- log in through the window: 登录 pressed until the filled tree is painted

void LoginWindow(benchmark::State& state)
{
    if (!haveDatabase(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        auto station = std::make_unique<Workstation>();
        state.ResumeTiming();
        if (!station->logIn()) {
            state.SkipWithError("the login failed");
            return;
        }
        state.PauseTiming();
        station.reset();
        state.ResumeTiming();
    }
}

// ---- click in the window: the examination item clicked until its record and picture are painted

void ClickWindow(benchmark::State& state)
{
    if (!haveDatabase(state))
        return;
    Workstation station;
    if (!station.logIn() || station.examinations().empty()) {
        state.SkipWithError("the login failed");
        return;
    }
    station.showRecordPage();
    const std::vector<int> items = station.examinations();
    std::mt19937 random(9);
    for (auto _ : state) {
        emit station.tree()->itemClicked(items[random() % items.size()]);
        QCoreApplication::processEvents();
    }
}

// ---- click: the record with its picture read and decoded vs decoding the JPEG alone

struct Clicks {
    ExamStore store;
    std::vector<int> examinations;
    std::vector<std::uint8_t> picture;

    bool load()
    {
        if (store.open(benchDatabase()) != OpenStatus::Ok)
            return false;
        for (const TreeRow& row : store.treeRows())
            if (row.imageIndex < kImageFolderClosed)
                examinations.push_back(row.itemIndex);
        return !examinations.empty();
    }
};

void Click(benchmark::State& state)
{
    if (!haveDatabase(state))
        return;
    Clicks clicks;
    if (!clicks.load()) {
        state.SkipWithError("cannot open the database");
        return;
    }
    std::mt19937 random(9);
    for (auto _ : state) {
        const int index = clicks.examinations[random() % clicks.examinations.size()];
        const auto located = clicks.store.recordByItem(index, WithPicture::Yes);
        const QImage picture = hc::report::decodeJpegToQImage(located->record.picture);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

void Click_reference(benchmark::State& state)
{
    if (!haveDatabase(state))
        return;
    std::vector<std::vector<std::uint8_t>> pictures;
    {
        Clicks clicks;
        if (!clicks.load()) {
            state.SkipWithError("cannot open the database");
            return;
        }
        std::mt19937 random(9);
        for (int i = 0; i < 64; ++i)
            pictures.push_back(clicks.store.recordByItem(clicks.examinations[random() % clicks.examinations.size()],
                WithPicture::Yes)->record.picture);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const QImage picture = hc::report::decodeJpegToQImage(pictures[next++ % pictures.size()]);
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// ---- save with picture (durable commit included) vs a bare INSERT of the same bytes with fsync

fs::path saveCopy()
{
    // Saves go into a small database of their own, so the seeded one keeps its size.
    const fs::path edb = scratchFolder() / "保存.edb";
    ExamStore probe;
    if (probe.open(edb) != OpenStatus::Ok) {
        for (const char* name : { "保存.edb", "保存.edt" })
            fs::remove(scratchFolder() / name);
        ExamStore::create(edb);
    }
    return edb;
}

void SaveWithPicture(benchmark::State& state)
{
    ExamStore store;
    if (store.open(saveCopy()) != OpenStatus::Ok) {
        state.SkipWithError("cannot make the save database");
        return;
    }
    Examination exam;
    exam.name = "张三";
    exam.sexText = "男";
    exam.age = "45";
    exam.ageUnitText = "岁";
    exam.addressCaption = "住院号";
    exam.address = "123456";
    exam.department = "内科";
    exam.findings = std::string(600, 'a');
    exam.impression = std::string(200, 'b');
    exam.time = { 2025, 3, 4, 9, 0, 0 };
    exam.jpeg = savedPicture();
    for (auto _ : state) {
        if (!saveExamination(store, exam)) {
            state.SkipWithError("the save failed");
            return;
        }
    }
    state.counters["picture_kB"] = static_cast<double>(savedPicture().size()) / 1024.0;
}

void SaveWithPicture_reference(benchmark::State& state)
{
    const fs::path file = scratchFolder() / "bare-insert.db";
    fs::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
        "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
        "CREATE TABLE t (a TEXT, b TEXT, c BLOB)",
        nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?1, ?2, ?3)", -1, &s, nullptr);
    const std::string text(800, 'a');
    for (auto _ : state) {
        sqlite3_bind_text(s, 1, "张三", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 2, text.c_str(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_bind_blob(s, 3, savedPicture().data(), static_cast<int>(savedPicture().size()), SQLITE_STATIC);
        if (sqlite3_step(s) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(db));
            break;
        }
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// ---- count from the tree menu (a year, a month, a day in turn) vs a bare
// count(*) over the same rows on an open connection

struct CountTargets {
    int year = -1, yearEnd = -1, month = -1, monthEnd = -1, day = -1;
};

// The largest year of the seeded table, its first month and that month's first examination.
CountTargets countTargets(const std::vector<TreeRow>& rows)
{
    CountTargets t;
    int best = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].parentIndex != -1)
            continue;
        std::size_t end = i + 1;
        while (end < rows.size() && rows[end].parentIndex != -1)
            ++end;
        if (static_cast<int>(end - i) > best) {
            best = static_cast<int>(end - i);
            t.year = static_cast<int>(i);
            t.yearEnd = static_cast<int>(end) - 1;
        }
    }
    if (t.year >= 0 && t.year + 2 <= t.yearEnd) {
        t.month = t.year + 1;
        t.day = t.year + 2;
        int end = t.month + 1;
        while (end <= t.yearEnd && rows[static_cast<std::size_t>(end)].parentIndex != t.year)
            ++end;
        t.monthEnd = end - 1;
    }
    return t;
}

void Count(benchmark::State& state)
{
    if (!haveDatabase(state))
        return;
    ExamStore store;
    if (store.open(benchDatabase()) != OpenStatus::Ok) {
        state.SkipWithError("cannot open the database");
        return;
    }
    const CountTargets t = countTargets(store.treeRows());
    if (t.day < 0) {
        state.SkipWithError("no year with a month and an examination");
        return;
    }
    const int items[] = { t.year, t.month, t.day };
    std::size_t next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(countMessage(store, items[next++ % 3]));
    state.counters["year_items"] = t.yearEnd - t.year + 1;
}

void Count_reference(benchmark::State& state)
{
    if (!haveDatabase(state))
        return;
    CountTargets t;
    {
        ExamStore store;
        if (store.open(benchDatabase()) != OpenStatus::Ok) {
            state.SkipWithError("cannot open the database");
            return;
        }
        t = countTargets(store.treeRows());
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(benchDatabase().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM \"超声库\" WHERE \"项目索引\" BETWEEN ?1 AND ?2", -1, &s, nullptr);
    const std::pair<int, int> ranges[] = { { t.year, t.yearEnd }, { t.month, t.monthEnd }, { t.day, t.day } };
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& [first, last] = ranges[next++ % 3];
        sqlite3_bind_int(s, 1, first);
        sqlite3_bind_int(s, 2, last);
        if (sqlite3_step(s) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_int(s, 0));
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// ---- year deletion vs an UPDATE over the same rows, each on a fresh copy

struct YearCopy {
    fs::path edb;
    int first = -1;
    int last = -1;
    int examinations = 0;
};

YearCopy copyForDeletion()
{
    YearCopy copy;
    copy.edb = scratchFolder() / "删除.edb";
    const fs::path edt = ExamStore::companionPath(copy.edb);
    const fs::path sourceEdt = ExamStore::companionPath(benchDatabase());
    fs::copy_file(benchDatabase(), copy.edb, fs::copy_options::overwrite_existing);
    // A deletion writes only the .edb (the companion rows are freed later, and
    // not here), so the copied companion serves again while nothing has
    // touched it: it keeps the source's size and time, which any write changes.
    std::error_code ec;
    if (!fs::exists(edt, ec) || fs::file_size(edt, ec) != fs::file_size(sourceEdt, ec)
        || fs::last_write_time(edt, ec) != fs::last_write_time(sourceEdt, ec)) {
        fs::copy_file(sourceEdt, edt, fs::copy_options::overwrite_existing);
        fs::last_write_time(edt, fs::last_write_time(sourceEdt, ec), ec);
    }
    ExamStore store;
    if (store.open(copy.edb) != OpenStatus::Ok)
        return copy;
    const auto rows = store.treeRows();
    // The first year: from the first record to the record before the next year.
    copy.first = 0;
    std::size_t end = 1;
    while (end < rows.size() && rows[end].parentIndex != -1)
        ++end;
    copy.last = static_cast<int>(end) - 1;
    for (std::size_t i = 0; i < end; ++i)
        copy.examinations += rows[i].imageIndex < kImageFolderClosed;
    return copy;
}

void YearDeletion(benchmark::State& state)
{
    if (!haveDatabase(state))
        return;
    int examinations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const YearCopy copy = copyForDeletion();
        examinations = copy.examinations;
        ExamStore store;
        if (copy.first < 0 || store.open(copy.edb) != OpenStatus::Ok) {
            state.SkipWithError("cannot copy the database");
            return;
        }
        state.ResumeTiming();
        // What the physician waits for: the menu's deletion and the tree read again.
        if (!deleteSubtree(store, copy.first).ok) {
            state.SkipWithError("the deletion failed");
            return;
        }
        benchmark::DoNotOptimize(store.treeRows().data());
    }
    state.counters["examinations"] = examinations;
}

// ---- freeing the deleted year's pictures and texts at idle time: one slice
// (its own transaction) per iteration. Runs last: it writes the copy's companion.

void FreeSlice(benchmark::State& state)
{
    if (!haveDatabase(state))
        return;
    // One copy for all repetitions: each goes on freeing where the last stopped.
    static std::optional<YearCopy> copy;
    ExamStore store;
    if (!copy) {
        copy = copyForDeletion();
        if (copy->first < 0 || store.open(copy->edb) != OpenStatus::Ok || !deleteSubtree(store, copy->first).ok) {
            state.SkipWithError("cannot copy the database and delete the year");
            return;
        }
    } else if (store.open(copy->edb) != OpenStatus::Ok) {
        state.SkipWithError("cannot open the copy");
        return;
    }
    for (auto _ : state) {
        if (!store.freeDeletedContent()) {
            state.SkipWithError("the slice failed");
            return;
        }
    }
}

void YearDeletion_reference(benchmark::State& state)
{
    if (!haveDatabase(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        const YearCopy copy = copyForDeletion();
        sqlite3* db = nullptr;
        sqlite3_open(copy.edb.c_str(), &db);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        const std::string update = "UPDATE \"超声库\" SET \"展开项目\" = 1 - \"展开项目\" WHERE \"项目索引\" BETWEEN "
            + std::to_string(copy.first) + " AND " + std::to_string(copy.last);
        state.ResumeTiming();
        if (sqlite3_exec(db, update.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
    }
}

// ---- resident memory: the window with the database open and its tree filled
// vs the window not logged in, each measured alone in a fresh process

void Memory_open(benchmark::State& state)
{
    if (!haveDatabase(state))
        return;
    long resident = 0;
    for (auto _ : state) {
        Workstation station;
        if (!station.logIn()) {
            state.SkipWithError("the login failed");
            return;
        }
        resident = residentKilobytes();
    }
    state.counters["resident_MB"] = static_cast<double>(resident) / 1024.0;
}

void Memory_closed(benchmark::State& state)
{
    long resident = 0;
    for (auto _ : state) {
        Workstation station;
        resident = residentKilobytes();
    }
    state.counters["resident_MB"] = static_cast<double>(resident) / 1024.0;
}

// ---- start to window shown vs a minimal Qt window

void WindowShown(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        hc::app::Settings settings { fs::path(dir.filePath(QStringLiteral("set.dll")).toStdString()) };
        settings.load();
        ExamStore store;
        hc::app::ProgramSession session { settings, store,
            hc::app::Machine(
                {}, std::filesystem::path(dir.path().toStdString()), {}, &hc::app::Machine::localClock) };
        hc::ui::MessageBoxPrompter prompter; // nothing is asked while the window opens
        hc::ui::MainWindow window(hc::ui::LayoutKind::Large, session, prompter);
        window.show();
        QCoreApplication::processEvents();
        window.repaint();
    }
}

void WindowShown_reference(benchmark::State& state)
{
    for (auto _ : state) {
        QWidget window;
        window.resize(1280, 960);
        window.show();
        QCoreApplication::processEvents();
        window.repaint();
    }
}

} // namespace

BENCHMARK(Login)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Login_reference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Click)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Click_reference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveWithPicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveWithPicture_reference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Count)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Count_reference)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(YearDeletion)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(YearDeletion_reference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(FreeSlice)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
BENCHMARK(LoginWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ClickWindow)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Memory_open)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Memory_closed)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(WindowShown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(WindowShown_reference)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The first runs, one iteration each: meaningful only alone in a process.
    for (const auto& [name, run] : { std::pair { "Login_first", &Login }, { "Login_first_reference", &Login_reference },
             { "LoginWindow_first", &LoginWindow }, { "ClickWindow_first", &ClickWindow },
             { "Click_first", &Click }, { "Click_first_reference", &Click_reference } })
        benchmark::RegisterBenchmark(name, run)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
