#pragma once

#include <QLabel>

namespace hc::ui {

// The one-line hint area at the top of a window (提示透明标签). Mouse moves arrive
// continuously, so a hint is written only when its text differs from the shown one:
// moving within one control, or between controls with the same hint, never repaints.
class HintLabel : public QLabel {
    Q_OBJECT
public:
    explicit HintLabel(QWidget* parent = nullptr);

    void showHint(const QString& text);
    void clearHint() { showHint(QString()); }

signals:
    // Emitted after each actual write of the text.
    void hintWritten(const QString& text);
};

} // namespace hc::ui
