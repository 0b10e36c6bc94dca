#pragma once

// The shape of the record tree built from the rows of "超声库" in physical
// order: row i is tree item i, and its parent is found on the path from the
// root kept while walking (a stack of item indices).

#include "records/exam_record.h"

#include <span>
#include <vector>

namespace hc::records {

struct TreeLink {
    int parent = -1; // tree item index of the parent; -1 at the root
    bool orphan = false; // its 父项索引 was not on the current path: placed at the root
};

// One link per row. A row with 父项索引 -1 is a root item; otherwise the path
// keeps the entries below 父项索引, takes the one equal to it as the parent and
// drops the rest. A table kept by the invariants always finds the parent.
std::vector<TreeLink> linkTree(std::span<const TreeRow> rows);

} // namespace hc::records
