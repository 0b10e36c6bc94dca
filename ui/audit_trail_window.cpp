/*
 * Builds the read-only audit dialog: a date range, an action filter and a list. The list is filled
 * only by refresh(), which runs when 查看 is clicked or the action choice changes. refresh() reads
 * that range's entries from the ExamStore given to the constructor, which the dialog keeps by
 * reference.
 */
#include "ui/audit_trail_window.h"

#include "records/audit_trail.h"
#include "records/exam_store.h"
#include "ui/qt_text.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <ranges>

namespace hc::ui {

namespace {

const QString kAll = QStringLiteral("全部操作");

platform::DateTime dayOf(const QDate& d)
{
    return { d.year(), d.month(), d.day(), 0, 0, 0 };
}

} // namespace

AuditTrailWindow::AuditTrailWindow(records::ExamStore& store, const QDate& today, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("操作记录窗口"));
    setWindowTitle(QStringLiteral("操作记录"));
    resize(860, 480);
    // The range starts one month before the given day.
    m_from = new QDateEdit(today.addMonths(-1), this);
    m_from->setObjectName(QStringLiteral("操作记录甲日期框"));
    m_to = new QDateEdit(today, this);
    m_to->setObjectName(QStringLiteral("操作记录乙日期框"));
    for (QDateEdit* box : { m_from, m_to }) {
        box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        box->setCalendarPopup(true);
    }
    m_action = new QComboBox(this);
    m_action->setObjectName(QStringLiteral("操作记录操作组合框"));
    m_action->addItem(kAll);
    // One item per AuditAction integer value from 0 through LogIn, after the all-actions entry,
    // each shown as its actionText.
    for (int a = 0; a <= static_cast<int>(records::AuditAction::LogIn); ++a)
        m_action->addItem(qtText(records::actionText(static_cast<records::AuditAction>(a))));
    auto* show = new QPushButton(QStringLiteral("查看"), this);
    show->setObjectName(QStringLiteral("操作记录查看按钮"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("操作记录列表"));
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({ QStringLiteral("时间"), QStringLiteral("操作者"), QStringLiteral("操作"),
        QStringLiteral("项目索引"), QStringLiteral("姓名"), QStringLiteral("检查时间"),
        QStringLiteral("摘要") });

    auto* row = new QHBoxLayout;
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    row->addWidget(m_to);
    row->addWidget(m_action);
    row->addWidget(show);
    row->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(m_list);
    connect(show, &QPushButton::clicked, this, &AuditTrailWindow::refresh);
    connect(m_action, &QComboBox::currentIndexChanged, this, &AuditTrailWindow::refresh);
}

void AuditTrailWindow::refresh()
{
    // Clearing first means a closed store or a failed read leaves the list empty rather than
    // stale.
    m_list->clear();
    const auto entries = m_store.isOpen()
        ? records::auditEntries(m_store, dayOf(m_from->date()), dayOf(m_to->date()))
        : std::nullopt;
    if (!entries)
        return;
    // Filtering compares each entry's action text with the chosen item's text, not by index.
    const QString action = m_action->currentText();
    QList<QTreeWidgetItem*> items;
    // Entries are shown from the last one returned to the first.
    for (const records::AuditEntry& e : *entries | std::views::reverse) {
        const QString what = qtText(e.action);
        if (action != kAll && what != action)
            continue;
        // An entry without an item index gets an empty cell.
        items.append(new QTreeWidgetItem(
            { qtText(e.time), qtText(e.actor), what, e.itemIndex ? QString::number(*e.itemIndex) : QString(),
                qtText(e.name), qtText(e.examTime), qtText(e.digest) }));
    }
    // All rows go in with one call; the columns are then sized to their contents.
    m_list->addTopLevelItems(items);
    m_list->header()->resizeSections(QHeaderView::ResizeToContents);
}

} // namespace hc::ui
