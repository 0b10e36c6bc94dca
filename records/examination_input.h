#pragma once

// The particulars of an examination as the entry form (or a script) holds them,
// and the one conversion of them into the record that is stored: names with
// all spaces removed, the sex, age-unit and address-label codes, the tree item
// name and images. The entry form and hcultws-cli db add both use it. The way
// back, a stored record as the 记录 page shows it, serves the record area and
// hcultws-cli render.

#include "records/exam_identity.h"
#include "records/exam_record.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hc::records {

// As typed: texts exactly as the controls hold them.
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
    ExamIdentity identity; // from the worklist step chosen, if any
};

// 项目名称 of the year, month and examination records for this date and name.
std::string yearItemName(const DateTime& time);
std::string monthItemName(const DateTime& time);
std::string examItemName(const DateTime& time, std::string_view name);

// The examination record of these particulars: every field but 项目编号,
// 项目索引 and 父项索引, which the save gives it. Line breaks of the report
// texts are stored as CR LF, the way the composers write them, whether they
// were typed as LF, CR or CR LF.
ExamRecord examinationRecord(const Examination& typed);

// The longest 姓名 stored, in UTF-8 bytes (spaces removed): it names the
// patient's picture folder and files, which file systems limit to 255 bytes.
inline constexpr std::size_t kMaxNameBytes = 255;

// Why a short particular (姓名, 年龄, 地址, 送检科室, 送检医师, 检查医师) cannot be
// stored: a control character (tab, line break, NUL...) has no place in a
// one-line field, and an over-long 姓名 cannot name a folder.
struct ParticularFault {
    enum class Kind { ControlCharacter, TooLong };
    Field field = Field::Name;
    Kind kind = Kind::ControlCharacter;
};

// The first fault of the short particulars, in form order; nothing when all can be stored.
std::optional<ParticularFault> particularFault(const Examination& typed);

// The text with every line break (LF, CR or CR LF) written as CR LF.
std::string withCrLfBreaks(std::string_view text);

// The 记录 page before it shows anything: empty boxes, the designed captions
// "岁" and "地址", the date box at `now`.
Examination emptyRecordArea(const DateTime& now);

// A stored examination as the 记录 page shows it over what it showed before:
// the codes as their captions (性别 1 "男", 2 "女"; 年龄单位 and 地址标识 as
// kAgeUnitCaptions and kAddressCaptions). A code outside its captions, or a
// record without a date, leaves that value as it was. The picture is not
// carried: the page shows it on a canvas of its own.
Examination shownExamination(const ExamRecord& record, Examination before);

} // namespace hc::records
