// The workstation with a database of 100,000 examinations (about 103,000 records):
// logging in and showing the filled record tree, against one SQLite query that
// reads the five tree columns of all records; and a click on an examination that
// reads it with its picture, decodes and shows it. Run by hand (offscreen):
//   build/bench/ui_bench
// The database is made once in the temporary folder and kept for later runs.
#include "app/machine.h"
#include "app/program_session.h"
#include "app/settings.h"
#include "records/exam_store.h"
#include "records/save_examination.h"
#include "ui/main_window.h"
#include "ui/prompter.h"
#include "ui/record_area.h"
#include "ui/record_page.h"
#include "ui/record_tree_model.h"
#include "ui/record_tree_view.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QMouseEvent>

#include <filesystem>
#include <fstream>
#include <random>

namespace {

constexpr int kExaminations = 100'000;

// Answers every prompt without a dialog: messages go to the Qt warning log, yes/no questions get
// no, file choosers an empty name and dialogs 0, so a benchmark never blocks waiting for input.
class SilentPrompter final : public hc::ui::Prompter {
public:
    void inform(QWidget*, const QString&, const QString& text, Icon) override
    {
        qWarning("message: %s", qPrintable(text));
    }
    bool askYesNo(QWidget*, const QString&, const QString&, bool) override { return false; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    int runDialog(QDialog&) override { return 0; }
};

// A 236 x 92 dark picture with 12 nested light arcs, saved as JPEG at quality 75; seed % 20 shifts
// the arcs down by 0 to 19 pixels, so seeds 0 to 15 give 16 slightly different pictures.
std::vector<std::uint8_t> smallJpeg(int seed)
{
    QImage image(236, 92, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor(20, 20, 20));
    p.setPen(QColor(200, 200, 200));
    for (int i = 0; i < 12; ++i)
        p.drawArc(QRect(30 + i * 3, 10 + seed % 20, 120 - i * 6, 70), 0, 180 * 16);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 75);
    return { bytes.begin(), bytes.end() };
}

// 100,000 examinations over 1,000 days from 2021 on, through the save of the program.
std::filesystem::path benchDatabase()
{
    // The file sits in Qt's temporary folder, not under hcultws-bench/, and is reused when it
    // exists, opens and counts more than kExaminations.
    const std::filesystem::path file = std::filesystem::path(QDir::tempPath().toStdString()) / "hcultws-ui-bench.edb";
    {
        hc::records::ExamStore store;
        if (std::filesystem::exists(file) && store.open(file) == hc::records::OpenStatus::Ok
            && store.count() > kExaminations)
            return file;
    }
    hc::records::ExamStore::create(file);
    hc::records::ExamStore store;
    store.open(file);
    const char* surnames[] = { "王", "李", "张", "刘", "陈", "杨", "黄", "赵", "周", "吴" };
    const char* given[] = { "伟", "芳", "娜", "秀英", "敏", "静", "丽", "强", "磊", "军", "洋", "艳" };
    std::mt19937 random(7);
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int i = 0; i < 16; ++i)
        pictures.push_back(smallJpeg(i));
    std::vector<hc::records::Examination> exams;
    exams.reserve(kExaminations);
    for (int i = 0; i < kExaminations; ++i) {
        // i / 100 puts 100 examinations on each day: i = 0 to 99 on 2021-01-01, i = 99,999 on day
        // 999, so the set spans 1,000 days.
        const QDate day = QDate(2021, 1, 1).addDays(i / 100);
        hc::records::Examination e;
        // Every field draws from one generator seeded with 7, so the draw order fixes which name,
        // sex and age each examination gets.
        e.name = std::string(surnames[random() % 10]) + given[random() % 12];
        e.sexText = random() % 2 ? "男" : "女";
        e.age = std::to_string(18 + random() % 70);
        e.ageUnitText = "岁";
        e.addressCaption = "住院号";
        e.address = std::to_string(100000 + i);
        e.department = "内科";
        e.findings = "肝脏形态大小正常，被膜光滑连续，实质回声均匀，肝脏管状结构无扩张。";
        e.impression = "肝脏未见明显异常。";
        // Hours 9 to 16 from i % 8 and minutes from i % 60 spread the 100 examinations of a day
        // over its working hours.
        e.time = { day.year(), day.month(), day.day(), 9 + i % 8, i % 60, 0 };
        e.referringDoctor = "王医生";
        e.examiningDoctor = "李医生";
        // Pictures are reused round-robin: examination 17 gets picture 1.
        e.jpeg = pictures[std::size_t(i) % pictures.size()];
        exams.push_back(std::move(e));
    }
    // All 100,000 are built in memory first and saved in one call; a failed save ends the process
    // through qFatal.
    if (!hc::records::saveExaminations(store, exams))
        qFatal("seeding the bench database failed");
    return file;
}

const std::filesystem::path& database()
{
    // Built on the first call only; main calls this before the benchmarks run so the seeding is
    // never timed.
    static const std::filesystem::path file = benchDatabase();
    return file;
}

// A main window over a session whose settings file and machine folder live in a fresh temporary
// directory. Members are initialised in declaration order, so dir exists before settings and
// session are built from its paths, and the window, declared last, is destroyed first, before the
// session and store it uses.
struct Workstation {
    QTemporaryDir dir;
    hc::app::Settings settings { std::filesystem::path(dir.filePath(QStringLiteral("set.dll")).toStdString()) };
    hc::records::ExamStore store;
    hc::app::ProgramSession session { settings, store,
        hc::app::Machine(
            {}, std::filesystem::path(dir.path().toStdString()), {}, &hc::app::Machine::localClock) };
    SilentPrompter prompter;
    std::unique_ptr<hc::ui::MainWindow> window;

