#pragma once

// Helpers shared by the records tests: a temporary folder and short ways to
// build examinations and read a table back as (项目名称, 父项索引) pairs.

#include "records/exam_store.h"
#include "records/save_examination.h"
#include "tests/support/temp_dir.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>


namespace hc::records::test {

using TempDir = hc::testing::TempDir;

inline Examination exam(std::string name, DateTime when, std::string sex = "男")
{
    Examination e;
    e.name = std::move(name);
    e.sexText = std::move(sex);
    e.age = "45";
    e.ageUnitText = "岁";
    e.addressCaption = "地址";
    e.time = when;
    e.jpeg = { 0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0xFF, 0xD9 };
    return e;
}

inline DateTime at(int year, int month, int day, int hour = 9)
{
    return { year, month, day, hour, 0, 0 };
}

// The table as (项目名称, 父项索引) in physical order.
using Shape = std::vector<std::pair<std::string, int>>;

inline Shape shapeOf(const ExamStore& store)
{
    Shape out;
    for (const TreeRow& row : store.treeRows())
        out.emplace_back(row.itemName, row.parentIndex);
    return out;
}

} // namespace hc::records::test
