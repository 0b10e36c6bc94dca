/*
 * Tests how saving examinations builds the store's tree of year, month and examination rows, where
 * each row names its parent by index. A save goes under the last year and month rows when they
 * match its date; otherwise it appends new ones at the end, so a date never goes back to an
 * earlier branch. Typed particulars become stored codes and space-free text, and item numbers
 * follow the greatest one present. A batch save must produce the same rows as single saves.
 */
#include "records/save_examination.h"

#include "records/exam_check.h"
#include "records/exam_store.h"
#include "tests/records/test_support.h"

#include <gtest/gtest.h>

namespace hc::records {
namespace {

using test::at;
using test::exam;
using test::Shape;
using test::TempDir;

// Members are destroyed in reverse order, so the store is closed before its temporary directory
// goes away.
struct Store {
    TempDir dir;
    ExamStore store;
    Store()
    {
        EXPECT_TRUE(ExamStore::create(dir / "库.edb"));
        EXPECT_EQ(store.open(dir / "库.edb"), OpenStatus::Ok);
    }
};

TEST(SaveExamination, FirstSaveMakesYearMonthAndExamination)
{
    Store s;
    const auto saved = saveExamination(s.store, exam("张 三", at(2024, 3, 5)));
    ASSERT_TRUE(saved);
    // The name loses its space, and the examination's title is the day, a dash and the name. The
    // parents chain -1, 0, 1.
    EXPECT_EQ(test::shapeOf(s.store), (Shape { { "2024年", -1 }, { "3月", 0 }, { "5—张三", 1 } }));
    EXPECT_EQ(saved->yearIndex, 0);
    EXPECT_EQ(saved->monthIndex, 1);
    EXPECT_EQ(saved->monthParent, 0);
    EXPECT_EQ(saved->examIndex, 2);
    EXPECT_EQ(saved->examParent, 1);
    EXPECT_EQ(saved->yearName, "2024年");
    EXPECT_EQ(saved->monthName, "3月");
    EXPECT_EQ(saved->examName, "5—张三");

    const auto year = s.store.recordAt(0, WithPicture::Yes);
    ASSERT_TRUE(year);
    // Fields left at their defaults here must also be default in the stored year row; its image
    // pair is 4 and 5.
    ExamRecord expectedYear;
    expectedYear.itemNumber = 1;
    expectedYear.itemIndex = 0;
    expectedYear.parentIndex = -1;
    expectedYear.itemName = "2024年";
    expectedYear.imageIndex = 4;
    expectedYear.selectedImageIndex = 5;
    EXPECT_EQ(*year, expectedYear) << "a year record carries fields 1-6 and 11 only";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.store.recordAt(i)->itemNumber, i + 1);
}

// Each row saves one examination; the table after all of them is compared.
TEST(SaveExamination, GoesUnderTheLatestYearAndMonth)
{
    // In the last two cases the newest month row is 4月, so a March date does not reuse an earlier
    // 3月 row but gets a new one at the end. A following March date then goes under that new row
    // (parent 3 or 5).
    const struct {
        const char* what;
        std::vector<DateTime> dates;
        Shape expected;
    } cases[] = {
        { "same day twice", { at(2024, 3, 5), at(2024, 3, 5, 10) },
            { { "2024年", -1 }, { "3月", 0 }, { "5—甲", 1 }, { "5—乙", 1 } } },
        { "next month", { at(2024, 3, 5), at(2024, 4, 1) },
            { { "2024年", -1 }, { "3月", 0 }, { "5—甲", 1 }, { "4月", 0 }, { "1—乙", 3 } } },
        { "next year", { at(2024, 12, 31), at(2025, 1, 2) },
            { { "2024年", -1 }, { "12月", 0 }, { "31—甲", 1 }, { "2025年", -1 }, { "1月", 3 },
                { "2—乙", 4 } } },
        { "last December saved in January", { at(2025, 1, 2), at(2024, 12, 30) },
            { { "2025年", -1 }, { "1月", 0 }, { "2—甲", 1 }, { "2024年", -1 }, { "12月", 3 },
                { "30—乙", 4 } } },
        { "an earlier month gets a new month record at the end",
            { at(2024, 4, 1), at(2024, 3, 9), at(2024, 3, 10) },
            { { "2024年", -1 }, { "4月", 0 }, { "1—甲", 1 }, { "3月", 0 }, { "9—乙", 3 }, { "10—丙", 3 } } },
        { "back to an older month", { at(2024, 3, 1), at(2024, 4, 1), at(2024, 3, 2) },
            { { "2024年", -1 }, { "3月", 0 }, { "1—甲", 1 }, { "4月", 0 }, { "1—乙", 3 }, { "3月", 0 },
                { "2—丙", 5 } } },
    };
    const char* names[] = { "甲", "乙", "丙" };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Store s;
        for (std::size_t i = 0; i < c.dates.size(); ++i)
            ASSERT_TRUE(saveExamination(s.store, exam(names[i], c.dates[i])));
        EXPECT_EQ(test::shapeOf(s.store), c.expected);
        EXPECT_TRUE(checkStore(s.store).empty());
    }
}

