#pragma once

// Shared pieces of the widget tests: a prompter that answers from a script and
// records what it was asked, a working folder with its own settings file and
// examination table, and small helpers to reach controls by name.

#include "app/machine.h"
#include "app/program_session.h"
#include "app/settings.h"
#include "capture/file_source.h"
#include "capture/synthetic_source.h"
#include "records/exam_store.h"
#include "records/save_examination.h"
#include "ui/layout_kind.h"
#include "ui/main_window.h"
#include "ui/prompter.h"
#include "ui/record_page.h"
#include "ui/record_tree_model.h"
#include "ui/record_tree_view.h"

#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

Q_DECLARE_METATYPE(hc::ui::LayoutKind)

namespace hc::ui::test {

struct Message {
    QString title;
    QString text;
    Prompter::Icon icon = Prompter::Icon::None;
};

struct Question {
    QString title;
    QString text;
    bool defaultYes = true;
};

struct FileRequest {
    QString title;
    QString folder;
    QString filter; // Qt's form; several types joined by ";;"
};

// Answers every modal request at once from what the test put in; unanswered
// questions get No and unanswered file dialogs are cancelled.
class ScriptedPrompter final : public Prompter {
public:
    std::vector<Message> messages;
    std::vector<Question> questions;
    std::vector<FileRequest> fileRequests;
    std::deque<bool> answers;
    std::deque<QString> fileNames;
    // The type the user leaves chosen in the next dialogs offering several (by position; none: the first).
    std::deque<int> chosenTypes;
    std::function<void(QDialog&)> dialogScript;
    // Called while a question is open (to look at the window in that moment).
    std::function<void()> duringQuestion;
    // Called while a file dialog is open.
    std::function<void()> duringFileDialog;

