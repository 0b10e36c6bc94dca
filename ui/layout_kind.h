#pragma once

#include <QString>

namespace hc::ui {

// The two main window layouts hold the same controls at different sizes; the
// layout number is 1 for the small one and 2 for the large one.
enum class LayoutKind { Small = 1, Large = 2 };

// Control names carry the layout prefix: "小" + stem or "大" + stem.
inline QString controlName(LayoutKind layout, const QString& stem)
{
    return (layout == LayoutKind::Small ? QStringLiteral("小") : QStringLiteral("大")) + stem;
}

} // namespace hc::ui
