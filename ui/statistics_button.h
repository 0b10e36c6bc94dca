#pragma once

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace hc::app {
class Machine;
class ProgramSession;
}

namespace hc::records {
class StoreBackend;
}

namespace hc::ui {

class ControlFactory;
class Prompter;
class StatisticsWindow;

// The "统计" button of the 记录 page (统计按钮, beside the export bar): opens the
// workload statistics window, made on the first press and shown again after,
// counted afresh each time.
class StatisticsButton : public QObject {
    Q_OBJECT
public:
    StatisticsButton(const ControlFactory& factory, QWidget* recordPage, app::ProgramSession& session,
        const app::Machine& machine, Prompter& prompter, QWidget* windowParent);

    QPushButton* button() const { return m_button; }
    StatisticsWindow* window() const;
    void open();

private:
    app::ProgramSession& m_session;
    const app::Machine& m_machine;
    Prompter& m_prompter;
    QWidget* m_windowParent;
    QPushButton* m_button;
    QPointer<StatisticsWindow> m_window;
};

} // namespace hc::ui
