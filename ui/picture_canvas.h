#pragma once

#include <QFrame>
#include <QImage>

namespace hc::ui {

// A canvas showing one picture as its background, whole and undistorted, centred
// on white (a stored or composed report picture has the canvas's shape and fills it;
// a single captured picture keeps its own proportions).
class PictureCanvas : public QFrame {
    Q_OBJECT
public:
    explicit PictureCanvas(QWidget* parent = nullptr);

    void setPicture(const QImage& picture);
    void clearPicture();
    const QImage& picture() const { return m_picture; }
    bool hasPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

} // namespace hc::ui
