#pragma once

#include <QList>
#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace hc::ui {

// Lays the text out and draws it off screen once in each distinct font of the
// widgets, one font per turn of the event loop, so that shaping, the fallback
// font lookups and the glyph rasterising are done before those widgets first
// show such text. The text is made in the first turn. Stops with the context.
void warmUpGlyphs(QObject* context, const QList<QWidget*>& widgets, std::function<QString()> makeText);

} // namespace hc::ui
