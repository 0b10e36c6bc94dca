/*
 * Turns a report's sources into the drawing operations of one sheet, placing every item by a fixed
 * table of numbers for each form, and tells the fitting step how much room each field has.
 * layoutPage emits items in a fixed order: title, labels, captions, particulars, findings and
 * impression, date and doctors, disclaimer, notes, underlines, picture and logo. The painter draws
 * them in list order. Builder adds nothing for an empty text or for a wrap with no lines.
 * sheetRooms reads the same table: a one-line field ends just before the next label, and a wrapped
 * text ends at the next caption's top.
 */
#include "report/page_layout.h"

#include "platform/gbk_text.h"
#include "report/wrap_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hc::report {

namespace {

struct Point {
    int x = 0;
    int y = 0;
};

// The x range an underline covers.
struct Span {
    int from = 0;
    int to = 0;
};

// The top-left corner, then width and height, in the form's units.
struct Box {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Every number of one form of the sheet.
struct FormGeometry {
    // Title: x = (centre × 4 − bytes × step) ÷ 4, truncated toward zero; the
    // large size up to 26 bytes, the small one beyond.
    int titleCentre;
    int titleLargeStep;
    int titleSmallStep;
    int titleLargeSize;
    int titleSmallSize;
    int titleY;

    int labelSize; // particulars' labels (bold) and the captions of the texts
    int valueSize; // particulars, findings, impression, date and doctors
    int disclaimerSize;
    int notesSize;

    Point nameLabel, sexLabel, ageLabel, captionLabel, department4Label, department6Label;
    Point findingsLabel, impressionLabel, notesLabel, dateLabel, referringLabel, examiningLabel;

    Point name, sex, age;
    int address4X; // the address value after a caption of 4 bytes
    int address6X; // ... of 6 bytes
    int departmentOffset; // the department value from the address value
    // The y of the address and department values.
    int particularsY;

    Point findings, impression;
    // The wrap width of findings and impression, in GBK bytes.
    int textWidth;
    Point date, referring, examining, examiningRecord;
    Point disclaimer;
    Point notes;
    // The wrap width of the notes, likewise in bytes.
    int notesWidth;

    // The line width of every underline.
    int pen;
    int underlineY;
    Span nameLine, sexLine, ageLine, address4Line, department4Line, address6Line, department6Line;
    int bottomLineY;
    Span dateLine, referringLine, examiningLine;

