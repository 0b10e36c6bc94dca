/*
 * Keeps the list of captured pictures for one diagnosis page. store saves each capture into the
 * pictures folder, adds its thumbnail to m_items and to the icon list, and scrolls to it. m_items
 * is the source of truth: each removal or move edits it and then rebuild refills the list and
 * resets m_selected. A context menu and three buttons remove entries with or without their files,
 * or move them into a patient folder named in a small dialog. A double-click opens the picture in
 * a frameless viewer, and a left-button drag out of the list is tracked through a viewport event
 * filter and announced by pictureReleased.
 */
#include "ui/picture_list_panel.h"

#include "app/machine.h"
#include "app/settings.h"
#include "capture/file_flusher.h"
#include "capture/frame_grab.h"
#include "platform/gbk_text.h"
#include "report/qimage_bridge.h"
#include "ui/control_factory.h"
#include "ui/diagnosis_page.h"
#include "ui/hint_label.h"
#include "ui/prompter.h"
#include "ui/qt_text.h"

#include <QDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

namespace hc::ui {

namespace fs = std::filesystem;

namespace {

const QString kItemHint
    = QStringLiteral("图片列表中的图片可以直接拖放到诊断图片框中。双击图片列表框中某图片，可展开查看该图片。");
// Height in pixels of the viewer's top strip; the picture is placed below it.
constexpr int kViewerStrip = 31;

} // namespace

PictureListPanel::PictureListPanel(const ControlFactory& f, DiagnosisPage* page, app::Settings& settings,
    const app::Machine& machine, Prompter& prompter, HintLabel* hint, QObject* parent)
    : QObject(parent)
    , m_factory(f)
    , m_page(page)
    , m_settings(settings)
    , m_machine(machine)
    , m_prompter(prompter)
    , m_hint(hint)
    , m_flusher(std::make_unique<capture::FileFlusher>())
    , m_side(f.kind() == LayoutKind::Small ? 64 : 75)
{
    const bool small = f.kind() == LayoutKind::Small;
    m_list = f.make<QListWidget>(page, QStringLiteral("截图超级列表框"));
    m_list->setViewMode(QListView::IconMode);
    m_list->setIconSize(QSize(m_side, m_side));
    m_list->setMovement(QListView::Static);
    // One row (small layout) or one column (large) of whole thumbnails: the scroll bar
    // across it never shows, and each cell is as deep as the view leaves room for.
    m_list->setFlow(small ? QListView::LeftToRight : QListView::TopToBottom);
    m_list->setWrapping(false);
    m_list->setSpacing(0);
    m_list->setTextElideMode(Qt::ElideNone);
    if (small)
        m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    else
        m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    fitCells();
    // A picture dragged out of the list to the report must not scroll it.
    m_list->setAutoScroll(false);
    // Thousands of items stay fast when the view need not measure each one.
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list's own dragging is off; eventFilter tracks the drag instead.
    m_list->setDragEnabled(false);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_listViewport = m_list->viewport();
    m_listViewport->installEventFilter(this);

    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        // row is -1 while the list is cleared; m_selected keeps its value until rebuild resets it.
        if (row < 0)
            return;
        m_selected = row;
        m_hint->showHint(kItemHint);
    });
    connect(m_list, &QListWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The menu opens only over an item and with a selection, so its actions have a row to work
        // on.
        if (m_list->itemAt(pos) && m_selected >= 0)
            m_menu->popup(m_list->viewport()->mapToGlobal(pos));
        m_list->setFocus();
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_selected >= 0)
            openViewer(m_selected);
    });

    // One menu, owned by the page, serves every right-click.
    m_menu = new QMenu(page);
    m_menu->setObjectName(f.name(QStringLiteral("图片列表右键")));
    connect(m_menu->addAction(QStringLiteral("此图及之前图片移至患者文件夹")), &QAction::triggered, this,
            [this] { openOwnerWindow(MoveMode::UpToItem); });
    connect(m_menu->addAction(QStringLiteral("此图及之后图片移至患者文件夹")), &QAction::triggered, this,
            [this] { openOwnerWindow(MoveMode::FromItem); });
    m_menu->addSeparator();
    connect(m_menu->addAction(QStringLiteral("删此项不删文件")), &QAction::triggered, this,
            [this] { remove(Range::Item, false); });
    connect(m_menu->addAction(QStringLiteral("删此项且删文件")), &QAction::triggered, this,
            [this] { remove(Range::Item, true); });
    connect(m_menu->addAction(QStringLiteral("删此项及之前项不删文件")), &QAction::triggered, this,
            [this] { remove(Range::UpToItem, false); });
    connect(m_menu->addAction(QStringLiteral("删此项及之前项且删文件")), &QAction::triggered, this,
            [this] { remove(Range::UpToItem, true); });

    auto* keep = f.make<QPushButton>(page, QStringLiteral("清空不删除按钮"), QStringLiteral(" 清空不删除图片"));
    auto* drop = f.make<QPushButton>(page, QStringLiteral("清空且删除按钮"), QStringLiteral(" 清空且删除图片"));
    auto* move = f.make<QPushButton>(page, QStringLiteral("患者文件夹按钮"), QStringLiteral("移至患者文件夹"));
    connect(keep, &QPushButton::clicked, this, [this] { remove(Range::All, false); });
    connect(drop, &QPushButton::clicked, this, [this] { remove(Range::All, true); });
    connect(move, &QPushButton::clicked, this, [this] {
        if (count() > 0)
            openOwnerWindow(MoveMode::All);
    });
}

