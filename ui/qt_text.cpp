/*
 * Wraps the platform space-removal and half-width helpers for QString, converting through
 * std::string on each call.
 */
#include "ui/qt_text.h"

#include "platform/gbk_text.h"

namespace hc::ui {

QString halfWidthWithoutSpaces(const QString& text)
{
    return QString::fromStdString(platform::removeAllSpaces(platform::toHalfWidth(text.toStdString())));
}

QString withoutSpaces(const QString& text)
{
    return QString::fromStdString(platform::removeAllSpaces(text.toStdString()));
}

} // namespace hc::ui
