/*
 * Tests turning a stored examination record back into what the record page shows, given what the
 * page showed before. Stored codes for sex, age unit and address label become captions. A code
 * outside them, or a record without a time, keeps the page's earlier value, while texts always
 * come from the record and the picture is left empty. A blank page has default captions and the
 * given time. A typed examination passed through the record conversion shows the space-stripped
 * values a save stores.
 */
#include "records/examination_input.h"

#include <gtest/gtest.h>

namespace hc::records {
namespace {

// What the 记录 page showed before, with every value set to tell it apart.
Examination earlier()
{
    // Every field the tests check differs from what a record would produce, so a match shows the
    // page's value was kept.
    Examination e = emptyRecordArea({ 2020, 1, 2, 3, 4, 5 });
    e.name = "旧";
    e.sexText = "旧性别";
    e.ageUnitText = "月";
    e.addressCaption = "床号";
    e.findings = "旧描述";
    return e;
}

TEST(ShownExamination, EmptyAreaHasTheDesignedCaptions)
{
    const Examination e = emptyRecordArea({ 2024, 4, 9, 8, 7, 6 });
    EXPECT_EQ(e.ageUnitText, "岁");
    EXPECT_EQ(e.addressCaption, "地址");
    EXPECT_EQ(e.time, (DateTime { 2024, 4, 9, 8, 7, 6 }));
    EXPECT_TRUE(e.name.empty());
    EXPECT_TRUE(e.sexText.empty());
}

TEST(ShownExamination, TakesEveryStoredValue)
{
    ExamRecord r;
    r.name = "王五";
    // The other-sex constant shows as 女, age unit 2 as 天, and address kind 2 as 门诊号.
    r.sex = kSexOther;
    r.age = "6";
    r.ageUnit = 2;
    r.addressKind = 2;
    r.address = "12床";
    r.department = "儿科";
    r.findings = "肝 大\r\n";
    r.impression = "未见异常";
    r.notes = "无";
    r.time = DateTime { 2024, 4, 9, 10, 30, 0 };
    r.referringDoctor = "李医生";
    r.examiningDoctor = "赵医生";
    r.picture = { 0xFF, 0xD8 };
    const Examination e = shownExamination(r, earlier());
    EXPECT_EQ(e.name, "王五");
    EXPECT_EQ(e.sexText, "女");
    EXPECT_EQ(e.age, "6");
    EXPECT_EQ(e.ageUnitText, "天");
    EXPECT_EQ(e.addressCaption, "门诊号");
    EXPECT_EQ(e.address, "12床");
    EXPECT_EQ(e.department, "儿科");
    EXPECT_EQ(e.findings, "肝 大\r\n");
    EXPECT_EQ(e.impression, "未见异常");
    EXPECT_EQ(e.notes, "无");
    EXPECT_EQ(e.time, (DateTime { 2024, 4, 9, 10, 30, 0 }));
    EXPECT_EQ(e.referringDoctor, "李医生");
    EXPECT_EQ(e.examiningDoctor, "赵医生");
    EXPECT_TRUE(e.jpeg.empty()) << "the picture has a canvas of its own";
}

// Codes outside their captions, and a record without a date, leave what the page showed.
TEST(ShownExamination, CodesAreCaptionsOrLeaveThePage)
{
    // Codes 1 and 2 give 男 and 女, age units 0 to 2 and address kinds 0 to 4 give their captions.
    // Sex 0, -1, and values past the end keep 旧性别, 月 and 床号 from the earlier page.
    const struct {
        int sex, ageUnit, addressKind;
        const char *sexText, *ageUnitText, *addressCaption;
    } cases[] = {
        { 1, 0, 0, "男", "岁", "地址" },
        { 2, 1, 1, "女", "月", "住院号" },
        { 2, 2, 3, "女", "天", "床号" },
        { 1, 0, 4, "男", "岁", "部位" },
        { 0, -1, -1, "旧性别", "月", "床号" },
        { 3, 3, 5, "旧性别", "月", "床号" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::to_string(c.sex) + "/" + std::to_string(c.ageUnit) + "/" + std::to_string(c.addressKind));
        ExamRecord r;
        r.sex = c.sex;
        r.ageUnit = c.ageUnit;
        r.addressKind = c.addressKind;
        const Examination e = shownExamination(r, earlier());
        EXPECT_EQ(e.sexText, c.sexText);
        EXPECT_EQ(e.ageUnitText, c.ageUnitText);
        EXPECT_EQ(e.addressCaption, c.addressCaption);
        // The record's time is never set here, so the earlier page's time stays.
        EXPECT_EQ(e.time, earlier().time);
        EXPECT_EQ(e.findings, "") << "texts are always the record's";
    }
}

TEST(ShownExamination, ShowsWhatTheSaveStored)
{
    Examination typed = emptyRecordArea({ 2024, 12, 31, 23, 59, 58 });
    typed.name = "张 三";
    typed.sexText = "男";
    // The inner space in the age is removed too, not just the ends.
    typed.age = "4 0";
    typed.ageUnitText = "月";
    typed.addressCaption = "住院号";
    typed.address = "3 床";
    typed.department = "内 科";
    typed.findings = "所见 ";
    typed.referringDoctor = "李 医生";
    const Examination shown = shownExamination(examinationRecord(typed), emptyRecordArea({}));
    EXPECT_EQ(shown.name, "张三");
    EXPECT_EQ(shown.sexText, "男");
    EXPECT_EQ(shown.age, "40");
    EXPECT_EQ(shown.ageUnitText, "月");
    EXPECT_EQ(shown.addressCaption, "住院号");
    EXPECT_EQ(shown.address, "3床");
    EXPECT_EQ(shown.department, "内科");
    EXPECT_EQ(shown.findings, "所见 ");
    EXPECT_EQ(shown.time, typed.time);
    EXPECT_EQ(shown.referringDoctor, "李医生");
}

} // namespace
} // namespace hc::records
