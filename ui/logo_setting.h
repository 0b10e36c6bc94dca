#pragma once

#include <QObject>
#include <QPointer>

#include "ui/logo_window.h"

class QCheckBox;
class QWidget;

namespace hc::app {
class ProgramSession;
}

namespace hc::ui {

class ControlFactory;
class Prompter;

// The check box 显示标志选择框 ("显示医疗标志") of the 设置 page and the logo
// window it opens: ticking it (or a right press on it) opens the window,
// unticking it stores "不显".
class LogoSetting : public QObject {
    Q_OBJECT
public:
    LogoSetting(const ControlFactory& factory, app::ProgramSession& session, Prompter& prompter,
        QWidget* settingsPage, QWidget* window);

    QCheckBox* checkBox() const { return m_box; }
    // The open logo window, or null.
    LogoWindow* window() const { return m_window; }
    LogoWindow* openWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    app::ProgramSession& m_session;
    Prompter& m_prompter;
    QWidget* m_parentWindow;
    QCheckBox* m_box;
    QPointer<LogoWindow> m_window;
};

} // namespace hc::ui
