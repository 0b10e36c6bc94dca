#pragma once

#include "templates/organ.h"

#include <span>
#include <string_view>

// The organ table of the quick templates: every check box of the quick template
// area with its organ number, caption, box stem and the size of its disease list.
namespace hc::templates {

// The two effusion boxes have no organ number and no selection string. They are
// named by these box ids, which lie outside the selection slots so that they can
// never index one.
inline constexpr int kPleuralEffusionBox = 101; // 胸腔积液
inline constexpr int kAscitesBox = 102; // 腹腔积液

struct OrganRow {
    int box; // organ number 1..32, or an effusion box id above
    std::string_view caption; // the box's caption; also the organ's name on the command line
    std::string_view stem; // control name without the layout prefix "小"/"大"
    int listSize; // items of the disease list; 0: the box has no list
};

// All 34 boxes in organ-number order, the effusion boxes last.
std::span<const OrganRow> organTable();

// The row of a box id, or nullptr for 0, 33, 34 and anything else that is no box.
const OrganRow* organRow(int box);

// The row whose caption is exactly `caption`, or nullptr.
const OrganRow* organByCaption(std::string_view caption);

inline bool isEffusionBox(int box)
{
    return box == kPleuralEffusionBox || box == kAscitesBox;
}

// Organ numbers that carry a selection string (1..32); the effusion boxes do not.
inline bool isOrganNumber(int box)
{
    return box >= 1 && box <= kLastOrgan;
}

} // namespace hc::templates
