/*
 * Draws the program's pictures with QPainter at any requested pixel size, giving every coordinate
 * as a fraction of the side s so one routine serves all sizes. Each public function starts from a
 * transparent square from blank(), turns on antialiasing and paints in order, so later shapes
 * cover earlier ones. treeImage maps an index to one of two figure colours or two folder shapes,
 * with odd indices drawn selected, and windowIcon gathers six sizes of one drawing.
 */
#include "ui/app_images.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace hc::ui::images {

namespace {

QPixmap blank(int size)
{
    // A new QPixmap's contents are undefined, so it is filled transparent before anything is
    // drawn.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

// A head-and-shoulders figure in the given colour; the selected variant sits on a soft halo.
void drawPatient(QPainter& p, qreal s, QColor body, bool selected)
{
    // The halo fades from opaque yellow to fully transparent at the rim, and the selected figure
    // is darkened a little so it stands out against it.
    if (selected) {
        QRadialGradient halo(QPointF(s / 2, s / 2), s / 2);
        halo.setColorAt(0.0, QColor(255, 236, 140));
        halo.setColorAt(1.0, QColor(255, 200, 60, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(halo);
        p.drawEllipse(QRectF(0, 0, s, s));
        body = body.darker(115);
    }
    const QColor edge = body.darker(160);
    QLinearGradient fill(0, 0, 0, s);
    fill.setColorAt(0, body.lighter(140));
    fill.setColorAt(1, body);
    // Outline width s/24 scales with the picture: 1 pixel at 24, 2 at 48.
    p.setPen(QPen(edge, s / 24.0));
    p.setBrush(fill);
    QPainterPath shoulders;
    // Two cubic curves meet at the neck point (0.5, 0.54) and the path closes along the bottom at
    // 0.94.
    shoulders.moveTo(s * 0.14, s * 0.94);
    shoulders.cubicTo(s * 0.14, s * 0.60, s * 0.32, s * 0.54, s * 0.50, s * 0.54);
    shoulders.cubicTo(s * 0.68, s * 0.54, s * 0.86, s * 0.60, s * 0.86, s * 0.94);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    // The face comes after the shoulders so it covers their top.
    QRadialGradient face(QPointF(s * 0.45, s * 0.26), s * 0.22);
    face.setColorAt(0, QColor(255, 231, 206));
    face.setColorAt(1, QColor(236, 190, 150));
    p.setBrush(face);
    p.setPen(QPen(QColor(150, 100, 70), s / 24.0));
    p.drawEllipse(QPointF(s * 0.5, s * 0.30), s * 0.19, s * 0.20);
}

void drawFolder(QPainter& p, qreal s, bool open, bool selected)
{
    // Selection deepens the folder colour and adds a blue dot at the lower right.
    const QColor paper = selected ? QColor(255, 190, 60) : QColor(246, 206, 92);
    const QColor edge = paper.darker(170);
    p.setPen(QPen(edge, s / 24.0));
    // The back with its tab.
    QPainterPath back;
    back.moveTo(s * 0.06, s * 0.86);
    back.lineTo(s * 0.06, s * 0.20);
    back.lineTo(s * 0.38, s * 0.20);
    back.lineTo(s * 0.46, s * 0.30);
    back.lineTo(s * 0.94, s * 0.30);
    back.lineTo(s * 0.94, s * 0.86);
    back.closeSubpath();
    p.setBrush(paper.darker(112));
    p.drawPath(back);
    if (open) {
        // A sheet sticking out and the front flap tilted forward.
        p.setBrush(QColor(252, 252, 246));
        p.drawRect(QRectF(s * 0.18, s * 0.26, s * 0.62, s * 0.40));
        QPainterPath front;
        front.moveTo(s * 0.06, s * 0.86);
        front.lineTo(s * 0.22, s * 0.44);
        front.lineTo(s * 0.99, s * 0.44);
        front.lineTo(s * 0.84, s * 0.86);
        front.closeSubpath();
        QLinearGradient g(0, s * 0.44, 0, s * 0.86);
        g.setColorAt(0, paper.lighter(125));
        g.setColorAt(1, paper);
        p.setBrush(g);
        p.drawPath(front);
    } else {
        QLinearGradient g(0, s * 0.36, 0, s * 0.86);
        g.setColorAt(0, paper.lighter(125));
        g.setColorAt(1, paper);
        p.setBrush(g);
        p.drawRect(QRectF(s * 0.06, s * 0.36, s * 0.88, s * 0.50));
    }
    if (selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 110, 210));
        p.drawEllipse(QPointF(s * 0.80, s * 0.78), s * 0.14, s * 0.14);
    }
}

QPixmap drawIcon(int size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QLinearGradient bg(0, 0, 0, s);
    bg.setColorAt(0, QColor(34, 116, 190));
    bg.setColorAt(1, QColor(14, 58, 112));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(s * 0.03, s * 0.03, s * 0.94, s * 0.94), s * 0.18, s * 0.18);
    // The fan of the scan.
    QPainterPath fan;
    fan.moveTo(s * 0.5, s * 0.30);
    // arcTo angles are degrees counter-clockwise from three o'clock; with y pointing down, 240 to
    // 300 is a 60-degree wedge opening downward from the apex at (0.5, 0.30).
    fan.arcTo(QRectF(s * 0.5 - s * 0.42, s * 0.30 - s * 0.42, s * 0.84, s * 0.84), 240, 60);
    fan.closeSubpath();
    QRadialGradient echo(QPointF(s * 0.5, s * 0.30), s * 0.45);
    echo.setColorAt(0, QColor(255, 255, 255, 40));
    echo.setColorAt(1, QColor(190, 230, 255, 150));
    p.setBrush(echo);
    p.drawPath(fan);
    // qMax keeps lines at least one pixel wide: at size 16, s/40 would be 0.4.
    p.setPen(QPen(QColor(230, 246, 255), qMax(1.0, s / 40.0)));
    p.setBrush(Qt::NoBrush);
    for (int k = 1; k <= 3; ++k) {
        const qreal r = s * 0.12 * k;
        // drawArc takes sixteenths of a degree; arcs at radii 0.12, 0.24 and 0.36 of s span 245 to
        // 295 degrees, inside the wedge.
        p.drawArc(QRectF(s * 0.5 - r, s * 0.30 - r, 2 * r, 2 * r), 245 * 16, 50 * 16);
    }
    // The probe.
    p.setPen(QPen(QColor(20, 40, 70), qMax(1.0, s / 48.0)));
    p.setBrush(QColor(236, 240, 245));
    // The probe is drawn last so it covers the apex of the fan; the green strip at 0.28 to 0.33 is
    // its face.
    p.drawRoundedRect(QRectF(s * 0.38, s * 0.08, s * 0.24, s * 0.24), s * 0.05, s * 0.05);
    p.setBrush(QColor(60, 200, 140));
    p.drawRect(QRectF(s * 0.36, s * 0.28, s * 0.28, s * 0.05));
    return pm;
}

} // namespace

