/*
 * Builds the 备份 group on the settings page and runs backups and restores of the session's
 * database. Each edit writes straight through to the session's BackupSettings. A backup is a
 * records::StoreBackup held in m_backup and advanced one step per event-loop turn by m_stepper. A
 * minute timer starts at most one scheduled try a day, and restore() drops any running backup,
 * closes the store, replaces the file and reopens it. m_backup being set means a backup is
 * running; backUpNow, step, checkSchedule and restore all check or clear it.
 */
#include "ui/backup_setting.h"

#include "app/program_session.h"
#include "app/settings.h"
#include "records/exam_store.h"
#include "ui/control_factory.h"
#include "ui/prompter.h"
#include "ui/qt_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

namespace hc::ui {

namespace {

const QString kTipTitle = QStringLiteral("提示");

} // namespace

BackupSetting::BackupSetting(const ControlFactory& f, app::ProgramSession& session, Prompter& prompter,
    QWidget* settingsPage, QWidget* window)
    : QObject(window)
    , m_session(session)
    , m_prompter(prompter)
    , m_window(window)
{
    m_group = f.make<QGroupBox>(settingsPage, QStringLiteral("备份分组框"), QStringLiteral("备份"));
    QGroupBox* group = m_group;
    // Positions are fixed pixels measured from the group's width: at w = 400 the folder edit spans
    // 56 to 354 and the browse button 360 to 390.
    const int w = group->width();
    auto place = [&](QWidget* widget, const QString& stem, int x, int y, int width, int height = 24) {
        // Labels pass an empty stem and stay unnamed; other controls get the factory's name for
        // their stem.
        if (!stem.isEmpty())
            widget->setObjectName(f.name(stem));
        widget->setGeometry(x, y, width, height);
    };
    place(new QLabel(QStringLiteral("文件夹"), group), {}, 10, 20, 44);
    m_folder = new QLineEdit(group);
    place(m_folder, QStringLiteral("备份文件夹编辑框"), 56, 20, w - 56 - 46);
    auto* browse = new QPushButton(QStringLiteral("…"), group);
    place(browse, QStringLiteral("备份文件夹按钮"), w - 40, 19, 30, 26);
    place(new QLabel(QStringLiteral("保留"), group), {}, 10, 50, 30);
    m_keep = new QSpinBox(group);
    m_keep->setRange(1, 99);
    place(m_keep, QStringLiteral("备份份数框"), 42, 50, 50);
    place(new QLabel(QStringLiteral("份，每天"), group), {}, 96, 50, 58);
    m_time = new QTimeEdit(group);
    m_time->setDisplayFormat(QStringLiteral("HH:mm"));
    place(m_time, QStringLiteral("备份时间框"), 156, 50, 70);
    // Three rows: the folder; when and how many, with the two actions; the
    // last good backup beside the recycle bin's switch.
    m_now = new QPushButton(QStringLiteral("立即备份"), group);
    place(m_now, QStringLiteral("立即备份按钮"), w - 166, 49, 84, 26);
    m_restore = new QPushButton(QStringLiteral("恢复…"), group);
    place(m_restore, QStringLiteral("恢复备份按钮"), w - 78, 49, 68, 26);
    m_lastGood = new QLabel(group);
    place(m_lastGood, QStringLiteral("上次备份标签"), 10, 80, w - 186);
    m_toBin = new QCheckBox(QStringLiteral("删除时放入回收站"), group);
    place(m_toBin, QStringLiteral("回收站选择框"), w - 170, 80, 160);

    app::BackupSettings& s = m_session.backupSettings();
    m_folder->setText(qtText(s.folder()));
    m_keep->setValue(s.keep());
    // dailyMinute counts minutes after midnight: 1290 shows as 21:30, and timeChanged below turns
    // it back the same way.
    m_time->setTime(QTime(s.dailyMinute() / 60, s.dailyMinute() % 60));
    m_toBin->setChecked(s.deleteToBin());
    showLastGood();

    // The folder is saved trimmed, once editing ends rather than on each keystroke.
    connect(m_folder, &QLineEdit::editingFinished, this,
        [this] { m_session.backupSettings().setFolder(m_folder->text().trimmed().toStdString()); });
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString folder
            = m_prompter.folderName(m_window, QStringLiteral("选择备份文件夹"), m_folder->text());
        // An empty answer means the choice was cancelled, and the folder stays as it was.
        if (folder.isEmpty())
            return;
        m_folder->setText(folder);
        m_session.backupSettings().setFolder(folder.toStdString());
    });
    connect(m_keep, &QSpinBox::valueChanged, this,
        [this](int keep) { m_session.backupSettings().setKeep(keep); });
    connect(m_time, &QTimeEdit::timeChanged, this,
        [this](QTime t) { m_session.backupSettings().setDailyMinute(t.hour() * 60 + t.minute()); });
    connect(m_toBin, &QCheckBox::toggled, this,
        [this](bool on) { m_session.backupSettings().setDeleteToBin(on); });
    connect(m_now, &QPushButton::clicked, this, &BackupSetting::backUpNow);
    connect(m_restore, &QPushButton::clicked, this, &BackupSetting::restore);

    // One step per turn of the event loop: a click on 记录备案 is handled
    // between two steps, and a step is short.
    m_stepper.setInterval(0);
    connect(&m_stepper, &QTimer::timeout, this, &BackupSetting::step);
    m_schedule.setInterval(60 * 1000);
    connect(&m_schedule, &QTimer::timeout, this, &BackupSetting::checkSchedule);
    m_schedule.start();
}

BackupSetting::~BackupSetting() = default;

