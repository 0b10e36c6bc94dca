#pragma once

#include "templates/quick_state.h"
#include "templates/quick_template.h"
#include "ui/layout_kind.h"

#include <QHash>
#include <QObject>

class QCheckBox;
class QStyle;
class QColor;
class QGroupBox;
class QTabWidget;
class QToolButton;

namespace hc::ui {

class DiseaseListFrame;

// The content of the group 快捷分组框: an organ check box per organ of the quick
// templates, the disease list pop-up, and the buttons 清空选择, 快速描述, 快速结论
// and 快速备注. Small layout: the boxes stand on two pages of 小模板高级选择夹,
// switched by 图形按钮1/图形按钮2. Large layout: the panel creates 大模板高级选择夹
// over the inside of the group with the page "快捷模板" holding the boxes and the
// buttons; the other pages are added by their owners.
//
// The quick template state is owned by the caller and outlives the panel; every
// user action goes through the state operations and the boxes follow the state.
// The composed texts leave through signals; an empty text is not emitted.
// All member functions are to be called from the UI thread.
class QuickTemplatePanel : public QObject {
    Q_OBJECT
public:
    // frameParent: parent of the small layout's disease list frame (主高级选择夹,
    // where the frame is placed by the group's and the box's positions as they
    // stand; nullptr means the group). The large layout puts 大模板高级选择夹 over
    // the inside of the group, as the group's sibling, and the frame beside it.
    QuickTemplatePanel(LayoutKind layout, QGroupBox* quickGroup, QWidget* frameParent,
        templates::QuickState& state, QObject* parent = nullptr);

    // Report type: true for 彩超报告 (the default), false for B超报告.
    void setColourDoppler(bool on) { m_colourDoppler = on; }
    bool colourDoppler() const { return m_colourDoppler; }

    // 清空选择 and 新建: resets the state, the boxes and the list.
    void clearAll();
    // Makes every box and the list show the state again, after the state was
    // changed other than through this panel.
    void refresh();

    // 模板高级选择夹 of this layout.
    QTabWidget* templateTabs() const { return m_tabs; }
    DiseaseListFrame* diseaseListFrame() const { return m_frame; }
    // The check box of a box id (organ number or effusion box id), or nullptr.
    QCheckBox* checkBox(int box) const { return m_boxes.value(box); }

    // A Windows colour value (0x00BBGGRR) as a QColor.
    static QColor fromWindowsColour(int colour);

signals:
    void findingsComposed(const QString& text); // 快速描述: append to 超声所见编辑框
    void conclusionComposed(const QString& text); // 快速结论: append to 超声提示编辑框
    void notesComposed(const QString& text); // 快速备注: replaces 备注编辑框

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSmall();
    void buildLarge();
    void fitSmallCaption(QCheckBox* check);
    QCheckBox* makeBox(QWidget* page, int box, QRect rect);
    void makeButtons(QWidget* parent, QPoint origin, int step);
    void fitLargeTabs();

    void openList(int box);
    void apply(const templates::QuickChange& change);
    void showBox(int box);
    void placeFrame(const QCheckBox* box);

    void composeFindings();
    void composeConclusion();
    void composeNotes();

    const LayoutKind m_layout;
    QGroupBox* const m_group;
    QWidget* const m_frameParent;
    templates::QuickState& m_state;
    bool m_colourDoppler = true;
    QTabWidget* m_tabs = nullptr;
    DiseaseListFrame* m_frame = nullptr;
    QHash<int, QCheckBox*> m_boxes;
    QStyle* m_tightStyle = nullptr; // small layout: a narrow gap between box and caption
};

} // namespace hc::ui
