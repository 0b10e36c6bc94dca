/*
 * Tests layoutPage, which turns the report fields into an ordered list of drawing operations
 * (text, lines, wrapped text, a picture box and a logo) for three forms: 16K paper, A4 paper and
 * the exported image. Paper coordinates are hundredths of a millimetre and export coordinates are
 * pixels, so every case pins exact numbers. sampleSources gives a filled-in set of fields that
 * each test alters, and the two helpers pick operations out of the list by text or by type.
 */
#include "report/page_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

using namespace hc::report;

// Every field is filled in, with spaces in the name and address so the tests can see them removed;
// the address caption has three characters.
PageSources sampleSources()
{
    PageSources s;
    s.title = "XX医院超声影像报告单";
    s.addressCaption = "住院号";
    s.name = "张 三";
    s.sex = "男";
    s.age = "45";
    s.ageUnit = "岁";
    s.address = "A 102";
    s.department = "内科";
    s.findings = "肝脏大小形态正常。";
    s.impression = "肝脏未见明显异常";
    s.notes = "请结合临床";
    s.date = reportDate(2024, 4, 9);
    s.referringDoctor = "李医生";
    s.examiningDoctor = "王医生";
    return s;
}

// The first TextOp whose text matches exactly, or nothing; later matches are ignored.
std::optional<TextOp> textOp(const DrawOps& ops, std::string_view text)
{
    for (const DrawOp& op : ops)
        if (const auto* t = std::get_if<TextOp>(&op); t && t->text == text)
            return *t;
    return std::nullopt;
}

// All operations of one kind, in drawing order.
template <class Op> std::vector<Op> opsOf(const DrawOps& ops)
{
    std::vector<Op> out;
    for (const DrawOp& op : ops)
        if (const auto* o = std::get_if<Op>(&op))
            out.push_back(*o);
    return out;
}

struct TitleCase {
    PageForm form;
    std::string title;
    TextOp expected;
};

class TitlePlacement : public testing::TestWithParam<TitleCase> { };

TEST_P(TitlePlacement, CentresByBytesTruncatingTowardZero)
{
    const TitleCase& c = GetParam();
    PageSources s = sampleSources();
    s.title = c.title;
    const auto ops = layoutPage(s, c.form);
    ASSERT_FALSE(ops.empty());
    // The title is always the first operation drawn.
    EXPECT_EQ(std::get<TextOp>(ops.front()), c.expected);
}

// Each Chinese character counts as two bytes. Each byte moves the title left by 212.5 on paper at
// size 24 and by 165 at size 19, and in the export by 6 at size 19 and by 4.75 at size 16, from
// 8350 and 285. For example, 20 bytes on paper gives 8350 − 4250 = 4100.
INSTANTIATE_TEST_SUITE_P(Table, TitlePlacement,
    testing::Values(
        // 20 bytes
        TitleCase { PageForm::Paper16k, "XX医院超声影像报告单", { 4100, 180, 24, true, "XX医院超声影像报告单" } },
        TitleCase { PageForm::PaperA4, "XX医院超声影像报告单", { 4100, 0, 24, true, "XX医院超声影像报告单" } },
        TitleCase { PageForm::Export, "XX医院超声影像报告单", { 165, 40, 19, true, "XX医院超声影像报告单" } },
        // 21 bytes: 8350 - 4462.5 truncates to 3887
        TitleCase { PageForm::Paper16k, "X医院超声影像报告单AB", { 3887, 180, 24, true, "X医院超声影像报告单AB" } },
        // 27 bytes: the small size; export 285 - 128.25 = 156.75 truncates to 156
        TitleCase { PageForm::Paper16k, "某某某某某某医院超声报告单A", { 3895, 180, 19, true, "某某某某某某医院超声报告单A" } },
        TitleCase { PageForm::Export, "某某某某某某医院超声报告单A", { 156, 40, 16, true, "某某某某某某医院超声报告单A" } },
        // 52 bytes start left of the page origin
        TitleCase { PageForm::PaperA4, std::string(52, 'T'), { -230, 0, 19, true, std::string(52, 'T') } },
        // 61 bytes in the export: 285 - 289.75 = -4.75 truncates toward zero to -4
        TitleCase { PageForm::Export, std::string(61, 'T'), { -4, 40, 16, true, std::string(61, 'T') } }));

