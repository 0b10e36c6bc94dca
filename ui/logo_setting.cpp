/*
 * Ties the 显示医疗标志 check box on the settings page to one LogoWindow at a time. Ticking the box or
 * right-pressing it opens or raises the window; unticking it stores the hidden logo mode and
 * closes the window. The window's logoShown signal ticks the box again. Because the window deletes
 * itself on close, the QPointer becomes null and the next open builds a new one.
 */
#include "ui/logo_setting.h"

#include "app/program_session.h"
#include "app/settings.h"
#include "ui/control_factory.h"
#include "ui/logo_window.h"

#include <QCheckBox>
#include <QMouseEvent>

namespace hc::ui {

LogoSetting::LogoSetting(const ControlFactory& f, app::ProgramSession& session, Prompter& prompter,
    QWidget* settingsPage, QWidget* window)
    : QObject(window)
    , m_session(session)
    , m_prompter(prompter)
    , m_parentWindow(window)
{
    m_box = f.make<QCheckBox>(settingsPage, QStringLiteral("显示标志选择框"), QStringLiteral("显示医疗标志"));
    // Ticked unless no logo is shown.
    m_box->setChecked(session.settings().logoMode() != app::kLogoHidden);
    m_box->installEventFilter(this);
    connect(m_box, &QCheckBox::clicked, this, [this](bool ticked) {
        if (ticked) {
            openWindow();
        } else {
            m_session.settings().setLogoMode(std::string(app::kLogoHidden));
            // The window may already be closed and deleted, in which case the QPointer is null.
            if (m_window)
                m_window->close();
        }
    });
}

LogoWindow* LogoSetting::openWindow()
{
    // An existing window is reused, so at most one is open.
    if (!m_window) {
        m_window = new LogoWindow(m_session, m_prompter, m_parentWindow);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_window, &LogoWindow::logoShown, m_box, [this] { m_box->setChecked(true); });
    }
    m_window->show();
    m_window->raise();
    return m_window;
}

bool LogoSetting::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        openWindow();
        // The right press is consumed, so the box never receives it and its tick stays as it was.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace hc::ui
