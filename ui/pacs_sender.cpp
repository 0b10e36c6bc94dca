/*
 * Drives the store's send queue to the PACS. examinationSaved and retryAll change the queue and
 * call kick, which also runs from a five-second timer, from a one-shot timer set to the earliest
 * retry, and after each finished send. kick starts at most one send at a time, guarded by m_busy:
 * the DICOM objects are built and sent in runInBackground's worker lambda, and the second lambda
 * handles the answer on the UI thread, removing the entry or noting the failure with a later
 * attempt time, but only while the same database is open. showQueue writes the label from the
 * queue, and a right click on it opens the menu.
 */
#include "ui/pacs_sender.h"

#include "app/dicom_settings.h"
#include "app/pacs_copy.h"
#include "app/program_session.h"
#include "app/settings.h"
#include "platform/unique_uid.h"
#include "records/exam_store.h"
#include "ui/background_call.h"
#include "ui/control_factory.h"
#include "ui/diagnosis_page.h"
#include "ui/qt_text.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <ctime>

namespace hc::ui {

namespace {

// Local time `seconds` after `t`.
platform::DateTime later(const platform::DateTime& t, int seconds)
{
    // mktime normalises the overflowing seconds into minutes, hours and days, and tm_isdst -1 lets
    // it work out daylight saving; e.g. 23:59:50 plus 30 gives 00:00:20 of the next day.
    std::tm local {};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_sec = t.second + seconds;
    local.tm_isdst = -1;
    std::mktime(&local);
    return { local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec };
}

// Seconds from `from` to `to` (0 when `to` has passed).
int secondsUntil(const platform::DateTime& from, const platform::DateTime& to)
{
    auto toTime = [](const platform::DateTime& t) {
        std::tm local {};
        local.tm_year = t.year - 1900;
        local.tm_mon = t.month - 1;
        local.tm_mday = t.day;
        local.tm_hour = t.hour;
        local.tm_min = t.minute;
        local.tm_sec = t.second;
        local.tm_isdst = -1;
        return std::mktime(&local);
    };
    // Both times go through mktime as local time; a negative difference is cut to 0, so any
    // attempt time already passed counts as due.
    return std::max(0, static_cast<int>(std::difftime(toTime(to), toTime(from))));
}

// sheetMade false marks a failure in making the PDF rather than in sending, which chooses the
// message stored with the failure.
struct SendOutcome {
    dicom::Result result;
    bool sheetMade = true;
};

} // namespace

int PacsSender::pauseSeconds(int failures)
{
    // Doubling from 30 s: failures 1 gives 30, 2 gives 60, 3 gives 120, 6 gives 960; from 7 on
    // 30<<6 = 1920 is capped at 1800. Zero or fewer failures also give 30.
    const int steps = std::clamp(failures - 1, 0, 6);
    return std::min(30 << steps, 30 * 60);
}

PacsSender::PacsSender(
    const ControlFactory& f, DiagnosisPage& page, app::ProgramSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
    m_line = f.make<QLabel>(&page, QStringLiteral("发送队列标签"));
    // It sits on the frame line of 诊断分组框 and hides the line behind its text.
    m_line->setAutoFillBackground(true);
    // The filter catches right clicks on the label for the menu.
    m_line->installEventFilter(this);
    m_line->hide();
    m_menu = new QMenu(&page);
    m_menu->setObjectName(QStringLiteral("发送队列右键"));
    m_timer = new QTimer(this);
    // Single shot: each kick that finds nothing due starts it again with the new wait.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &PacsSender::kick);
    // The store opens at the login, perhaps a database with sends still queued:
    // a periodic look finds them without the login knowing of this queue.
    auto* look = new QTimer(this);
    connect(look, &QTimer::timeout, this, &PacsSender::kick);
    look->start(5000);
    // A zero-delay shot makes the first look once the event loop runs.
    QTimer::singleShot(0, this, &PacsSender::kick);
}

void PacsSender::examinationSaved(int position)
{
    // With sending off the examination is not queued at all, so turning sending on later does not
    // pick it up.
    if (!m_session.dicomSettings().sendingOn())
        return;
    m_session.store().queueSend(position, m_session.machine().now());
    kick();
}

void PacsSender::retryAll()
{
    m_session.store().retryAllSends(m_session.machine().now());
    kick();
}

void PacsSender::kick()
{
    records::ExamStore& store = m_session.store();
    if (!store.isOpen()) {
        showQueue();
        return;
    }
    // One send at a time; the answer handler calls kick again.
    if (m_busy)
        return;
    const platform::DateTime now = m_session.machine().now();
    if (store.path() != m_started) {
        // A queue left by the last run (or another database) is tried at once.
        m_started = store.path();
        store.retryAllSends(now);
    }
    const std::vector<records::QueuedSend> queue = store.queuedSends();
    showQueue();
    const auto peer = app::DicomSettings::peerOf(m_session.dicomSettings().pacsPeer());
    // Without a usable peer nothing starts and no timer is set; the five-second look tries again.
    if (queue.empty() || !peer)
        return;
    // The first entry whose attempt time has come, in the order queuedSends gives.
    const auto due = std::find_if(queue.begin(), queue.end(),
        [&](const records::QueuedSend& q) { return secondsUntil(now, q.nextAttempt) == 0; });
    if (due == queue.end()) {
        // Waits for the earliest attempt among all entries; starting the timer replaces any wait
        // set before.
        int wait = secondsUntil(now, queue.front().nextAttempt);
        for (const records::QueuedSend& q : queue)
            wait = std::min(wait, secondsUntil(now, q.nextAttempt));
        m_timer->start(std::chrono::seconds(wait));
        return;
    }
    const auto record = store.recordAt(due->position, records::WithPicture::Yes);
    // Without the record nothing starts and the entry stays due, so each periodic look tries it
    // again.
    if (!record)
        return;
    records::ExamIdentity identity = store.identityAt(due->position);
    // An examination saved before studies had UIDs gets its own, kept for the next send.
    if (identity.studyUid.empty()) {
        identity.studyUid = platform::uuidDerivedUid();
        store.setIdentity(due->position, identity);
    }
    // Everything the worker needs is read into locals here and captured by value, so the worker
    // lambda reads no session or store state.
    const app::Settings& settings = m_session.settings();
    const app::SheetChoices choices = app::sheetChoicesOf(settings);
    const report::PageForm form = settings.paperA4() ? report::PageForm::PaperA4 : report::PageForm::Paper16k;
    const std::filesystem::path logo = m_session.paths().logoPictureFile();
    const dicom::Calling calling = m_session.dicomSettings().calling();
    const std::int64_t id = due->id;
    const std::filesystem::path database = store.path();
    const int failures = due->failures;
    // m_busy is set first, so showQueue, which returns while busy, leaves the sending text on the
    // label.
    m_busy = true;
    m_line->setText(QStringLiteral("正在发送到PACS：%1").arg(qtText(record->name)));
    m_line->adjustSize();
    m_line->show();
    emit queueChanged();
    runInBackground<SendOutcome>(
        this,
        [record = *record, identity, choices, form, logo, now, peer = *peer, calling] {
            const dicom::ExaminationObjects objects
                = app::pacsCopy(record, identity, choices, form, logo, now);
            // An empty PDF fails the send before any network step.
            if (objects.pdf.empty())
                return SendOutcome { { dicom::Outcome::Failed, "the report sheet could not be made" },
                    false };
            return SendOutcome { dicom::sendExamination(peer, calling, objects).result, true };
        },
        [this, id, database, failures](const SendOutcome& outcome) {
            m_busy = false;
            records::ExamStore& store = m_session.store();
            // The answer belongs to the database it was read from.
            if (store.isOpen() && store.path() == database) {
                const platform::DateTime now = m_session.machine().now();
                // The failure count plus one sets the pause: a first failure (0 becomes 1) waits
                // 30 s.
                if (outcome.result.ok())
                    store.removeSend(id);
                else
                    store.noteSendFailure(id,
                        outcome.sheetMade ? dicom::describeChinese(outcome.result) : "报告单无法生成",
                        later(now, pauseSeconds(failures + 1)));
            }
            emit queueChanged();
            // Starts the next due send or sets the timer for the earliest.
            kick();
        });
}

void PacsSender::showQueue()
{
    if (m_busy)
        return;
    const records::ExamStore& store = m_session.store();
    // A closed store shows as an empty queue, which hides the label.
    const std::vector<records::QueuedSend> queue
        = store.isOpen() ? store.queuedSends() : std::vector<records::QueuedSend> {};
    if (queue.empty()) {
        m_line->hide();
        return;
    }
    // Only the highest failure count matters: any entry that failed adds the retry note.
    const auto failed = std::max_element(queue.begin(), queue.end(),
        [](const records::QueuedSend& a, const records::QueuedSend& b) { return a.failures < b.failures; });
    QString text = QStringLiteral("待发送到PACS：%1项").arg(queue.size());
    if (failed->failures > 0)
        text += QStringLiteral("，发送失败，将自动重试（右击可重新发送）");
    m_line->setText(text);
    m_line->adjustSize();
    m_line->show();
}

bool PacsSender::eventFilter(QObject* watched, QEvent* event)
{
    // Only a right press on the label is taken; everything else goes to the base filter.
    if (watched == m_line && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        showMenu(static_cast<QMouseEvent*>(event)->position().toPoint());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void PacsSender::showMenu(const QPoint& at)
{
    m_menu->clear();
    QAction* again = m_menu->addAction(QStringLiteral("重新发送"));
    again->setObjectName(QStringLiteral("重新发送"));
    // Retrying is disabled while a send runs.
    again->setEnabled(!m_busy);
    connect(again, &QAction::triggered, this, &PacsSender::retryAll);
    const std::vector<records::QueuedSend> queue = m_session.store().queuedSends();
    // Only the first entry with a recorded error is shown.
    for (const records::QueuedSend& q : queue) {
        if (q.lastError.empty())
            continue;
        QAction* error = m_menu->addAction(QStringLiteral("上次错误：") + qtText(q.lastError));
        error->setObjectName(QStringLiteral("上次错误"));
        error->setEnabled(false);
        break;
    }
    // The click position is relative to the label, so it is mapped to screen coordinates for the
    // popup.
    m_menu->popup(m_line->mapToGlobal(at));
}

} // namespace hc::ui