TEST(PageLayout, ThreeCharacterCaptionMovesAddressAndDepartment)
{
    const PageSources s = sampleSources();
    const auto paper = layoutPage(s, PageForm::Paper16k);
    // A three-character caption shifts the address and the department 564 further right than a
    // two-character one (10814 against 10250), and each underline starts 150 before its value.
    EXPECT_EQ(textOp(paper, "科室")->x, 13564);
    EXPECT_EQ(textOp(paper, "A102")->x, 10814); // spaces removed
    EXPECT_EQ(textOp(paper, "内科")->x, 14814);
    const auto lines = opsOf<LineOp>(paper);
    EXPECT_NE(std::find(lines.begin(), lines.end(), LineOp { 10664, 2430, 13464, 2430, 20 }), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), LineOp { 14664, 2430, 16630, 2430, 20 }), lines.end());

    const auto exported = layoutPage(s, PageForm::Export);
    EXPECT_EQ(textOp(exported, "科室")->x, 431);
    EXPECT_EQ(textOp(exported, "A102")->x, 356);
    EXPECT_EQ(textOp(exported, "内科")->x, 470);
    // In the export the address text sits at y 89, above its underline at 104.
    EXPECT_EQ(textOp(exported, "A102")->y, 89);
}

TEST(PageLayout, CaptionOfOtherLengthLeavesOutDepartmentAndAddress)
{
    PageSources s = sampleSources();
    s.addressCaption = "地址";
    auto ops = layoutPage(s, PageForm::PaperA4);
    EXPECT_EQ(textOp(ops, "科室")->x, 13000);
    EXPECT_EQ(textOp(ops, "A102")->x, 10250);
    // A two-character caption keeps all eight underlines.
    EXPECT_EQ(opsOf<LineOp>(ops).size(), 8u);

    // A four-character caption drops the address value and the department, but the caption itself
    // is still drawn.
    s.addressCaption = "病区号码";
    ops = layoutPage(s, PageForm::PaperA4);
    EXPECT_FALSE(textOp(ops, "科室"));
    EXPECT_FALSE(textOp(ops, "A102"));
    EXPECT_FALSE(textOp(ops, "内科"));
    EXPECT_EQ(textOp(ops, "病区号码")->x, 9000);
    EXPECT_EQ(opsOf<LineOp>(ops).size(), 6u); // name, sex, age and the bottom row
}

TEST(PageLayout, UnderlinesOfBothRows)
{
    PageSources s = sampleSources();
    s.addressCaption = "床号";
    // Five underlines in the top row at 2430 and three in the bottom row at 23710, all 20 thick on
    // paper; in the export they are 1 thick.
    const std::vector<LineOp> paper16k { { 1050, 2430, 3900, 2430, 20 }, { 5050, 2430, 6400, 2430, 20 },
        { 7550, 2430, 8900, 2430, 20 }, { 10100, 2430, 12900, 2430, 20 }, { 14100, 2430, 16630, 2430, 20 },
        { 2100, 23710, 5400, 23710, 20 }, { 7600, 23710, 10900, 23710, 20 }, { 13100, 23710, 16600, 23710, 20 } };
    EXPECT_EQ(opsOf<LineOp>(layoutPage(s, PageForm::Paper16k)), paper16k);
    const auto a4 = opsOf<LineOp>(layoutPage(s, PageForm::PaperA4));
    // On A4 the bottom row sits 700 lower than on 16K.
    EXPECT_EQ(a4.back(), (LineOp { 13100, 24410, 16600, 24410, 20 }));
    const std::vector<LineOp> exported { { 78, 104, 159, 104, 1 }, { 191, 104, 230, 104, 1 },
        { 262, 104, 301, 104, 1 }, { 335, 104, 414, 104, 1 }, { 449, 104, 520, 104, 1 },
        { 108, 711, 201, 711, 1 }, { 264, 711, 358, 711, 1 }, { 420, 711, 520, 711, 1 } };
    EXPECT_EQ(opsOf<LineOp>(layoutPage(s, PageForm::Export)), exported);
}

