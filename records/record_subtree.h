#pragma once

// Counting and deleting whole subtrees of "超声库" (a day's examination, a
// month, a year). Items are addressed by tree index = 项目索引.

#include <optional>

namespace hc::records {

class ExamStore;

// The last 项目索引 of the subtree rooted at item a: the record before the next
// one (after a) whose 父项索引 is not greater than a's, or the greatest
// 项目索引 when there is none. nullopt when no record has 项目索引 a.
std::optional<int> subtreeEnd(const ExamStore& store, int a);

// Examinations of the day of examination item a: records under the same month
// whose 项目名称 has the same part before "—".
int countDay(const ExamStore& store, int a);
// Examinations under month item a / year item a.
int countMonth(const ExamStore& store, int a);
int countYear(const ExamStore& store, int a);

struct DeletedSubtree {
    int first = -1; // a
    int last = -1; // its subtree end; tree items last .. first go, highest first
    int parentIndex = -1; // 父项索引 of a
    int selection = -1; // the item to select and show afterwards
};

// Deletes the subtree at a in one transaction: purges a .. end, closes the gap
// in 项目索引 (and in the 父项索引 of later records), and shows the parent's
// folder closed again when it was open. nullopt when nothing was deleted.
std::optional<DeletedSubtree> deleteSubtree(ExamStore& store, int a);

} // namespace hc::records
