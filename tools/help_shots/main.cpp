// Takes the pictures of the workstation shown on the help pages: the small layout
// window at the steps of one examination, written as PNG files into the given folder.
// Run by help/build_chm.sh under the offscreen platform; it never touches the user's files.
// The pictures show nothing of the machine they were taken on: the database is named
// relative to the scratch folder the tool works in, and the clock is a fixed one.

#include "app/machine.h"
#include "app/program_session.h"
#include "app/settings.h"
#include "help/help_file.h"
#include "records/exam_store.h"
#include "records/save_examination.h"
#include "ui/main_window.h"
#include "ui/prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFont>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using hc::ui::LayoutKind;

class SilentPrompter final : public hc::ui::Prompter {
public:
    void inform(QWidget*, const QString&, const QString&, Icon) override { }
    bool askYesNo(QWidget*, const QString&, const QString&, bool) override { return false; }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    int runDialog(QDialog&) override { return 0; }
};

template <class W> W* control(QWidget& window, const QString& stem)
{
    return window.findChild<W*>(hc::ui::controlName(LayoutKind::Small, stem));
}

void click(QWidget& window, const QString& stem)
{
    if (auto* button = control<QAbstractButton>(window, stem))
        button->click();
    else
        std::fprintf(stderr, "no control %s\n", qPrintable(stem));
}

bool save(QWidget& window, const QDir& folder, const QString& name)
{
    QApplication::processEvents();
    // 256 colours keep the pictures small; the window has few.
    const QImage image
        = window.grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    const QString path = folder.filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

hc::records::Examination example(const char* name, const char* sex, int day)
{
    hc::records::Examination e;
    e.name = name;
    e.sexText = sex;
    e.age = "45";
    e.ageUnitText = "岁";
    e.addressCaption = "地址";
    e.address = "清河路8号";
    e.department = "内科";
    e.findings = "肝脏大小形态正常，包膜光滑，实质回声均匀。";
    e.impression = "肝胆胰脾未见明显异常。";
    e.time = { 2026, 11, day, 9, 30, 0 };
    e.referringDoctor = "王医生";
    e.examiningDoctor = "李医生";
    return e;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: hcultws-help-shots FOLDER\n");
        return 2;
    }
    QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9));
    const QDir out(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    QTemporaryDir work;
    // Working inside the scratch folder, its path never reaches a picture.
    if (!work.isValid() || !QDir::setCurrent(work.path())) {
        std::fprintf(stderr, "cannot work in a scratch folder\n");
        return 1;
    }
    const auto path = [](const char* name) { return std::filesystem::path(std::string(name)); };

    hc::app::Settings settings(path("set.dll"));
    settings.load();
    const auto database = path("超声检查.edb");
    hc::records::ExamStore::create(database);
    {
        hc::records::ExamStore filler;
        filler.open(database);
        const std::vector<hc::records::Examination> exams { example("张三", "男", 3),
            example("李四", "女", 5) };
        hc::records::saveExaminations(filler, exams);
    }
    settings.setDatabasePath(database.string());

    hc::records::ExamStore store;
    SilentPrompter prompter;
    // The scratch folder serves as the desktop, and no video device is offered, so that
    // the shots do not depend on the computer they are taken on.
    hc::app::ProgramSession session(settings, store,
        hc::app::Machine({}, std::filesystem::current_path(), {}, &hc::app::Machine::localClock));
    hc::ui::MainWindow window(LayoutKind::Small, session, prompter);
    window.show();
    bool ok = save(window, out, QStringLiteral("login.png"));

    click(window, QStringLiteral("确定登录按钮"));
    if (auto* name = control<QLineEdit>(window, QStringLiteral("姓名编辑框")))
        name->setText(QStringLiteral("王五"));
    if (auto* age = control<QLineEdit>(window, QStringLiteral("年龄编辑框")))
        age->setText(QStringLiteral("52"));
    click(window, QStringLiteral("肝脏选择框"));
    click(window, QStringLiteral("胆囊选择框"));
    click(window, QStringLiteral("胰腺选择框"));
    click(window, QStringLiteral("脾脏选择框"));
    click(window, QStringLiteral("快速描述按钮"));
    click(window, QStringLiteral("快速结论按钮"));
    // The examination's time, fixed: the clock of the day the pictures are taken is no one's business.
    const QDateTime examined(QDate(2026, 11, 5), QTime(9, 30));
    for (const char* stem : { "检查日期框", "记录日期框" })
        if (auto* date = control<QDateTimeEdit>(window, QString::fromUtf8(stem)))
            date->setDateTime(examined);
    // The export bar's range: the month of the examinations.
    if (auto* from = control<QDateTimeEdit>(window, QStringLiteral("甲日期框")))
        from->setDate(QDate(2026, 11, 1));
    if (auto* to = control<QDateTimeEdit>(window, QStringLiteral("乙日期框")))
        to->setDate(QDate(2026, 11, 30));
    window.pages()->setCurrentIndex(hc::ui::MainWindow::DiagnosisTab);
    ok = save(window, out, QStringLiteral("diagnosis.png")) && ok;

    window.pages()->setCurrentIndex(hc::ui::MainWindow::RecordTab);
    ok = save(window, out, QStringLiteral("record.png")) && ok;

    // The knowledge tab reads the help file beside the program; here, a scratch copy.
    window.helpFile().setPath(QStringLiteral("help.chm"));
    window.pages()->setCurrentIndex(hc::ui::MainWindow::KnowledgeTab);
    ok = save(window, out, QStringLiteral("knowledge.png")) && ok;
    return ok ? 0 : 1;
}
