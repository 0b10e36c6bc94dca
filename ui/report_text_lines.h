#pragma once

class QPlainTextEdit;

namespace hc::ui {

// Keeps a report text box showing whole lines only: the height the box has beyond its
// last whole line (at its font of the moment) becomes an empty band at its foot, so no
// line is ever shown cut through. Follows later font and size changes.
void keepWholeLines(QPlainTextEdit* box);

} // namespace hc::ui
