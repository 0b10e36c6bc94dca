#pragma once

// Deleting a whole subtree of the record tree kept in "超声库": one
// examination, a month or a year. Items are addressed by tree index
// (= 项目索引).

#include <string>

namespace hc::records {

class ExamStore;

struct DeletionOutcome {
    bool ok = false;
    int first = -1; // the deleted range of 项目索引 (before the deletion); the tree
    int last = -1; //  items go from last down to first, highest first
    int newSelection = -1; // the item to select and show afterwards (-1: none)
    std::string error; // why nothing was deleted, for the user (UTF-8)
};

// Deletes the subtree at itemIndex in one transaction: the table is either as
// before or fully renumbered. Removes itemIndex .. its subtree end, closes the
// gap in 项目索引 and in the 父项索引 of the later records, and shows the
// parent's folder closed again when it was open. The new selection is the item
// that followed the subtree when it is a sibling of the deleted root, else the
// item before. An emptied month or year keeps its own record.
DeletionOutcome deleteSubtree(ExamStore& store, int itemIndex);

} // namespace hc::records