void PictureListPanel::fitCells()
{
    // Across the flow a cell takes the room left after the frame and the scroll bar that runs
    // along the list. Along the flow the room is split into as many whole natural cells as fit,
    // each widened evenly. Example: a large-layout column with along=296 and a natural height of
    // 100 fits 2 cells, each 148 high. When the room is smaller than one cell, a single cell takes
    // all of it.
    const bool row = m_list->flow() == QListView::LeftToRight;
    const QFontMetrics fm(m_list->font());
    const int frame = 2 * m_list->frameWidth();
    const int bar = m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    // A thumbnail with its caption under it, the time of day (a second picture of the
    // same second numbered after it), and a little air around them.
    const QSize natural(std::max(m_side, fm.horizontalAdvance(QStringLiteral(" 23-59-59 (9)"))) + 6,
        m_side + fm.height() + 6);
    // Along the list the view holds a whole number of cells: scrolled by its arrows or to
    // the newest picture, it shows whole thumbnails only.
    const auto whole = [](int room, int cell) { return room / std::max(1, room / cell); };
    const int across = row ? m_list->height() - frame - bar : m_list->width() - frame - bar;
    const int along = row ? m_list->width() - frame : m_list->height() - frame;
    m_list->setGridSize(
        row ? QSize(whole(along, natural.width()), across) : QSize(across, whole(along, natural.height())));
}

PictureListPanel::~PictureListPanel()
{
    // The viewer has no parent, so the panel deletes it.
    delete m_viewer;
}

fs::path PictureListPanel::picturesFolder() const
{
    return capture::picturesFolder(m_machine.desktop());
}

bool PictureListPanel::store(const platform::RgbImage& picture, capture::NoteRule rule)
{
    // firstCaptureDone goes in and the result says whether this capture completed it; only then is
    // the setting marked.
    const capture::StoredPicture stored = capture::storeCapturedPicture(
        picturesFolder(), picture, m_machine.now(), rule, m_settings.firstCaptureDone(), *m_flusher);
    if (stored.firstCaptureNowDone)
        m_settings.markFirstCaptureDone();
    // A failed save adds nothing to the list and returns false after the warning.
    if (!stored.saved) {
        m_prompter.inform(m_page, QStringLiteral("提示"),
                          QStringLiteral("图片未能保存到电脑桌面“超声检查图片”文件夹中，请检查该文件夹能否写入。"),
                          Prompter::Icon::Warning);
        return false;
    }
    // The thumbnail is made from the captured image in memory, not read back from the saved file.
    const QImage thumb = capture::thumbnail(report::toQImage(picture), m_side);
    m_items.push_back({ stored.path, QIcon(QPixmap::fromImage(thumb)) });
    appendItem(m_items.back());
    // The newest picture, at the end, is the one wanted next: the list goes to its end,
    // where the cells meet the edge of the view and every thumbnail shows whole.
    m_list->doItemsLayout();
    // The layout was just forced so that maximum() already counts the new cell; the scroll bar
    // used is the one along the flow.
    QScrollBar* along = m_list->flow() == QListView::LeftToRight ? m_list->horizontalScrollBar()
                                                                 : m_list->verticalScrollBar();
    along->setValue(along->maximum());
    return true;
}

void PictureListPanel::appendItem(const Item& item)
{
    auto* entry = new QListWidgetItem(item.thumbnail, qtText(capture::listItemText(item.path)));
    // The item fills its cell: the thumbnail at its top, the caption under it.
    entry->setSizeHint(m_list->gridSize());
    // The tooltip shows the file's full name.
    entry->setToolTip(qtPath(item.path.filename()));
    m_list->addItem(entry);
}

void PictureListPanel::rebuild()
{
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    for (const Item& item : m_items)
        appendItem(item);
    m_list->setUpdatesEnabled(true);
    // The list is cleared without a selection, so m_selected is reset to match; the -1 row sent
    // during clear is ignored by the row handler.
    m_selected = -1;
}

