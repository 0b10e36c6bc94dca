#pragma once

#include <QObject>

#include <cstdint>
#include <filesystem>

class QLabel;
class QMenu;
class QTimer;

namespace hc::app {
class ProgramSession;
}

namespace hc::ui {

class ControlFactory;
class DiagnosisPage;

// The send queue's worker: an examination saved while sending is on joins the
// queue in the store, and the queue goes to the PACS one examination at a
// time on a worker thread (the sheet's PDF is made there too), so the window
// never waits for the network. A failed send stays queued and is tried again
// after a growing pause (30 s, 1, 2, 4 … minutes, at most 30); the queue lives
// in the examination database, so it survives a restart, after which it is
// tried at once. The line 发送队列标签 on 诊断 shows what is pending; its right
// click offers "重新发送" and shows the last error. UI thread only.
class PacsSender : public QObject {
    Q_OBJECT
public:
    PacsSender(
        const ControlFactory& factory, DiagnosisPage& page, app::ProgramSession& session, QObject* parent);

    // After 记录备案: queues the examination at this position when sending is on.
    void examinationSaved(int position);
    // 重新发送: every queued examination is due now.
    void retryAll();
    // Looks at the queue: starts the next due send, or waits for the earliest.
    void kick();

    QLabel* line() const { return m_line; }
    bool busy() const { return m_busy; }

    // The pause after this many failed attempts.
    static int pauseSeconds(int failures);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The queue or its state changed (a send began, ended or failed).
    void queueChanged();

private:
    void showQueue();
    void showMenu(const QPoint& at);

    app::ProgramSession& m_session;
    QLabel* m_line;
    QMenu* m_menu;
    QTimer* m_timer;
    bool m_busy = false;
    // The database whose queue was last made due at once (a restart or a new login).
    std::filesystem::path m_started;
};

} // namespace hc::ui
