// Any bytes as one line of `hcultws-cli db add --jsonl`: the JSON reading and
// the conversion into the stored record must neither crash nor accept what
// the store cannot hold, and an accepted line written out again as JSON must
// read back as the same examination. Nothing is written to disk.

#include "records/examination_input.h"
#include "tools/cli/exam_line.h"
#include "tools/cli/json_text.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using hc::records::Examination;

bool validDate(const hc::records::DateTime& t)
{
    static constexpr int kDays[] = { 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > kDays[t.month - 1])
        return false;
    const bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
    return !(t.month == 2 && t.day == 29 && !leap) && t.hour >= 0 && t.hour < 24 && t.minute >= 0
        && t.minute < 60 && t.second >= 0 && t.second < 60;
}

std::string lineOf(const Examination& e)
{
    using hc::cli::jsonString;
    std::string out = "{";
    const auto member = [&out](const char* key, const std::string& value) {
        if (out.size() > 1)
            out += ',';
        out += jsonString(key) + ":" + jsonString(value);
    };
    member("姓名", e.name);
    member("性别", e.sexText);
    member("年龄", e.age);
    member("年龄单位", e.ageUnitText);
    member("地址标识", e.addressCaption);
    member("地址", e.address);
    member("送检科室", e.department);
    member("描述", e.findings);
    member("诊断", e.impression);
    member("备注", e.notes);
    member("送检医师", e.referringDoctor);
    member("检查医师", e.examiningDoctor);
    member("时间", e.time.toText());
    const QByteArray picture(
        reinterpret_cast<const char*>(e.jpeg.data()), static_cast<qsizetype>(e.jpeg.size()));
    member("图象", picture.toBase64().toStdString());
    return out + "}";
}

bool same(const Examination& a, const Examination& b)
{
    return a.name == b.name && a.sexText == b.sexText && a.age == b.age && a.ageUnitText == b.ageUnitText
        && a.addressCaption == b.addressCaption && a.address == b.address && a.department == b.department
        && a.findings == b.findings && a.impression == b.impression && a.notes == b.notes
        && a.referringDoctor == b.referringDoctor && a.examiningDoctor == b.examiningDoctor
        && a.time == b.time && a.jpeg == b.jpeg;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string line(reinterpret_cast<const char*>(data), size);
    const hc::cli::ParsedExamLine parsed = hc::cli::parseExamLine(line);
    if (!parsed.exam) {
        if (parsed.error.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const Examination& e = *parsed.exam;
    if (!validDate(e.time))
        std::abort();

    const hc::records::ExamRecord r = hc::records::examinationRecord(e);
    if (r.sex != hc::records::kSexMale && r.sex != hc::records::kSexOther)
        std::abort();
    if (r.ageUnit < 0 || r.ageUnit > 2 || r.addressKind < 0 || r.addressKind > 4)
        std::abort();
    if (!r.time || *r.time != e.time || r.itemName != hc::records::examItemName(e.time, e.name))
        std::abort();

    // Written out again, the line reads back as the same examination.
    const hc::cli::ParsedExamLine again = hc::cli::parseExamLine(lineOf(e));
    if (!again.exam || !same(*again.exam, e))
        std::abort();
    return 0;
}
