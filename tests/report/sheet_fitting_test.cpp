// The fitting stage with a made-up face: every GBK byte half an em wide, lines
// 1.05 em apart, glyphs filling the em box. The rules are checked against it;
// the real face is checked through the PDF and the exported picture
// (sheet_output_test.cpp).
#include "report/page_layout.h"
#include "report/sheet_fitting.h"
#include "report/wrap_text.h"

#include "platform/gbk_text.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace hc::report;

// Width is linear in GBK bytes, half an em per byte. An em is points × units per point: 96 / 72
// pixels on the Export form and 2540 / 72 hundredths of a millimetre on paper.
class HalfWidthMeasure final : public TextMeasure {
public:
    explicit HalfWidthMeasure(PageForm form)
        : m_unitsPerPoint(form == PageForm::Export ? 96.0 / 72 : 2540.0 / 72)
    {
    }
    // The bold flag is ignored. On paper "张三" is 4 GBK bytes, so at 12 points it measures 4 × 12 ×
    // 35.28 / 2 ≈ 847.
    double width(std::string_view utf8, double points, bool) const override
    {
        return static_cast<double>(hc::platform::gbkLength(utf8)) * points * m_unitsPerPoint / 2;
    }
    LineMetrics lineMetrics(double points) const override
    {
        return { 0, points * m_unitsPerPoint, points * m_unitsPerPoint * 1.05 };
    }

private:
    double m_unitsPerPoint;
};

PageSources sources()
{
    PageSources s;
    s.title = "XX医院超声影像报告单";
    s.addressCaption = "住院号";
    s.name = "张三";
    s.sex = "男";
    s.age = "45";
    s.ageUnit = "岁";
    s.address = "12床";
    s.department = "心内科";
    s.findings = "肝脏大小形态正常。";
    s.impression = "肝脏未见明显异常";
    s.notes = "请结合临床";
    s.date = reportDate(2024, 4, 9);
    s.referringDoctor = "李医生";
    s.examiningDoctor = "王医生";
    return s;
}

// Joins count copies of the line with CRLF, with no break after the last copy.
std::string lines(int count, std::string_view line = "肝脏形态大小正常")
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(i ? "\r\n" : "") + std::string(line);
    return text;
}

// Matches only an exact x and y; the first such text op is returned, or null if there is none.
const TextOp* textAt(const DrawOps& ops, int x, int y)
{
    for (const DrawOp& op : ops)
        if (const auto* t = std::get_if<TextOp>(&op); t && t->x == x && t->y == y)
            return t;
    return nullptr;
}

// Collects the wrapped blocks in drawing order; the tests below expect findings, then impression,
// then notes.
std::vector<const WrappedOp*> blocks(const DrawOps& ops)
{
    std::vector<const WrappedOp*> out;
    for (const DrawOp& op : ops)
        if (const auto* w = std::get_if<WrappedOp>(&op))
            out.push_back(w);
    return out;
}

TEST(SheetFitting, TextThatFitsIsLeftAsLaidOut)
{
    for (const PageForm form : { PageForm::Paper16k, PageForm::PaperA4, PageForm::Export }) {
        PageSources s = sources();
        s.findings = lines(14); // as many as 13 points hold on 16开
        const FittedSheet fitted = fitSheet(s, form, HalfWidthMeasure(form));
        ASSERT_EQ(fitted.pages.size(), 1u);
        // Nothing stepped down: the pages equal what layoutPage alone gives, op for op.
        EXPECT_EQ(fitted.pages.front(), layoutPage(s, form));
        EXPECT_FALSE(fitted.cutShort);
    }
}

TEST(SheetFitting, SingleLineValuesStepDownUntilTheyEndBeforeTheNextItem)
{
    struct Case {
        PageForm form;
        void (*set)(PageSources&, std::string);
        std::string text;
        int x, y, right; // where the value is and where the next item starts
        double size;
    };
    const auto date = [](PageSources& s, std::string t) { s.date = std::move(t); };
    const auto name = [](PageSources& s, std::string t) { s.name = std::move(t); };
    const auto referring = [](PageSources& s, std::string t) { s.referringDoctor = std::move(t); };
    const auto examining = [](PageSources& s, std::string t) { s.examiningDoctor = std::move(t); };
    for (const Case& c : {
             // The date is 14 GBK bytes. On 16k at 12 points it ends at 2300 + 14 × 12 × 17.64 ≈
             // 5263, within 5500, while 13 points would end at 5510. On Export, 9 points ends at
             // 114 + 14 × 9 × 2/3 = 198, within 204.
             Case { PageForm::Paper16k, date, "2026年12月14日", 2300, 23160, 5500, 12 },
             Case { PageForm::PaperA4, date, "2026年12月14日", 2300, 23860, 5500, 12 },
             Case { PageForm::Export, date, "2026年12月14日", 114, 696, 204, 9 },
             Case { PageForm::Paper16k, name, "欧阳诸葛慕容", 1250, 1880, 4000, 12 },
             Case { PageForm::Paper16k, referring, "欧阳诸葛慕容医生", 7800, 23160, 11000, 11 },
             Case { PageForm::Paper16k, examining, "司马长孙东方医生", 13300, 23150, 16600, 11 },
             // Beyond the last step: the largest tenth of a point that fits.
             Case { PageForm::Paper16k, name, std::string(40, 'W'), 1250, 1880, 4000, 3.8 },
         }) {
        PageSources s = sources();
        c.set(s, c.text);
        const HalfWidthMeasure measure(c.form);
        const FittedSheet fitted = fitSheet(s, c.form, measure);
        const TextOp* op = textAt(fitted.pages.front(), c.x, c.y);
        ASSERT_TRUE(op) << c.text;
        // Sizes compare exactly, as whole points or, past the last step, whole tenths. For the W
        // case, 3.9 points would end 40 × 3.9 × 17.64 ≈ 2752 past x 1250, beyond the 2750
        // available, so 3.8 is expected.
        EXPECT_DOUBLE_EQ(op->size, c.size) << c.text;
        // At the chosen size, the value must end at or before the next item's x.
        EXPECT_LE(c.x + measure.width(c.text, op->size, false), c.right) << c.text;
    }
}

