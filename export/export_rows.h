#pragma once

// Which examinations a workbook export takes and the 13 cells of each: all
// examinations of a day range, optionally of one referring department, or
// only those of one patient (name and sex as the record page shows them).

#include "records/exam_record.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hc::records {
class ExamStore;
}

namespace hc::exporting {

inline constexpr std::size_t kColumnCount = 13;
inline constexpr std::array<std::string_view, kColumnCount> kColumnTitles { "日期", "姓名", "性别", "年龄", "地址",
    "住院号", "门诊号", "床号", "部位", "诊断", "送检科室", "送检医师", "检查医师" };

using Row = std::array<std::string, kColumnCount>;

// year × 10000 + month × 100 + day: the form days are compared in.
constexpr int dayNumber(int year, int month, int day)
{
    return year * 10000 + month * 100 + day;
}

// The patient of "导出此人": the name as the record page shows it, and the sex
// wanted from its sex box ("男" 1, "女" 2, anything else 0).
struct Patient {
    std::string name;
    int sex = 0;
};
int wantedSex(std::string_view sexBoxText);

struct ExportFilter {
    int firstDay = 0; // day numbers; either order, both ends included
    int lastDay = 0;
    std::string departmentText; // the department box: "所有科" or empty for all
    std::optional<Patient> patient; // "导出此人"
};

// The department an export keeps (spaces removed); nullopt for all departments.
std::optional<std::string> departmentFilter(std::string_view departmentText);

// 时间 as the 日期 column writes it: "2024年3月5日" then "8时5分3秒", "8时5分"
// or "8时" down to the last part that is not zero.
std::string dateText(const records::DateTime& time);

// The 13 cells of an examination.
Row rowOf(const records::ExamRecord& record);

// True when the record is taken by the filter (examinations only).
class RowFilter {
public:
    explicit RowFilter(const ExportFilter& filter);
    bool takes(const records::ExamRecord& record) const;

private:
    int m_first, m_last;
    std::optional<std::string> m_department;
    std::optional<Patient> m_patient;
};

struct Selection {
    std::vector<Row> rows; // in table order
    bool failed = false; // the store could not be read to the end
};
Selection selectRows(const records::ExamStore& store, const ExportFilter& filter);

// The messages of the export.
inline constexpr std::string_view kNothingToExport = "数据库中没有找到符合条件的记录，不能导出。";
inline constexpr std::string_view kCannotWrite
    = "无法写入所选的文件，请检查文件夹是否可以写入、文件是否正被其他程序打开。";
inline constexpr std::string_view kCannotRead = "数据库读取出错，不能导出。";
// More rows than one .xls sheet holds: the refusal, and the question that
// offers .xlsx instead.
std::string tooManyForXls(int examinations);
std::string tooManyForXlsQuestion(int examinations);
// Cells whose text was longer than a cell holds and was cut: "3个单元格超长，已截断".
std::string cutCellsMessage(int cutCells);

} // namespace hc::exporting
