#pragma once

#include <QTreeView>

namespace hc::ui {

class RecordTreeModel;

// The record tree control (记录树型框). It tells apart how the selection changed:
// a left click that selects another item is reported by itemClicked; keyboard and
// program selections are not reported. A left press below the items changes nothing.
// A right press on an item's icon or label makes it the selection and asks for the
// item's menu; a press beside the items does nothing. The "*" key expands the
// current item and every item below it that has children, as one batch.
class RecordTreeView : public QTreeView {
    Q_OBJECT
public:
    explicit RecordTreeView(QWidget* parent = nullptr);

    void setRecordModel(RecordTreeModel* model);
    RecordTreeModel* recordModel() const { return m_model; }

    // The selected item's tree index, -1 when nothing is selected.
    int currentItem() const;
    // A selection by the program: shows nothing by itself.
    void selectItem(int item);

signals:
    void itemClicked(int item);
    // Around the expansion of a whole subtree by the "*" key: the expanded()
    // signals of its items come between the two.
    void batchStarted();
    void batchFinished();
    void itemMenuRequested(int item, const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool onIconOrLabel(const QModelIndex& index, const QPoint& pos) const;

    RecordTreeModel* m_model = nullptr;
};

} // namespace hc::ui