void BackupSetting::showLastGood()
{
    const std::string& last = m_session.backupSettings().lastGood();
    m_lastGood->setText(QStringLiteral("上次成功备份：")
        + (last.empty() ? QStringLiteral("无") : qtText(last.substr(0, 16))));
}

bool BackupSetting::backUpNow()
{
    // A request while a backup runs is refused without a message.
    if (m_backup)
        return false;
    if (!m_session.isLoggedIn() || !m_session.store().isOpen()) {
        emit hint(QStringLiteral("登录后才能备份数据库。"));
        return false;
    }
    const std::string folder = m_session.backupSettings().folder();
    if (folder.empty()) {
        emit hint(QStringLiteral("备份失败：请先在设置页选择备份文件夹。"));
        return false;
    }
    // A StoreBackup that is already finished right after construction has failed before any step;
    // it is reported and dropped.
    m_backup = std::make_unique<records::StoreBackup>(
        m_session.store(), folder, m_session.examiner(), m_session.machine().now());
    if (m_backup->finished()) {
        emit hint(QStringLiteral("备份失败：") + qtText(m_backup->outcome().error));
        m_backup.reset();
        return false;
    }
    m_now->setEnabled(false);
    emit hint(QStringLiteral("正在备份数据库……"));
    m_stepper.start();
    return true;
}

void BackupSetting::step()
{
    if (!m_backup) {
        m_stepper.stop();
        return;
    }
    // true means more work remains, so the timer calls again on the next turn.
    if (m_backup->step())
        return;
    m_stepper.stop();
    const records::BackupOutcome outcome = m_backup->outcome();
    // The outcome is copied before the backup is released, and the button comes back on whether it
    // succeeded or not.
    m_backup.reset();
    m_now->setEnabled(true);
    if (!outcome.ok) {
        emit hint(QStringLiteral("备份失败：") + qtText(outcome.error));
        return;
    }
    app::BackupSettings& s = m_session.backupSettings();
    // Only a successful backup moves lastGood and prunes the folder down to keep copies.
    s.setLastGood(m_session.machine().now().toText());
    records::pruneBackups(s.folder(), m_session.store(), s.keep());
    showLastGood();
    emit hint(QStringLiteral("备份完成并已校验：") + qtText(outcome.edb.string()));
}

void BackupSetting::checkSchedule()
{
    const app::BackupSettings& s = m_session.backupSettings();
    if (m_backup || !m_session.isLoggedIn() || s.folder().empty())
        return;
    const platform::DateTime now = m_session.machine().now();
    // The first ten characters of the time text are compared, as strings, with the same part of
    // lastGood.
    const std::string today = now.toText().substr(0, 10);
    // One try a day: a failure is told once, not every minute.
    if (now.hour * 60 + now.minute >= s.dailyMinute() && s.lastGood().substr(0, 10) < today
        && m_triedOn != today) {
        // Example: with daily minute 1290, the first check at or after 21:30 whose lastGood starts
        // earlier (an empty one counts as earlier) starts a backup. m_triedOn then blocks further
        // tries that day, even after a failure.
        m_triedOn = today;
        backUpNow();
    }
}

void BackupSetting::restore()
{
    const bool loggedIn = m_session.isLoggedIn() && m_session.store().isOpen();
    // When logged in, the open store's own file is replaced; otherwise the path from the settings.
    const std::filesystem::path database
        = loggedIn ? m_session.store().path() : std::filesystem::path(m_session.settings().databasePath());
    if (database.empty()) {
        m_prompter.inform(
            m_window, kTipTitle, QStringLiteral("尚未指定数据库，无从恢复。"), Prompter::Icon::Information);
        return;
    }
    const QString file = m_prompter.openFileName(m_window, QStringLiteral("选择要恢复的备份"),
        m_folder->text(), QStringLiteral("数据库文件（*.edb） (*.edb)"));
    if (file.isEmpty())
        return;
    if (!m_prompter.askYesNo(
            m_window, QStringLiteral("询问"), QStringLiteral("恢复将用备份替换当前数据库…"), false))
        return;
    // Any running backup is stopped and released, and its button re-enabled, before the store is
    // touched.
    m_stepper.stop();
    m_backup.reset();
    m_now->setEnabled(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Only a store counted as open here is closed and reopened; otherwise the file is restored
    // without touching the store.
    if (loggedIn)
        m_session.store().close();
    const records::RestoreOutcome outcome = records::restoreBackup(
        file.toStdString(), database, m_session.examiner(), m_session.machine().now());
    // The store is reopened whether or not the restore succeeded, since it was closed either way.
    const bool reopened = !loggedIn || m_session.store().open(database) == records::OpenStatus::Ok;
    QApplication::restoreOverrideCursor();
    // A store that will not reopen logs the session out. databaseReplaced goes out whenever a
    // store was closed, so listeners reread even after a failed restore.
    if (loggedIn && !reopened)
        m_session.setLoggedIn(false);
    if (loggedIn)
        emit databaseReplaced();
    if (!outcome.ok) {
        m_prompter.inform(m_window, kTipTitle,
            QStringLiteral("恢复失败，数据库没有改变。\r\n原因：") + qtText(outcome.error),
            Prompter::Icon::Warning);
        return;
    }
    // The replaced database is kept as outcome.aside, and only its file name is shown.
    emit hint(QStringLiteral("已恢复备份；原数据库保存为 ") + qtText(outcome.aside.filename().string()));
    if (loggedIn && !reopened)
        m_prompter.inform(m_window, kTipTitle, QStringLiteral("恢复后的数据库不能打开，请重新启动程序。"),
            Prompter::Icon::Warning);
}

} // namespace hc::ui