    Box picture;
    Box logo; // the built-in emblem's box; the user's logo is placed from it
};

// The 16k sheet, in hundredths of a millimetre from the page origin.
constexpr FormGeometry kPaper16k {
    8350, 850, 660, 24, 19, 180, //
    16, 13, 12, 10, //
    { 0, 1880 }, { 4000, 1880 }, { 6500, 1880 }, { 9000, 1880 }, { 13000, 1880 }, { 13564, 1880 }, //
    { 0, 9150 }, { 0, 16900 }, { 0, 20410 }, { 0, 23160 }, { 5500, 23160 }, { 11000, 23160 }, //
    { 1250, 1880 }, { 5250, 1880 }, { 7750, 1880 }, 10250, 10814, 4000, 1880, //
    { 0, 9750 }, { 0, 17500 }, 74, //
    { 2300, 23160 }, { 7800, 23160 }, { 13300, 23150 }, { 13300, 23160 }, //
    { 1500, 23980 }, //
    { 0, 21010 }, 97, //
    20, 2430, { 1050, 3900 }, { 5050, 6400 }, { 7550, 8900 }, { 10100, 12900 }, { 14100, 16630 },
    { 10664, 13464 }, { 14664, 16630 }, //
    23710, { 2100, 5400 }, { 7600, 10900 }, { 13100, 16600 }, //
    { 30, 2590, 16614, 6476 }, //
    { 0, -200, 1500, 1500 },
};

// Compared with 16k, A4 sets the title at 0 and moves the impression, the notes and their captions
// 500 lower. It moves the date row, disclaimer and bottom underline 700 lower and lifts the emblem
// to −300.
constexpr FormGeometry kPaperA4 {
    8350, 850, 660, 24, 19, 0, //
    16, 13, 12, 10, //
    { 0, 1880 }, { 4000, 1880 }, { 6500, 1880 }, { 9000, 1880 }, { 13000, 1880 }, { 13564, 1880 }, //
    { 0, 9150 }, { 0, 17400 }, { 0, 20910 }, { 0, 23860 }, { 5500, 23860 }, { 11000, 23860 }, //
    { 1250, 1880 }, { 5250, 1880 }, { 7750, 1880 }, 10250, 10814, 4000, 1880, //
    { 0, 9750 }, { 0, 18000 }, 74, //
    { 2300, 23860 }, { 7800, 23860 }, { 13300, 23850 }, { 13300, 23860 }, //
    { 1500, 24680 }, //
    { 0, 21510 }, 97, //
    20, 2430, { 1050, 3900 }, { 5050, 6400 }, { 7550, 8900 }, { 10100, 12900 }, { 14100, 16630 },
    { 10664, 13464 }, { 14664, 16630 }, //
    24410, { 2100, 5400 }, { 7600, 10900 }, { 13100, 16600 }, //
    { 30, 2590, 16614, 6476 }, //
    { 0, -300, 1500, 1500 },
};

// The exported picture: the title centre is 237 + 48.
constexpr FormGeometry kExport {
    285, 24, 19, 19, 16, 40, //
    11, 10, 9, 8, //
    { 48, 88 }, { 162, 88 }, { 233, 88 }, { 304, 88 }, { 417, 88 }, { 431, 88 }, //
    { 48, 295 }, { 48, 515 }, { 48, 615 }, { 48, 695 }, { 204, 695 }, { 361, 695 }, //
    { 83, 89 }, { 198, 89 }, { 269, 89 }, 340, 356, 114, 89, //
    { 48, 313 }, { 48, 533 }, 72, //
    { 114, 696 }, { 271, 696 }, { 427, 696 }, { 427, 696 }, //
    { 91, 718 }, //
    { 48, 633 }, 86, //
    1, 104, { 78, 159 }, { 191, 230 }, { 262, 301 }, { 335, 414 }, { 449, 520 }, { 351, 431 }, { 465, 520 }, //
    711, { 108, 201 }, { 264, 358 }, { 420, 520 }, //
    { 48, 109, 472, 184 }, //
    { 48, 29, 43, 43 },
};

const FormGeometry& geometryOf(PageForm form)
{
    // Any form other than the two papers gets the exported picture's numbers.
    switch (form) {
    case PageForm::Paper16k:
        return kPaper16k;
    case PageForm::PaperA4:
        return kPaperA4;
    case PageForm::Export:
        break;
    }
    return kExport;
}

constexpr std::string_view kDisclaimer = "(仅供疾病诊断参考，不作证明用）";

// The user's logo in the exported picture: its placement numbers scaled from
// the 1500 hundredths of a millimetre of the printed emblem to its 43 pixels.
int scaledToExport(int hundredths)
{
    // 1 mm (100) becomes lround(2.87) = 3 pixels, and 1500 becomes 43.
    return static_cast<int>(std::lround(static_cast<double>(hundredths) * 43.0 / 1500.0));
}

// Placement numbers come from the settings file and may be anything.
int shifted(int base, int by)
{
    // The sum is taken in 64 bits and clamped, so an extreme setting pins the box to the int range
    // instead of overflowing.
    const long long sum = static_cast<long long>(base) + by;
    return static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

class Builder {
public:
    explicit Builder(DrawOps& ops)
        : m_ops(ops)
    {
    }
    void text(Point at, int size, bool bold, std::string text)
    {
        // An empty value draws nothing, so a missing particular leaves only its label and
        // underline.
        if (!text.empty())
            m_ops.emplace_back(std::in_place_type<TextOp>, at.x, at.y, size, bold, std::move(text));
    }
    void wrapped(Point at, int size, int width, const std::string& text)
    {
        // Line breaks are made CRLF before wrapping at width bytes; a text that gives no lines
        // adds no op.
        std::vector<std::string> lines = wrapLines(withCrLf(text), width);
        if (!lines.empty())
            m_ops.emplace_back(std::in_place_type<WrappedOp>, at.x, at.y, size, width, std::move(lines));
    }
    // Underlines are horizontal, with both ends at y.
    void line(Span span, int y, int pen) { m_ops.emplace_back(std::in_place_type<LineOp>, span.from, y, span.to, y, pen); }

private:
    DrawOps& m_ops;
};

} // namespace

std::string reportDate(int year, int month, int day)
{
    // Numbers are unpadded: month 5 is written 5月.
    return std::to_string(year) + "年" + std::to_string(month) + "月" + std::to_string(day) + "日";
}

PaperGeometry paperGeometry(PageForm form)
{
    // Every form but A4, the exported picture included, gets the 16k paper.
    if (form == PageForm::PaperA4)
        return { 21000, 29700, 1800, 2100 };
    return { 19700, 27100, 1700, 1000 };
}

DrawOps layoutPage(const PageSources& s, PageForm form)
{
    const FormGeometry& g = geometryOf(form);
    DrawOps ops;
    ops.reserve(48);
    Builder b(ops);
    using platform::removeAllSpaces;

    const std::size_t captionBytes = platform::gbkLength(s.addressCaption);
    // Only an address caption of 4 or 6 GBK bytes brings the address value, the 科室 label, the
    // department and their underlines. With any other length, the caption alone is drawn.
    const bool shortCaption = captionBytes == 4;
    const bool longCaption = captionBytes == 6;
    const bool withDepartment = shortCaption || longCaption;

    // 1. The title, centred by its length in bytes.
    const long long titleBytes = static_cast<long long>(platform::gbkLength(s.title));
    // Traced on 16k, a 10-byte title gives (4 × 8350 − 10 × 850) ÷ 4 = 6225 at size 24. A 30-byte
    // title gives (33400 − 30 × 660) ÷ 4 = 3400 at size 19.
    const bool largeTitle = titleBytes <= 26;
    const long long step = largeTitle ? g.titleLargeStep : g.titleSmallStep;
    // The sum is computed in 64 bits so a very long title cannot overflow; integer division
    // truncates toward zero, also when the result goes negative.
    const int titleX = static_cast<int>((4LL * g.titleCentre - titleBytes * step) / 4);
    b.text({ titleX, g.titleY }, largeTitle ? g.titleLargeSize : g.titleSmallSize, true, s.title);

    // 2. The particulars' labels, bold.
    b.text(g.nameLabel, g.labelSize, true, "姓名");
    b.text(g.sexLabel, g.labelSize, true, "性别");
    b.text(g.ageLabel, g.labelSize, true, "年龄");
    // The caption is drawn as given, whatever its length.
    b.text(g.captionLabel, g.labelSize, true, s.addressCaption);
    if (withDepartment)
        b.text(shortCaption ? g.department4Label : g.department6Label, g.labelSize, true, "科室");

    // 3. The captions of the texts and of the bottom row.
    b.text(g.findingsLabel, g.labelSize, false, "超声所见：");
    b.text(g.impressionLabel, g.labelSize, false, "超声提示：");
    b.text(g.notesLabel, g.labelSize, false, "备注：");
    b.text(g.dateLabel, g.labelSize, false, "检查日期");
    b.text(g.referringLabel, g.labelSize, false, "送检医师");
    b.text(g.examiningLabel, g.labelSize, false, "检查医师");

    // 4. The particulars.
    b.text(g.name, g.valueSize, false, removeAllSpaces(s.name));
    b.text(g.sex, g.valueSize, false, removeAllSpaces(s.sex));
    // Age and unit are joined before spaces are removed, so "3 " and "岁" give "3岁".
    b.text(g.age, g.valueSize, false, removeAllSpaces(s.age + s.ageUnit));
    if (withDepartment) {
        const int a = shortCaption ? g.address4X : g.address6X;
        b.text({ a, g.particularsY }, g.valueSize, false, removeAllSpaces(s.address));
        b.text({ a + g.departmentOffset, g.particularsY }, g.valueSize, false, removeAllSpaces(s.department));
    }

    // 5, 6. Findings and impression.
    b.wrapped(g.findings, g.valueSize, g.textWidth, s.findings);
    b.wrapped(g.impression, g.valueSize, g.textWidth, s.impression);

    // 7. Date and doctors.
    b.text(g.date, g.valueSize, false, s.date);
    b.text(g.referring, g.valueSize, false, s.referringDoctor);
    // A record's examining doctor sits at examiningRecord, which is 10 hundredths higher on paper
    // and at the same place in the picture.
    b.text(s.origin == PageOrigin::Record ? g.examiningRecord : g.examining, g.valueSize, false,
        s.examiningDoctor);

    // 8. The disclaimer; 9. the notes.
    b.text(g.disclaimer, g.disclaimerSize, false, std::string(kDisclaimer));
    b.wrapped(g.notes, g.notesSize, g.notesWidth, s.notes);

    // 10. Underlines of the particulars; 11. of the bottom row.
    b.line(g.nameLine, g.underlineY, g.pen);
    b.line(g.sexLine, g.underlineY, g.pen);
    b.line(g.ageLine, g.underlineY, g.pen);
    if (withDepartment) {
        b.line(shortCaption ? g.address4Line : g.address6Line, g.underlineY, g.pen);
        b.line(shortCaption ? g.department4Line : g.department6Line, g.underlineY, g.pen);
    }
    b.line(g.dateLine, g.bottomLineY, g.pen);
    b.line(g.referringLine, g.bottomLineY, g.pen);
    b.line(g.examiningLine, g.bottomLineY, g.pen);

    // 12. The picture.
    ops.push_back(PictureOp { g.picture.x, g.picture.y, g.picture.w, g.picture.h });

    // 13. The logo.
    const Box& e = g.logo;
    const LogoPlacement& p = s.logoPlacement;
    // With no logo chosen, no LogoOp is added.
    if (s.logo == LogoChoice::BuiltIn) {
        ops.push_back(LogoOp { e.x, e.y, e.w, e.h });
    } else if (s.logo == LogoChoice::UserPicture) {
        // Placement numbers are hundredths of a millimetre. In the picture they are scaled to
        // pixels; on paper they are added to the emblem's box as they are.
        if (form == PageForm::Export)
            ops.push_back(LogoOp { e.x + scaledToExport(p.horizontalShift), e.y + scaledToExport(p.verticalShift),
                e.w + scaledToExport(p.addedWidth), e.h + scaledToExport(p.addedHeight) });
        else
            ops.push_back(LogoOp { shifted(e.x, p.horizontalShift), shifted(e.y, p.verticalShift),
                shifted(e.w, p.addedWidth), shifted(e.h, p.addedHeight) });
    }
    return ops;
}

SheetRooms sheetRooms(PageForm form)
{
    const FormGeometry& g = geometryOf(form);
    // A hair of white between a value and the label after it on paper; a
    // pixel is already the least there is in the picture.
    const int gap = form == PageForm::Export ? 0 : 10;
    SheetRooms r;
    const int y = g.particularsY;
    // Each one-line field gives its x, its y and the x it must end before. Address and department
    // are listed for both caption lengths, each ending at its own 科室 label or at its underline's
    // end.
    r.lines = {
        { g.name.x, g.name.y, g.sexLabel.x - gap },
        { g.sex.x, g.sex.y, g.ageLabel.x - gap },
        { g.age.x, g.age.y, g.captionLabel.x - gap },
        { g.address4X, y, g.department4Label.x - gap },
        { g.address6X, y, g.department6Label.x - gap },
        { g.address4X + g.departmentOffset, y, g.department4Line.to },
        { g.address6X + g.departmentOffset, y, g.department6Line.to },
        { g.date.x, g.date.y, g.referringLabel.x - gap },
        { g.referring.x, g.referring.y, g.examiningLabel.x - gap },
        { g.examining.x, g.examining.y, g.examiningLine.to },
        { g.examiningRecord.x, g.examiningRecord.y, g.examiningLine.to },
    };
    // A wrapped text may run from its value's top down to the next caption's top; its own
    // caption's size, y and text go with it.
    r.findings
        = { g.findings.x, g.findings.y, g.impressionLabel.y, g.labelSize, g.findingsLabel.y, "超声所见：" };
    r.impression
        = { g.impression.x, g.impression.y, g.notesLabel.y, g.labelSize, g.impressionLabel.y, "超声提示：" };
    r.notes = { g.notes.x, g.notes.y, g.dateLabel.y, g.labelSize, g.notesLabel.y, "备注：" };
    r.titleY = g.titleY;
    r.particularsY = y;
    r.underlineY = g.underlineY;
    r.captionSize = g.labelSize;
    // Continuation pages get the picture's top as this value.
    r.continuedY = g.picture.y;
    if (form == PageForm::Export) {
        // This is the exported picture's whole height.
        r.pageBottom = kExportHeight;
    } else {
        // A continuation page keeps a margin at the foot like the first page's.
        const PaperGeometry paper = paperGeometry(form);
        // The bottom is the paper's height less its top margin and 1500 hundredths (15 mm).
        r.pageBottom = paper.height - paper.topMargin - 1500;
    }
    return r;
}

} // namespace hc::report
