#pragma once

#include <QObject>

#include <array>

class QAction;
class QMenu;
class QPlainTextEdit;
class QWidget;

namespace hc::ui {

class ControlFactory;
class DiagnosisPage;

// The editing aids of the three report boxes of the 诊断 page: the menu
// "报告右键" (font sizes, and one "清空" for the box under the mouse) and the
// double click on a box's caption, which empties the box. The quick template
// state is left alone, so 快速描述 and 快速结论 can fill an emptied box again.
class ReportTextAids : public QObject {
    Q_OBJECT
public:
    ReportTextAids(const ControlFactory& factory, DiagnosisPage& page, QObject* parent = nullptr);

    QMenu* menu() const { return m_menu; }
    // Shows the menu at a global position with the "清空" of box 0, 1 or 2.
    void popUp(int box, const QPoint& at);

signals:
    // A font size entry: the three boxes take it, set/ztdx stores it.
    void fontSizeChosen(int points);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenu* m_menu;
    std::array<QPlainTextEdit*, 3> m_boxes {};
    std::array<QWidget*, 3> m_captions {};
    // The boxes' viewports as installed: the filter compares against these and
    // never asks a box, which may be half destroyed when its viewport's last
    // events arrive.
    std::array<QObject*, 3> m_viewports {};
    std::array<QAction*, 3> m_clear {};
};

} // namespace hc::ui
