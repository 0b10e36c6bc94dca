/*
 * Picks the examination records an export takes and turns each into the 13 workbook cells.
 * selectRows reads from the ExamStore only the records of the filter's day range, tests each one
 * with RowFilter and converts the kept records with rowOf. The smaller helpers turn the form's
 * boxes into the department and sex to match and build the texts the export shows.
 */
#include "export/export_rows.h"

#include "export/workbook_writer.h"
#include "platform/gbk_text.h"
#include "records/exam_store.h"

#include <algorithm>

namespace hc::exporting {

using records::ExamRecord;

int wantedSex(std::string_view sexBoxText)
{
    if (sexBoxText == "男")
        return 1;
    if (sexBoxText == "女")
        return 2;
    return 0;
}

std::optional<std::string> departmentFilter(std::string_view departmentText)
{
    if (departmentText.empty() || departmentText == "所有科")
        return std::nullopt;
    return platform::removeAllSpaces(departmentText);
}

std::string dateText(const records::DateTime& t)
{
    // Time parts are written down to the last one that is not zero: 8:05:00 gives "8时5分", 8:00:03
    // gives "8时0分3秒", and exactly midnight gives the date alone.
    std::string text = std::to_string(t.year) + "年" + std::to_string(t.month) + "月" + std::to_string(t.day) + "日";
    if (t.second != 0)
        text += std::to_string(t.hour) + "时" + std::to_string(t.minute) + "分" + std::to_string(t.second) + "秒";
    else if (t.minute != 0)
        text += std::to_string(t.hour) + "时" + std::to_string(t.minute) + "分";
    else if (t.hour != 0)
        text += std::to_string(t.hour) + "时";
    return text;
}

// The address goes into one of columns 4 to 8 by addressKind; for example, kind 2 puts it under
// 门诊号. Any other kind leaves all five of those cells empty.
Row rowOf(const ExamRecord& r)
{
    Row row;
    row[0] = r.time ? dateText(*r.time) : std::string();
    row[1] = r.name;
    // Codes 1 and 2 match the values wantedSex gives; any other code shows 未知.
    row[2] = r.sex == 1 ? "男" : r.sex == 2 ? "女" : "未知";
    row[3] = r.age;
    // The caption is added only for an index inside kAgeUnitCaptions, so "46" with unit 0 becomes
    // "46岁" and a bad unit leaves the bare number.
    if (r.ageUnit >= 0 && r.ageUnit < static_cast<int>(records::kAgeUnitCaptions.size()))
        row[3] += records::kAgeUnitCaptions[static_cast<std::size_t>(r.ageUnit)];
    // 地址标识 0..4 puts 地址 into 地址, 住院号, 门诊号, 床号 or 部位.
    if (r.addressKind >= 0 && r.addressKind <= 4)
        row[4 + static_cast<std::size_t>(r.addressKind)] = r.address;
    row[9] = r.impression;
    row[10] = r.department;
    row[11] = r.referringDoctor;
    row[12] = r.examiningDoctor;
    return row;
}

// The ends are put in order, so a range entered backwards selects the same days.
RowFilter::RowFilter(const ExportFilter& f)
    : m_first(std::min(f.firstDay, f.lastDay))
    , m_last(std::max(f.firstDay, f.lastDay))
    , m_department(departmentFilter(f.departmentText))
    , m_patient(f.patient)
{
}

bool RowFilter::takes(const ExamRecord& r) const
{
    if (!r.isExamination() || !r.time)
        return false;
    // Day numbers sort like the calendar because month × 100 + day stays below 10000, so the test
    // needs no date arithmetic.
    const int day = dayNumber(r.time->year, r.time->month, r.time->day);
    if (day < m_first || day > m_last)
        return false;
    // The record's department must equal the filter exactly; the spaces are removed only from the
    // filter's text.
    if (m_department && r.department != *m_department)
        return false;
    if (m_patient && (r.name != m_patient->name || r.sex != m_patient->sex))
        return false;
    return true;
}

Selection selectRows(const records::ExamStore& store, const ExportFilter& filter)
{
    Selection out;
    const RowFilter rowFilter(filter);
    // Only the records of the range are read; the filter then decides as for any record.
    const auto records = store.recordsOnDays(
        std::min(filter.firstDay, filter.lastDay), std::max(filter.firstDay, filter.lastDay));
    // A failed read gives no rows and sets failed, so the caller can tell it apart from a range
    // that simply matched nothing.
    if (!records) {
        out.failed = true;
        return out;
    }
    for (const ExamRecord& r : *records) {
        if (rowFilter.takes(r))
            out.rows.push_back(rowOf(r));
    }
    return out;
}

std::string tooManyForXls(int examinations)
{
    return "符合条件的记录有" + std::to_string(examinations) + "条，超过了.xls工作表能容纳的"
        + std::to_string(kXlsMaxRows) + "条，请改存为.xlsx格式。";
}

std::string tooManyForXlsQuestion(int examinations)
{
    return "符合条件的记录有" + std::to_string(examinations) + "条，超过了.xls工作表能容纳的"
        + std::to_string(kXlsMaxRows) + "条。是否改存为.xlsx格式？";
}

std::string cutCellsMessage(int cutCells)
{
    return std::to_string(cutCells) + "个单元格超长，已截断";
}

} // namespace hc::exporting
