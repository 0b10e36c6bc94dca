/*
 * Turns one JSON line of `db add` into an Examination, or into an English reason for refusing it.
 * parseExamLine first checks that the line is a JSON object whose keys are all in kInputNames with
 * text values. It then fills the form's values and checks the two captions, the time, the field
 * lengths and characters, the DICOM identity and the picture, returning the first fault it meets.
 * A refused line yields no examination at all.
 */
#include "tools/cli/exam_line.h"

#include "platform/imaging.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <array>
#include <string_view>

namespace hc::cli {

using namespace hc::records;

namespace {

// month must be 1 to 12. Year 1900 is divisible by 100 but not by 400, so February has 28 days;
// year 2000 is divisible by 400, so it has 29.
int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// The only keys a line may carry; any other key refuses the whole line.
constexpr std::array<std::string_view, 17> kInputNames { "姓名", "性别", "年龄", "年龄单位", "地址标识",
    "地址", "送检科室", "描述", "诊断", "备注", "送检医师", "检查医师", "时间", "图象", kPatientIdName,
    kAccessionName, kStudyUidName };

ParsedExamLine refuse(std::string why)
{
    return { std::nullopt, std::move(why) };
}

} // namespace

ParsedExamLine parseExamLine(const std::string& line)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    if (error.error != QJsonParseError::NoError)
        return refuse("not valid JSON (" + error.errorString().toStdString() + ")");
    if (!document.isObject())
        return refuse("not a JSON object");
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string key = it.key().toStdString();
        if (std::find(kInputNames.begin(), kInputNames.end(), key) == kInputNames.end())
            return refuse("unknown field \"" + key + "\"");
        // Every value must be a JSON string, so an age must be written as "30", not as 30.
        if (!it.value().isString())
            return refuse("\"" + key + "\" is not a text");
    }
    // An absent key reads as an empty text, because value() then gives an undefined value whose
    // toString is empty.
    auto text = [&](std::string_view key) {
        return object.value(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())))
            .toString()
            .toStdString();
    };
    auto has = [&](std::string_view key) {
        return object.contains(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
    };

    Examination e;
    e.name = text("姓名");
    e.sexText = text("性别");
    e.age = text("年龄");
    // An absent label reads as the form shows it before any choice.
    e.ageUnitText = has("年龄单位") ? text("年龄单位") : std::string(kAgeUnitCaptions[0]);
    // The label must be one of the form's own captions, compared byte for byte.
    if (std::find(kAgeUnitCaptions.begin(), kAgeUnitCaptions.end(), e.ageUnitText) == kAgeUnitCaptions.end())
        return refuse("\"年龄单位\" must be \"岁\", \"月\" or \"天\"");
    e.addressCaption = has("地址标识") ? text("地址标识") : std::string(kAddressCaptions[0]);
    if (std::find(kAddressCaptions.begin(), kAddressCaptions.end(), e.addressCaption) == kAddressCaptions.end())
        return refuse("\"地址标识\" must be \"地址\", \"住院号\", \"门诊号\", \"床号\" or \"部位\"");
    e.address = text("地址");
    e.department = text("送检科室");
    e.findings = text("描述");
    e.impression = text("诊断");
    e.notes = text("备注");
    e.referringDoctor = text("送检医师");
    e.examiningDoctor = text("检查医师");
    // Unlike the other texts, an absent time is not read as empty text; it refuses the line.
    if (!has("时间"))
        return refuse("\"时间\" is missing");
    const std::string time = text("时间");
    const auto when = DateTime::fromText(time);
    // Besides parsing, the character at index 10 must be the space between date and time, and the
    // day may not pass the end of its month, so day 30 in month 2 is refused.
    if (!when || time[10] != ' ' || when->day > daysInMonth(when->year, when->month))
        return refuse("\"时间\" is not a date and time \"YYYY-MM-DD HH:MM:SS\": \"" + time + "\"");
    e.time = *when;
    if (const auto fault = particularFault(e)) {
        const std::string field = "\"" + std::string(nameOf(fault->field)) + "\"";
        // The message names the field as nameOf gives it; a field that is too long reports the
        // kMaxNameBytes limit.
        return refuse(fault->kind == ParticularFault::Kind::TooLong
                ? field + " is longer than " + std::to_string(kMaxNameBytes) + " bytes"
                : field
                    + " holds a control character (tab, line break, NUL...), which a one-line field cannot "
                      "keep");
    }
    e.identity = { text(kPatientIdName), text(kAccessionName), text(kStudyUidName) };
    // identityFault returns an empty text when the identity is acceptable.
    if (const std::string fault = identityFault(e.identity); !fault.empty())
        return refuse(fault);
    const std::string picture = text("图象");
    // An empty or absent picture leaves jpeg empty; otherwise the base64 must decode strictly and
    // the bytes must decode as a JPEG.
    if (!picture.empty()) {
        const auto decoded = QByteArray::fromBase64Encoding(
            QByteArray::fromStdString(picture), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return refuse("\"图象\" is not base64");
        e.jpeg.assign(decoded.decoded.begin(), decoded.decoded.end());
        if (!platform::decodeJpeg(e.jpeg))
            return refuse("\"图象\" is not a JPEG picture");
    }
    return { std::move(e), {} };
}

} // namespace hc::cli