void PictureListPanel::removeRange(int first, int last, bool deleteFiles)
{
    // The bounds are inclusive; an empty or out-of-range span does nothing.
    if (first > last || first < 0 || last >= count())
        return;
    if (deleteFiles) {
        std::vector<fs::path> files;
        for (int i = first; i <= last; ++i)
            files.push_back(m_items[std::size_t(i)].path);
        // The files are deleted first; the entries then leave the list whatever that call does.
        capture::deleteFiles(files);
    }
    m_items.erase(m_items.begin() + first, m_items.begin() + last + 1);
    rebuild();
}

void PictureListPanel::remove(Range range, bool deleteFiles)
{
    switch (range) {
    case Range::Item:
        // Item and UpToItem need a selected row in range; UpToItem removes rows 0 through the
        // selected one.
        if (m_selected >= 0 && m_selected < count())
            removeRange(m_selected, m_selected, deleteFiles);
        break;
    case Range::UpToItem:
        if (m_selected >= 0 && m_selected < count())
            removeRange(0, m_selected, deleteFiles);
        break;
    case Range::All:
        if (count() > 0)
            removeRange(0, count() - 1, deleteFiles);
        break;
    }
}

void PictureListPanel::openOwnerWindow(MoveMode mode)
{
    // All needs only a non-empty list; the other modes also need a selected row in range.
    if (count() == 0 || (mode != MoveMode::All && (m_selected < 0 || m_selected >= count())))
        return;
    QDialog dialog(m_page);
    dialog.setObjectName(QStringLiteral("图片所属患者窗口"));
    dialog.setWindowTitle(QStringLiteral("填写图片所属患者姓名"));
    dialog.setFixedSize(178, 70);
    auto* name = new QLineEdit(&dialog);
    name->setObjectName(QStringLiteral("命名编辑框"));
    name->setGeometry(8, 8, 162, 24);
    auto* ok = new QPushButton(QStringLiteral("确定"), &dialog);
    ok->setObjectName(QStringLiteral("确定按钮"));
    ok->setGeometry(54, 38, 70, 26);
    ok->setDefault(true);
    // A refused name clears the box and keeps the dialog open; the dialog accepts only when
    // acceptOwnerName returns true.
    connect(ok, &QPushButton::clicked, &dialog, [&] {
        if (acceptOwnerName(dialog, mode, name->text()))
            dialog.accept();
        else {
            name->clear();
            name->setFocus();
        }
    });
    // The dialog lives on the stack until this method returns, so the lambda's references to it
    // and to name stay valid.
    m_prompter.runDialog(dialog);
}

bool PictureListPanel::acceptOwnerName(QDialog& dialog, MoveMode mode, const QString& typed)
{
    // An empty or refused name shows the matching message and returns false, which keeps the
    // dialog open.
    const capture::PatientFolderName checked = capture::patientFolderName(typed.toStdString());
    if (checked.check != capture::PatientNameCheck::Ok) {
        const std::string_view message = checked.check == capture::PatientNameCheck::Empty
            ? capture::kPatientNameEmptyMessage
            : capture::kPatientNameRefusedMessage;
        m_prompter.inform(&dialog, QStringLiteral("提示"), qtText(message), Prompter::Icon::None);
        return false;
    }
    // The span per mode is All 0..count-1, UpToItem 0..selected, FromItem selected..end. Example:
    // with 5 pictures and row 2 selected, UpToItem moves rows 0-2 and FromItem rows 2-4.
    int first = 0;
    int last = count() - 1;
    if (mode == MoveMode::UpToItem)
        last = m_selected;
    else if (mode == MoveMode::FromItem)
        first = m_selected;
    std::vector<fs::path> files;
    for (int i = first; i <= last; ++i)
        files.push_back(m_items[std::size_t(i)].path);
    const capture::MoveResult moved = capture::moveIntoPatientFolder(picturesFolder(), checked.name, files);
    // If the folder cannot be made, nothing is moved and the list stays unchanged.
    if (!moved.folderReady) {
        m_prompter.inform(&dialog, QStringLiteral("提示"),
                          QStringLiteral("无法在“超声检查图片”文件夹中建立患者文件夹“%1”，图片仍留在原处。")
                              .arg(QString::fromStdString(checked.name)),
                          Prompter::Icon::Warning);
        return false;
    }
    // Moved pictures leave the list; one that could not move stays where it was,
    // in the folder and in the list.
    std::vector<Item> kept;
    // moved.moved is indexed from first, so row i maps to entry i-first.
    for (int i = 0; i < count(); ++i) {
        const bool affected = i >= first && i <= last;
        if (!affected || !moved.moved[std::size_t(i - first)])
            kept.push_back(m_items[std::size_t(i)]);
    }
    m_items = std::move(kept);
    rebuild();
    // The dialog still closes when some pictures failed to move; the count is reported over it.
    if (moved.failures() > 0)
        m_prompter.inform(&dialog, QStringLiteral("提示"),
                          QStringLiteral("有%1张图片未能移入患者文件夹（该文件夹中已有同名图片，或图片文件无法移动），"
                                         "这些图片仍留在原处和图片列表中。")
                              .arg(moved.failures()),
                          Prompter::Icon::Warning);
    return true;
}

