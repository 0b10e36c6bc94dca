// Picture taking: one capture as the button makes it (grab a 720 × 576 frame, cut
// the region, write its BMP into the pictures folder, make the thumbnail and add
// the list item), and a picture list of 2,000 items: filling it again after a
// removal and repainting it while scrolling. Run by hand (offscreen):
//   build/bench/picture_bench
// Files go to a temporary desktop folder that is removed at the end.
#include "app/machine.h"
#include "app/settings.h"
#include "capture/synthetic_source.h"
#include "ui/control_factory.h"
#include "ui/diagnosis_page.h"
#include "ui/hint_label.h"
#include "ui/picture_list_panel.h"
#include "ui/prompter.h"
#include "ui/video_panel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

namespace {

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

// The 诊断 page's picture taking parts over a temporary desktop.
struct Bench {
    explicit Bench(hc::ui::LayoutKind kind)
        : factory(kind)
        , page(factory, &hc::app::Machine::localClock)
        , settings(std::filesystem::path(dir.filePath(QStringLiteral("set.dll")).toStdString()))
        , machine({}, std::filesystem::path(dir.filePath(QStringLiteral("desktop")).toStdString()),
              syntheticDevice(), &hc::app::Machine::localClock)
        , hint(&page)
        , video(factory, &page, settings, machine, prompter, &hint)
        , list(factory, &page, settings, machine, prompter, &hint)
    {
        settings.load();
        settings.markFirstCaptureDone();
        video.startVideo();
        source->pushFrame(hc::capture::SyntheticSource::testFrame(QSize(720, 576), 1));
        page.resize(1262, 800);
        page.show();
    }

    QTemporaryDir dir;
    hc::ui::ControlFactory factory;
    hc::ui::DiagnosisPage page;
    hc::app::Settings settings;
    hc::capture::SyntheticSource* source = nullptr;
    hc::app::Machine machine;
    SilentPrompter prompter;
    hc::ui::HintLabel hint;
    hc::ui::VideoPanel video;
    hc::ui::PictureListPanel list;

private:
    hc::app::VideoInputs syntheticDevice()
    {
        hc::app::VideoInputs inputs;
        inputs.devicePresent = [] { return true; };
        inputs.open = [this](const std::string&) -> std::unique_ptr<hc::capture::VideoSource> {
            auto device = std::make_unique<hc::capture::SyntheticSource>();
            source = device.get();
            return device;
        };
        return inputs;
    }
};

hc::ui::LayoutKind kindOf(const benchmark::State& state)
{
    return state.range(0) == 1 ? hc::ui::LayoutKind::Small : hc::ui::LayoutKind::Large;
}

void BM_CaptureStoreAndList(benchmark::State& state)
{
    Bench b(kindOf(state));
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.source->pushFrame(hc::capture::SyntheticSource::testFrame(QSize(720, 576), ++frame));
        state.ResumeTiming();
        const auto picture = b.video.grab();
        b.list.store(*picture, hc::capture::NoteRule::FirstCapture);
        QCoreApplication::processEvents();
    }
    state.counters["items"] = b.list.count();
}

// The plain operations the capture is built on: the region copied out of the
// frame, its bytes written to a file as they are, and a thumbnail scaled fast.
void BM_CaptureStoreAndList_reference(benchmark::State& state)
{
    QTemporaryDir dir;
    const QImage frame = hc::capture::SyntheticSource::testFrame(QSize(720, 576), 1);
    const int side = kindOf(state) == hc::ui::LayoutKind::Small ? 64 : 75;
    int n = 0;
    for (auto _ : state) {
        const QImage cut = frame.copy(QRect(131, 67, 458, 343)).convertToFormat(QImage::Format_RGB888);
        QFile file(dir.filePath(QString::number(n++)));
        if (!file.open(QIODevice::WriteOnly)
            || file.write(reinterpret_cast<const char*>(cut.constBits()), cut.sizeInBytes()) != cut.sizeInBytes()) {
            state.SkipWithError("cannot write the plain file");
            break;
        }
        file.close();
        benchmark::DoNotOptimize(cut.scaled(side, side, Qt::KeepAspectRatio, Qt::FastTransformation));
    }
}

void BM_FillListOf2000(benchmark::State& state)
{
    Bench b(kindOf(state));
    hc::platform::RgbImage small(72, 54);
    for (int i = 0; i < 2001; ++i)
        b.list.store(small, hc::capture::NoteRule::FirstCapture);
    for (auto _ : state) {
        // Removing the last item without its file rebuilds the list from its paths.
        b.list.list()->setCurrentRow(b.list.count() - 1);
        b.list.remove(hc::ui::PictureListPanel::Range::Item, false);
        state.PauseTiming();
        b.list.store(small, hc::capture::NoteRule::FirstCapture);
        state.ResumeTiming();
        b.list.list()->repaint();
    }
    state.counters["items"] = b.list.count();
}

void BM_ScrollListOf2000(benchmark::State& state)
{
    Bench b(kindOf(state));
    hc::platform::RgbImage small(72, 54);
    for (int i = 0; i < 2000; ++i)
        b.list.store(small, hc::capture::NoteRule::FirstCapture);
    QListWidget* view = b.list.list();
    QScrollBar* bar = kindOf(state) == hc::ui::LayoutKind::Small ? view->horizontalScrollBar() : view->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        bar->setValue((step++ * 97) % std::max(1, bar->maximum()));
        view->viewport()->repaint();
    }
}

} // namespace

BENCHMARK(BM_CaptureStoreAndList)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_CaptureStoreAndList_reference)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(60);
BENCHMARK(BM_FillListOf2000)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ScrollListOf2000)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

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
