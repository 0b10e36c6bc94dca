/*
 * Links the page's tree menu actions to counting and deleting the item currently selected in the
 * tree. Counting asks the session's backend for a message and shows it. Deletion goes through an
 * audited deletion on the local store when there is one, and through the backend's deleteSubtree
 * otherwise. On success the page drops the removed items, selects the item the outcome names and
 * frees the deleted content while idle; on failure the user is told the reason.
 */
#include "ui/record_tree_actions.h"

#include "app/program_session.h"
#include "records/audited_changes.h"
#include "records/exam_store.h"
#include "records/store_backend.h"
#include "records/tree_deletion.h"
#include "records/tree_statistics.h"
#include "ui/prompter.h"
#include "ui/record_page.h"
#include "ui/record_tree_view.h"

#include <QAction>
#include <QApplication>

namespace hc::ui {

namespace {

const QString kTitle = QStringLiteral("提示");

// The wait cursor for the length of one handler.
class WaitCursor {
public:
    // The override cursor is restored when the object leaves its scope, including scope exits by
    // exception.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

RecordTreeActions::RecordTreeActions(
    RecordPage& page, app::ProgramSession& session, Prompter& prompter, QObject* parent)
    : QObject(parent)
    , m_page(page)
    , m_session(session)
    , m_prompter(prompter)
{
    const TreeMenuActions& a = page.treeMenuActions();
    // One handler serves all three actions and cannot tell which one fired; the message depends
    // only on the selected item.
    for (QAction* count : { a.countDay, a.countMonth, a.countYear })
        connect(count, &QAction::triggered, this, &RecordTreeActions::countSelected);
    // An empty question means no confirmation is asked.
    connect(a.deleteItem, &QAction::triggered, this, [this] { deleteSelected({}); });
    connect(a.deleteMonth, &QAction::triggered, this,
        [this] { deleteSelected(QStringLiteral("此操作将会删除此月全部记录，请问是否继续？")); });
    connect(a.deleteYear, &QAction::triggered, this,
        [this] { deleteSelected(QStringLiteral("此操作将会删除此年全部记录，请问是否继续？")); });
}

void RecordTreeActions::countSelected()
{
    const int item = m_page.tree()->currentItem();
    // With no selected item or no open store nothing happens and nothing is shown.
    if (item < 0 || !m_session.storeOpen())
        return;
    // An empty optional from the backend shows no message.
    if (const std::optional<std::string> message = m_session.backend().countMessage(item))
        m_prompter.inform(m_page.window(), kTitle, QString::fromStdString(*message), Prompter::Icon::Information);
}

bool RecordTreeActions::deleteSelected(const QString& question)
{
    const int item = m_page.tree()->currentItem();
    if (item < 0 || !m_session.storeOpen())
        return false;
    if (!question.isEmpty() && !m_prompter.askYesNo(m_page.window(), QStringLiteral("询问"), question, true))
        return false;

    records::DeletionOutcome outcome;
    {
        const WaitCursor wait;
        if (records::ExamStore* local = m_session.backend().localStore()) {
            // The bin setting is consulted only on the local store; the deleteSubtree path takes
            // no kind.
            const records::DeletionKind kind = m_session.backupSettings().deleteToBin()
                ? records::DeletionKind::ToBin
                : records::DeletionKind::Final;
            outcome
                = records::deleteAudited(*local, item, kind, m_session.examiner(), m_session.machine().now());
        } else {
            outcome = m_session.backend().deleteSubtree(item);
        }
        if (outcome.ok) {
            // The removed range is dropped first so the tree's numbering matches the renumbered
            // table before newSelection is looked up; a newSelection of -1 makes selectItem clear
            // the selection.
            m_page.removeItems(outcome.first, outcome.last);
            m_page.tree()->selectItem(outcome.newSelection);
            if (outcome.newSelection >= 0)
                m_page.showExaminationAt(outcome.newSelection);
            // The deleted examinations' texts and pictures are freed while idle.
            m_page.freeDeletedContentWhenIdle();
        }
    }
    // Nothing was deleted: the table is as it was, and the user must not believe otherwise.
    if (!outcome.ok)
        m_prompter.inform(m_page.window(), kTitle,
            QStringLiteral("删除失败！记录都还在。\r\n原因：") + QString::fromStdString(outcome.error),
            Prompter::Icon::Warning);
    return outcome.ok;
}

} // namespace hc::ui
