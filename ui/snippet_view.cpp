/*
 * A shared base widget for the two views of one snippet file, a personal template view and a
 * personal note view, each of which builds its tree, menus, check box and buttons through
 * buildCommon and fills in the pure virtual operations. Tree signals are ignored while m_loading
 * is set, so a subclass can rebuild the tree without triggering its own handlers. Renaming runs as
 * startRename, then itemChanged into finishRename, with closeEditor disarming it. The pick
 * (m_pick) is cleared by rename, delete, forget and by the tree losing focus. After a write,
 * reloadPartner makes the other view of the same file reload.
 */
#include "ui/snippet_view.h"

#include "texttools/snippet_value.h"
#include "ui/app_images.h"
#include "ui/layout_metrics.h"
#include "ui/prompter.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <array>

namespace hc::ui {

namespace {

// One entry of the font-size submenu: its caption and the point size that fontSizeChosen carries
// when it is chosen.
struct FontEntry {
    const char16_t* caption;
    int points;
};
constexpr std::array<FontEntry, 5> kFontEntries { { { u"小五9磅", 9 }, { u"默认10磅", 10 },
    { u"五号11磅", 11 }, { u"小四12磅", 12 }, { u"四号14磅", 14 } } };

QPixmap leafImage(bool selected, int size)
{
    // A sheet of paper with lines of text; blue when selected.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = selected ? QColor(30, 90, 200) : QColor(90, 90, 90);
    p.setPen(QPen(ink, 1.2));
    p.setBrush(selected ? QColor(220, 232, 255) : Qt::white);
    const QRectF sheet(size * 0.2, size * 0.1, size * 0.6, size * 0.8);
    p.drawRect(sheet);
    for (int i = 1; i <= 3; ++i) {
        const double y = sheet.top() + sheet.height() * i / 4.5;
        p.drawLine(QPointF(sheet.left() + 3, y), QPointF(sheet.right() - 3, y));
    }
    return pixmap;
}

// Indices 0 to 3 shift up by 4 into the record tree's images, so index 2 draws treeImage(6). Every
// index from 4 upward is a leaf, and only 5 is drawn in the selected colours.
QPixmap snippetImage(int index, int size)
{
    // Organs use the record tree's folders: closed 4/5, open 6/7.
    if (index < 4)
        return images::treeImage(index + 4, size);
    return leafImage(index == 5, size);
}

} // namespace

SnippetView::SnippetView(
    const QString& prefix, const std::filesystem::path& path, Prompter& prompter, QWidget* parent)
    : QWidget(parent)
    , m_prefix(prefix)
    , m_file(path)
    , m_prompter(prompter)
{
}

// False until buildCommon has made the check box.
bool SnippetView::editMode() const
{
    return m_editCheck && m_editCheck->isChecked();
}

// Clears only the pick here; overrides add whatever their boxes had loaded.
void SnippetView::forget()
{
    m_pick = {};
}

// A null item gives -1, so it is never a leaf. An item without kImageRole data gives 0, because an
// empty QVariant converts to 0.
int SnippetView::imageOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kImageRole).toInt() : -1;
}

bool SnippetView::isLeaf(const QTreeWidgetItem* item)
{
    return imageOf(item) >= 4;
}

// Only the normal index is stored in kImageRole; the selected one is just drawn. The expand and
// collapse handlers compare against the stored value.
void SnippetView::setImages(QTreeWidgetItem* item, int image, int selectedImage)
{
    const int size = LayoutMetrics::kTreeImageSize;
    QIcon icon;
    icon.addPixmap(snippetImage(image, size), QIcon::Normal);
    icon.addPixmap(snippetImage(selectedImage, size), QIcon::Selected);
    item->setIcon(0, icon);
    item->setData(0, kImageRole, image);
}

SnippetView* SnippetView::livePartner() const
{
    // The large layout's tabs always count; the window only while it is open.
    return m_partner && m_partner->window()->isVisible() ? m_partner : nullptr;
}

void SnippetView::tell(const std::string& message)
{
    m_prompter.inform(this, QStringLiteral("提示"), QString::fromStdString(message), Prompter::Icon::None);
}

// Shows the message, if any, and still returns whether the file changed, so one edit can both
// change the file and tell the user something.
bool SnippetView::report(const texttools::SnippetEdit& edit)
{
    if (!edit.message.empty())
        tell(edit.message);
    return edit.changed();
}

