/*
 * Checks the page painters against fixed pixel and point positions. Each test lays out a page with
 * layoutPage, renders it to the exported picture, to a paper picture at a chosen dpi or to a PDF,
 * and probes where dark ink lands. The fixture starts one QGuiApplication for the whole suite
 * before anything is drawn, and gives every test the same report particulars. PDF checks run the
 * poppler tools pdftoppm, pdftotext and pdfinfo as child processes and skip when those tools are
 * absent. pdfWords turns pdftotext's bounding-box output into words with their corners in points.
 */
#include "report/page_layout.h"
#include "report/page_painter.h"

#include "platform/imaging.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

namespace {

using namespace hc::report;

class PagePainter : public testing::Test {
protected:
    // QGuiApplication takes argc by reference and needs it and argv to stay valid, so both are
    // static and outlive the suite. The instance check keeps a second application from being made
    // when one already exists.
    static void SetUpTestSuite()
    {
        if (!QGuiApplication::instance()) {
            static int argc = 1;
            static char name[] = "report_tests";
            static char* argv[] = { name, nullptr };
            static QGuiApplication app(argc, argv);
        }
    }

    // One set of particulars is shared by every layout in this file. Only the title, caption,
    // name, sex, age, findings and date are set; the other fields keep their defaults.
    static PageSources sources()
    {
        PageSources s;
        s.title = "XX医院超声影像报告单";
        s.addressCaption = "住院号";
        s.name = "张三";
        s.sex = "女";
        s.age = "30";
        s.ageUnit = "岁";
        s.findings = "肝脏大小形态正常";
        s.date = reportDate(2024, 4, 9);
        return s;
    }

    // A pixel is dark when its gray level is below 128 of 255, so anti-aliased edges lighter than
    // mid-gray count as blank.
    static bool dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }
    // QRect's right and bottom are inclusive (left + width − 1), so the loops cover exactly width
    // × height pixels. The function returns at the first dark pixel.
    static bool anyDark(const QImage& image, QRect area)
    {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (dark(image, x, y))
                    return true;
        return false;
    }
};

TEST_F(PagePainter, ExportPictureDrawsTextsLinesPictureAndLogoInPlace)
{
    QImage blue(100, 40, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    // The probes below show that the first image in the list becomes the picture (blue) and the
    // second becomes the logo (red).
    const QImage page = renderExportPicture(layoutPage(sources(), PageForm::Export), { blue, red });

    // The export page is 570 × 770 pixels, and every probe below uses the same pixels.
    ASSERT_EQ(page.size(), QSize(570, 770));
    EXPECT_EQ(page.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_TRUE(anyDark(page, { 165, 40, 240, 30 })); // the title
    EXPECT_FALSE(anyDark(page, { 95, 40, 65, 20 })); // nothing between the logo and the title
    // Underlines of the particulars at y 104: under the name, not in the gap after it.
    EXPECT_TRUE(dark(page, 100, 104));
    // This passes unless all three pixels at x 175–177 are dark.
    EXPECT_FALSE(dark(page, 175, 104) && dark(page, 176, 104) && dark(page, 177, 104));
    // The picture is stretched over 472 × 184 at (48, 109); the logo fills 43 × 43 at (48, 29).
    EXPECT_EQ(page.pixelColor(48 + 236, 109 + 92), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(48 + 471, 109 + 183), QColor(Qt::blue));
    // Row 295 is three rows below the box's last row, 292, so the picture must not reach it.
    EXPECT_NE(page.pixelColor(48 + 236, 109 + 186), QColor(Qt::blue));
    EXPECT_EQ(page.pixelColor(48 + 20, 29 + 20), QColor(Qt::red));

    // An empty picture list draws neither a picture nor a logo.
    const QImage blank = renderExportPicture(layoutPage(sources(), PageForm::Export), {});
    EXPECT_EQ(blank.pixelColor(48 + 236, 109 + 92), QColor(Qt::white)); // no picture: the box stays blank
    EXPECT_EQ(blank.pixelColor(48 + 20, 29 + 20), QColor(Qt::white));

    // The export goes through the platform JPEG codec and back, and must keep its 570 × 770 size.
    const auto jpeg = encodeExportJpeg(page);
    const auto decoded = hc::platform::decodeJpeg(jpeg);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width, 570);
    EXPECT_EQ(decoded->height, 770);
}

TEST_F(PagePainter, PaperPictureOffsetsByTheMargins)
{
    // At 254 dpi one pixel is ten hundredths of a millimetre.
    const auto ops = layoutPage(sources(), PageForm::Paper16k);
    // Paper16k at 254 dpi gives 1970 × 2710 pixels. At ten hundredths of a millimetre per pixel,
    // that is 197 × 271 mm.
    const QImage page = renderPaperPicture(PageForm::Paper16k, ops, {}, 254);
    ASSERT_EQ(page.size(), QSize(1970, 2710));
    // The underline under the name: x 1050–3900 at y 2430 from the origin (1700, 1000), pen 0.2 mm.
    EXPECT_TRUE(dark(page, (1700 + 2000) / 10, (1000 + 2430) / 10));
    // Four pixels below, twice the 2-pixel width of the 0.2 mm pen, the underline must have ended.
    EXPECT_FALSE(dark(page, (1700 + 2000) / 10, (1000 + 2430) / 10 + 4));
    // The title starts at x 4100 from the origin.
    EXPECT_FALSE(anyDark(page, { (1700 + 2000) / 10, (1000 + 180) / 10, 180, 60 }));
    // The first 60 pixels from (1700 + 4100) / 10 = 580 must hold ink from the title.
    EXPECT_TRUE(anyDark(page, { (1700 + 4100) / 10, (1000 + 180) / 10, 60, 60 }));
}

// The face has no bold of its own: Qt's emboldening must show, on the
// exported picture and in the PDF (drawn by pdftoppm), as clearly more ink.
TEST_F(PagePainter, BoldIsVisiblyBoldOnThePictureAndInThePdf)
{
    // Both ops draw the same text at the same size, bold at y 100 and regular at y 300, so the two
    // probe areas differ only in weight.
    const DrawOps ops = {
        TextOp { 48, 100, 16, true, "超声所见检查医师" },
        TextOp { 48, 300, 16, false, "超声所见检查医师" },
    };
    // Ink is the sum of 255 minus gray over the area, so darker strokes and wider strokes both
    // raise it.
    const auto inkIn = [](const QImage& page, QRect area) {
        int ink = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ink += 255 - qGray(page.pixel(x, y));
        return ink;
    };
    const QImage picture = renderExportPicture(ops, {});
    const int boldInk = inkIn(picture, { 40, 90, 250, 40 });
    const int regularInk = inkIn(picture, { 40, 290, 250, 40 });
    // Bold must carry more than 15 % more ink than regular.
    EXPECT_GT(boldInk, regularInk * 1.15) << boldInk << " vs " << regularInk;

    // The skip comes after the picture check, so that half still runs where poppler is missing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bold.pdf"));
    // The PDF is rasterised at 96 dpi and probed with the same rectangles as the picture;
    // -singlefile writes bold.png with no page suffix.
    ASSERT_TRUE(writePdf(pdf.toStdString(), PageForm::Export, ops, {}));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-gray"), QStringLiteral("-png"),
            QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("bold")) });
    // pdftoppm gets up to 30 s. If it writes nothing, the PNG load below yields a null image.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QImage drawn(dir.filePath(QStringLiteral("bold.png")));
    ASSERT_FALSE(drawn.isNull());
    const int pdfBold = inkIn(drawn, { 40, 90, 250, 40 });
    const int pdfRegular = inkIn(drawn, { 40, 290, 250, 40 });
    EXPECT_GT(pdfBold, pdfRegular * 1.15) << pdfBold << " vs " << pdfRegular;
}

