#pragma once

#include <QObject>
#include <QPointer>

class QPushButton;
class QWidget;

namespace hc::app {
class ProgramSession;
}

namespace hc::ui {

class AuditTrailWindow;
class ControlFactory;
class Prompter;
class RecordPage;
class RecycleBinWindow;

// The buttons `操作记录按钮` and `回收站按钮` of the 记录 page and the windows
// they open: the audit trail and the recycle bin.
class RecordSafetyButtons : public QObject {
    Q_OBJECT
public:
    RecordSafetyButtons(const ControlFactory& factory, RecordPage& page, app::ProgramSession& session,
        Prompter& prompter, QWidget* windowParent);

    AuditTrailWindow* openAuditTrail();
    RecycleBinWindow* openRecycleBin();

private:
    RecordPage& m_page;
    app::ProgramSession& m_session;
    Prompter& m_prompter;
    QWidget* m_windowParent;
    QPointer<AuditTrailWindow> m_audit;
    QPointer<RecycleBinWindow> m_bin;
};

} // namespace hc::ui