TEST(SaveExamination, ConvertsTheParticulars)
{
    Store s;
    Examination e;
    e.name = " 王　小 明 "; // ASCII and full-width spaces
    e.sexText = "男";
    e.age = " 3 ";
    e.ageUnitText = "月";
    e.addressCaption = "门诊号";
    e.address = "A 12　34";
    e.department = "儿 科";
    e.findings = "  肝脏 大小正常\r\n";
    e.impression = " 1. 未见异常 ";
    e.notes = " 备 注 ";
    e.time = { 2024, 6, 7, 15, 4, 5 };
    e.referringDoctor = "李 四";
    e.examiningDoctor = "赵　六";
    e.jpeg = { 0xFF, 0xD8, 0xFF, 0xD9 };
    ASSERT_TRUE(saveExamination(s.store, e));
    // The first save puts the year and month at rows 0 and 1, so the examination lands at row 2.
    const auto r = s.store.recordAt(2, WithPicture::Yes);
    ASSERT_TRUE(r);
    // Spaces of both kinds are removed from the name, address, department and doctors, and the age
    // is trimmed. 男 becomes 1 with image pair 0 and 1, 月 becomes 1, and 门诊号 becomes 2.
    EXPECT_EQ(r->itemName, "7—王小明");
    EXPECT_EQ(r->name, "王小明");
    EXPECT_EQ(r->sex, 1);
    EXPECT_EQ(r->imageIndex, 0);
    EXPECT_EQ(r->selectedImageIndex, 1);
    EXPECT_EQ(r->age, "3");
    EXPECT_EQ(r->ageUnit, 1);
    EXPECT_EQ(r->addressKind, 2);
    EXPECT_EQ(r->address, "A1234");
    EXPECT_EQ(r->department, "儿科");
    EXPECT_EQ(r->findings, e.findings) << "report texts are stored as typed";
    EXPECT_EQ(r->impression, e.impression);
    EXPECT_EQ(r->notes, e.notes);
    EXPECT_EQ(r->time, e.time);
    EXPECT_EQ(r->referringDoctor, "李四");
    EXPECT_EQ(r->examiningDoctor, "赵六");
    EXPECT_EQ(r->picture, e.jpeg);
    EXPECT_EQ(r->parentIndex, 1);
}