// The PDF's words where pdftotext finds them, in points from the top-left corner.
struct Word {
    QString text;
    // xMax is not kept: only the left edge and the vertical extent are checked.
    double xMin, yMin, yMax;
};

// Runs pdftotext -bbox with output to stdout and matches every word element. If the tool fails or
// times out, the output is empty and so is the list.
std::vector<Word> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // The pattern is static so it compiles once. Captures 1–3 are xMin, yMin and yMax, and capture
    // 4 is the word's text.
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re"));
    std::vector<Word> words;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({ m.captured(4), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble() });
    }
    return words;
}

TEST_F(PagePainter, PdfHasThePaperSizeAndTextsAtTheirPositions)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        GTEST_SKIP() << "pdftotext/pdfinfo (poppler-utils) are not installed";
    QTemporaryDir dir;
    struct Case {
        PageForm form;
        const char* size;
        double left, top; // margins in mm
        int titleY;
    };
    // 558 × 768 pts is 197 × 271 mm in points (197 / 25.4 × 72 ≈ 558.4), and 595 × 842 pts is the
    // A4 sheet.
    for (const Case c : { Case { PageForm::Paper16k, "558 x 768 pts", 17, 10, 180 },
             Case { PageForm::PaperA4, "595 x 842 pts", 18, 21, 0 } }) {
        // Each case overwrites the same file.
        const QString file = dir.filePath(QStringLiteral("sheet.pdf"));
        ASSERT_TRUE(writePdf(file.toStdString(), c.form, layoutPage(sources(), c.form), {}));
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), { file });
        info.waitForFinished(30000);
        // The page size is matched as plain text anywhere in pdfinfo's output.
        EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QString::fromLatin1(c.size))) << c.size;

        const auto words = pdfWords(file);
        // An ASSERT inside this lambda ends only the lambda, so a missing word fails the case
        // while the later words are still checked.
        auto expectAt = [&](const QString& text, int x, int y, int size) {
            const auto w = std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.text == text; });
            ASSERT_NE(w, words.end()) << text.toStdString();
            // Margin in mm × 100 plus layout x gives hundredths of a millimetre; ÷ 2540 gives
            // inches and × 72 gives points. The 16k title at 4100 lands at (1700 + 4100) / 2540 ×
            // 72 ≈ 164.4 pt.
            const double xPt = (c.left * 100 + x) / 2540.0 * 72;
            const double topPt = (c.top * 100 + y) / 2540.0 * 72;
            EXPECT_NEAR(w->xMin, xPt, 0.5) << text.toStdString();
            // The word's box holds the top of its em box.
            EXPECT_LE(w->yMin, topPt) << text.toStdString();
            // Together with the check above, this puts the top of the word's box between half the
            // point size above the em box top and the em box top itself.
            EXPECT_GE(w->yMin + size * 0.5, topPt) << text.toStdString();
        };
        // The face's bold is Qt's double stroke, drawn per script run: pdftotext
        // sees the Latin start of the title as a word of its own.
        expectAt(QStringLiteral("XX"), 4100, c.titleY, 24);
        expectAt(QStringLiteral("姓名"), 0, 1880, 16);
        // The size only sets the slack of the vertical check: 13 points for the value and 16 for
        // the captions.
        expectAt(QStringLiteral("张三"), 1250, 1880, 13);
        expectAt(QStringLiteral("科室"), 13564, 1880, 16);
    }
    // writePdf returns false for a path inside a directory that does not exist.
    EXPECT_FALSE(writePdf(dir.filePath(QStringLiteral("missing/sheet.pdf")).toStdString(), PageForm::PaperA4, {}, {}));
}

} // namespace
