// A press of 采集图像 with the video running: from the moment the press reaches the
// window's event queue (behind whatever frames wait there) to the picture file
// written in the pictures folder. Arg 0: a quiet machine. Arg 1: a loaded one, every
// core kept busy and the disk of the pictures folder flooded with writes that are
// forced to it. The video is the demo clip through Qt Multimedia when one is found
// (HC_BENCH_CLIP, or build/demo-clip.mp4 beside build/bench/), otherwise 720 x 576
// frames handed over from a thread of their own at 25 per second, as a device's are.
// Run by hand (offscreen): build/bench/capture_press_bench
#include "app/machine.h"
#include "app/program_session.h"
#include "app/settings.h"
#include "capture/file_source.h"
#include "capture/synthetic_source.h"
#include "records/exam_store.h"
#include "ui/capture_desk.h"
#include "ui/main_window.h"
#include "ui/picture_list_panel.h"
#include "ui/prompter.h"
#include "ui/video_panel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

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

fs::path fsPath(const QString& path)
{
    return fs::path(path.toStdString());
}

QString demoClip()
{
    const QString named = qEnvironmentVariable("HC_BENCH_CLIP");
    if (!named.isEmpty())
        return named;
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/../demo-clip.mp4");
    return QFileInfo::exists(beside) ? QFileInfo(beside).absoluteFilePath() : QString();
}

// Every core busy, and a writer that keeps the disk's queue full of forced writes.
class MachineLoad {
public:
    explicit MachineLoad(const fs::path& folder)
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < cores; ++i)
            m_threads.emplace_back([this] {
                volatile unsigned long long spin = 0;
                while (!m_stop)
                    spin = spin + 1;
            });
        m_threads.emplace_back([this, file = folder / "load.bin"] {
            const std::vector<char> chunk(4 << 20, 'x');
            const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
            for (int round = 0; fd >= 0 && !m_stop; ++round) {
                if (round % 16 == 0)
                    ::lseek(fd, 0, SEEK_SET);
                if (::write(fd, chunk.data(), chunk.size()) < 0)
                    break;
                ::fdatasync(fd);
            }
            if (fd >= 0)
                ::close(fd);
        });
    }
    ~MachineLoad()
    {
        m_stop = true;
        for (std::thread& t : m_threads)
            t.join();
    }

private:
    std::atomic<bool> m_stop = false;
    std::vector<std::thread> m_threads;
};

// The workstation on a temporary desktop; the video is the clip when one is
// given, else a synthetic device.
struct Station {
    explicit Station(const QString& clip)
    {
        settings = std::make_unique<hc::app::Settings>(fsPath(dir.filePath(QStringLiteral("set.dll"))));
        settings->load();
        settings->setVideoFile(clip.toStdString());
        const QString database = dir.filePath(QStringLiteral("检查.edb"));
        hc::records::ExamStore::create(fsPath(database));
        settings->setDatabasePath(database.toStdString());
        hc::app::VideoInputs video;
        video.devicePresent = [] { return true; };
        video.open = [this](const std::string& file) -> std::unique_ptr<hc::capture::VideoSource> {
            if (!file.empty())
                return std::make_unique<hc::capture::FileSource>(QString::fromStdString(file));
            auto device = std::make_unique<hc::capture::SyntheticSource>(true);
            camera = device.get();
            return device;
        };
        session = std::make_unique<hc::app::ProgramSession>(*settings, store,
            hc::app::Machine({ {}, fsPath(dir.path()) }, fsPath(dir.path()), std::move(video),
                &hc::app::Machine::localClock));
        window = std::make_unique<hc::ui::MainWindow>(hc::ui::LayoutKind::Small, *session, prompter);
        window->show();
        QCoreApplication::processEvents();
        window->findChild<QPushButton*>(QStringLiteral("小确定登录按钮"))->click();
    }
    hc::ui::CaptureDesk* desk() const { return window->captureDesk(); }

    QTemporaryDir dir;
    hc::capture::SyntheticSource* camera = nullptr;
    std::unique_ptr<hc::app::Settings> settings;
    hc::records::ExamStore store;
    std::unique_ptr<hc::app::ProgramSession> session;
    SilentPrompter prompter;
    std::unique_ptr<hc::ui::MainWindow> window;
};

void runEvents(int milliseconds)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BM_CapturePressToFile(benchmark::State& state)
{
    const QString clip = demoClip();
    Station station(clip);
    hc::ui::VideoPanel* video = station.desk()->video();
    std::atomic<bool> feeding = true;
    std::thread device;
    video->startVideo();
    if (hc::capture::SyntheticSource* feed = station.camera) {
        device = std::thread([&feeding, feed] {
            for (int n = 0; feeding; ++n) {
                feed->offerFrame(hc::capture::SyntheticSource::testFrame(QSize(720, 576), n));
                std::this_thread::sleep_for(std::chrono::milliseconds(40));
            }
        });
    }
    runEvents(1000);
    if (!video->videoOn() || video->source()->currentFrame().isNull()) {
        state.SkipWithError("the video does not run");
        feeding = false;
        if (device.joinable())
            device.join();
        return;
    }
    std::unique_ptr<MachineLoad> load;
    if (state.range(0) == 1)
        load = std::make_unique<MachineLoad>(fsPath(station.dir.path()));
    runEvents(500);

    QPushButton* button = station.window->findChild<QPushButton*>(QStringLiteral("小采集图像按钮"));
    hc::ui::PictureListPanel* list = station.desk()->pictureList();
    const QPointF middle = QRectF(button->rect()).center();
    std::vector<double> times;
    for (auto _ : state) {
        const int before = list->count();
        QElapsedTimer pressed;
        pressed.start();
        // The press and release arrive as the window system delivers them, after the
        // events already waiting.
        QCoreApplication::postEvent(button,
            new QMouseEvent(QEvent::MouseButtonPress, middle, button->mapToGlobal(middle), Qt::LeftButton,
                Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(button,
            new QMouseEvent(QEvent::MouseButtonRelease, middle, button->mapToGlobal(middle), Qt::LeftButton,
                Qt::NoButton, Qt::NoModifier));
        while (list->count() == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        const bool written = fs::exists(list->pathAt(list->count() - 1));
        const double seconds = double(pressed.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1000);
        if (!written) {
            state.SkipWithError("the picture file is missing");
            break;
        }
        // The video runs on between presses; the file goes, so that the disk does not fill.
        std::error_code ec;
        fs::remove(list->pathAt(list->count() - 1), ec);
        runEvents(60);
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["median_ms"] = times[times.size() / 2];
        state.counters["p90_ms"] = times[times.size() * 9 / 10];
        state.counters["worst_ms"] = times.back();
    }
    state.SetLabel(clip.isEmpty() ? "frames from a thread" : "demo clip");
    load.reset();
    feeding = false;
    if (device.joinable())
        device.join();
    video->stopVideo();
}

} // namespace

BENCHMARK(BM_CapturePressToFile)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