    void inform(QWidget*, const QString& title, const QString& text, Icon icon) override
    {
        messages.push_back({ title, text, icon });
    }
    bool askYesNo(QWidget*, const QString& title, const QString& text, bool defaultYes) override
    {
        questions.push_back({ title, text, defaultYes });
        if (duringQuestion)
            duringQuestion();
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString saveFileName(QWidget*, const QString& title, const QString& folder, const QString& filter) override
    {
        return nextFile(title, folder, filter);
    }
    QString openFileName(QWidget*, const QString& title, const QString& folder, const QString& filter) override
    {
        return nextFile(title, folder, filter);
    }
    QString saveFileNameOfType(QWidget*, const QString& title, const QString& folder,
        const QStringList& filters, QString* chosenFilter) override
    {
        int type = 0;
        if (!chosenTypes.empty()) {
            type = chosenTypes.front();
            chosenTypes.pop_front();
        }
        if (chosenFilter)
            *chosenFilter = filters.value(type);
        return nextFile(title, folder, filters.join(QStringLiteral(";;")));
    }
    int runDialog(QDialog& dialog) override
    {
        if (dialogScript)
            dialogScript(dialog);
        return dialog.result();
    }

private:
    QString nextFile(const QString& title, const QString& folder, const QString& filter)
    {
        fileRequests.push_back({ title, folder, filter });
        if (duringFileDialog)
            duringFileDialog();
        if (fileNames.empty())
            return {};
        QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
};

inline std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

inline QString layoutPrefix(LayoutKind kind)
{
    return kind == LayoutKind::Small ? QStringLiteral("小") : QStringLiteral("大");
}

// The control of the window's layout with this stem; fails the test when missing.
template <class W>
W* control(QWidget& window, LayoutKind kind, const QString& stem)
{
    W* w = window.findChild<W*>(controlName(kind, stem));
    if (!w)
        qWarning("control %s not found", qPrintable(controlName(kind, stem)));
    return w;
}

// JPEG bytes of a plain picture of the given size and colour.
inline std::vector<std::uint8_t> jpegPicture(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 75);
    return { bytes.begin(), bytes.end() };
}

// The computer a test window runs on: the temporary folder holds the attached
// files and the desktop "桌面"; the video device is a synthetic source (a chosen
// clip plays for real) and the clock stands at a morning moment unless the test
// moves it.
struct TestComputer {
    bool cameraPresent = true;
    QSize cameraFormat { 720, 576 };
    // The synthetic camera last opened, to push frames into.
    capture::SyntheticSource* camera = nullptr;
    platform::DateTime now { 2026, 3, 14, 8, 30, 0 };
};

// A working folder with set.dll, the examination table and the window over them.
class Workstation {
public:
    explicit Workstation(LayoutKind kind)
        : kind(kind)
    {
        settings = std::make_unique<app::Settings>(fsPath(dir.filePath(QStringLiteral("set.dll"))));
        settings->load();
        std::filesystem::create_directories(desktop());
        session = std::make_unique<app::ProgramSession>(*settings, store, machine());
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    std::filesystem::path desktop() const { return fsPath(path(QStringLiteral("桌面"))); }

    // The machine over the temporary folder and `computer`; the run directory
    // stays unset (the help file is the program's own).
    app::Machine machine()
    {
        app::VideoInputs video;
        video.devicePresent = [this] { return computer.cameraPresent; };
        video.open = [this](const std::string& clip) -> std::unique_ptr<capture::VideoSource> {
            if (!clip.empty())
                return std::make_unique<capture::FileSource>(QString::fromStdString(clip));
            auto camera = std::make_unique<capture::SyntheticSource>(computer.cameraPresent);
            if (computer.cameraFormat != QSize(720, 576))
                camera->setFormat(computer.cameraFormat);
            computer.camera = camera.get();
            return camera;
        };
        return app::Machine(app::WorkingPaths { {}, fsPath(dir.path()) }, desktop(), std::move(video),
            [this] { return computer.now; });
    }

    // Creates a database with these examinations and makes it the chosen one.
    QString makeDatabase(const std::vector<records::Examination>& exams, const QString& name = QStringLiteral("检查.edb"))
    {
        const QString file = path(name);
        records::ExamStore::create(fsPath(file));
        if (!exams.empty()) {
            records::ExamStore filler;
            filler.open(fsPath(file));
            records::saveExaminations(filler, exams);
        }
        settings->setDatabasePath(file.toStdString());
        return file;
    }

    MainWindow& open()
    {
        window = std::make_unique<MainWindow>(kind, *session, prompter);
        window->show();
        return *window;
    }

    template <class W>
    W* find(const QString& stem) const
    {
        return control<W>(*window, kind, stem);
    }

    LayoutKind kind;
    QTemporaryDir dir;
    TestComputer computer;
    std::unique_ptr<app::Settings> settings;
    records::ExamStore store;
    std::unique_ptr<app::ProgramSession> session;
    ScriptedPrompter prompter;
    std::unique_ptr<MainWindow> window;
};

inline records::Examination examination(const char* name, const char* sex, records::DateTime time)
{
    records::Examination e;
    e.name = name;
    e.sexText = sex;
    e.age = "42";
    e.ageUnitText = "岁";
    e.addressCaption = "地址";
    e.address = "清河路8号";
    e.department = "内科";
    e.findings = "肝脏大小形态正常。";
    e.impression = "肝脏未见明显异常。";
    e.notes = "建议复查。";
    e.time = time;
    e.referringDoctor = "王医生";
    e.examiningDoctor = "李医生";
    e.jpeg = jpegPicture(96, 40, QColor(30, 140, 220));
    return e;
}

// The tree as text: each item with its children in brackets.
inline QString shape(const RecordTreeModel& model, const QModelIndex& parent = {})
{
    QStringList parts;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        QString part = child.data().toString();
        if (model.rowCount(child) > 0)
            part += QLatin1Char('[') + shape(model, child) + QLatin1Char(']');
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// Opens the tree menu as the user does, with a right press on the item, and chooses the entry.
inline void chooseFromMenu(Workstation& ws, int item, const QString& entry)
{
    RecordTreeView* tree = ws.window->recordPage()->tree();
    const QModelIndex index = tree->recordModel()->indexOfItem(item);
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        tree->expand(p);
    tree->scrollTo(index);
    const QRect r = tree->visualRect(index);
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, QPoint(r.left() + 8, r.center().y()));
    QMenu* menu = ws.window->recordPage()->treeMenu();
    QTRY_VERIFY(menu->isVisible());
    QAction* action = menu->findChild<QAction*>(entry);
    QVERIFY2(action && action->isVisible(), qPrintable(entry));
    menu->hide();
    action->trigger();
}

} // namespace hc::ui::test
