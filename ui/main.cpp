#include "app/machine.h"
#include "app/program_session.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/termination_signal.h"
#include "app/working_paths.h"
#include "capture/camera_source.h"
#include "capture/file_source.h"
#include "records/exam_store.h"
#include "ui/layout_kind.h"
#include "ui/main_window.h"
#include "ui/message_box_prompter.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>
#include <QScreen>

#include <filesystem>

namespace {

// Small layout for screens under 900 pixels high, or when the settings force it.
hc::ui::LayoutKind chooseLayout(const hc::app::Settings& settings)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int height = screen ? screen->geometry().height() : 0;
    return static_cast<hc::ui::LayoutKind>(hc::app::chooseLayout(height, settings.smallLayoutForced()).layoutNumber);
}

// The computer the workstation runs on: its desktop, its first video device (or
// a clip chosen instead) and its clock.
hc::app::Machine thisComputer(const hc::app::WorkingPaths& paths, const std::filesystem::path& desktop)
{
    hc::app::VideoInputs video;
    video.devicePresent = [] { return hc::capture::CameraSource::deviceAvailable(); };
    video.open = [](const std::string& clip) -> std::unique_ptr<hc::capture::VideoSource> {
        if (!clip.empty())
            return std::make_unique<hc::capture::FileSource>(QString::fromStdString(clip));
        return std::make_unique<hc::capture::CameraSource>();
    };
    return hc::app::Machine(paths, desktop, std::move(video), &hc::app::Machine::localClock);
}

} // namespace

int main(int argc, char** argv)
{
    // From the first moment, SIGTERM, SIGHUP and SIGINT end the program through
    // its shutdown; one that comes during start-up is handled once the window runs.
    hc::app::TerminationSignal termination;

    // A second copy ends at once and silently, before any window exists.
    const auto instanceLock = hc::app::guardSingleInstance(QDir::tempPath().toStdString());
    if (!instanceLock)
        return 0;

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hcultws"));
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    // Qt's own texts (message box buttons, file dialogs) in Chinese where the translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTexts);

    const std::filesystem::path executable(QCoreApplication::applicationFilePath().toStdString());
    const std::filesystem::path desktop
        = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    hc::app::Program program = hc::app::startUp({
        executable.parent_path(),
        executable.filename(),
        desktop,
        hc::app::xdgDataFolder(),
        hc::app::xdgConfigFolder(),
    });
    hc::app::Settings& settings = program.settings;

    hc::records::ExamStore store;
    hc::app::ProgramSession session(
        settings, store, thisComputer(program.paths, desktop), program.scratchTable.get());
    hc::ui::MessageBoxPrompter prompter;
    {
        hc::ui::MainWindow window(chooseLayout(settings), session, prompter);
        // A logout, system shutdown or Ctrl+C closes every window the normal way
        // (an open question counts as declined) and leaves the event loop.
        termination.deliverTo([] {
            QApplication::closeAllWindows();
            QCoreApplication::quit();
        });
        window.show();
        QApplication::exec();
    }
    store.close();
    hc::app::shutDown(program);
    return 0; // shutdown always ends the process normally
}