// Must run before placeBottomRow, colourEditMode, selected, topLevelNode or placeTree, which all
// dereference the controls made here. Each stem gets the view's prefix through name().
void SnippetView::buildCommon(const QString& treeStem, const QString& checkStem, const QString& checkCaption,
    const QString& restoreStem, const QString& confirmStem)
{
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(name(treeStem));
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(LayoutMetrics::kTreeImageSize, LayoutMetrics::kTreeImageSize));
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A custom policy, so that popUpTreeMenu decides where the menu stands.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Filtered so that the tree losing focus clears the pick (see eventFilter).
    m_tree->installEventFilter(this);

    m_treeMenu = new QMenu(m_tree);
    m_treeMenu->setObjectName(name(treeStem + QStringLiteral("右键")));
    connect(m_treeMenu->addAction(QStringLiteral("重命名")), &QAction::triggered, this,
        &SnippetView::startRename);
    m_treeMenu->addSeparator();
    connect(m_treeMenu->addAction(QStringLiteral("平移此项")), &QAction::triggered, this,
        [this] { pickSelected(); });
    connect(m_treeMenu->addAction(QStringLiteral("移动到此项前")), &QAction::triggered, this,
        [this] { moveToSelected(texttools::MoveSide::Before); });
    connect(m_treeMenu->addAction(QStringLiteral("移动到此项后")), &QAction::triggered, this,
        [this] { moveToSelected(texttools::MoveSide::After); });
    m_treeMenu->addSeparator();
    connect(m_treeMenu->addAction(QStringLiteral("删除此项")), &QAction::triggered, this, [this] {
        // Cleared before the subclass deletes, so no pick is left pointing at the removed item.
        m_pick = {};
        deleteSelected();
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this, &SnippetView::popUpTreeMenu);

    m_textMenu = new QMenu(this);
    m_textMenu->setObjectName(name(treeStem + QStringLiteral("文本右键")));
    QMenu* sizes = m_textMenu->addMenu(QStringLiteral("字体大小"));
    for (const FontEntry& entry : kFontEntries) {
        // Copied out of the loop entry so that each lambda keeps its own size.
        const int points = entry.points;
        connect(sizes->addAction(QString::fromUtf16(entry.caption)), &QAction::triggered, this,
            [this, points] { emit fontSizeChosen(points); });
    }
    connect(m_textMenu->addAction(QStringLiteral("清空")), &QAction::triggered, this, [this] {
        // The target is the text box last right-clicked, set in watchBox; without one the cast
        // yields null and nothing is cleared.
        if (auto* text = qobject_cast<QPlainTextEdit*>(m_textMenuTarget))
            text->clear();
    });

    // While m_loading is set, rebuilding the tree would otherwise call showSelection once for each
    // current-item change.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (!m_loading)
            showSelection();
    });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (m_loading)
            return;
        // Only a closed organ (0) turns open (2/3); leaves and already-open organs keep their
        // images. Expanding with no current item also makes the expanded node current.
        if (imageOf(item) == 0)
            setImages(item, 2, 3);
        if (!m_tree->currentItem())
            m_tree->setCurrentItem(item);
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (!m_loading && imageOf(item) == 2)
            setImages(item, 0, 1);
    });
    // The edited label arrives as a change of the item's text.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        if (item == m_renaming)
            finishRename();
    });
    // A cancelled edit sends no itemChanged, so this drops the editable flag and disarms the
    // rename. After a committed rename finishRename has already cleared m_renaming.
    connect(m_tree->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        if (m_renaming)
            m_renaming->setFlags(m_renaming->flags() & ~Qt::ItemIsEditable);
        m_renaming = nullptr;
    });

    m_editCheck = new QCheckBox(checkCaption, this);
    m_editCheck->setObjectName(name(checkStem));
    // Sized to its caption from the start: a view on a tab not shown yet is placed only later.
    m_editCheck->resize(m_editCheck->sizeHint().width() + 4, 24);
    m_restore = new QPushButton(QStringLiteral("还原"), this);
    m_restore->setObjectName(name(restoreStem));
    m_confirm = new QPushButton(QStringLiteral("调用"), this);
    m_confirm->setObjectName(name(confirmStem));
    // Edit mode changes, restore and confirm are all left to the subclass; confirm saves or
    // applies depending on edit mode.
    connect(m_editCheck, &QCheckBox::toggled, this, [this] { editModeChanged(); });
    connect(m_restore, &QPushButton::clicked, this, [this] { restore(); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { applyOrSave(); });
}

void SnippetView::watchBox(QWidget* box, bool textMenu)
{
    // A null cast means the box is not a QPlainTextEdit, such as a QLineEdit, so it is watched
    // directly.
    auto* text = qobject_cast<QPlainTextEdit*>(box);
    // A text box gets its mouse events through its viewport.
    QWidget* target = text ? text->viewport() : box;
    target->installEventFilter(this);
    // The property lets eventFilter get back from the viewport to the box itself.
    target->setProperty("snippetBox", QVariant::fromValue<QObject*>(box));
    if (textMenu && text) {
        text->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(text, &QWidget::customContextMenuRequested, this, [this, text](const QPoint& at) {
            m_textMenuTarget = text;
            m_textMenu->popup(text->mapToGlobal(at));
        });
    }
}

