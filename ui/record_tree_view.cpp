/*
 * A QTreeView that keeps a typed pointer to its RecordTreeModel, so it can convert between view
 * indexes and item numbers. currentItem counts the current index only while it is also selected,
 * and selectItem, which can clear the selection, feeds that same rule. Mouse presses are filtered
 * before QTreeView sees them, and a left click is reported only when it changes the selected item.
 * The "*" key opens a subtree in one walk bracketed by the batch signals.
 */
#include "ui/record_tree_view.h"

#include "ui/layout_metrics.h"
#include "ui/record_tree_model.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace hc::ui {

RecordTreeView::RecordTreeView(QWidget* parent)
    : QTreeView(parent)
{
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(LayoutMetrics::kTreeImageSize, LayoutMetrics::kTreeImageSize));
    // No context menu event is produced; right presses are handled in mousePressEvent instead.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAnimated(false);
    setIndentation(16);
    setAutoScroll(true);
}

void RecordTreeView::setRecordModel(RecordTreeModel* model)
{
    m_model = model;
    setModel(model);
}

int RecordTreeView::currentItem() const
{
    // A current index that is not selected, as after clearSelection, counts as no selection.
    if (!m_model || !selectionModel() || !selectionModel()->isSelected(currentIndex()))
        return -1;
    return m_model->itemOf(currentIndex());
}

void RecordTreeView::selectItem(int item)
{
    if (!m_model)
        return;
    const QModelIndex index = m_model->indexOfItem(item);
    // An item that does not exist, including -1, clears the selection; the current index stays,
    // but currentItem then reports -1.
    if (!index.isValid()) {
        clearSelection();
        return;
    }
    // In single selection mode, making the index current also selects it.
    setCurrentIndex(index);
    scrollTo(index);
}

void RecordTreeView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::RightButton) {
        const QModelIndex index = indexAt(pos);
        // A right press beside the label changes nothing and opens no menu.
        if (m_model && index.isValid() && onIconOrLabel(index, pos)) {
            selectItem(m_model->itemOf(index));
            emit itemMenuRequested(m_model->itemOf(index), event->globalPosition().toPoint());
        }
        // Accepted here and never passed to QTreeView, so a right press cannot change the
        // selection any other way.
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && !indexAt(pos).isValid()) {
        // A press below the items keeps the selection: the item the menus and the
        // reprint act on stays the one the user last chose.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    // The comparison keeps clicks on the already selected item, and clicks that only toggle a
    // branch, from emitting itemClicked.
    const int before = currentItem();
    QTreeView::mousePressEvent(event);
    const int after = currentItem();
    if (event->button() == Qt::LeftButton && after >= 0 && after != before)
        emit itemClicked(after);
}

void RecordTreeView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    if (event->key() != Qt::Key_Asterisk || !m_model || !current.isValid()) {
        QTreeView::keyPressEvent(event);
        return;
    }
    // Only items with children expand (an examination item has none); the
    // states are written once, after the whole subtree is open.
    emit batchStarted();
    // A stack instead of recursion; children are pushed last row first so that they are popped,
    // and expanded, from top to bottom.
    std::vector<QModelIndex> pending { current };
    while (!pending.empty()) {
        const QModelIndex index = pending.back();
        pending.pop_back();
        const int children = m_model->rowCount(index);
        // Leaves are skipped, so examination items are never expanded.
        if (children == 0)
            continue;
        expand(index);
        for (int row = children - 1; row >= 0; --row)
            pending.push_back(m_model->index(row, 0, index));
    }
    emit batchFinished();
    event->accept();
}

bool RecordTreeView::onIconOrLabel(const QModelIndex& index, const QPoint& pos) const
{
    const QRect cell = visualRect(index);
    if (!cell.contains(pos))
        return false;
    // Margins of the item delegate around the icon and the text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // The hit width runs from the cell's left edge across the icon, the text and the margins; with
    // a 16-pixel icon, a margin of 3 and a label 40 pixels wide it is 16 + 12 + 40 + 6 = 74.
    const int width = iconSize().width() + 4 * margin
        + fontMetrics().horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 2 * margin;
    // A press inside the row's cell but to the right of the label counts as a miss.
    return pos.x() < cell.left() + width;
}

} // namespace hc::ui
