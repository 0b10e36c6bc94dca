/*
 * A white, sunken frame that draws the image it holds scaled to fit its contents area, aspect
 * ratio kept, centred; setting or clearing the image repaints it.
 */
#include "ui/picture_canvas.h"

#include <QPainter>

namespace hc::ui {

PictureCanvas::PictureCanvas(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void PictureCanvas::setPicture(const QImage& picture)
{
    m_picture = picture;
    update();
}

void PictureCanvas::clearPicture()
{
    // Clearing an empty canvas causes no repaint.
    if (m_picture.isNull())
        return;
    m_picture = QImage();
    update();
}

void PictureCanvas::paintEvent(QPaintEvent* event)
{
    if (!m_picture.isNull()) {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRect area = contentsRect();
        // Example: a 400x300 image in a 200x200 area is drawn 200x150, 25 pixels down from the
        // top.
        const QSize drawn = m_picture.size().scaled(area.size(), Qt::KeepAspectRatio);
        p.drawImage(QRect(area.topLeft() + QPoint((area.width() - drawn.width()) / 2, (area.height() - drawn.height()) / 2),
                          drawn),
                    m_picture);
    }
    // The frame is drawn after the picture, so its border stays on top.
    QFrame::paintEvent(event);
}

} // namespace hc::ui
