#pragma once

#include <QFrame>
#include <QImage>

namespace hc::ui {

// A canvas showing one picture as its background, stretched over the whole canvas
// (the stored report pictures already have the canvas's shape).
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
