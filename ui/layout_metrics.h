#pragma once

#include "ui/layout_kind.h"

#include <QHash>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace hc::ui {

// Geometry of the address particular and its neighbours for one caption length.
// A negative value leaves that coordinate as it is.
struct AddressGeometry {
    int labelWidth = -1;
    int editLeft = -1;
    int editWidth = -1;
    int departmentLabelLeft = -1;
    int departmentBoxLeft = -1;
    int departmentBoxWidth = -1;
};

// Everything in which the two main window layouts differ: sizes and positions.
// Behaviour is written once against control stems; the geometry comes from here.
class LayoutMetrics {
public:
    static const LayoutMetrics& of(LayoutKind kind);

    LayoutKind kind() const { return m_kind; }
    int layoutNumber() const { return static_cast<int>(m_kind); }
    QSize clientSize() const { return m_client; }
    // Where the top-left corner of 视频标签 sits in the parent of the capture handles.
    QPoint captureHandleOffset() const { return m_captureOffset; }
    // Placement of the control with this stem in its parent; asserts on an unknown stem.
    QRect rect(const QString& stem) const;
    bool has(const QString& stem) const { return m_rects.contains(stem); }

    // Address geometry of the entry form (诊断分组框) and of the record area (记录诊断分组框),
    // for two-character captions (地址, 床号, 部位) and three-character ones (住院号, 门诊号).
    AddressGeometry entryAddress(bool threeCharacters) const;
    AddressGeometry recordAddress(bool threeCharacters) const;

    // Pixel size of the tree images and the row height the tree menu formula assumes.
    static constexpr int kTreeImageSize = 24;
    static constexpr int kTreeRowHeight = 30;

private:
    explicit LayoutMetrics(LayoutKind kind);

    LayoutKind m_kind;
    QSize m_client;
    QPoint m_captureOffset;
    QHash<QString, QRect> m_rects;
};

} // namespace hc::ui
