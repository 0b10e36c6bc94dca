/*
 * Puts two push buttons on the record page and opens one audit trail window and one recycle bin
 * window on demand. Each window is made on its first open and reused while it exists; the QPointer
 * members become null when a window is destroyed, so the next open makes a new one. An examination
 * restored from the bin is added back to the page's tree, selected and shown, and emptying the bin
 * makes the page free deleted content while idle.
 */
#include "ui/record_safety_buttons.h"

#include "app/program_session.h"
#include "ui/audit_trail_window.h"
#include "ui/control_factory.h"
#include "ui/record_page.h"
#include "ui/record_tree_view.h"
#include "ui/recycle_bin_window.h"

#include <QDate>
#include <QPushButton>

namespace hc::ui {

// The page is the QObject parent, so this object is destroyed with the page.
RecordSafetyButtons::RecordSafetyButtons(const ControlFactory& f, RecordPage& page,
    app::ProgramSession& session, Prompter& prompter, QWidget* windowParent)
    : QObject(&page)
    , m_page(page)
    , m_session(session)
    , m_prompter(prompter)
    , m_windowParent(windowParent)
{
    connect(f.make<QPushButton>(&page, QStringLiteral("操作记录按钮"), QStringLiteral("操作记录")),
        &QPushButton::clicked, this, &RecordSafetyButtons::openAuditTrail);
    connect(f.make<QPushButton>(&page, QStringLiteral("回收站按钮"), QStringLiteral("回收站")),
        &QPushButton::clicked, this, &RecordSafetyButtons::openRecycleBin);
}

AuditTrailWindow* RecordSafetyButtons::openAuditTrail()
{
    if (!m_audit) {
        // The date handed to the window is the machine's day at the moment the window is first
        // made.
        const platform::DateTime now = m_session.machine().now();
        m_audit
            = new AuditTrailWindow(m_session.store(), QDate(now.year, now.month, now.day), m_windowParent);
    }
    // Refreshed on every open, not only when created, so a reused window shows the store as it is
    // now.
    m_audit->refresh();
    m_audit->show();
    m_audit->raise();
    return m_audit;
}

RecycleBinWindow* RecordSafetyButtons::openRecycleBin()
{
    if (!m_bin) {
        m_bin = new RecycleBinWindow(m_session, m_prompter, m_windowParent);
        connect(m_bin, &RecycleBinWindow::restored, this, [this](const records::SavedExamination& saved) {
            // The items are added before selecting, so that selectItem can find examIndex in the
            // tree; examIndex serves as the tree item number.
            m_page.addSavedItems(saved);
            m_page.tree()->selectItem(saved.examIndex);
            m_page.showExaminationAt(saved.examIndex);
        });
        connect(m_bin, &RecycleBinWindow::emptied, &m_page, &RecordPage::freeDeletedContentWhenIdle);
    }
    m_bin->refresh();
    m_bin->show();
    m_bin->raise();
    return m_bin;
}

} // namespace hc::ui
