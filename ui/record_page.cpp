#include "ui/record_page.h"

#include "app/program_session.h"
#include "records/exam_store.h"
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
#include <QTimer>

namespace hc::ui {

namespace {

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
    m_freeing->setSingleShot(true);
    m_freeing->setInterval(20);
    connect(m_freeing, &QTimer::timeout, this, &RecordPage::freeOneSlice);
    connect(m_tree, &RecordTreeView::batchFinished, this, &RecordPage::endTreeBatch);
}

void RecordPage::fillTree()
{
    m_filling = true;
    m_tree->setUpdatesEnabled(false);
    m_model->fill(m_store.isOpen() ? m_store.treeRows() : std::vector<records::TreeRow> {});
    m_tree->setUpdatesEnabled(true);
    m_filling = false;
    freeDeletedContentWhenIdle();
}

void RecordPage::freeDeletedContentWhenIdle()
{
    if (m_store.isOpen() && m_store.hasDeletedContent())
        m_freeing->start();
}

void RecordPage::freeOneSlice()
{
    // A failed slice is tried again at the next login or deletion.
    if (m_store.isOpen() && m_store.freeDeletedContent() && m_store.hasDeletedContent())
        m_freeing->start();
}

void RecordPage::clearTree()
{
    m_filling = true;
    m_model->clear();
    m_filling = false;
}

void RecordPage::showExaminationAt(int treeIndex)
{
    letMessagesRun();
    if (!m_store.isOpen())
        return;
    const std::optional<int> position = m_store.findItem(treeIndex);
    showLocated(position.value_or(-1), position.has_value());
}

void RecordPage::openSearchResult(int treeIndex)
{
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
    if (!m_store.isOpen())
        return;
    const int last = m_store.count() - 1;
    showLocated(last, last >= 0);
}

void RecordPage::showLocated(int position, bool found)
{
    if (!found)
        return;
    const std::optional<records::ExamRecord> record = m_store.recordAt(position, records::WithPicture::Yes);
    if (!record)
        return;
    if (record->imageIndex == records::kImageMale || record->imageIndex == records::kImageOther)
        m_area->showExamination(position, *record);
    else
        m_area->showNothing();
}

void RecordPage::addSavedItems(const records::SavedExamination& saved)
{
    const auto folder = [](int index, int parent, const std::string& name) {
        return records::TreeRow { index, parent, records::kImageFolderClosed, records::kImageFolderClosed + 1, name };
    };
    if (saved.yearIndex >= 0)
        m_model->appendItem(-1, folder(saved.yearIndex, -1, saved.yearName));
    if (saved.monthIndex >= 0)
        m_model->appendItem(saved.monthParent, folder(saved.monthIndex, saved.monthParent, saved.monthName));
    const int item = m_model->appendItem(
        saved.examParent,
        records::TreeRow { saved.examIndex, saved.examParent, saved.imageIndex, saved.imageIndex + 1, saved.examName });
    m_tree->selectItem(item);
}

void RecordPage::writeTreeState(int treeIndex, bool expanded)
{
    if (m_batching) {
        m_pendingStates.push_back({ treeIndex, expanded });
        return;
    }
    const records::TreeStateChange change[] = { { treeIndex, expanded } };
    writeTreeStates(change);
}

void RecordPage::writeTreeStates(std::span<const records::TreeStateChange> changes)
{
    if (!m_store.isOpen() || changes.empty())
        return;
    const records::TreeStateOutcome outcome = records::writeTreeStates(m_store, changes);
    for (const records::TreeImages& images : outcome.changedImages)
        m_model->setImages(images.itemIndex, images.image, images.selectedImage);
}

void RecordPage::beginTreeBatch()
{
    m_batching = true;
    m_pendingStates.clear();
}

void RecordPage::endTreeBatch()
{
    m_batching = false;
    const std::vector<records::TreeStateChange> changes = std::move(m_pendingStates);
    m_pendingStates.clear();
    writeTreeStates(changes);
}

void RecordPage::onExpanded(const QModelIndex& index)
{
    if (m_filling)
        return;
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
    showExaminationAt(item);
    if (!m_model->isItem(item))
        return;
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
    const int y = top + (offset >= 0 ? offset / row : (offset - row + 1) / row) * row + 22;
    m_menu->popup(QPoint(globalPos.x(), y));
}

void RecordPage::removeItems(int first, int last)
{
    // Items are numbered by table position, so every later item moves down; the tree
    // is rebuilt from the table and the open folders are opened again under their new
    // numbers, without writing their states (they did not change).
    const int removed = last - first + 1;
    std::vector<int> open;
    for (int item = 0; item < m_model->itemCount(); ++item) {
        if (m_model->row(item).imageIndex < records::kImageFolderClosed || (item >= first && item <= last))
            continue;
        if (m_tree->isExpanded(m_model->indexOfItem(item)))
            open.push_back(item > last ? item - removed : item);
    }
    fillTree();
    m_filling = true;
    for (int item : open)
        m_tree->expand(m_model->indexOfItem(item));
    m_filling = false;
}

} // namespace hc::ui
