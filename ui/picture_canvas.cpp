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
        p.drawImage(contentsRect(), m_picture);
    }
    QFrame::paintEvent(event);
}

} // namespace hc::ui
