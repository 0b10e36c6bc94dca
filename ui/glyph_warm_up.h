#pragma once

#include <QList>
#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace hc::ui {

// Lays the text out and draws it off screen in each distinct font of the
// widgets, so that shaping, the fallback font lookups and the glyph rasterising
// are done before those widgets first show such text. It starts after a pause
// that leaves the window its own painting first; the text is made on another
// thread, then drawn a few characters per turn of the event loop, so that no
// input waits long behind it. Stops with the context.
void warmUpGlyphs(QObject* context, const QList<QWidget*>& widgets, std::function<QString()> makeText);

} // namespace hc::ui
