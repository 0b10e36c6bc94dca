#pragma once

// The expansion state of record tree items kept in "超声库" (展开项目) and the
// folder images that follow it. Expanding many items at once (the "*" key on a
// year) writes all their states in one transaction after the expansion.

#include <span>
#include <string>
#include <vector>

namespace hc::records {

class ExamStore;

struct TreeStateChange {
    int itemIndex = -1; // 项目索引
    bool expanded = false;
};

// The images an item shows after the change.
struct TreeImages {
    int itemIndex = -1;
    int image = 0; // 图片索引
    int selectedImage = 0; // 选中图片索引
};

struct TreeStateOutcome {
    bool ok = false;
    std::vector<TreeImages> changedImages; // in the order of the changes, each item once
    std::string error; // why nothing was written (UTF-8)
};

// Writes the changes in order, in one transaction: 展开项目 of each item, and
// its images when they follow: a closed folder (4/5) opens (6/7) on expanding,
// an open folder closes on collapsing; other images stay. Items that no record
// holds are skipped. All or nothing.
TreeStateOutcome writeTreeStates(ExamStore& store, std::span<const TreeStateChange> changes);

} // namespace hc::records
