#pragma once

#include "ui/layout_kind.h"
#include "ui/layout_metrics.h"

#include <QWidget>

#include <utility>

namespace hc::ui {

// Builds the controls of one layout: each gets the layout's name prefix and its
// rectangle from the metrics table, so the same building code serves both layouts.
class ControlFactory {
public:
    explicit ControlFactory(LayoutKind kind)
        : m_metrics(LayoutMetrics::of(kind))
    {
    }

    const LayoutMetrics& metrics() const { return m_metrics; }
    LayoutKind kind() const { return m_metrics.kind(); }
    QString name(const QString& stem) const { return controlName(m_metrics.kind(), stem); }

    // Creates W(args..., parent), named and placed by its stem.
    template <class W, class... Args>
    W* make(QWidget* parent, const QString& stem, Args&&... args) const
    {
        auto* w = new W(std::forward<Args>(args)..., parent);
        w->setObjectName(name(stem));
        w->setGeometry(m_metrics.rect(stem));
        return w;
    }

private:
    const LayoutMetrics& m_metrics;
};

} // namespace hc::ui
