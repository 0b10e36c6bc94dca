// Printing through a real CUPS queue: a private cupsd with a cups-pdf printer as the
// default printer, the report sheet printed on both papers through the program's own
// printing code, and the PDF that comes out checked for its page size and for the
// particulars at their places. Skipped, with the reason, where cupsd cannot be started
// (no CUPS, no cups-pdf, no poppler tools, or no root for the cups-pdf backend).

#include "report/page_layout.h"
#include "report/report_sheet.h"
#include "ui/report_printer.h"

#include "private_cups.h"
#include "ui_test_support.h"

#include "ui/hint_label.h"
#include "ui/record_page.h"
#include "ui/report_print_queue.h"
#include "ui/report_sheet_controller.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>


#include <memory>

namespace {

using hc::test::PrivateCups;
using namespace hc::ui;
using namespace hc::ui::test;

PrivateCups* cups = nullptr;

struct Word {
    double xMin, yMin, yMax;
};

QString pdfInfo(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { pdf });
    info.waitForFinished(30000);
    return QString::fromUtf8(info.readAllStandardOutput());
}

// The PDF goes through PostScript on its way: the words keep their places but not
// their letters, so the particulars are found by position.
std::vector<Word> wordsOf(const QString& pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { QStringLiteral("-bbox"), pdf, QStringLiteral("-") });
    text.waitForFinished(30000);
    static const QRegularExpression re(
        QStringLiteral(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)")re"));
    std::vector<Word> words;
    for (auto it = re.globalMatch(QString::fromUtf8(text.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        words.push_back({ m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble() });
    }
    return words;
}

// A word starting at (x, y) hundredths of a millimetre from the page origin, in this font size.
bool wordAt(const std::vector<Word>& words, double leftMm, double topMm, int x, int y, int size)
{
    const double xPt = (leftMm * 100 + x) / 2540.0 * 72;
    const double topPt = (topMm * 100 + y) / 2540.0 * 72;
    return std::any_of(words.begin(), words.end(), [&](const Word& w) {
        // The glyph boxes of the converted fonts are generous: compare their middles.
        return std::abs(w.xMin - xPt) < 1.5 && std::abs((w.yMin + w.yMax) / 2 - (topPt + size / 2.0)) < 6;
    });
}

// HC_KEEP_PRINTS names a folder that keeps a copy of the printed PDFs, to look at.
void keepCopy(const QString& pdf, const QString& name)
{
    const QString folder = qEnvironmentVariable("HC_KEEP_PRINTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QFile::remove(QDir(folder).filePath(name));
    QFile::copy(pdf, QDir(folder).filePath(name));
}

} // namespace

class CupsPrintingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!cups->whyNot.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no private CUPS queue: ") + cups->whyNot));
    }

    void printsBothPapersOnTheDefaultPrinter_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("pageSize");
        QTest::addColumn<double>("leftMm");
        QTest::addColumn<double>("topMm");
        QTest::newRow("16开") << int(hc::report::PageForm::Paper16k) << QStringLiteral("558 x 768 pts") << 17.0 << 10.0;
        QTest::newRow("A4") << int(hc::report::PageForm::PaperA4) << QStringLiteral("595 x 842 pts") << 18.0 << 21.0;
    }

    void printsBothPapersOnTheDefaultPrinter()
    {
        QFETCH(int, form);
        QFETCH(QString, pageSize);
        QFETCH(double, leftMm);
        QFETCH(double, topMm);
        const auto pageForm = static_cast<hc::report::PageForm>(form);

        hc::report::ReportSheet sheet;
        auto& s = sheet.sources;
        s.origin = hc::report::PageOrigin::Record;
        s.title = "XX医院超声影像报告单";
        s.addressCaption = "住院号";
        s.name = "张三";
        s.sex = "男";
        s.age = "45";
        s.ageUnit = "岁";
        s.address = "12床";
        s.department = "内科";
        s.findings = "肝脏大小形态正常，包膜光滑。";
        s.impression = "肝脏未见明显异常。";
        s.date = hc::report::reportDate(2024, 4, 9);
        s.examiningDoctor = "李医生";
        QImage picture(320, 125, QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        sheet.images.picture = picture;

        QCOMPARE(hc::ui::printOnDefaultPrinter(sheet, pageForm), QString());
        const QString pdf = cups->takeJobPdf();
        QVERIFY2(
            !pdf.isEmpty(), qPrintable(QStringLiteral("no single PDF appeared in ") + cups->outputFolder));
        const QString infoText = pdfInfo(pdf);
        QVERIFY2(infoText.contains(pageSize), qPrintable(infoText));
        const std::vector<Word> words = wordsOf(pdf);
        QFile::remove(pdf);
        const auto wordAt = [&](int x, int y, int size) { return ::wordAt(words, leftMm, topMm, x, y, size); };
        QVERIFY2(wordAt(0, 1880, 16), "姓名");
        QVERIFY2(wordAt(1250, 1880, 13), "the name");
        QVERIFY2(wordAt(13564, 1880, 16), "科室 after 住院号");
        QVERIFY2(wordAt(10814, 1880, 13), "the 住院号 value");
        QVERIFY2(wordAt(0, 9150, 16), "超声所见：");
        QVERIFY2(wordAt(13300, pageForm == hc::report::PageForm::PaperA4 ? 23860 : 23160, 13), "检查医师");
    }

    // Findings too long for their place even at the smallest size go on a second
    // sheet of the same job.
    void continuesALongReportOnASecondSheet()
    {
        hc::report::ReportSheet sheet;
        auto& s = sheet.sources;
        s.title = "XX医院超声影像报告单";
        s.addressCaption = "住院号";
        s.name = "张三";
        for (int i = 0; i < 30; ++i) // 60 lines as wrapped; 21 fit the first sheet at 9 points
            s.findings
                += "甲状腺右叶见低回声结节，大小8.5mmX6.2mmX5.0mm，TI-RADS 3类，CA125升高，心内科会诊。\r\n";
        s.date = hc::report::reportDate(2026, 12, 14);
        QCOMPARE(hc::ui::printOnDefaultPrinter(sheet, hc::report::PageForm::Paper16k), QString());
        const QString pdf = cups->takeJobPdf();
        QVERIFY2(
            !pdf.isEmpty(), qPrintable(QStringLiteral("no single PDF appeared in ") + cups->outputFolder));
        keepCopy(pdf, QStringLiteral("续页.pdf"));
        const QString infoText = pdfInfo(pdf);
        QFile::remove(pdf);
        QVERIFY2(infoText.contains(QRegularExpression(QStringLiteral("Pages: +2\n"))), qPrintable(infoText));
        QVERIFY2(infoText.contains(QStringLiteral("558 x 768 pts")), qPrintable(infoText));
    }

    void reprintsTheShownExaminationFromTheRecordPage_data()
    {
        QTest::addColumn<LayoutKind>("kind");
        QTest::newRow("small") << LayoutKind::Small;
        QTest::newRow("large") << LayoutKind::Large;
    }

    // As the physician does it: log in, show a stored examination on 记录, press
    // 打印报告 there; the sheet comes out of the default printer on 16开.
    void reprintsTheShownExaminationFromTheRecordPage()
    {
        QFETCH(LayoutKind, kind);
        Workstation ws(kind);
        auto exam = examination("王五", "男", { 2024, 4, 9, 8, 30, 0 });
        exam.addressCaption = "住院号";
        exam.address = "20240409";
        exam.department = "消化内科";
        exam.findings = "肝脏形态大小正常，包膜光滑，实质回声细密均匀，肝内管道结构清晰。\r\n"
                        "胆囊大小正常，壁光滑，囊内可见数个强回声，后方伴声影，随体位改变移动。";
        exam.impression = "1.肝脏未见明显异常\r\n2.胆囊结石（多发）";
        exam.notes = "建议定期复查。";
        exam.jpeg = jpegPicture(1477, 576, QColor(60, 60, 60));
        ws.makeDatabase({ exam });
        MainWindow& w = ws.open();
        QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("确定登录按钮")), Qt::LeftButton);
        QVERIFY(w.isLoggedIn());
        w.pages()->setCurrentIndex(MainWindow::RecordTab);
        w.recordPage()->showExaminationAt(2);

        QTest::mouseClick(ws.find<QPushButton>(QStringLiteral("打印记录报告按钮")), Qt::LeftButton);
        QVERIFY(w.reportSheet()->printQueue().waitForIdle(30000));
        QCoreApplication::processEvents();
        QVERIFY2(!w.hintLabel()->text().startsWith(QStringLiteral("报告未能打印")), qPrintable(w.hintLabel()->text()));
        const QString pdf = cups->takeJobPdf();
        QVERIFY2(
            !pdf.isEmpty(), qPrintable(QStringLiteral("no single PDF appeared in ") + cups->outputFolder));
        keepCopy(pdf,
            QStringLiteral("记录页重印-%1.pdf")
                .arg(kind == LayoutKind::Small ? QStringLiteral("小") : QStringLiteral("大")));
        const QString infoText = pdfInfo(pdf);
        QVERIFY2(infoText.contains(QStringLiteral("558 x 768 pts")), qPrintable(infoText));
        const std::vector<Word> words = wordsOf(pdf);
        QFile::remove(pdf);
        const auto at = [&](int x, int y, int size) { return wordAt(words, 17.0, 10.0, x, y, size); };
        QVERIFY2(at(0, 1880, 16), "姓名");
        QVERIFY2(at(1250, 1880, 13), "the name");
        QVERIFY2(at(10814, 1880, 13), "the 住院号 value");
        QVERIFY2(at(0, 17500, 13), "the impression's first line");
        QVERIFY2(at(2300, 23160, 13), "the date");
        QVERIFY2(at(13300, 23160, 13), "the examining doctor (record page: 23160)");
    }
};

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PrivateCups privateCups;
    privateCups.start(); // before Qt asks CUPS for its printers
    cups = &privateCups;
    QApplication app(argc, argv);
    CupsPrintingTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "cups_printing_test.moc"
