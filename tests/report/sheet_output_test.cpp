// The fitted sheet in the page face as readers meet it: the PDF through
// pdftotext (every word on the paper, no two words over each other, the text
// layer holding every printed character in order, fonts embedded as subsets)
// and the exported picture's operations measured in the face (on the picture,
// nothing over anything). Findings of 1, 11, 20 and 60 lines, Latin-heavy, with
// characters the page face lacks (腘, from a fallback face) and beyond the BMP (𠮷).
#include "report/font_measure.h"
#include "report/page_layout.h"
#include "report/page_painter.h"
#include "report/sheet_fitting.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using namespace hc::report;

// A text's rectangle with x0,y0 as the top left and x1,y1 as the bottom right, in the units of the
// page it was found on; the text is kept so that a failure message can name the word.
struct Box {
    double x0, y0, x1, y1;
    QString text;
};

// Two boxes cover a common area (touching edges do not count).
bool overlap(const Box& a, const Box& b)
{
    // Both axes must share more than a hundredth of a unit. Neighbours that only touch, or that
    // differ by rounding in pdftotext's printed coordinates or in measured widths, do not count as
    // overlapping.
    constexpr double kHair = 0.01;
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > kHair
        && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > kHair;
}

// Checks each pair once (j after i) and returns the first overlapping pair as "a / b". An empty
// string means nothing overlaps, so EXPECT_EQ against "" prints the offending words when it fails.
std::string firstOverlap(const std::vector<Box>& boxes)
{
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (overlap(boxes[i], boxes[j]))
                return (boxes[i].text + QStringLiteral(" / ") + boxes[j].text).toStdString();
    return {};
}

// Waits up to 60 seconds and reads only standard output as UTF-8. A tool that fails or times out
// yields empty or partial text, which the comparisons after it then reject.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString withoutSpaces(QString text)
{
    // \s also matches line breaks, so the comparison ignores how pdftotext spaces words and breaks
    // lines.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// What a page prints, in drawing order.
QString printed(const DrawOps& page)
{
    // Joins the page's texts in drawing order with spaces removed; this is the string the PDF text
    // layer must read back page by page.
    QString text;
    for (const std::string& t : textsOf(page))
        text += QString::fromStdString(t);
    return withoutSpaces(text);
}

class SheetOutput : public testing::Test {
protected:
    // Measuring and painting need a QGuiApplication. One is made only if none exists, and argc,
    // argv and the app are static because Qt requires argc and argv to stay valid for the
    // application's whole life.
    static void SetUpTestSuite()
    {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "report_tests";
            static char* argv[] = { name, nullptr };
            static QGuiApplication app(argc, argv);
        }
    }

    // Only the findings vary. They get findingsLines lines joined by CR LF, alternating a line
    // with 腘 and 𠮷 at even i and a Latin-heavy line at odd i.
    static PageSources sheetWith(int findingsLines)
    {
        PageSources s;
        s.title = "XX医院超声影像报告单";
        s.addressCaption = "住院号";
        s.name = "张三";
        s.sex = "女";
        s.age = "45";
        s.ageUnit = "岁";
        s.address = "20240409";
        s.department = "心内科";
        // No separator is put before the first line, so 1 line has no CR LF and 11 lines have 10.
        for (int i = 0; i < findingsLines; ++i)
            s.findings += std::string(i ? "\r\n" : "")
                + (i % 2 ? "甲状腺右叶见低回声结节，大小8.5mmX6.2mmX5.0mm，TI-RADS 3类，CA125升高。"
                         : "腘窝未见异常，包膜光滑，见𠮷字，心率正常，日常随诊。");
        s.impression = "1.甲状腺结节TI-RADS 3类\r\n2.CA125升高，请心内科会诊";
        s.notes = "建议定期复查，如有不适随诊。";
        s.date = reportDate(2026, 12, 14);
        s.referringDoctor = "李医生";
        s.examiningDoctor = "王医生";
        return s;
    }

    // Only 60 lines must spill onto a second page (checked below); 20 and 60 must be cut short on
    // the exported picture.
    static constexpr int kLineCounts[] = { 1, 11, 20, 60 };
};