QPixmap treeImage(int index, int size)
{
    if (index < 0 || index >= kTreeImageCount)
        return {};
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const bool selected = index % 2 == 1;
    // index/2 picks the picture and index%2 the selected look: index 5 is the closed folder,
    // selected.
    switch (index / 2) {
    case 0:
        drawPatient(p, size, QColor(58, 120, 214), selected);
        break;
    case 1:
        drawPatient(p, size, QColor(214, 82, 140), selected);
        break;
    case 2:
        drawFolder(p, size, false, selected);
        break;
    default:
        drawFolder(p, size, true, selected);
        break;
    }
    return pm;
}

QIcon windowIcon()
{
    QIcon icon;
    for (int size : { 16, 24, 32, 48, 64, 128 })
        icon.addPixmap(drawIcon(size));
    return icon;
}

QPixmap upgradeNotice(int size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    QPainterPath triangle;
    triangle.moveTo(s * 0.5, s * 0.06);
    triangle.lineTo(s * 0.96, s * 0.90);
    triangle.lineTo(s * 0.04, s * 0.90);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(150, 90, 0), s / 16.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 200, 40));
    p.drawPath(triangle);
    // A round-capped pen s/9 wide turns the short line and the single point into a bar and a dot.
    p.setPen(QPen(QColor(40, 30, 0), s / 9.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.5, s * 0.34), QPointF(s * 0.5, s * 0.62));
    p.drawPoint(QPointF(s * 0.5, s * 0.76));
    return pm;
}

} // namespace hc::ui::images
