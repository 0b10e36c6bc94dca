/*
 * Shows the stored examinations as a tree of years, months and examinations read from the
 * session's backend, with a RecordArea that shows the clicked examination and a context menu whose
 * items depend on the kind of row. Expanding or collapsing a folder writes its state to the store,
 * or only changes the folder's image when a server is watched; expansions during a batch are
 * queued and written together when it ends. Content of deleted records is freed in short timed
 * slices after the tree is filled. On a server, change notifications restart a 100 ms timer, and
 * followChanges then rebuilds the tree, reopens folders and reselects the item by its path.
 */
#include "ui/record_page.h"

#include "app/program_session.h"
#include "records/exam_store.h"
#include "records/pg_store.h"
#include "records/save_examination.h"
#include "records/tree_state.h"
#include "ui/control_factory.h"
#include "ui/layout_metrics.h"
#include "ui/record_area.h"
#include "ui/record_tree_model.h"
#include "ui/record_tree_view.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QMenu>
#include <QSocketNotifier>
#include <QTimer>

#include <map>

namespace hc::ui {

namespace {

// The action's object name is its caption, so each menu item can be found by its text.
QAction* addMenuItem(QMenu* menu, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setObjectName(text);
    return action;
}

// Lets pending paint and timer messages run without taking new user input in the middle
// of a handler.
void letMessagesRun()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

RecordPage::RecordPage(const ControlFactory& f, app::ProgramSession& session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_store(session.store())
{
    m_model = new RecordTreeModel(this);
    m_tree = f.make<RecordTreeView>(this, QStringLiteral("记录树型框"));
    m_tree->setRecordModel(m_model);
    m_area = new RecordArea(f, session, this);
    m_searchGroup = f.make<QGroupBox>(this, QStringLiteral("搜索分组框"), QStringLiteral("搜索"));

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("树形框右键"));
    m_actions.countDay = addMenuItem(m_menu, QStringLiteral("统计此日人数"));
    m_actions.countMonth = addMenuItem(m_menu, QStringLiteral("统计此月人数"));
    m_actions.countYear = addMenuItem(m_menu, QStringLiteral("统计此年人数"));
    m_actions.separator = m_menu->addSeparator();
    m_actions.deleteItem = addMenuItem(m_menu, QStringLiteral("删除此项"));
    m_actions.deleteMonth = addMenuItem(m_menu, QStringLiteral("删除此月全部记录"));
    m_actions.deleteYear = addMenuItem(m_menu, QStringLiteral("删除此年全部记录"));

    connect(m_tree, &RecordTreeView::expanded, this, &RecordPage::onExpanded);
    connect(m_tree, &RecordTreeView::collapsed, this, &RecordPage::onCollapsed);
    connect(m_tree, &RecordTreeView::itemClicked, this, &RecordPage::showExaminationAt);
    connect(m_tree, &RecordTreeView::itemMenuRequested, this, &RecordPage::onItemMenuRequested);
    // Many items expanded at once: their states are written together afterwards.
    connect(m_tree, &RecordTreeView::batchStarted, this, &RecordPage::beginTreeBatch);
    // A slice frees a few examinations' pictures (some milliseconds); the pause
    // between slices keeps the window answering at once.
    m_freeing = new QTimer(this);
    // Single-shot: freeOneSlice restarts it only while content remains, so slices run one after
    // another with a 20 ms pause between them.
    m_freeing->setSingleShot(true);
    m_freeing->setInterval(20);
    connect(m_freeing, &QTimer::timeout, this, &RecordPage::freeOneSlice);
    connect(m_tree, &RecordTreeView::batchFinished, this, &RecordPage::endTreeBatch);
}

void RecordPage::fillTree()
{
    // While m_filling is set, onExpanded and onCollapsed ignore the signals the rebuild causes, so
    // they are not written back as user changes; a closed store or treeRows() returning nothing
    // leaves the tree empty.
    m_filling = true;
    m_tree->setUpdatesEnabled(false);
    m_model->fill(m_session.storeOpen()
            ? m_session.backend().treeRows().value_or(std::vector<records::TreeRow> {})
            : std::vector<records::TreeRow> {});
    m_tree->setUpdatesEnabled(true);
    m_filling = false;
    freeDeletedContentWhenIdle();
}

void RecordPage::freeDeletedContentWhenIdle()
{
    // Only schedules the work: freeing starts in freeOneSlice 20 ms later.
    if (m_store.isOpen() && m_store.hasDeletedContent())
        m_freeing->start();
}

// Because of the && order, the timer is restarted only when the slice succeeded and content is
// still left; a false result ends the chain.
void RecordPage::freeOneSlice()
{
    // A failed slice is tried again at the next login or deletion.
    if (m_store.isOpen() && m_store.freeDeletedContent() && m_store.hasDeletedContent())
        m_freeing->start();
}

void RecordPage::clearTree()
{
    // Guards against the collapse signals the model may send while it is emptied.
    m_filling = true;
    m_model->clear();
    m_filling = false;
}

void RecordPage::showExaminationAt(int treeIndex)
{
    // The lookup skips the picture and serves only to find the table position; showLocated reads
    // the full record. An unknown item gives found false and leaves the area as it is.
    letMessagesRun();
    if (!m_session.storeOpen())
        return;
    const auto located = m_session.backend().recordByItem(treeIndex, records::WithPicture::No);
    showLocated(located ? located->position : -1, located.has_value());
}

void RecordPage::openSearchResult(int treeIndex)
{
    // Indexes that are not items are ignored; the loop opens ancestors from the nearest to the
    // root, and the item itself is expanded afterwards.
    if (!m_model->isItem(treeIndex))
        return;
    // The item comes into view as a selection in the tree does: its ancestors open.
    const QModelIndex index = m_model->indexOfItem(treeIndex);
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) {
        if (!m_tree->isExpanded(p))
            m_tree->expand(p);
    }
    m_tree->selectItem(treeIndex);
    m_tree->expand(index);
    showExaminationAt(treeIndex);
}

void RecordPage::showLastRecord()
{
    if (!m_session.storeOpen())
        return;
    // An empty table gives -1, so found is false and nothing is shown.
    const int last = m_session.backend().count() - 1;
    showLocated(last, last >= 0);
}

void RecordPage::showLocated(int position, bool found)
{
    // Only male and other image kinds count as examinations; any other row, such as a year or
    // month, empties the area. If the record cannot be read, the area and m_viewing stay as they
    // were.
    if (!found)
        return;
    const std::optional<records::ExamRecord> record
        = m_session.backend().recordAt(position, records::WithPicture::Yes);
    if (!record)
        return;
    m_viewing = record->imageIndex == records::kImageMale || record->imageIndex == records::kImageOther;
    if (m_viewing)
        m_area->showExamination(position, *record);
    else
        m_area->showNothing();
}

void RecordPage::addSavedItems(const records::SavedExamination& saved)
{
    // A new folder row is created closed, with the next image as its selected image; a negative
    // index means this save added no folder of that level.
    const auto folder = [](int index, int parent, const std::string& name) {
        return records::TreeRow { index, parent, records::kImageFolderClosed, records::kImageFolderClosed + 1, name };
    };
    if (saved.yearIndex >= 0)
        m_model->appendItem(-1, folder(saved.yearIndex, -1, saved.yearName));
    if (saved.monthIndex >= 0)
        m_model->appendItem(saved.monthParent, folder(saved.monthIndex, saved.monthParent, saved.monthName));
    // Another room saved since the tree was filled: the items of this save do
    // not follow the last one shown, so the tree is read again.
    const int firstAdded = saved.yearIndex >= 0 ? saved.yearIndex
        : saved.monthIndex >= 0                 ? saved.monthIndex
                                                : saved.examIndex;
    // The lowest item number this save created is compared with the model's item count; when they
    // differ, the whole tree is followed from the table and the saved examination is selected by
    // its number.
    if (firstAdded != m_model->itemCount()) {
        followChanges();
        m_tree->selectItem(saved.examIndex);
        return;
    }
    const int item = m_model->appendItem(
        saved.examParent,
        records::TreeRow { saved.examIndex, saved.examParent, saved.imageIndex, saved.imageIndex + 1, saved.examName });
    m_tree->selectItem(item);
}

void RecordPage::writeTreeState(int treeIndex, bool expanded)
{
    // Queued changes are written in one call when endTreeBatch runs.
    if (m_batching) {
        m_pendingStates.push_back({ treeIndex, expanded });
        return;
    }
    // A one-element array, so that the single change goes through the same span-taking path.
    const records::TreeStateChange change[] = { { treeIndex, expanded } };
    writeTreeStates(change);
}

void RecordPage::writeTreeStates(std::span<const records::TreeStateChange> changes)
{
    if (changes.empty())
        return;
    // On a server the open folders are this window's own: the shared table keeps
    // its stored images, and the items change here only.
    if (m_server) {
        // Only closed/open folder images are swapped; rows that are not items and images of other
        // kinds stay untouched.
        for (const records::TreeStateChange& change : changes) {
            if (!m_model->isItem(change.itemIndex))
                continue;
            const int image = m_model->row(change.itemIndex).imageIndex;
            if (change.expanded && image == records::kImageFolderClosed)
                m_model->setImages(
                    change.itemIndex, records::kImageFolderOpen, records::kImageFolderOpen + 1);
            else if (!change.expanded && image == records::kImageFolderOpen)
                m_model->setImages(
                    change.itemIndex, records::kImageFolderClosed, records::kImageFolderClosed + 1);
        }
        return;
    }
    if (!m_store.isOpen())
        return;
    // The store reports each item whose images it changed, and the model takes exactly those.
    const records::TreeStateOutcome outcome = records::writeTreeStates(m_store, changes);
    for (const records::TreeImages& images : outcome.changedImages)
        m_model->setImages(images.itemIndex, images.image, images.selectedImage);
}

void RecordPage::beginTreeBatch()
{
    m_batching = true;
    // Drops any changes left from an earlier batch that never ended.
    m_pendingStates.clear();
}

void RecordPage::endTreeBatch()
{
    m_batching = false;
    // Moving out and then clearing leaves the member empty rather than in a moved-from state
    // before the write.
    const std::vector<records::TreeStateChange> changes = std::move(m_pendingStates);
    m_pendingStates.clear();
    writeTreeStates(changes);
}

void RecordPage::onExpanded(const QModelIndex& index)
{
    if (m_filling)
        return;
    // itemOf gives a negative number for an index that is not an item.
    const int item = m_model->itemOf(index);
    if (item >= 0)
        writeTreeState(item, true);
}

void RecordPage::onCollapsed(const QModelIndex& index)
{
    if (m_filling)
        return;
    const int item = m_model->itemOf(index);
    if (item < 0)
        return;
    writeTreeState(item, false);

    // When the selection lies inside the collapsed item, the item itself is shown
    // and becomes the selection (the selected descendant is no longer visible).
    const int selected = m_tree->currentItem();
    if (selected < 0)
        return;
    int ancestor = m_model->row(selected).parentIndex;
    // The walk is limited to itemCount steps, so a cycle in the parent numbers cannot loop
    // forever. Example: examination 7 under month 5 under year 2; collapsing 2 visits 5, then 2,
    // and shows and selects 2.
    for (int steps = 0; ancestor != -1 && m_model->isItem(ancestor) && steps < m_model->itemCount(); ++steps) {
        if (ancestor == item) {
            showExaminationAt(item);
            m_tree->selectItem(item);
            return;
        }
        ancestor = m_model->row(ancestor).parentIndex;
    }
}

void RecordPage::onItemMenuRequested(int item, const QPoint& globalPos)
{
    // The clicked item is shown before its kind is checked, even when no menu follows.
    showExaminationAt(item);
    if (!m_model->isItem(item))
        return;
    // An examination's image lies below the folder images; a folder without a parent is a year,
    // and any other folder is a month. Only the pair of actions for that kind stays visible.
    const bool examination = m_model->row(item).imageIndex < records::kImageFolderClosed;
    const bool year = !examination && m_model->treeParent(item) == -1;
    const bool month = !examination && !year;
    m_actions.countDay->setVisible(examination);
    m_actions.deleteItem->setVisible(examination);
    m_actions.countYear->setVisible(year);
    m_actions.deleteYear->setVisible(year);
    m_actions.countMonth->setVisible(month);
    m_actions.deleteMonth->setVisible(month);

    // Rows are taken as 30 pixels high: the menu opens just under the clicked row.
    const int top = m_tree->mapToGlobal(QPoint(0, 0)).y();
    const int row = LayoutMetrics::kTreeRowHeight;
    const int offset = globalPos.y() - top;
    // Floor division snaps to the row's top, then 22 pixels are added. Example: offset 75 gives
    // 75/30 = 2, so y = top + 60 + 22; offset -5 gives (-5 - 29)/30 = -1, so y = top - 30 + 22.
    const int y = top + (offset >= 0 ? offset / row : (offset - row + 1) / row) * row + 22;
    m_menu->popup(QPoint(globalPos.x(), y));
}

void RecordPage::removeItems(int first, int last)
{
    // Items are numbered by table position, so every later item moves down; the tree
    // is rebuilt from the table and the open folders are opened again under their new
    // numbers, without writing their states (they did not change).
    const int removed = last - first + 1;
    // Example: removing 10 to 12 (removed = 3) with folder 15 open reopens it as 12; open folders
    // inside the removed range are skipped.
    std::vector<int> open;
    for (int item = 0; item < m_model->itemCount(); ++item) {
        if (m_model->row(item).imageIndex < records::kImageFolderClosed || (item >= first && item <= last))
            continue;
        if (m_tree->isExpanded(m_model->indexOfItem(item)))
            open.push_back(item > last ? item - removed : item);
    }
    fillTree();
    // Set so the reopening is not written as state changes.
    m_filling = true;
    for (int item : open)
        m_tree->expand(m_model->indexOfItem(item));
    m_filling = false;
}

std::string RecordPage::pathOf(int item) const
{
    // Names are put in front from the item up to the root, each followed by a backslash, so a
    // day's examination gives "year\month\day\name\"; the step limit stops at a cycle.
    std::string path;
    for (int i = item, steps = 0; i >= 0 && steps <= m_model->itemCount();
         i = m_model->treeParent(i), ++steps)
        path = m_model->row(i).itemName + "\\" + path;
    return path;
}

void RecordPage::followChanges()
{
    // Items are known by their path (year, month, day and name) and, among
    // items of the same path, by their order.
    const auto keys = [this] {
        std::vector<std::pair<std::string, int>> out(static_cast<std::size_t>(m_model->itemCount()));
        std::map<std::string, int> seen;
        for (int item = 0; item < m_model->itemCount(); ++item) {
            std::string path = pathOf(item);
            // nth counts the earlier items with the same path, so two same-named items keep their
            // order as their key.
            const int nth = seen[path]++;
            out[static_cast<std::size_t>(item)] = { std::move(path), nth };
        }
        return out;
    };
    const auto before = keys();
    std::vector<std::pair<std::string, int>> open;
    for (int item = 0; item < m_model->itemCount(); ++item) {
        if (m_model->row(item).imageIndex >= records::kImageFolderClosed
            && m_tree->isExpanded(m_model->indexOfItem(item)))
            open.push_back(before[static_cast<std::size_t>(item)]);
    }
    const int selected = m_tree->currentItem();
    const auto selectedKey = m_model->isItem(selected)
        ? std::optional(before[static_cast<std::size_t>(selected)])
        : std::nullopt;
    fillTree();
    const auto after = keys();
    // The refilled tree's key-to-item map; emplace keeps the first item for a key.
    std::map<std::pair<std::string, int>, int> itemOf;
    for (int item = 0; item < static_cast<int>(after.size()); ++item)
        itemOf.emplace(after[static_cast<std::size_t>(item)], item);
    m_filling = true;
    for (const auto& key : open) {
        if (const auto it = itemOf.find(key); it != itemOf.end()) {
            m_tree->expand(m_model->indexOfItem(it->second));
            // On a server the table's images are not changed, so a reopened folder gets its open
            // image here only.
            if (m_server && m_model->row(it->second).imageIndex == records::kImageFolderClosed)
                m_model->setImages(it->second, records::kImageFolderOpen, records::kImageFolderOpen + 1);
        }
    }
    m_filling = false;
    if (selectedKey) {
        if (const auto it = itemOf.find(*selectedKey); it != itemOf.end())
            m_tree->selectItem(it->second);
    }
    // The examination in view: where it is now, or gone.
    const app::ShownRecord& shown = m_session.shownRecord();
    if (!m_viewing || !shown.isSet())
        return;
    // findSame looks for the shown record in the refreshed table; recordNumber is compared
    // one-based against the zero-based position. A missing record empties the area and emits the
    // signal; a moved one updates the session's shown record.
    const auto now = m_session.backend().findSame(*shown.record);
    if (!now) {
        m_viewing = false;
        m_area->showNothing();
        emit shownRecordDeleted();
    } else if (*now != shown.recordNumber - 1) {
        m_session.setShownRecord(*now, *now, *shown.record);
    }
}

void RecordPage::watchServer(records::ServerStore& server)
{
    m_server = &server;
    m_lostTold = false;
    // Any earlier notifier is replaced, and resetting m_lostTold lets a new loss be reported once.
    // If listening fails, m_server stays set, so tree states keep the server branch without
    // notifications.
    delete m_serverNotifier;
    m_serverNotifier = nullptr;
    if (!server.listen() || server.socket() < 0)
        return;
    m_serverNotifier = new QSocketNotifier(server.socket(), QSocketNotifier::Read, this);
    connect(m_serverNotifier, &QSocketNotifier::activated, this, &RecordPage::onServerReadable);
    // Several changes in a burst are followed once.
    if (!m_follow) {
        // Created once and reused by later watches.
        m_follow = new QTimer(this);
        m_follow->setSingleShot(true);
        m_follow->setInterval(100);
        connect(m_follow, &QTimer::timeout, this, &RecordPage::followChanges);
    }
}

void RecordPage::onServerReadable()
{
    if (!m_server)
        return;
    // Notifications are taken before the loss check; on a lost connection the notifier is disabled
    // so the dead socket stops firing, and the signal is emitted once per watch.
    const bool changed = m_server->takeNotifications();
    if (m_server->connectionLost()) {
        m_serverNotifier->setEnabled(false);
        if (!m_lostTold) {
            m_lostTold = true;
            emit serverConnectionLost(QString::fromStdString(m_server->errorText()));
        }
        return;
    }
    // Each change restarts the 100 ms timer, so a burst of notifications leads to a single
    // followChanges after the last one.
    if (changed)
        m_follow->start();
}

} // namespace hc::ui
