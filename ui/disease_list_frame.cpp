/*
 * Builds the disease check-list pop-up at fixed sizes and turns the user's check changes into
 * indexed signals. setItems and setChecks fill it from template ListItems with signals blocked, so
 * only changes made after them reach itemCheckChanged. The two buttons forward their clicks as
 * signals unchanged.
 */
#include "ui/disease_list_frame.h"

#include "ui/qt_text.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace hc::ui {
namespace {

// The same arrangement in both layouts: the list on top, "清空所有项" bottom
// left, "确认并退出" bottom right.
constexpr QSize kFrameSize { 216, 240 };
constexpr QRect kListRect { 1, 1, 214, 206 };
constexpr QRect kClearRect { 6, 211, 80, 24 };
constexpr QRect kConfirmRect { 130, 211, 80, 24 };

} // namespace

DiseaseListFrame::DiseaseListFrame(LayoutKind layout, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(controlName(layout, QStringLiteral("疾病选择外形框")));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // One fixed size serves both layouts; the layout only changes the prefix of the object names.
    resize(kFrameSize);

    m_list = new QListWidget(this);
    m_list->setObjectName(controlName(layout, QStringLiteral("疾病选择列表框")));
    m_list->setGeometry(kListRect);

    m_clearItems = new QPushButton(QStringLiteral("清空所有项"), this);
    m_clearItems->setObjectName(controlName(layout, QStringLiteral("清空所有项按钮")));
    m_clearItems->setGeometry(kClearRect);

    m_confirm = new QPushButton(QStringLiteral("确认并退出"), this);
    m_confirm->setObjectName(controlName(layout, QStringLiteral("确认并退出按钮")));
    m_confirm->setGeometry(kConfirmRect);

    connect(m_list, &QListWidget::itemChanged, this, &DiseaseListFrame::onItemChanged);
    connect(m_clearItems, &QPushButton::clicked, this, &DiseaseListFrame::clearItemsClicked);
    connect(m_confirm, &QPushButton::clicked, this, &DiseaseListFrame::confirmClicked);
    // The frame starts hidden.
    hide();
}

void DiseaseListFrame::setItems(const std::vector<templates::ListItem>& items)
{
    // Blocking signals keeps clearing the list and adding items from firing itemChanged for every
    // entry.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    for (const templates::ListItem& entry : items) {
        auto* item = new QListWidgetItem(qtText(entry.text), m_list);
        // User-checkable items let a click toggle the check mark, which emits itemChanged.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
    }
}

void DiseaseListFrame::setChecks(const std::vector<templates::ListItem>& items)
{
    const QSignalBlocker blocker(m_list);
    // Only rows present both in the list and in items are touched; with 5 rows and 3 items, rows 0
    // to 2 are updated and rows 3 and 4 keep their marks.
    const int count = std::min(m_list->count(), static_cast<int>(items.size()));
    for (int row = 0; row < count; ++row)
        m_list->item(row)->setCheckState(
            items[static_cast<std::size_t>(row)].checked ? Qt::Checked : Qt::Unchecked);
}

void DiseaseListFrame::onItemChanged(QListWidgetItem* item)
{
    // The row is the item's index in the order setItems received, so the receiver can look the
    // item up in its own vector.
    emit itemCheckChanged(m_list->row(item), item->checkState() == Qt::Checked);
}

} // namespace hc::ui
