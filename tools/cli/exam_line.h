#pragma once

#include "records/examination_input.h"

#include <optional>
#include <string>

// One line of `hcultws-cli db add --jsonl`: a JSON object whose members are
// the form's values as typed, all texts ("姓名", "性别", "年龄", "年龄单位",
// "地址标识", "地址", "送检科室", "描述", "诊断", "备注", "送检医师", "检查医师",
// "时间", "图象" as base64 JPEG, and the optional DICOM identity "患者编号",
// "检查号", "研究UID"). "时间" is required; an absent "年龄单位" or
// "地址标识" reads as the form shows it before any choice.
namespace hc::cli {

// The examination of one line, or why the line is refused (English, for stderr).
struct ParsedExamLine {
    std::optional<records::Examination> exam;
    std::string error;
};

ParsedExamLine parseExamLine(const std::string& line);

} // namespace hc::cli
