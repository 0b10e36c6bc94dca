#pragma once

#include <QString>

#include <optional>
#include <span>

namespace hc::ui {

// The control sets a hover hint can belong to: the two main window layouts and the
// personal template window (names "小", "大" and "窗" + stem).
enum HintView : unsigned {
    kSmall = 1,
    kLarge = 2,
    kWindow = 4,
    kMain = kSmall | kLarge,
    // The personal template and note panes: the large layout's tabs and the window.
    kPanes = kLarge | kWindow,
};

// How a control's hint is found: a fixed text, or a text chosen by the state.
enum class HintRule {
    Fixed,
    ScopeLabel, // 关键字标签
    ScopeKeywordBox, // 关键字编辑框
    ScopeExclusionBox, // 排除字编辑框
    ScopeExclusionLabel, // 排除标签
    Paper, // the two print buttons
    Address, // 地址标签, 地址编辑框
    FindingsLabel, // 超声所见透明标签 with the personal template button
    TemplateOrganBox,
    TemplateDiseaseBox,
    TemplateDescriptionBox,
    TemplateConclusionBox,
    TemplateConfirmButton,
    NoteNameBox,
    NoteContentBox,
    NoteConfirmButton,
    PictureList, // 截图超级列表框: a hint only over an item
};

struct HoverHintRow {
    const char16_t* stem;
    unsigned views; // HintView bits
    HintRule rule;
    const char16_t* text; // the fixed text; empty clears the hint area
};

// Every control with a hint, including those whose hint is the empty text.
std::span<const HoverHintRow> hoverHintTable();
// The row of this stem in this view; none when the control has no hint of its own.
const HoverHintRow* findHoverHint(HintView view, const QString& stem);

// What the state-dependent hints depend on, read from the window at the moment.
struct HintState {
    QString scopeCaption = QStringLiteral("关键字"); // caption of 关键字标签
    bool paperA4 = false;
    QString addressCaption = QStringLiteral("地址");
    bool templateEditMode = false; // 个人模板编辑选择框 ticked
    bool noteEditMode = false; // 个人备注编辑选择框 ticked
    bool templateButtonAlwaysShown = false; // set/xsanniu "显示"
    int findingsLabelX = 0; // mouse position from the findings label's left edge
    bool overListItem = false; // the mouse is over an item of the picture list
};

// The findings label shows the personal template button from this distance on, when the
// button is not always shown.
int templateButtonReach(HintView view);

// The hint of a row in a view with the given state.
QString hoverHintText(const HoverHintRow& row, HintView view, const HintState& state);

} // namespace hc::ui