TEST_F(SheetOutput, PdfWordsStayOnThePaperApartAndReadBack)
{
    for (const char* tool : { "pdftotext", "pdffonts", "pdfinfo" })
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " (poppler-utils) is not installed";
    QTemporaryDir dir;
    for (const PageForm form : { PageForm::Paper16k, PageForm::PaperA4 }) {
        const PaperGeometry paper = paperGeometry(form);
        // Paper units are 2540 to the inch, so a length of 2540 becomes 72 points. Points are the
        // unit pdftotext -bbox reports coordinates in.
        const double width = paper.width * 72 / 2540.0;
        const double height = paper.height * 72 / 2540.0;
        for (const int count : kLineCounts) {
            SCOPED_TRACE(
                testing::Message() << (form == PageForm::PaperA4 ? "A4, " : "16开, ") << count << " lines");
            const PageSources s = sheetWith(count);
            const FittedSheet sheet = fitSheet(s, form, FontMeasure(form));
            // The same path is rewritten for each paper form and line count.
            const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
            ASSERT_TRUE(writePdf(pdf.toStdString(), form, sheet.pages, {}, documentTitle(s)));

            // Static, so compiled once. The lazy match takes each page's body from pdftotext's
            // -bbox output; wordRe takes the four coordinates and the word.
            static const QRegularExpression pageRe(
                QStringLiteral("<page (.*?)</page>"), QRegularExpression::DotMatchesEverythingOption);
            static const QRegularExpression wordRe(QStringLiteral(
                R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re"));
            const QString bbox
                = run(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
            int pageNumber = 0;
            // Pages are numbered from 1 in output order. The number selects the page for pdftotext
            // -f/-l and indexes sheet.pages.
            for (auto pages = pageRe.globalMatch(bbox); pages.hasNext();) {
                const QString page = pages.next().captured(1);
                ++pageNumber;
                std::vector<Box> words;
                for (auto it = wordRe.globalMatch(page); it.hasNext();) {
                    const auto m = it.next();
                    words.push_back({ m.captured(1).toDouble(), m.captured(2).toDouble(),
                        m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5) });
                    const Box& w = words.back();
                    EXPECT_TRUE(w.x0 >= 0 && w.y0 >= 0 && w.x1 <= width && w.y1 <= height)
                        << "off the paper: " << w.text.toStdString();
                }
                EXPECT_EQ(firstOverlap(words), "") << "page " << pageNumber;
                // The text layer, in drawing order, is what the page prints.
                const QString raw = run(QStringLiteral("pdftotext"),
                    { QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(pageNumber),
                        QStringLiteral("-l"), QString::number(pageNumber), pdf, QStringLiteral("-") });
                // Asserted before indexing, so a PDF with more pages than the sheet stops here
                // instead of reading past sheet.pages.
                ASSERT_LE(pageNumber, static_cast<int>(sheet.pages.size()));
                EXPECT_EQ(
                    withoutSpaces(raw).toStdString(), printed(sheet.pages[pageNumber - 1]).toStdString());
            }
            EXPECT_EQ(pageNumber, static_cast<int>(sheet.pages.size()));
            // Of the counts tested, only 60 lines may need a second page, on both paper forms.
            EXPECT_EQ(sheet.pages.size() > 1, count == 60);
            EXPECT_TRUE(run(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") })
                            .contains(QStringLiteral("心内科")));

            // mid(2) skips pdffonts' two header lines. Each remaining font line must start with a
            // six-capital subset tag and '+', and read "yes yes yes" in the emb, sub and uni
            // columns.
            const QStringList fonts
                = run(QStringLiteral("pdffonts"), { pdf }).split(QLatin1Char('\n')).mid(2);
            for (const QString& font : fonts) {
                if (!font.trimmed().isEmpty()) {
                    EXPECT_TRUE(
                        font.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+.* yes +yes +yes "))))
                        << "not an embedded subset with a ToUnicode map: " << font.toStdString();
                }
            }
            EXPECT_TRUE(run(QStringLiteral("pdfinfo"), { pdf })
                            .contains(QStringLiteral("XX医院超声影像报告单 张三")));
        }
    }
}

// The picture has no text layer, so boxes come from the draw ops, measured with the same Export
// FontMeasure that fitted the sheet.
TEST_F(SheetOutput, ExportedPictureTextsStayOnItApart)
{
    const FontMeasure measure(PageForm::Export);
    for (const int count : kLineCounts) {
        SCOPED_TRACE(testing::Message() << count << " lines");
        const FittedSheet sheet = fitSheet(sheetWith(count), PageForm::Export, measure);
        ASSERT_EQ(sheet.pages.size(), 1u);
        // The picture is always one page; findings that do not fit set cutShort instead, so 20 and
        // 60 lines are cut and 1 and 11 are not.
        EXPECT_EQ(sheet.cutShort, count >= 20); // the picture holds about 24 lines of findings
        std::vector<Box> boxes;
        // y is the baseline: the box runs from y minus the ascent to y plus the descent, and is as
        // wide as the measured text. The box must lie inside kExportWidth by kExportHeight.
        const auto add = [&](int x, double y, double size, bool bold, const std::string& text) {
            const LineMetrics m = measure.lineMetrics(size);
            boxes.push_back({ double(x), y - m.above, x + measure.width(text, size, bold), y + m.below,
                QString::fromStdString(text) });
            const Box& b = boxes.back();
            EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= kExportWidth && b.y1 <= kExportHeight)
                << "off the picture: " << text;
        };
        for (const DrawOp& op : sheet.pages.front()) {
            if (const auto* t = std::get_if<TextOp>(&op)) {
                add(t->x, t->y, t->size, t->bold, t->text);
            } else if (const auto* w = std::get_if<WrappedOp>(&op)) {
                // A wrapped op's lines sit one line spacing apart, starting at w->y, and are
                // measured as not bold.
                const double spacing = measure.lineMetrics(w->size).spacing;
                for (std::size_t i = 0; i < w->lines.size(); ++i)
                    add(w->x, w->y + spacing * static_cast<double>(i), w->size, false, w->lines[i]);
            }
        }
        EXPECT_EQ(firstOverlap(boxes), "");
    }
}

} // namespace