TEST(SaveExamination, SexAgeUnitAndAddressLabelCodes)
{
    // Only exactly 男 gives sex 1 and image 0; anything else, empty included, gives 2 and 2. Age
    // units map 岁 to 0, 月 to 1 and anything else to 2. Captions map 地址 0, 住院号 1, 门诊号 2, 床号 3, 部位
    // 4. In every case the selected image is the image plus one.
    const struct {
        const char* sex;
        const char* unit;
        const char* caption;
        int sexCode, image, unitCode, addressKind;
    } cases[] = {
        { "男", "岁", "地址", 1, 0, 0, 0 }, { "女", "月", "住院号", 2, 2, 1, 1 },
        { "", "天", "门诊号", 2, 2, 2, 2 }, // an empty sex box
        { "男 ", "", "床号", 2, 2, 2, 3 }, // only exactly "男" is male
        { "其他", "年", "部位", 2, 2, 2, 4 },
        { "男", "岁", "籍贯", 1, 0, 0, 0 }, // any other caption writes nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sex) + "/" + c.unit + "/" + c.caption);
        Store s;
        Examination e = exam("某", at(2024, 1, 1), c.sex);
        e.ageUnitText = c.unit;
        e.addressCaption = c.caption;
        const auto saved = saveExamination(s.store, e);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->imageIndex, c.image);
        const auto r = s.store.recordAt(2);
        EXPECT_EQ(r->sex, c.sexCode);
        EXPECT_EQ(r->imageIndex, c.image);
        EXPECT_EQ(r->selectedImageIndex, c.image + 1);
        EXPECT_EQ(r->ageUnit, c.unitCode);
        EXPECT_EQ(r->addressKind, c.addressKind);
    }
}

TEST(SaveExamination, ItemNumberRepeatsAfterTheGreatestWasDeleted)
{
    Store s;
    ASSERT_TRUE(saveExamination(s.store, exam("甲", at(2024, 1, 1))));
    ASSERT_TRUE(saveExamination(s.store, exam("乙", at(2024, 1, 1))));
    // Rows 0 and 1 are the year and month, so 甲 and 乙 take item numbers 3 and 4.
    EXPECT_EQ(s.store.recordAt(3)->itemNumber, 4);
    ASSERT_TRUE(s.store.deleteRange(3, 3));
    // With 乙 gone the greatest item number is 3. So 丙, saved under the same month and landing at
    // row 3, gets 4 again.
    ASSERT_TRUE(saveExamination(s.store, exam("丙", at(2024, 1, 2))));
    EXPECT_EQ(s.store.recordAt(3)->itemNumber, 4);
    EXPECT_EQ(s.store.recordAt(3)->itemName, "2—丙");
}

TEST(SaveExamination, ABatchBuildsTheSameTableAsSavesOneByOne)
{
    std::vector<Examination> exams;
    const char* names[] = { "甲", "乙", "丙", "丁", "戊" };
    const DateTime dates[]
        = { at(2023, 11, 30), at(2023, 12, 1), at(2023, 12, 1), at(2024, 1, 5), at(2024, 1, 6) };
    for (int i = 0; i < 5; ++i)
        exams.push_back(exam(names[i], dates[i], i % 2 ? "女" : "男"));
    Store one;
    for (const auto& e : exams)
        ASSERT_TRUE(saveExamination(one.store, e));
    Store batch;
    const auto saved = saveExaminations(batch.store, exams);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 5u);
    // The rows are 2023年, 11月, 30—甲, 12月, 1—乙, 1—丙, 2024年, 1月, 5—丁, 6—戊. 丁 creates the 2024 year
    // at row 6. 戊 creates no year, shown by -1, and goes under the 1月 row at 7.
    EXPECT_EQ((*saved)[3].yearIndex, 6);
    EXPECT_EQ((*saved)[4].yearIndex, -1);
    EXPECT_EQ((*saved)[4].examParent, 7);
    ASSERT_EQ(one.store.count(), batch.store.count());
    for (int i = 0; i < one.store.count(); ++i)
        EXPECT_EQ(one.store.recordAt(i, WithPicture::Yes), batch.store.recordAt(i, WithPicture::Yes)) << i;
}

TEST(SaveExamination, AClosedStoreSavesNothing)
{
    ExamStore closed;
    // A store that was never opened refuses both the single and the batch save.
    EXPECT_FALSE(saveExamination(closed, exam("甲", at(2024, 1, 1))));
    const std::vector<Examination> exams { exam("甲", at(2024, 1, 1)) };
    EXPECT_FALSE(saveExaminations(closed, exams));
}

} // namespace
} // namespace hc::records