// Red marks edit mode. When it is off, labels go black and the check box grey. The confirm button
// reads 保存 or 调用 to match, and focus moves to the given widget.
void SnippetView::colourEditMode(const QList<QLabel*>& labels, QWidget* focus)
{
    const bool on = editMode();
    for (QLabel* label : labels) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, on ? Qt::red : Qt::black);
        label->setPalette(palette);
    }
    QPalette palette = m_editCheck->palette();
    palette.setColor(QPalette::WindowText, on ? Qt::red : Qt::gray);
    palette.setColor(QPalette::ButtonText, on ? Qt::red : Qt::gray);
    m_editCheck->setPalette(palette);
    m_confirm->setText(on ? QStringLiteral("保存") : QStringLiteral("调用"));
    focus->setFocus();
}

// For a 600-pixel-wide view, confirm sits at x 524 to 596 and restore at 448 to 520, leaving a
// 4-pixel gap. The buttons are 2 pixels taller and higher than the check box.
void SnippetView::placeBottomRow(int x)
{
    const int w = width();
    const int h = height();
    m_editCheck->setGeometry(x, h - 30, m_editCheck->sizeHint().width() + 4, 24);
    m_confirm->setGeometry(w - 4 - 72, h - 32, 72, 28);
    m_restore->setGeometry(w - 8 - 144, h - 32, 72, 28);
}

QTreeWidgetItem* SnippetView::selected() const
{
    return m_tree->currentItem();
}

void SnippetView::popUpTreeMenu(const QPoint& at)
{
    // The menu stands at a multiple of the row height below the tree's top edge.
    const QPoint global = m_tree->mapToGlobal(QPoint(at.x(), 0));
    const int row = LayoutMetrics::kTreeRowHeight;
    // The click's y is rounded down to a row boundary. If rows were 18 pixels high, a click at y
    // 40 would give 36 + 25 pixels below the tree's top.
    const int y = m_tree->mapToGlobal(QPoint(0, 0)).y() + (at.y() / row) * row + 25;
    m_treeMenu->popup(QPoint(global.x(), y));
}

void SnippetView::startRename()
{
    // Renaming abandons any pending pick.
    m_pick = {};
    QTreeWidgetItem* item = selected();
    if (!item)
        return;
    // The flag change is an item change too: set it before the rename is armed.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // Armed only after the flag change, so the itemChanged caused by setFlags does not finish a
    // rename that has not begun.
    m_renaming = item;
    m_renameFrom = item->text(0);
    m_tree->editItem(item, 0);
}

void SnippetView::finishRename()
{

    QTreeWidgetItem* item = m_renaming;
    // Cleared first, because the setFlags below emits itemChanged again; with m_renaming null that
    // re-entry returns at once.
    m_renaming = nullptr;
    if (!item)
        return;
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    const QString newName = item->text(0);
    // Unchanged text, including an edit confirmed as is, never reaches renamed.
    if (newName != m_renameFrom)
        renamed(item, m_renameFrom, newName);
}

bool SnippetView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree) {
        // A popup reason means the tree's own context menu took focus, so the pick survives and
        // the menu can use it.
        if (event->type() == QEvent::FocusOut
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            m_pick = {};
        return QWidget::eventFilter(watched, event);
    }
    // Double-clicking a watched box empties it and consumes the event; every other event goes on
    // as usual.
    if (event->type() == QEvent::MouseButtonDblClick) {
        QObject* box = watched->property("snippetBox").value<QObject*>();
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->clear();
            return true;
        }
        if (auto* text = qobject_cast<QPlainTextEdit*>(box)) {
            text->clear();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QTreeWidgetItem* SnippetView::topLevelNode(const QString& text) const
{
    // Exact text match; the first of any duplicates wins.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        if (m_tree->topLevelItem(i)->text(0) == text)
            return m_tree->topLevelItem(i);
    }
    return nullptr;
}

int SnippetView::placeTree()
{
    // Thirty percent of the width, but never under 140: width 800 gives 240 and returns 252, width
    // 400 gives 140 and returns 152.
    const int treeWidth = std::max(140, width() * 3 / 10);
    m_tree->setGeometry(4, 4, treeWidth, height() - 8);
    return treeWidth + 12;
}

QLabel* SnippetView::makeCaption(const QString& stem, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name(stem));
    return label;
}

void SnippetView::reloadPartner(bool forgetLoaded)
{
    if (SnippetView* other = livePartner()) {
        other->loadTree();
        if (forgetLoaded)
            other->forget();
    }
}

QString SnippetView::shownText(const std::string& text)
{
    // "a\r\nb" becomes "a\nb"; a lone CR is left as it is.
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString SnippetView::boxText(const QPlainTextEdit* box)
{
    // The text goes through UTF-8 std::string so that texttools can trim it.
    return QString::fromStdString(texttools::withoutTrailingBlanks(box->toPlainText().toStdString()));
}

void SnippetView::setFontSizeOf(std::initializer_list<QWidget*> boxes, int points)
{
    for (QWidget* box : boxes) {
        QFont font = box->font();
        // Zero or less falls back to 10 points.
        font.setPointSize(points > 0 ? points : 10);
        box->setFont(font);
    }
}

} // namespace hc::ui
