#pragma once

// Storing an examination: appends it under the latest year and month records
// of "超声库", adding a year and/or month record when the date's year or month
// differs from the latest ones, all in one transaction.

#include "records/exam_record.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hc::records {

class ExamStore;

// The particulars as the entry form holds them; the conversions (spaces
// removed, sex, age unit and address label to their codes) are done here.
struct Examination {
    std::string name; // 姓名编辑框
    std::string sexText; // 性别编辑框: "男" → 1, anything else → 2
    std::string age; // 年龄编辑框
    std::string ageUnitText; // 岁标签: "岁" 0, "月" 1, anything else 2
    std::string addressCaption; // 地址标签: "地址" 0 … "部位" 4; any other writes nothing
    std::string address; // 地址编辑框
    std::string department; // 送检科室组合框
    std::string findings; // 超声所见编辑框, as typed
    std::string impression; // 超声提示编辑框, as typed
    std::string notes; // 备注编辑框, as typed
    DateTime time; // 检查日期框
    std::string referringDoctor; // 送检医师组合框
    std::string examiningDoctor; // 检查医师组合框
    std::vector<std::uint8_t> jpeg; // the report picture, JPEG quality 75
};

// The records one save appended (项目索引 values; -1 where none was added) and
// their tree parents, so the caller can append the matching tree items.
struct SavedExamination {
    int yearIndex = -1; // new year record (root item), or -1
    int monthIndex = -1; // new month record (under monthParent), or -1
    int monthParent = -1; // the year record the new month went under
    int examIndex = -1; // the examination record
    int examParent = -1; // its month record
    std::int32_t imageIndex = 0; // 0 or 2 (selected image one more)
    std::string yearName, monthName, examName; // 项目名称 of the records added
};

// 项目名称 of the year, month and examination records for this date and name.
std::string yearItemName(const DateTime& time);
std::string monthItemName(const DateTime& time);
std::string examItemName(const DateTime& time, std::string_view name);

// Saves one examination in its own transaction; nullopt when the store failed
// (nothing is written then).
std::optional<SavedExamination> saveExamination(ExamStore& store, const Examination& exam);

// Saves many in order, in one transaction (all or nothing).
std::optional<std::vector<SavedExamination>> saveExaminations(
    ExamStore& store, std::span<const Examination> exams);

} // namespace hc::records
