#pragma once

#include "records/store_backup.h"

#include <QObject>
#include <QTimer>

#include <memory>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimeEdit;
class QWidget;

namespace hc::app {
class ProgramSession;
}

namespace hc::ui {

class ControlFactory;
class Prompter;

// The "备份" group of the 设置 page: the backup folder, how many backups are
// kept, the daily time, "立即备份", the last verified backup's time, the
// restore of a backup, and the check box "删除时放入回收站". While the window is
// logged in a backup runs one short step at a time from the event loop, so
// saves go on between the steps; its outcome goes to the hint line.
class BackupSetting : public QObject {
    Q_OBJECT
public:
    BackupSetting(const ControlFactory& factory, app::ProgramSession& session, Prompter& prompter,
        QWidget* settingsPage, QWidget* window);
    ~BackupSetting() override;

    QGroupBox* group() const { return m_group; }

    // Starts a backup now; false (and told in the hint line) when it cannot.
    bool backUpNow();
    bool isRunning() const { return m_backup != nullptr; }
    // Makes the daily backup when its time has come and none was made today.
    void checkSchedule();

signals:
    void hint(const QString& text);
    // The database was replaced by a backup and is open again: the tree must be read anew.
    void databaseReplaced();

private:
    void step();
    void restore();
    void showLastGood();

    app::ProgramSession& m_session;
    Prompter& m_prompter;
    QWidget* m_window;
    QGroupBox* m_group;
    QLineEdit* m_folder;
    QSpinBox* m_keep;
    QTimeEdit* m_time;
    QPushButton* m_now;
    QPushButton* m_restore;
    QLabel* m_lastGood;
    QCheckBox* m_toBin;
    std::unique_ptr<records::StoreBackup> m_backup;
    QTimer m_stepper;
    QTimer m_schedule;
    std::string m_triedOn; // the day of the last scheduled try, "YYYY-MM-DD"
};

} // namespace hc::ui
