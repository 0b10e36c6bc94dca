#pragma once

#include "report/report_pictures.h"

#include <QObject>
#include <QPoint>
#include <QString>

class QMenu;

namespace hc::ui {

class ControlFactory;
class HintLabel;
class PictureCanvas;

// The report picture area of the 诊断 page (诊断画板): pictures arrive by a drag
// from the picture list, as dropped files, or by the capture into a new
// examination; a double click removes the picture on the clicked half; the menu
// 诊断图片框右键 clears both. The pictures and their full-resolution composition
// are the program's report pictures; the canvas shows them.
class ReportPictureArea : public QObject {
    Q_OBJECT
public:
    ReportPictureArea(const ControlFactory& factory, PictureCanvas* canvas, report::ReportPictures& pictures,
                      HintLabel* hint, QObject* parent = nullptr);

    PictureCanvas* canvas() const { return m_canvas; }
    QMenu* menu() const { return m_menu; }

    // A picture from the list released at a screen point: placed when the point
    // lies on the canvas, on the half it lies in. False when it was elsewhere.
    bool placeFromList(const QString& path, const QPoint& globalPosition);
    // A file dropped at x (canvas pixels). False when it is not a picture.
    bool placeDroppedFile(const QString& path, int x);
    void setOnlyPicture(platform::RgbImage picture);
    void removeHalf(int x);
    void clear();
    // Shows the report pictures as they are now.
    void refresh();

signals:
    // The report changed through the list drag, a double click or clearing, so the
    // examination on screen is no longer the one saved.
    void reportEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    report::PictureSide sideAt(int x) const;

    PictureCanvas* m_canvas;
    report::ReportPictures& m_pictures;
    HintLabel* m_hint;
    QMenu* m_menu;
};

} // namespace hc::ui
