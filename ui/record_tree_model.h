#pragma once

// moc of Qt 6.4 cannot parse <compare>, which the record header needs.
#ifndef Q_MOC_RUN
#include "records/exam_record.h"
#endif

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>

#include <vector>

namespace hc::ui {

// The record tree's items over the compact tree rows of "超声库". Item n is the
// record at position n of the table (its 项目索引), so a tree index, a table position
// and a model item are the same number. One column; every item starts collapsed.
//
// The rows are kept as read; Qt strings are made only for the rows a view shows,
// so a table of 100,000 examinations fills in one pass without per-item objects.
class RecordTreeModel final : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit RecordTreeModel(QObject* parent = nullptr);

    // Replaces all items by the rows in table order. A row's tree parent is found
    // with the path stack of the table walk; a row whose 父项索引 is not on the
    // current path (a table that breaks the tree invariants) goes to the root.
    void fill(std::vector<records::TreeRow> rows);
    void clear();

    int itemCount() const { return static_cast<int>(m_rows.size()); }
    bool isItem(int item) const { return item >= 0 && item < itemCount(); }
    const records::TreeRow& row(int item) const { return m_rows[static_cast<std::size_t>(item)]; }
    // The item's parent in the tree (-1 at the root), which differs from the stored
    // 父项索引 only for items put at the root because their parent was not on the path.
    int treeParent(int item) const { return m_treeParent[static_cast<std::size_t>(item)]; }

    QModelIndex indexOfItem(int item) const;
    int itemOf(const QModelIndex& index) const; // -1 for an invalid index

    void setImages(int item, int image, int selectedImage);
    // Appends a new last item under parentItem (-1: at the root); returns its index.
    int appendItem(int parentItem, records::TreeRow row);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const std::vector<int>& childrenOf(int item) const;
    QIcon iconFor(int image, int selectedImage) const;

    std::vector<records::TreeRow> m_rows;
    std::vector<int> m_treeParent;
    std::vector<int> m_rowInParent;
    std::vector<std::vector<int>> m_children;
    std::vector<int> m_roots;
    mutable QHash<int, QIcon> m_icons;
};

} // namespace hc::ui
