/*
 * A dialog listing the recycle bin entries of the session's store, each row holding its entry id
 * in the user role of column 0. Restoring, by the button or by a double click, hands the current
 * row's id to restoreFromBin; on success it emits restored with the saved examination and
 * refreshes the list. Emptying asks first, then calls emptyBin with an optional age in days, emits
 * emptied and refreshes. refresh rebuilds the whole list from the store every time.
 */
#include "ui/recycle_bin_window.h"

#include "app/program_session.h"
#include "records/exam_store.h"
#include "records/recycle_bin.h"
#include "ui/prompter.h"
#include "ui/qt_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace hc::ui {

RecycleBinWindow::RecycleBinWindow(app::ProgramSession& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("回收站窗口"));
    setWindowTitle(QStringLiteral("回收站"));
    resize(640, 420);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("回收站列表"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({ QStringLiteral("删除时间"), QStringLiteral("姓名"), QStringLiteral("检查时间"),
        QStringLiteral("原项目") });
    auto* restore = new QPushButton(QStringLiteral("恢复"), this);
    restore->setObjectName(QStringLiteral("回收站恢复按钮"));
    m_days = new QSpinBox(this);
    m_days->setObjectName(QStringLiteral("回收站天数框"));
    // The value 0 shows the special text 全部 and means every entry, whatever its age.
    m_days->setRange(0, 3650);
    m_days->setSpecialValueText(QStringLiteral("全部"));
    m_days->setSuffix(QStringLiteral(" 天以前"));
    auto* empty = new QPushButton(QStringLiteral("清空"), this);
    empty->setObjectName(QStringLiteral("清空回收站按钮"));

    auto* row = new QHBoxLayout;
    row->addWidget(restore);
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("清空"), this));
    row->addWidget(m_days);
    row->addWidget(empty);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_list);
    column->addLayout(row);
    connect(restore, &QPushButton::clicked, this, &RecycleBinWindow::restoreChosen);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &RecycleBinWindow::restoreChosen);
    connect(empty, &QPushButton::clicked, this, &RecycleBinWindow::empty);
}

void RecycleBinWindow::refresh()
{
    m_list->clear();
    // A closed store, or a failed read that returns nullopt, leaves the list empty.
    const auto entries = m_session.store().isOpen() ? records::binEntries(m_session.store()) : std::nullopt;
    if (!entries)
        return;
    // Rows are collected first and added in a single call.
    QList<QTreeWidgetItem*> items;
    for (const records::BinEntry& e : *entries) {
        auto* item = new QTreeWidgetItem(
            { qtText(e.deletedAt), qtText(e.name), qtText(e.examTime), qtText(e.itemName) });
        // The id is stored as qlonglong and read back with toLongLong when restoring.
        item->setData(0, Qt::UserRole, QVariant::fromValue<qlonglong>(e.id));
        items.append(item);
    }
    m_list->addTopLevelItems(items);
    m_list->header()->resizeSections(QHeaderView::ResizeToContents);
    // The first entry becomes current, so 恢复 works without a click first.
    if (!items.isEmpty())
        m_list->setCurrentItem(items.front());
}

void RecycleBinWindow::restoreChosen()
{
    QTreeWidgetItem* item = m_list->currentItem();
    // With no current row or no open store nothing happens.
    if (!item || !m_session.store().isOpen())
        return;
    const records::BinRestore outcome = records::restoreFromBin(m_session.store(),
        item->data(0, Qt::UserRole).toLongLong(), m_session.examiner(), m_session.machine().now());
    if (!outcome.ok) {
        m_prompter.inform(this, QStringLiteral("提示"),
            QStringLiteral("恢复失败！\r\n原因：") + qtText(outcome.error), Prompter::Icon::Warning);
        return;
    }
    // Listeners get the restored examination before the list is rebuilt.
    emit restored(outcome.saved);
    refresh();
}

void RecycleBinWindow::empty()
{
    // With an empty list no question is asked.
    if (!m_session.store().isOpen() || m_list->topLevelItemCount() == 0)
        return;
    const int days = m_days->value();
    // For example, 30 days puts 30 into the question.
    const QString question = days == 0
        ? QStringLiteral("此操作将会彻底删除回收站中的全部记录，请问是否继续？")
        : QStringLiteral("此操作将会彻底删除回收站中%1天以前放入的记录，请问是否继续？").arg(days);
    if (!m_prompter.askYesNo(this, QStringLiteral("询问"), question, false))
        return;
    const auto freed = records::emptyBin(m_session.store(),
        days == 0 ? std::nullopt : std::optional<int>(days), m_session.examiner(), m_session.machine().now());
    if (!freed) {
        // The reason is read from the store's error text, since emptyBin's result carries none.
        m_prompter.inform(this, QStringLiteral("提示"),
            QStringLiteral("清空失败！记录都还在。\r\n原因：") + qtText(m_session.store().errorText()),
            Prompter::Icon::Warning);
        return;
    }
    // The record safety buttons connect this signal to the page's idle freeing of deleted content.
    emit emptied();
    refresh();
}

} // namespace hc::ui