TEST(SheetFitting, BlocksStepDownThenContinueOnMorePages)
{
    struct Case {
        PageForm form;
        int findings; // lines
        int impression;
        int notes;
        double findingsSize, impressionSize, notesSize;
        std::size_t pages;
    };
    for (const Case& c : {
             Case { PageForm::Paper16k, 15, 2, 1, 12, 13, 10, 1 },
             Case { PageForm::Paper16k, 17, 2, 1, 11, 13, 10, 1 },
             Case { PageForm::Paper16k, 21, 8, 6, 9, 9, 9, 1 },
             Case { PageForm::Paper16k, 22, 2, 1, 9, 13, 10, 2 },
             Case { PageForm::PaperA4, 60, 2, 1, 9, 13, 10, 2 },
             Case { PageForm::Paper16k, 150, 20, 12, 9, 9, 8, 4 },
         }) {
        PageSources s = sources();
        s.findings = lines(c.findings, "甲状腺结节TI-RADS 3类");
        s.impression = lines(c.impression, "诊断");
        s.notes = lines(c.notes, "备注");
        const FittedSheet fitted = fitSheet(s, c.form, HalfWidthMeasure(c.form));
        // Once findings are at 9 points, more lines add pages: 21 findings lines fit on one 16k
        // page, while 22 take two.
        ASSERT_EQ(fitted.pages.size(), c.pages) << c.findings;
        const auto first = blocks(fitted.pages.front());
        ASSERT_EQ(first.size(), 3u);
        EXPECT_DOUBLE_EQ(first[0]->size, c.findingsSize) << c.findings;
        EXPECT_DOUBLE_EQ(first[1]->size, c.impressionSize) << c.findings;
        EXPECT_DOUBLE_EQ(first[2]->size, c.notesSize) << c.findings;

        // Every line is printed once, in order, at its block's size; later pages
        // repeat the title and the particulars and say they continue.
        std::vector<std::string> printed[3];
        for (std::size_t p = 0; p < fitted.pages.size(); ++p) {
            const DrawOps& page = fitted.pages[p];
            // Every page after the first repeats the title (at y 180 on 16k, y 0 on A4) and the
            // name value, and carries the continuation mark.
            if (p > 0) {
                const TextOp* mark = textAt(page, 0, 2590);
                ASSERT_TRUE(mark);
                EXPECT_EQ(mark->text, "（续页）");
                ASSERT_TRUE(textAt(page, 4100, c.form == PageForm::PaperA4 ? 0 : 180));
                EXPECT_EQ(textAt(page, 1250, 1880)->text, "张三");
            }
            for (const WrappedOp* w : blocks(page))
                for (const std::string& line : w->lines)
                    printed[line == "诊断" ? 1 : line == "备注" ? 2 : 0].push_back(line);
        }
        // Joined across pages, each block must give exactly its wrapped lines, at width 74 for
        // findings and impression and 97 for notes.
        EXPECT_EQ(printed[0], wrapLines(s.findings, 74));
        EXPECT_EQ(printed[1], wrapLines(s.impression, 74));
        EXPECT_EQ(printed[2], wrapLines(s.notes, 97));
    }
}

TEST(SheetFitting, ExportedPictureEndsAnOverlongBlockWithEllipsis)
{
    PageSources s = sources();
    s.findings
        = lines(60, "甲状腺右叶见低回声结节，大小8.5mmX6.2mmX5.0mm，TI-RADS 3类，CA125升高，心内科会诊。");
    // The Export form is a single page, so overflowing text is cut and cutShort is set.
    const FittedSheet fitted = fitSheet(s, PageForm::Export, HalfWidthMeasure(PageForm::Export));
    ASSERT_EQ(fitted.pages.size(), 1u);
    EXPECT_TRUE(fitted.cutShort);
    const WrappedOp* findings = blocks(fitted.pages.front()).front();
    // The findings step down to 7 points before being cut.
    EXPECT_DOUBLE_EQ(findings->size, 7);
    const std::vector<std::string> all = wrapLines(s.findings, 72);
    ASSERT_LT(findings->lines.size(), all.size());
    // The last kept line ends in "……" and still fits the 72-wide wrap.
    const std::string& last = findings->lines.back();
    EXPECT_TRUE(last.ends_with("……")) << last;
    EXPECT_LE(hc::platform::gbkLength(last), 72u);
    EXPECT_TRUE(
        all[findings->lines.size() - 1].starts_with(last.substr(0, last.size() - std::string("……").size())));
    // Every line before the last is unchanged from the full wrap.
    EXPECT_TRUE(std::equal(findings->lines.begin(), findings->lines.end() - 1, all.begin()));
}

} // namespace