    explicit Workstation(hc::ui::LayoutKind kind)
    {
        // Settings are loaded before the database path is set, and the window is made only after
        // both.
        settings.load();
        settings.setDatabasePath(database().string());
        window = std::make_unique<hc::ui::MainWindow>(kind, session, prompter);
        window->show();
        // Lets the shown window handle its pending events before anything is measured.
        QCoreApplication::processEvents();
    }
    // Logs in and shows the 记录 page with the filled tree painted.
    void logInAndShowTree()
    {
        window->findChild<QPushButton*>(hc::ui::controlName(window->layout(), QStringLiteral("确定登录按钮")))->click();
        window->pages()->setCurrentIndex(hc::ui::MainWindow::RecordTab);
        window->recordPage()->tree()->repaint();
    }
};

// A press followed by a release at the same point, with local and global positions, delivered
// synchronously through sendEvent as a real left click would be.
void leftClick(QWidget* widget, QPoint at)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Reads VmRSS from /proc/self/status, which the kernel gives in kB; stol skips the leading spaces
// and stops at the unit. Returns 0 when no such line is found.
long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The floor: one query over the five tree columns of all records, rows stepped through.
void BM_SqliteTreeColumns(benchmark::State& state)
{
    const std::string path = database().string();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT \"项目索引\", \"父项索引\", \"图片索引\", \"选中图片索引\", \"项目名称\" "
                               "FROM \"超声库\" ORDER BY \"记录号\"",
                               -1, &s, nullptr)
            != SQLITE_OK) {
            state.SkipWithError(sqlite3_errmsg(db));
            sqlite3_close(db);
            break;
        }
        long rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // The column values go through DoNotOptimize so the reads are not dropped from the
            // timed loop.
            benchmark::DoNotOptimize(sqlite3_column_int(s, 0) + sqlite3_column_int(s, 1) + sqlite3_column_int(s, 2)
                                     + sqlite3_column_int(s, 3));
            benchmark::DoNotOptimize(sqlite3_column_text(s, 4));
            ++rows;
        }
        sqlite3_finalize(s);
        sqlite3_close(db);
        state.counters["records"] = double(rows);
    }
}

// Click on 登录 to the painted tree: open (exclusive), check, read the tree rows, fill, show.
void BM_LoginAndFillTree(benchmark::State& state)
{
    // state.range(0) is the layout kind, 1 or 2 as registered below; each layout is measured
    // separately.
    const auto kind = static_cast<hc::ui::LayoutKind>(state.range(0));
    long rss = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Building and destroying the workstation are paused, so an iteration times only the login
        // click through the painted tree.
        auto ws = std::make_unique<Workstation>(kind);
        state.ResumeTiming();
        ws->logInAndShowTree();
        state.PauseTiming();
        if (!ws->window->isLoggedIn())
            state.SkipWithError("login failed");
        state.counters["items"] = ws->window->recordPage()->treeModel()->itemCount();
        // The peak over all iterations, taken while still logged in with the tree filled.
        rss = std::max(rss, residentKilobytes());
        ws.reset();
        state.ResumeTiming();
    }
    state.counters["resident_MB"] = double(rss) / 1024.0;
}

// A mouse click on an examination item: the record with its picture read, decoded and shown.
void BM_ClickShowsExamination(benchmark::State& state)
{
    const auto kind = static_cast<hc::ui::LayoutKind>(state.range(0));
    Workstation ws(kind);
    ws.logInAndShowTree();
    hc::ui::RecordTreeView* tree = ws.window->recordPage()->tree();
    hc::ui::RecordTreeModel* model = ws.window->recordPage()->treeModel();
    // The latest month, expanded, with its examinations.
    const QModelIndex year = model->index(model->rowCount() - 1, 0);
    // The last year row and its last month row; expanding both and processing events lays out its
    // examination items so visualRect gives their places.
    const QModelIndex month = model->index(model->rowCount(year) - 1, 0, year);
    tree->expand(year);
    tree->expand(month);
    QCoreApplication::processEvents();
    std::vector<QPoint> points;
    // Up to 8 items of the month; each point is 8 pixels inside the item's left edge at its
    // vertical centre.
    for (int row = 0; row < std::min(8, model->rowCount(month)); ++row) {
        const QRect r = tree->visualRect(model->index(row, 0, month));
        points.push_back(QPoint(r.left() + 8, r.center().y()));
    }
    std::size_t next = 0;
    for (auto _ : state) {
        // Cycles over the points so successive clicks change the shown examination: with 8 points,
        // iteration 9 clicks the first again.
        leftClick(tree->viewport(), points[next++ % points.size()]);
        // repaint paints the record area at once, so drawing the decoded picture is inside the
        // timing.
        ws.window->recordPage()->recordArea()->repaint();
    }
    state.counters["resident_MB"] = double(residentKilobytes()) / 1024.0;
}

} // namespace

// MinTime makes each benchmark repeat until at least that many seconds are measured.
BENCHMARK(BM_SqliteTreeColumns)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoginAndFillTree)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ClickShowsExamination)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // An offscreen platform only when none is chosen, so the benchmark runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A fixed font keeps the tree's row heights and text widths the same from run to run.
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    benchmark::Initialize(&argc, argv);
    // Builds or checks the database before any benchmark starts.
    database();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
