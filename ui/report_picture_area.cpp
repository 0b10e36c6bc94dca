/*
 * Puts pictures into the report's pictures and keeps the canvas showing them. Pictures arrive as a
 * path released from the list over the canvas, as local files dropped on it, or as a picture set
 * as the only one. Each placing call hands the image and the half chosen by sideAt to the report
 * functions, then refresh redraws the canvas from m_pictures.shown(). The constructor installs
 * this object as the canvas's event filter, so drags, drops, double clicks and right presses reach
 * eventFilter. reportEdited comes from the list placement, half removal and the menu clear, not
 * from drops or setOnlyPicture.
 */
#include "ui/report_picture_area.h"

#include "platform/text_file.h"
#include "report/qimage_bridge.h"
#include "ui/control_factory.h"
#include "ui/hint_label.h"
#include "ui/picture_canvas.h"
#include "ui/qt_text.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

namespace hc::ui {

namespace {

// A picture file's data; a null image when it is missing, too large or not a picture.
platform::RgbImage readPicture(const QString& path)
{
    // Files above 256 MiB are refused on their size before any byte is read.
    constexpr std::uintmax_t kLargestFile = 256u * 1024 * 1024;
    std::error_code ec;
    // A missing or unreadable file sets ec instead of throwing and ends in the null-image return.
    const auto size = std::filesystem::file_size(fsPath(path), ec);
    if (ec || size > kLargestFile)
        return {};
    const auto bytes = platform::readFileBytes(fsPath(path));
    if (!bytes)
        return {};
    return report::pictureFromBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
}

const QString kNotAPictureHint = QStringLiteral("拖放的文件不是可以读取的图片，已忽略：%1");

} // namespace

ReportPictureArea::ReportPictureArea(const ControlFactory& f, PictureCanvas* canvas,
                                     report::ReportPictures& pictures, HintLabel* hint, QObject* parent)
    : QObject(parent)
    , m_canvas(canvas)
    , m_pictures(pictures)
    , m_hint(hint)
{
    // Without accepting drops and filtering the canvas's events, none of the cases in eventFilter
    // would reach this object.
    m_canvas->setAcceptDrops(true);
    m_canvas->installEventFilter(this);
    m_menu = new QMenu(canvas);
    m_menu->setObjectName(f.name(QStringLiteral("诊断图片框右键")));
    // The menu's clear marks the report edited here; clear() itself emits nothing, so its other
    // callers stay silent.
    connect(m_menu->addAction(QStringLiteral("清空图片")), &QAction::triggered, this, [this] {
        clear();
        emit reportEdited();
    });
}

report::PictureSide ReportPictureArea::sideAt(int x) const
{
    // Right of the vertical middle is the right-hand side.
    return 2 * x > m_canvas->width() ? report::PictureSide::Right : report::PictureSide::Left;
}

bool ReportPictureArea::placeFromList(const QString& path, const QPoint& globalPosition)
{
    const QPoint local = m_canvas->mapFromGlobal(globalPosition);
    if (!m_canvas->rect().contains(local))
        return false;
    report::placePicture(m_pictures, readPicture(path), sideAt(local.x()));
    refresh();
    emit reportEdited();
    return true;
}

bool ReportPictureArea::placeDroppedFile(const QString& path, int x)
{
    // Unlike the list path, an unreadable file is named in the hint label and nothing is placed.
    platform::RgbImage picture = readPicture(path);
    if (picture.isNull()) {
        m_hint->showHint(kNotAPictureHint.arg(QFileInfo(path).fileName()));
        return false;
    }
    report::placePicture(m_pictures, std::move(picture), sideAt(x));
    refresh();
    return true;
}

void ReportPictureArea::setOnlyPicture(platform::RgbImage picture)
{
    report::setOnlyPicture(m_pictures, std::move(picture));
    refresh();
}

void ReportPictureArea::removeHalf(int x)
{
    report::removeHalf(m_pictures, x, m_canvas->width());
    refresh();
    emit reportEdited();
}

void ReportPictureArea::clear()
{
    m_pictures.clear();
    refresh();
}

void ReportPictureArea::refresh()
{
    // With no pictures the shown image is null and the canvas is blanked rather than left with an
    // old picture.
    const platform::RgbImage& shown = m_pictures.shown();
    if (shown.isNull())
        m_canvas->clearPicture();
    else
        m_canvas->setPicture(report::toQImage(shown));
}

bool ReportPictureArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_canvas)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasUrls()) {
            drag->acceptProposedAction();
            return true;
        }
        break;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // Every local file in one drop is placed in turn on the half under the same drop point;
        // non-local URLs are skipped.
        const int x = qRound(drop->position().x());
        for (const QUrl& url : drop->mimeData()->urls())
            if (url.isLocalFile())
                placeDroppedFile(url.toLocalFile(), x);
        // The drop is accepted even when no file was a picture.
        drop->acceptProposedAction();
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            removeHalf(qRound(mouse->position().x()));
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            m_menu->popup(mouse->globalPosition().toPoint());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace hc::ui
