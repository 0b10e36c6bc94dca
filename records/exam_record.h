#pragma once

// The examination record: the 25 fields of the table "超声库" (also the
// shape of the scratch tables 临时库 and 排序库), in their order, with their
// types, and the value type that carries one record.
//
// One table holds three kinds of record, told apart by 图片索引:
//   0-3  an examination (0/1 male patient, 2/3 other patient)
//   4-7  a year record (父项索引 -1) or a month record (parent is a year)
// Year and month records carry only 项目编号 .. 展开项目 and 项目名称.
//
// Texts are UTF-8 inside the program. The widths are the legacy field widths in
// GBK bytes; they are informational: texts are stored whole, never cut.

#include "platform/date_time.h"

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hc::records {

enum class FieldType {
    Int32, // 32-bit integer
    Boolean,
    Text, // short text; width in GBK bytes
    Memo, // long text, kept in the companion file
    DateTime,
    Binary, // byte string, kept in the companion file in a table of its own
};

struct FieldDef {
    std::string_view name;
    FieldType type;
    int width = 0; // GBK bytes for Text, 0 otherwise
};

// Field numbers in schema order: static_cast<int>(Field::X) is the index into kExamSchema.
enum class Field {
    ItemNumber, // 项目编号
    ItemIndex, // 项目索引
    ParentIndex, // 父项索引
    ImageIndex, // 图片索引
    SelectedImageIndex, // 选中图片索引
    Expanded, // 展开项目
    Cut, // 剪切项目 (reserved)
    Scratch, // 临时操作 (reserved)
    CopyIndex, // 复制索引 (reserved)
    CopyParent, // 复制父项 (reserved)
    ItemName, // 项目名称
    Name, // 姓名
    Sex, // 性别
    AgeUnit, // 年龄单位
    Age, // 年龄
    AddressKind, // 地址标识
    Address, // 地址
    Department, // 送检科室
    Findings, // 描述
    Impression, // 诊断
    Notes, // 备注
    ReferringDoctor, // 送检医师
    ExaminingDoctor, // 检查医师
    Time, // 时间
    Picture, // 图象
};

inline constexpr int kFieldCount = 25;

inline constexpr std::array<FieldDef, kFieldCount> kExamSchema { {
    { "项目编号", FieldType::Int32 },
    { "项目索引", FieldType::Int32 },
    { "父项索引", FieldType::Int32 },
    { "图片索引", FieldType::Int32 },
    { "选中图片索引", FieldType::Int32 },
    { "展开项目", FieldType::Boolean },
    { "剪切项目", FieldType::Boolean },
    { "临时操作", FieldType::Boolean },
    { "复制索引", FieldType::Text, 20 },
    { "复制父项", FieldType::Text, 20 },
    { "项目名称", FieldType::Text, 30 },
    { "姓名", FieldType::Text, 30 },
    { "性别", FieldType::Int32 },
    { "年龄单位", FieldType::Int32 },
    { "年龄", FieldType::Text, 20 },
    { "地址标识", FieldType::Int32 },
    { "地址", FieldType::Text, 40 },
    { "送检科室", FieldType::Text, 30 },
    { "描述", FieldType::Memo },
    { "诊断", FieldType::Memo },
    { "备注", FieldType::Memo },
    { "送检医师", FieldType::Text, 30 },
    { "检查医师", FieldType::Text, 30 },
    { "时间", FieldType::DateTime },
    { "图象", FieldType::Binary },
} };

constexpr const FieldDef& definitionOf(Field f)
{
    return kExamSchema[static_cast<std::size_t>(f)];
}
constexpr std::string_view nameOf(Field f)
{
    return definitionOf(f).name;
}

// The field of the examination schema with this name, if any.
std::optional<Field> fieldNamed(std::string_view name);

// Tree images (图片索引; the selected image is always one more).
inline constexpr int kImageMale = 0;
inline constexpr int kImageOther = 2;
inline constexpr int kImageFolderClosed = 4;
inline constexpr int kImageFolderOpen = 6;

// 性别: 1 "男", anything else is shown as "女" (stored as 2).
inline constexpr int kSexMale = 1;
inline constexpr int kSexOther = 2;

// 年龄单位 0..2 and 地址标识 0..4 with their captions.
inline constexpr std::array<std::string_view, 3> kAgeUnitCaptions { "岁", "月", "天" };
inline constexpr std::array<std::string_view, 5> kAddressCaptions { "地址", "住院号", "门诊号", "床号",
    "部位" };

// Examination date and time as set in the date box (local time, no zone).
using DateTime = platform::DateTime;

// One record of "超声库". Blank values are the defaults: 0, false, empty, no date.
struct ExamRecord {
    std::int32_t itemNumber = 0; // 项目编号
    std::int32_t itemIndex = 0; // 项目索引
    std::int32_t parentIndex = 0; // 父项索引
    std::int32_t imageIndex = 0; // 图片索引
    std::int32_t selectedImageIndex = 0; // 选中图片索引
    bool expanded = false; // 展开项目
    bool cut = false; // 剪切项目
    bool scratch = false; // 临时操作
    std::string copyIndex; // 复制索引
    std::string copyParent; // 复制父项
    std::string itemName; // 项目名称
    std::string name; // 姓名
    std::int32_t sex = 0; // 性别
    std::int32_t ageUnit = 0; // 年龄单位
    std::string age; // 年龄
    std::int32_t addressKind = 0; // 地址标识
    std::string address; // 地址
    std::string department; // 送检科室
    std::string findings; // 描述
    std::string impression; // 诊断
    std::string notes; // 备注
    std::string referringDoctor; // 送检医师
    std::string examiningDoctor; // 检查医师
    std::optional<DateTime> time; // 时间
    std::vector<std::uint8_t> picture; // 图象: JPEG file bytes

    bool isExamination() const { return imageIndex < kImageFolderClosed; }
    bool operator==(const ExamRecord&) const = default;
};

// What the record tree reads of one record, in physical order.
struct TreeRow {
    std::int32_t itemIndex = 0; // 项目索引
    std::int32_t parentIndex = 0; // 父项索引
    std::int32_t imageIndex = 0; // 图片索引
    std::int32_t selectedImageIndex = 0; // 选中图片索引
    std::string itemName; // 项目名称

    bool operator==(const TreeRow&) const = default;
};

} // namespace hc::records
