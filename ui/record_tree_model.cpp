/*
 * Keeps the tree as flat vectors indexed by item number: the rows, each item's tree parent, its
 * row among its siblings, its child list, and the list of root items. fill rebuilds all of them
 * inside a model reset, and appendItem extends each vector by one inside an insert. Every
 * QModelIndex carries its item number as the internal id, so index, parent and rowCount are vector
 * lookups. Icons are built once per pair of images and cached.
 */
#include "ui/record_tree_model.h"

#include "records/record_tree.h"
#include "ui/app_images.h"
#include "ui/layout_metrics.h"

#include <QSize>

namespace hc::ui {

RecordTreeModel::RecordTreeModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

void RecordTreeModel::fill(std::vector<records::TreeRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    const std::size_t n = m_rows.size();
    // Sized to the row count up front so the loop below can write any item's entry directly.
    m_treeParent.assign(n, -1);
    m_rowInParent.assign(n, 0);
    m_children.clear();
    m_children.resize(n);
    m_roots.clear();

    // The tree parents found by the walk of the table with its path stack.
    const std::vector<records::TreeLink> links = records::linkTree(m_rows);
    for (std::size_t i = 0; i < n; ++i) {
        const int parent = links[i].parent;
        // Because rows are visited in table order, every sibling list stays in table order and a
        // row's position is the list length when it arrives; for example, if items 0 and 5 are the
        // only roots, they get rows 0 and 1.
        std::vector<int>& siblings = parent < 0 ? m_roots : m_children[static_cast<std::size_t>(parent)];
        m_treeParent[i] = parent;
        m_rowInParent[i] = static_cast<int>(siblings.size());
        siblings.push_back(static_cast<int>(i));
    }
    endResetModel();
}

void RecordTreeModel::clear()
{
    // Clearing is a fill with no rows, so views see a model reset and every vector ends up empty.
    fill({});
}

QModelIndex RecordTreeModel::indexOfItem(int item) const
{
    if (!isItem(item))
        return {};
    // itemOf reads the item number back from the internal id.
    return createIndex(m_rowInParent[static_cast<std::size_t>(item)], 0, static_cast<quintptr>(item));
}

int RecordTreeModel::itemOf(const QModelIndex& index) const
{
    // An index from another model, or an invalid one, gives -1, which childrenOf treats as the
    // root.
    if (!index.isValid() || index.model() != this)
        return -1;
    return static_cast<int>(index.internalId());
}

void RecordTreeModel::setImages(int item, int image, int selectedImage)
{
    if (!isItem(item))
        return;
    records::TreeRow& r = m_rows[static_cast<std::size_t>(item)];
    // No change leaves the model as it is and emits no signal.
    if (r.imageIndex == image && r.selectedImageIndex == selectedImage)
        return;
    r.imageIndex = image;
    r.selectedImageIndex = selectedImage;
    const QModelIndex at = indexOfItem(item);
    emit dataChanged(at, at, { Qt::DecorationRole });
}

int RecordTreeModel::appendItem(int parentItem, records::TreeRow row)
{
    // A parent that is not an item, including -1, puts the new item at the root.
    const int parent = isItem(parentItem) ? parentItem : -1;
    const int position = static_cast<int>(childrenOf(parent).size());
    // The new item number is the current count, so it matches a table position only when the row
    // is the table's new last record.
    const int item = itemCount();
    // Position and item number are taken before any vector grows, as beginInsertRows must come
    // before the change.
    beginInsertRows(parent < 0 ? QModelIndex() : indexOfItem(parent), position, position);
    m_rows.push_back(std::move(row));
    m_treeParent.push_back(parent);
    m_rowInParent.push_back(position);
    // The empty child list keeps m_children as long as m_rows.
    m_children.emplace_back();
    (parent < 0 ? m_roots : m_children[static_cast<std::size_t>(parent)]).push_back(item);
    endInsertRows();
    return item;
}

const std::vector<int>& RecordTreeModel::childrenOf(int item) const
{
    // Any value below zero means the root; a non-negative item must be in range, since it is used
    // as a vector index unchecked.
    return item < 0 ? m_roots : m_children[static_cast<std::size_t>(item)];
}

QModelIndex RecordTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    const std::vector<int>& list = childrenOf(itemOf(parent));
    if (row >= static_cast<int>(list.size()))
        return {};
    return createIndex(row, 0, static_cast<quintptr>(list[static_cast<std::size_t>(row)]));
}

QModelIndex RecordTreeModel::parent(const QModelIndex& child) const
{
    const int item = itemOf(child);
    if (item < 0)
        return {};
    // A tree parent of -1 yields an invalid index, which Qt reads as the root.
    return indexOfItem(m_treeParent[static_cast<std::size_t>(item)]);
}

int RecordTreeModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children.
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(childrenOf(itemOf(parent)).size());
}

int RecordTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

bool RecordTreeModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant RecordTreeModel::data(const QModelIndex& index, int role) const
{
    const int item = itemOf(index);
    if (item < 0)
        return {};
    const records::TreeRow& r = row(item);
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(r.itemName);
    case Qt::DecorationRole:
        return iconFor(r.imageIndex, r.selectedImageIndex);
    case Qt::SizeHintRole:
        // A width of -1 leaves the width to the view; only the row height is fixed.
        return QSize(-1, LayoutMetrics::kTreeRowHeight);
    default:
        return {};
    }
}

Qt::ItemFlags RecordTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Items can be selected but neither edited nor dragged.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QIcon RecordTreeModel::iconFor(int image, int selectedImage) const
{
    // The two image numbers are packed into one key, for example image 2 with selected image 5
    // gives 133; two pairs get different keys as long as every selectedImage lies in 0..63.
    const int key = image * 64 + selectedImage;
    auto it = m_icons.constFind(key);
    if (it != m_icons.constEnd())
        return *it;
    QIcon icon;
    const int size = LayoutMetrics::kTreeImageSize;
    // The Selected pixmap is what the view draws while the item is selected; Normal is used
    // otherwise.
    icon.addPixmap(images::treeImage(image, size), QIcon::Normal);
    icon.addPixmap(images::treeImage(selectedImage, size), QIcon::Selected);
    m_icons.insert(key, icon);
    return icon;
}

} // namespace hc::ui
