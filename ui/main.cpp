#include "app/settings.h"
#include "app/working_paths.h"
#include "records/exam_store.h"
#include "ui/layout_kind.h"
#include "ui/main_window.h"
#include "ui/message_box_prompter.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

#include <filesystem>

namespace {

// Small layout for screens under 900 pixels high, or when the settings force it.
hc::ui::LayoutKind chooseLayout(const hc::app::Settings& settings)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int height = screen ? screen->geometry().height() : 0;
    return settings.smallLayoutForced() || height < 900 ? hc::ui::LayoutKind::Small : hc::ui::LayoutKind::Large;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));

    hc::app::WorkingPaths paths;
    paths.runDirectory = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
    paths.attachedFolder = paths.runDirectory / hc::app::kAttachedFolderName;
    std::error_code ignored;
    std::filesystem::create_directories(paths.attachedFolder, ignored);

    hc::app::Settings settings(paths.settingsFile());
    settings.load();

    hc::records::ExamStore store;
    hc::ui::MessageBoxPrompter prompter;
    int code = 0;
    {
        hc::ui::MainWindow window(chooseLayout(settings), settings, store, prompter);
        window.show();
        code = QApplication::exec();
    }
    store.close();
    return code;
}