void PictureListPanel::openViewer(int item)
{
    if (item < 0 || item >= count())
        return;
    // The path is kept while the viewer shows it; the close button clears it.
    m_viewerPath = qtPath(pathAt(item));
    if (!m_viewer) {
        // Made once, without a parent and frameless, and kept between openings; WA_DeleteOnClose
        // is off, so closing does not destroy it.
        m_viewer = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
        m_viewer->setObjectName(QStringLiteral("图片查看窗口"));
        m_viewer->setWindowTitle(QStringLiteral("图片"));
        m_viewer->setAttribute(Qt::WA_DeleteOnClose, false);
        auto* strip = new QLabel(QStringLiteral("查看图片"), m_viewer);
        strip->setObjectName(QStringLiteral("标签1"));
        strip->setGeometry(4, 0, 200, kViewerStrip);
        auto* close = new QToolButton(m_viewer);
        close->setObjectName(QStringLiteral("图形按钮1"));
        close->setText(QStringLiteral("×"));
        // Put at x=0 here; each opening moves it to the right end.
        close->setGeometry(0, 3, 24, 24);
        auto* box = new QLabel(m_viewer);
        box->setObjectName(QStringLiteral("查看图片框"));
        connect(close, &QToolButton::clicked, this, [this] {
            m_viewerPath.clear();
            m_viewer->hide();
        });
        m_viewer->move(0, 0);
    }
    QImageReader reader(m_viewerPath);
    // The limit is in megabytes; a picture needing more, or a file that cannot be read, gives a
    // null image.
    reader.setAllocationLimit(256);
    const QImage picture = reader.read();
    // The viewer is at least 120 pixels wide; a null image gives 120 by 0, so only the strip
    // shows.
    const int w = std::max(picture.width(), 120);
    const int h = picture.height();
    auto* box = m_viewer->findChild<QLabel*>(QStringLiteral("查看图片框"));
    box->setGeometry(0, kViewerStrip, w, h);
    box->setPixmap(QPixmap::fromImage(picture));
    // The close button sits 26 pixels from the right edge: with w=640 it is at x=614.
    m_viewer->findChild<QToolButton*>(QStringLiteral("图形按钮1"))->move(w - 26, 3);
    m_viewer->resize(w, h + kViewerStrip);
    m_viewer->show();
    m_viewer->raise();
    m_viewer->activateWindow();
}

void PictureListPanel::warnIfFolderLarge(int localHour)
{
    // Only hours 0 to 9 are checked; any later hour returns without measuring the folder.
    if (localHour > 9)
        return;
    if (capture::folderSizeWarningDue(localHour, capture::folderSize(picturesFolder())))
        m_prompter.inform(
            m_page, QStringLiteral("提示"), qtText(capture::kFolderSizeWarning), Prompter::Icon::None);
}

bool PictureListPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Only the list's viewport is handled here; any other watched object goes to the base.
    if (watched != m_listViewport)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        QListWidgetItem* item = m_list->itemAt(mouse->position().toPoint());
        // Each left press starts afresh; a press away from every item leaves the path empty, so
        // the matching release emits nothing.
        m_pressedOnItem = item != nullptr;
        m_dragging = false;
        m_pressedPath = item ? qtPath(pathAt(m_list->row(item))) : QString();
        break;
    }
    case QEvent::MouseMove:
        // Any mouse move after a press on an item counts as a drag; there is no distance
        // threshold.
        if (m_pressedOnItem) {
            if (!m_dragging) {
                m_dragging = true;
                m_list->viewport()->setCursor(Qt::DragCopyCursor);
            }
            // The view itself would select along the way and scroll after the mouse.
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // The state is copied and then cleared, so every left release ends the drag whether or not
        // it emits.
        const bool dragging = m_dragging;
        const QString path = m_pressedPath;
        m_pressedOnItem = false;
        m_dragging = false;
        m_pressedPath.clear();
        m_list->viewport()->unsetCursor();
        const QPoint global = mouse->globalPosition().toPoint();
        // A release back over the list emits nothing; the signal carries the file path and the
        // global release point.
        const bool overList = m_list->rect().contains(m_list->mapFromGlobal(global));
        if (dragging && !overList && !path.isEmpty())
            emit pictureReleased(path, global);
        break;
    }
    default:
        break;
    }
    // Presses and releases still reach the view, so clicks select and double-clicks open; only
    // moves during a press on an item are swallowed.
    return false;
}

} // namespace hc::ui
