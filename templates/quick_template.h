#pragma once

#include "templates/quick_state.h"

#include <optional>
#include <string_view>
#include <vector>

// The operations of the quick template area as the user performs them, applied
// to a QuickState: left clicks on the boxes, the disease list (open, check items,
// "清空所有项", "确认并退出") and clear all. Each operation keeps the state
// consistent on its own (ticks, selection strings, exclusion groups, list
// open/closed) and reports what a view of it has to redraw. Box ids are organ
// numbers 1..32 and kPleuralEffusionBox / kAscitesBox (organ_table.h).
namespace hc::templates {

// Text colours of the boxes as Windows colour values (0x00BBGGRR).
inline constexpr int kColourBlue = 0xFF0000;
inline constexpr int kColourBlack = 0;

// What one operation changed.
struct QuickChange {
    std::vector<int> boxes; // boxes whose tick or text colour may have changed, each once
    bool listClosed = false; // the disease list was open and is now hidden
    bool itemsChanged = false; // check marks of the open list changed
};

// One row of the open disease list.
struct ListItem {
    std::string_view text;
    bool checked = false;
};

// Read side. A box's colour is a function of the state: blue while its organ's
// selection string is not empty (effusion boxes: while ticked), else black.
bool isTicked(const QuickState& state, int box);
int textColour(const QuickState& state, int box);
// The items of the open list (the current organ's) with their check marks;
// empty while the list is closed.
std::vector<ListItem> diseaseList(const QuickState& state);

// Left click on a box (the box has toggled; its new state is the opposite of the
// current tick). Unticking empties the organ's selection; ticking applies the
// exclusion groups. Unknown box ids change nothing.
QuickChange leftClick(QuickState& state, int box);

// Right click on an organ's box: opens its disease list and returns its items.
// Ignored (nullopt) while a list is open and for boxes without a list.
std::optional<std::vector<ListItem>> openDiseaseList(QuickState& state, int organ);

// The item at 0-based `index` of the open list was checked or unchecked; the
// selection string follows at once. Ignored while no list is open.
QuickChange setItemChecked(QuickState& state, int index, bool checked);

// "清空所有项": unchecks every item of the open list; the tick stays.
QuickChange clearItems(QuickState& state);

// "确认并退出": with a selection, ticks the organ (applying its exclusion
// group); then hides the list.
QuickChange confirmList(QuickState& state);

// 清空选择 and 新建: empties every selection, closes the list, unticks every box.
// The current organ is kept.
QuickChange clearAll(QuickState& state);

} // namespace hc::templates
