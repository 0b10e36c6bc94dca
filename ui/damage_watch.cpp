/*
 * Checks the open database in slices from a zero-interval timer and, once damage is found, tells
 * the user which verified backup to restore. start() discards any earlier scrub, builds a new one
 * and starts the timer. step() advances it until it finishes or the store closes, then stops the
 * timer and speaks only if damage was found.
 */
#include "ui/damage_watch.h"

#include "app/program_session.h"
#include "records/exam_store.h"
#include "records/store_backup.h"
#include "ui/prompter.h"
#include "ui/qt_text.h"

#include <QWidget>

namespace hc::ui {

DamageWatch::DamageWatch(app::ProgramSession& session, Prompter& prompter, QWidget* window)
    : QObject(window)
    , m_session(session)
    , m_prompter(prompter)
    , m_window(window)
{
    // A zero timer fires only when no other event waits: idle time.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &DamageWatch::step);
}

DamageWatch::~DamageWatch() = default;

void DamageWatch::start()
{
    m_timer.stop();
    m_scrub.reset();
    if (!m_session.store().isOpen())
        return;
    m_scrub = std::make_unique<records::StoreScrub>(m_session.store());
    m_timer.start();
}

void DamageWatch::step()
{
    // step() returning true means more remains; a missing scrub, a closed store or a finished pass
    // falls through and stops the timer.
    if (m_scrub && m_session.store().isOpen() && m_scrub->step())
        return;
    m_timer.stop();
    if (!m_scrub || !m_scrub->damaged())
        return;
    const app::BackupSettings& backup = m_session.backupSettings();
    // With no backup folder set, the search is skipped; otherwise the front of backupsIn's list is
    // the one named for restoring.
    const auto backups = backup.folder().empty() ? std::vector<std::filesystem::path> {}
                                                 : records::backupsIn(backup.folder(), m_session.store());
    const QString where = backups.empty()
        ? QStringLiteral("没有找到校验过的备份，请把数据库文件交给维护人员。")
        : QStringLiteral("请在设置页用“恢复…”恢复最近一次校验过的备份：\r\n")
            + qtText(backups.front().string());
    m_prompter.inform(m_window, QStringLiteral("提示"),
        qtText(m_scrub->problem()) + QStringLiteral("，为免损坏扩大，已停止写入：不能再记录备案或删除。\r\n")
            + where,
        Prompter::Icon::Warning);
}

} // namespace hc::ui
