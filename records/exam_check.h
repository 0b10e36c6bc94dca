#pragma once

// The invariants every writer of "超声库" keeps, checked over a whole table:
// 项目索引 equals the position; records in pre-order, each parent on the path
// from the root; a year at the root, months under years, examinations under
// months; tree images 0/2/4/6 with the selected image one more, a patient's
// image matching 性别; the stored picture of an examination, when there is
// one, is JPEG data. Before all that, SQLite's integrity check of both files.

#include "records/exam_record.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hc::records {

class ExamStore;

struct Problem {
    int position = -1; // 0-based position of the record
    std::string text; // what is wrong, one line
};

std::vector<Problem> checkStore(const ExamStore& store);

// The same rules over the tree rows of any store, with the 性别 of the
// examination at a position (nullopt when it is not a number) and whether its
// stored picture is something other than JPEG data.
std::vector<Problem> checkTreeRows(const std::vector<TreeRow>& rows,
    const std::function<std::optional<std::int32_t>(int position)>& sexAt,
    const std::function<bool(int position)>& pictureIsNotJpeg);

} // namespace hc::records
