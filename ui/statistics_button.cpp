/*
 * A button on the record page that opens the workload statistics window, making it on the first
 * press with today's date from the machine clock. It recounts on every press, and because m_window
 * is a QPointer, a destroyed window is simply made again.
 */
#include "ui/statistics_button.h"

#include "app/machine.h"
#include "app/program_session.h"
#include "ui/control_factory.h"
#include "ui/statistics_window.h"

#include <QPushButton>

namespace hc::ui {

StatisticsButton::StatisticsButton(const ControlFactory& f, QWidget* recordPage, app::ProgramSession& session,
    const app::Machine& machine, Prompter& prompter, QWidget* windowParent)
    : QObject(recordPage)
    , m_session(session)
    , m_machine(machine)
    , m_prompter(prompter)
    , m_windowParent(windowParent)
    , m_button(f.make<QPushButton>(recordPage, QStringLiteral("统计按钮"), QStringLiteral("统计")))
{
    connect(m_button, &QPushButton::clicked, this, &StatisticsButton::open);
}

StatisticsWindow* StatisticsButton::window() const
{
    return m_window;
}

void StatisticsButton::open()
{
    if (!m_window) {
        const platform::DateTime now = m_machine.now();
        m_window = new StatisticsWindow(
            m_session.backend(), m_prompter, QDate(now.year, now.month, now.day), m_windowParent);
    }
    // Recounts before showing, so reopening always reflects the store as it is now.
    m_window->recount();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace hc::ui
