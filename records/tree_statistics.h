#pragma once

// Counting the examinations of a day, a month or a year of the record tree
// kept in "超声库". Items are addressed by tree index (= 项目索引).

#include <optional>
#include <string>

namespace hc::records {

class ExamStore;

// The last 项目索引 of the subtree rooted at itemIndex: the record before the
// next one (after itemIndex) whose 父项索引 is not greater than the root's, or
// the greatest 项目索引 when there is none. -1 when no record has that index.
int subtreeEnd(const ExamStore& store, int itemIndex);

// Examinations of the day of an examination item: records under the same month
// whose 项目名称 has the same part before "—". Other months do not count.
int countDay(const ExamStore& store, int itemIndex);
// Examinations under a month item / a year item (its months left out).
int countMonth(const ExamStore& store, int itemIndex);
int countYear(const ExamStore& store, int itemIndex);

// What the tree menu shows for the item: "此日人数为：N" for an examination,
// "此月人数为：N" for a month, "此年人数为：N" for a year (UTF-8). nullopt when
// no record has that 项目索引.
std::optional<std::string> countMessage(const ExamStore& store, int itemIndex);

} // namespace hc::records
