#pragma once

#include "records/store_scrub.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QWidget;

namespace hc::app {
class ProgramSession;
}

namespace hc::ui {

class Prompter;

// After log-in, reads both files of the database through at idle time, a
// short slice per turn of the event loop. Damage stops all writing (no save
// or deletion is accepted afterwards) and is told, with the last verified
// backup to restore.
class DamageWatch : public QObject {
    Q_OBJECT
public:
    DamageWatch(app::ProgramSession& session, Prompter& prompter, QWidget* window);
    ~DamageWatch() override;

    // Starts over on the open database.
    void start();
    bool isRunning() const { return m_timer.isActive(); }

private:
    void step();

    app::ProgramSession& m_session;
    Prompter& m_prompter;
    QWidget* m_window;
    std::unique_ptr<records::StoreScrub> m_scrub;
    QTimer m_timer;
};

} // namespace hc::ui
