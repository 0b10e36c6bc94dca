#pragma once

#include <QString>

namespace hc::ui {

// Typed names and passwords are compared as half-width characters with every
// ASCII and full-width space removed.
QString halfWidthWithoutSpaces(const QString& text);
QString withoutSpaces(const QString& text);

} // namespace hc::ui