TEST(PageLayout, PositionsSizesAndBoldOfTheSheet)
{
    PageSources s = sampleSources();
    const auto ops = layoutPage(s, PageForm::PaperA4);
    // Labels are bold at size 16 and values plain at size 13. The name loses its space, and the
    // age is joined to its unit.
    EXPECT_EQ(*textOp(ops, "姓名"), (TextOp { 0, 1880, 16, true, "姓名" }));
    EXPECT_EQ(*textOp(ops, "超声提示："), (TextOp { 0, 17400, 16, false, "超声提示：" }));
    EXPECT_EQ(*textOp(ops, "张三"), (TextOp { 1250, 1880, 13, false, "张三" }));
    EXPECT_EQ(*textOp(ops, "45岁"), (TextOp { 7750, 1880, 13, false, "45岁" }));
    // The date has no leading zeros.
    EXPECT_EQ(*textOp(ops, "2024年4月9日"), (TextOp { 2300, 23860, 13, false, "2024年4月9日" }));
    EXPECT_EQ(*textOp(ops, "王医生"), (TextOp { 13300, 23850, 13, false, "王医生" }));
    EXPECT_EQ(*textOp(ops, "(仅供疾病诊断参考，不作证明用）"),
        (TextOp { 1500, 24680, 12, false, "(仅供疾病诊断参考，不作证明用）" }));
    // Findings, impression and notes, in that order, each given here as a single line.
    const auto wrapped = opsOf<WrappedOp>(ops);
    ASSERT_EQ(wrapped.size(), 3u);
    EXPECT_EQ(wrapped[0], (WrappedOp { 0, 9750, 13, 74, { "肝脏大小形态正常。" } }));
    EXPECT_EQ(wrapped[1], (WrappedOp { 0, 18000, 13, 74, { "肝脏未见明显异常" } }));
    EXPECT_EQ(wrapped[2], (WrappedOp { 0, 21510, 10, 97, { "请结合临床" } }));

    // The page origin moves the examining doctor's text. Record puts it at 23860 on A4, 10 below
    // the default, and at 23160 on 16K; Diagnosis gives 23150 on 16K.
    s.origin = PageOrigin::Record;
    EXPECT_EQ(textOp(layoutPage(s, PageForm::PaperA4), "王医生")->y, 23860);
    EXPECT_EQ(textOp(layoutPage(s, PageForm::Paper16k), "王医生")->y, 23160);
    s.origin = PageOrigin::Diagnosis;
    EXPECT_EQ(textOp(layoutPage(s, PageForm::Paper16k), "王医生")->y, 23150);
    const auto exported = layoutPage(s, PageForm::Export);
    // In the export the notes block sits at x 48 with size 8 and 86 in the fourth field.
    EXPECT_EQ(opsOf<WrappedOp>(exported)[2], (WrappedOp { 48, 633, 8, 86, { "请结合临床" } }));
}

TEST(PageLayout, EmptyItemsDrawNothingButKeepLabelsAndLines)
{
    // Otherwise empty sources, with a two-character caption so that the full set of labels and
    // lines is kept.
    PageSources s;
    s.addressCaption = "地址";
    const auto ops = layoutPage(s, PageForm::Paper16k);
    EXPECT_TRUE(opsOf<WrappedOp>(ops).empty());
    EXPECT_EQ(opsOf<TextOp>(ops).size(), 12u); // 5 labels, 6 captions, the disclaimer
    EXPECT_EQ(opsOf<LineOp>(ops).size(), 8u);
    // The picture box is placed even with no content.
    EXPECT_EQ(opsOf<PictureOp>(ops), (std::vector<PictureOp> { { 30, 2590, 16614, 6476 } }));
}

// Form, logo choice, typed offsets in hundredths of a millimetre, and the expected logo boxes,
// empty when the logo is off.
struct LogoCase {
    PageForm form;
    LogoChoice choice;
    LogoPlacement placement;
    std::vector<LogoOp> expected;
};

class LogoBox : public testing::TestWithParam<LogoCase> { };

TEST_P(LogoBox, FollowsChoiceAndPlacement)
{
    const LogoCase& c = GetParam();
    PageSources s = sampleSources();
    s.logo = c.choice;
    s.logoPlacement = c.placement;
    EXPECT_EQ(opsOf<LogoOp>(layoutPage(s, c.form)), c.expected);
}

// Paper boxes are 1500 square at x 0, y −200 on 16K and −300 on A4; the export box is 43 square at
// 48, 29. BuiltIn ignores the placement. For a user picture the four values shift x and y and add
// to width and height, and in the export each is scaled by 43 ÷ 1500 and rounded, for example −100
// gives −2.87, which rounds to −3, giving x 45.
INSTANTIATE_TEST_SUITE_P(Table, LogoBox,
    testing::Values(LogoCase { PageForm::Paper16k, LogoChoice::BuiltIn, { 300, 0, 0, 0 }, { { 0, -200, 1500, 1500 } } },
        LogoCase { PageForm::PaperA4, LogoChoice::BuiltIn, {}, { { 0, -300, 1500, 1500 } } },
        LogoCase { PageForm::Export, LogoChoice::BuiltIn, {}, { { 48, 29, 43, 43 } } },
        // 右移 three times: 3 mm on paper, 300 × 43 ÷ 1500 = 8.6 → 9 pixels in the export
        LogoCase { PageForm::Paper16k, LogoChoice::UserPicture, { 300, 0, 0, 0 }, { { 300, -200, 1500, 1500 } } },
        LogoCase { PageForm::Export, LogoChoice::UserPicture, { 300, 0, 0, 0 }, { { 57, 29, 43, 43 } } },
        LogoCase { PageForm::PaperA4, LogoChoice::UserPicture, { -100, 250, 150, -50 }, { { -100, -50, 1650, 1450 } } },
        LogoCase { PageForm::Export, LogoChoice::UserPicture, { -100, 250, 150, -50 }, { { 45, 36, 47, 42 } } },
        LogoCase { PageForm::Export, LogoChoice::UserPicture, { 750, 0, 0, 0 }, { { 70, 29, 43, 43 } } }, // 21.5 → 22
        LogoCase { PageForm::Paper16k, LogoChoice::None, { 300, 0, 0, 0 }, {} }));

} // namespace
