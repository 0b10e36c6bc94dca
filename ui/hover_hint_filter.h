#pragma once

#include "ui/hover_hints.h"

#include <QObject>
#include <QPointer>
#include <QSet>

class QLabel;
class QWidget;

namespace hc::app {
class Settings;
}

namespace hc::ui {

// Shows the hover hint of the control under the mouse in a window's hint area. It
// watches the mouse moves of the whole application (they reach an application filter
// even over controls that do not track the mouse) and keeps those over its window.
// The control under the mouse is the nearest widget named with the view's prefix; a
// tab page counts as its tab control. A control without a row clears the hint area.
class HoverHintFilter : public QObject {
    Q_OBJECT
public:
    // settings may be null (no paper or template button state, as in the template window).
    // The label is written only when its text changes (a HintLabel, or any label).
    HoverHintFilter(QWidget* window, HintView view, QLabel* label, const app::Settings* settings,
                    QObject* parent = nullptr);
    ~HoverHintFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hover(QWidget* under, const QPointF& globalPos);
    void adoptTemplateWindow(QWidget* window);
    QWidget* controlOf(QWidget* widget) const;
    QString stemOf(const QWidget* control) const;
    HintState readState(const QString& stem, QWidget* control, const QPointF& globalPos, bool readAll) const;
    QLabel* labelFor(const QString& stem) const;
    void updateTemplateButton(const QString& stem, const HintState& state);
    template <class W>
    W* named(const QString& stem) const;

    QPointer<QWidget> m_window;
    HintView m_view;
    QString m_prefix;
    QLabel* m_label;
    const app::Settings* m_settings;
    QSet<QWidget*> m_adopted;
};

} // namespace hc::ui
