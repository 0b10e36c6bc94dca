#pragma once

#include "templates/quick_template.h"
#include "ui/layout_kind.h"

#include <QFrame>

#include <vector>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace hc::ui {

// The pop-up disease list (疾病选择外形框): a check list of the current organ's
// diseases with "清空所有项" and "确认并退出". It only shows what it is given and
// reports the user's actions; the quick template state decides what they mean.
// One frame per main window, shared by all organs; hidden until a right click.
class DiseaseListFrame : public QFrame {
    Q_OBJECT
public:
    DiseaseListFrame(LayoutKind layout, QWidget* parent);

    // Replaces the items (catalogue order) with their check marks.
    void setItems(const std::vector<templates::ListItem>& items);
    // Updates the check marks of the items shown, without reporting them as user changes.
    void setChecks(const std::vector<templates::ListItem>& items);

    QListWidget* list() const { return m_list; }

signals:
    void itemCheckChanged(int index, bool checked);
    void clearItemsClicked();
    void confirmClicked();

private:
    void onItemChanged(QListWidgetItem* item);

    QListWidget* m_list;
    QPushButton* m_clearItems;
    QPushButton* m_confirm;
};

} // namespace hc::ui
